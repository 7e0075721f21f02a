/*
 * Derives the running number of a history's slot 1 from its last filled slot.
 */
#include "execution/Rx_Result_Feed.h"

std::int32_t Rx_History::First_Number() const {
  // Three values ending at measurement 10 give 10 - 3 + 1 = 8.
  return Meas_Number - static_cast<std::int32_t>(Values.size()) + 1;
}
