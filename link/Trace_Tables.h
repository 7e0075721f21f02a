#pragma once
// Result arrays filled by the trace readers of GPIB_utils and drawn by the EVM,
// flatness and constellation views. Process-wide, overwritten by every cycle.
// Arrays count from 1 (element 0 is unused), so array index j relates to
// sub-carrier k as j = k + FFT size / 2 + 1, as the views expect.

#include <cstdint>
#include <vector>

struct IQ_Point {
  float I = 0.0f;
  float Q = 0.0f;
};

struct IQ_Constellation_Table {
  std::int32_t IQ_Point_Count = 0;
  // Points 1..IQ_Point_Count in instrument amplitude units; [0] unused.
  std::vector<IQ_Point> IQ_Points;
};

struct Ofdm_Trace_Tables {
  // Percent, by array index.
  std::vector<float> EVM_Chan_Mean, EVM_Chan_High, EVM_Chan_Low;
  // Percent, by symbol number 1..EVM_Symbol_Count.
  std::vector<float> EVM_Time_Mean, EVM_Time_High, EVM_Time_Low;
  std::int32_t EVM_Symbol_Count = 0;
  // dB, by array index.
  std::vector<float> Flatness_Mean, Flatness_High, Flatness_Low;
};

extern IQ_Constellation_Table IQ_Constellation;
extern Ofdm_Trace_Tables Ofdm_Traces;

// How many points the OFDM trace reads take for the current measurement channel
// layout. The defaults are those of a legacy 20 MHz signal (64-bin FFT).
struct Ofdm_Trace_Counts {
  int Sub_Carrier_Count = 64;
  int Flatness_Count = 64;
};

// The channel layout the OFDM trace reads are sized by. It follows the signal type
// the EVM-per-sub-carrier view computes from the configuration, which sits above
// the link; until the views register theirs, the legacy 20 MHz layout is used.
class Ofdm_Channel_Layout {
 public:
  virtual ~Ofdm_Channel_Layout() = default;
  // Has the view recompute its signal type, which selects the current layout.
  virtual void Get_Sig_Type() {}
  // Point counts of the current layout, from the reference tables.
  virtual Ofdm_Trace_Counts Trace_Counts() { return {}; }
};

// Registers the layout (nullptr: the default again); returns the one it replaced.
Ofdm_Channel_Layout* Use_Ofdm_Channel_Layout(Ofdm_Channel_Layout* layout);
Ofdm_Channel_Layout& Current_Ofdm_Channel_Layout();
