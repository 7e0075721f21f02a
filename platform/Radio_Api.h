#pragma once
// The external DUT radio's control library: the entry points the radio object
// calls, as a table of function pointers, and where the library is taken from.
//
// Every result is a 16-bit flag, non-zero for success. Values travel as 16-bit
// integers; the maker's library uses the Windows standard calling convention there.
// The three texts of DLL_Info are fixed 33-byte buffers: their type carries the
// size, so neither side can take them for anything longer.

#include "platform/Library_Loader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32) && !defined(_WIN64)
#define QUORVEL_RADIO_CALL __stdcall
#else
#define QUORVEL_RADIO_CALL
#endif

constexpr std::size_t Radio_Info_Size = 33;
using Radio_Info_Text = char[Radio_Info_Size];

struct Radio_Api {
  using Call = short(QUORVEL_RADIO_CALL*)();
  using Set = short(QUORVEL_RADIO_CALL*)(short value);

  Call DUT_Open = nullptr;
  Call DUT_Close = nullptr;
  Set DUT_Set_WLAN_Std = nullptr;
  Set DUT_Set_Channel = nullptr;
  Set DUT_Set_NSecondaryChannel = nullptr;
  Set DUT_Set_NPPDUType = nullptr;
  Set DUT_Set_NMCSIndex = nullptr;
  Set DUT_Set_NGuardInterval = nullptr;
  Set DUT_Set_Packet_Count = nullptr;
  Set DUT_Set_Packet_Length = nullptr;
  // The 12 MAC digits as single-byte characters and a NUL.
  short(QUORVEL_RADIO_CALL* DUT_Set_Tx_MAC_Filter)(const char* mac) = nullptr;
  Set DUT_Set_Packet_Interval = nullptr;
  Set DUT_Set_Tx_Mode = nullptr;
  Call DUT_Start_Tx = nullptr;
  Call DUT_Stop_Tx = nullptr;
  short(QUORVEL_RADIO_CALL* DLL_Info)(Radio_Info_Text* description, Radio_Info_Text* part_number,
                                      Radio_Info_Text* version) = nullptr;
};

struct Loaded_Radio_Library {
  std::unique_ptr<Shared_Library> library;
  Radio_Api api;  // an entry point the library lacks stays null
};

// The file the radio library is loaded from: QUORVEL_RADIO_LIBRARY made absolute,
// else the platform's name for it in the program folder. Always a full path, so the
// system's library search order never picks a file that happens to carry the name.
std::string Radio_Library_Path();
// The radio's driver file, in the "Driver" folder beside the control library.
std::string Radio_Driver_Path();

// An empty `library` when `path` does not load; `error` says why.
Loaded_Radio_Library Load_Radio_Library_From(const std::string& path, std::string* error = nullptr);
