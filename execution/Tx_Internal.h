#pragma once
// Shared by the files of the transmitter cycle.

#include "execution/Tx_Cycle_Result.h"

namespace KR2270CTests {

// The main window's choices as they stand now; without a main window, the
// defaults with the slots the configuration record keeps.
Tx_Cycle_Options Current_Tx_Options();

// Hands a result to the windows.
void Publish(const Tx_Cycle_Result& result);
// A result that carries the readouts as they stand.
Tx_Cycle_Result Readouts_Result();
// A result that draws these windows again from their trace tables.
Tx_Cycle_Result Redraw_Result(std::vector<Window_Type> windows);

}  // namespace KR2270CTests
