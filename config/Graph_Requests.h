#pragma once
// The result windows' requests, carried out through the settings layer: the
// windows only ask (a dragged gate or limit, a zoom window, a mask edit, a CCDF
// percentage), these write the record and talk to the instrument, and the
// windows redraw from the record afterwards.

#include <array>
#include <cstdint>

namespace Graph_Requests {

// A gate's new edges (ms from the capture origin): stored and sent with the
// next measurement cycle, as a running test owns the instrument.
void Set_Gate(int gate, float start, float stop);

// Re-captures the power profile between two offsets (ms) and reads the window back.
void Capture_Power_Profile(float start, float stop);
// A capture window (ms) a plot file brought: stored only, the instrument keeps its own.
void Take_Profile_Window(float start, float end);

// Simulation mode: the capture the panel's pre-trigger and width boxes (ms) ask for,
// with the gates spread over it, as no instrument reports one.
void Take_Simulated_Capture(float pretrigger, float width);

// Upper, band-edge and centre limits (dB): stored, and sent and read back when connected.
void Set_Flatness_Limits(const std::array<float, 3>& limits);
// Limits a plot file brought: stored only, the instrument keeps its own.
void Take_Flatness_Limits(const std::array<float, 3>& limits);

// The DSSS mask editor's result: Limit 1 and Limit 2 (dBr) of masks 1..5
// (mask 1 is fixed on the instrument) and the mask in use, 0 when none is chosen.
struct DSSS_Mask_Edit {
  std::array<float, 5> Limit_1{};
  std::array<float, 5> Limit_2{};
  std::int32_t Selection = 0;
};
void Set_DSSS_Masks(const DSSS_Mask_Edit& edit);

// Stored; sent at once when idle and connected, else with the next cycle.
void Set_CCDF_Percentage(float percentage);

}  // namespace Graph_Requests
