#pragma once
// What the two companion programs (firmware loader, diagnostic log reader) share on
// top of GpibPort: registering the library's thread variables with the messages
// that end the program, and the bus error box in their form (OK only, no icon).

#include <functional>
#include <string>

namespace Companion_Gpib {

// Ends the program at once (std::exit by default; tests record the call instead).
extern std::function<void(int)> End_Program;

// Registers the thread variables. When the library refuses, tells the user why and
// ends the program; returns false then. `title` names the program's message boxes.
bool Register_Globals(const std::string& title);

// When the last call failed: "<bus error text><context>" titled "GPIB comms error";
// returns true. Otherwise false.
bool Check_GPIB_Error(const std::string& context);

}  // namespace Companion_Gpib
