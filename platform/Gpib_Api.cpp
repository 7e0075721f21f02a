/*
 * Lists the eleven entry points a GPIB library must export, built once on first call.
 */
#include "platform/Gpib_Api.h"

const std::vector<std::string>& Gpib_Required_Entry_Points() {
  static const std::vector<std::string> names = {
      "DevClear", "FindLstn", "ReadStatusByte", "Receive", "SendIFC", "Send", "TestSRQ",
      "ThreadIbsta", "ThreadIbcnt", "ThreadIbcntl", "ThreadIberr"};
  return names;
}
