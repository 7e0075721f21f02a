/*
 * Wraps GpibPort for the companion programs. Registration turns the library's result code into a
 * message box that ends the program. A failed bus call becomes one error box. The status wait and
 * the pause both loop on Ui().Monotonic_Ms, running window events between sleeps of at most
 * Poll_Interval_Ms.
 */
#include "link/Companion_Gpib.h"

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Ui_Services.h"

#include <algorithm>
#include <cstdint>

namespace Companion_Gpib {

bool Register_Globals(const std::string& title) {
  if (GpibPort::Gpib_Register_Globals()) return true;
  const int result = GpibPort::Last_Registration_Result();
  std::string text;
  // Codes 0 and 1 pass as success. Codes 2 and 3 get their own text and are the only ones
  // unregistered after the box. Any other code gets the generic text.
  switch (result) {
    case 0:
    case 1:
      // No library at all: the first call reports the missing board itself.
      return true;
    case 2: text = "Operating System is not multi-threaded. Quitting the Program!"; break;
    case 3: text = "Unable to register GPIB thread globals. Quitting the Program!"; break;
    default: text = "Unknown Error for Registering GPIB Globals!!! Quitting the Program!"; break;
  }
  Ui().Message_Box(text, title, Msg_Buttons::Ok, Msg_Icon::Error);
  if (result == 2 || result == 3) GpibPort::Gpib_Unregister_Globals();
  return false;
}

bool Check_GPIB_Error(const std::string& context) {
  if (!GpibPort::Last_Call_Failed()) return false;
  Ui().Message_Box(GPIB_utils::Gpib_Error_Text(Gpib.Gpib_Error) + context, "GPIB comms error", Msg_Buttons::Ok,
                   Msg_Icon::None);
  return true;
}

namespace {
constexpr int Poll_Interval_Ms = 20;
}  // namespace

int Wait_For_Status(int board, int address, int wanted_bits, int timeout_ms) {
  const std::int64_t deadline = Ui().Monotonic_Ms() + timeout_ms;
  for (;;) {
    short status_byte = 0;
    if (!GpibPort::Gpib_Read_Status_Byte(board, address, status_byte) || GpibPort::Last_Call_Failed()) return -1;
    // The byte arrives in a short, so it is masked to its low eight bits; a stored 0xFF80 reads as
    // 128, not a negative number.
    const int status = status_byte & 0xFF;
    if ((status & wanted_bits) != 0 || Ui().Monotonic_Ms() >= deadline) return status;
    Pause_Ms(Poll_Interval_Ms);
  }
}

void Pause_Ms(int milliseconds) {
  const std::int64_t end = Ui().Monotonic_Ms() + milliseconds;
  // Each round runs events, then sleeps for the time left, capped at 20 ms. A 50 ms pause sleeps
  // roughly 20, 20 and 10, then runs events once more at the end.
  for (std::int64_t left = milliseconds; left > 0; left = end - Ui().Monotonic_Ms()) {
    Ui().Process_Events();
    Ui().Sleep_Ms(static_cast<int>(std::min<std::int64_t>(left, Poll_Interval_Ms)));
  }
  Ui().Process_Events();
}

}  // namespace Companion_Gpib
