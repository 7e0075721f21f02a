#pragma once
// What the two companion programs (firmware loader, diagnostic log reader) share on
// top of GpibPort: registering the library's thread variables with the messages
// that end the program, and the bus error box in their form (OK only, no icon).

#include <string>

namespace Companion_Gpib {

// Registers the thread variables. When the library refuses, tells the user why and
// returns false: the program cannot go on and must end with code 1. `title` names
// the program's message boxes.
bool Register_Globals(const std::string& title);

// When the last call failed: "<bus error text><context>" titled "GPIB comms error";
// returns true. Otherwise false.
bool Check_GPIB_Error(const std::string& context);

// Waits up to `timeout_ms` for any of `wanted_bits` in the status byte of `address`,
// reading it by serial poll; window events run between polls, so the window keeps
// painting. Returns the last status byte read, or -1 when a poll failed (the
// failure is left for Check_GPIB_Error).
//
// The programs share the bus with each other: the SRQ line's request latch is let
// go by whichever program polls first, so a program that waits for SRQ misses a
// request another program polled away and may then take that program's reply. A
// status bit stays up until its cause is dealt with, for every program that looks.
int Wait_For_Status(int board, int address, int wanted_bits, int timeout_ms);

// A pause during which window events keep running.
void Pause_Ms(int milliseconds);

}  // namespace Companion_Gpib
