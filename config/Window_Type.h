#pragma once
// The transmitter result windows by the number the window-slot lists, the
// configuration record and the settings file know them by. Number 2 was never
// given a window and stays unused, so stored slot choices keep their meaning.

#include <cstddef>

enum class Window_Type : int {
  Power_Profile = 0,
  CCDF = 1,
  EVM_Chan = 3,
  EVM_Time = 4,
  IQ_Constellation = 5,
  Spectral = 6,
  Flatness = 7,
};

constexpr int Window_Type_Count = 8;

constexpr std::size_t Index_Of(Window_Type type) { return static_cast<std::size_t>(type); }
constexpr int Number_Of(Window_Type type) { return static_cast<int>(type); }
