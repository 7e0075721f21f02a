#pragma once
// What the OFDM result views (EVM per sub-carrier and per symbol, spectral
// flatness, the constellation) share about the measurement channel: the signal
// type that picks a row of the sub-carrier and flatness layouts, and the relation
// between array index j (the result arrays count from 1) and sub-carrier k:
// j = k + FFT size / 2 + 1.

#include "config/Globals.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// 0 legacy 20 MHz, 1 HT 20 MHz, 2 40 MHz: the row of both layout tables.
struct Ofdm_View_State {
  std::int16_t Signal_Type = 0;
};
extern Ofdm_View_State Ofdm_Views;

// The signal type the configuration asks for. A non-HT "40MHZ" frame, and an HT
// frame of a type without a layout of its own, leave it as it was (`previous`).
std::int16_t Sig_Type_For(const Test_Configuration& config, std::int16_t previous);

// Ofdm_Views.Signal_Type := the configuration's signal type.
void GetSigType();

// The layout rows of a signal type; an unknown type reads as legacy 20 MHz.
const Globals::Sub_Carrier_Layout& Sub_Carrier_Row(std::int16_t signal_type);
const Globals::Flatness_Layout& Flatness_Row(std::int16_t signal_type);

constexpr int Array_Index(int sub_carrier, int fft_size) { return sub_carrier + fft_size / 2 + 1; }
constexpr int Sub_Carrier_Of(int array_index, int fft_size) { return array_index - fft_size / 2 - 1; }

// Element j of a result array, or NaN where the array holds none (a read that
// failed, a file cut short): such points are left out of the drawing.
inline float At(const std::vector<float>& table, int j) {
  if (j < 0 || static_cast<std::size_t>(j) >= table.size()) return std::numeric_limits<float>::quiet_NaN();
  return table[static_cast<std::size_t>(j)];
}

// Element j of a result array, growing it (with zeros) to hold it.
void Put(std::vector<float>& table, int j, float value);

// The link layer's trace reads ask the EVM-per-sub-carrier view for its signal
// type and size their reads by it.
void Register_Ofdm_Channel_Layout();
