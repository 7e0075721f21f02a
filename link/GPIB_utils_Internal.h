#pragma once
// Shared by the GPIB_utils source files only.

#include <chrono>

namespace GPIB_utils::detail {

inline constexpr const char* Query_Preamble = "*CLS;*ESE 57;*SRE 49;";
inline constexpr const char* Command_Preamble = "*CLS;*ESE 57;*SRE 48;";

enum class Path { None, Gpib488, Visa };
// Which library serves Link.Remote_Interface; None for the sockets interface.
Path Current_Path();

// Trace reads name neither board nor address: they go to the connected instrument.
int Instrument_Address();

}  // namespace GPIB_utils::detail
