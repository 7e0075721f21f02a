#pragma once
// Shared by the files of the transmitter cycle.

#include <array>

namespace KR2270CTests {

// The Window_Type chosen in each of the three slots (-1: none); without a main
// window, the slots the configuration record keeps.
std::array<int, 3> Slot_Window_Types();

}  // namespace KR2270CTests
