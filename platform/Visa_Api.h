/*
 * Declares the VISA types, status and attribute constants, and the Visa_Api table, whose members
 * start null until filled from a loaded library. Visa_Required_Entry_Points names the symbol
 * behind every member, so a library can be checked against the whole table.
 */
#pragma once
// The VISA C entry points the VISA path needs, as a table of function pointers with
// the shapes of the published VISA interface (64-bit data model: sessions and
// counts are 32-bit unsigned, status 32-bit signed). Constants are the documented
// completion codes and attribute numbers.

#include <cstdint>
#include <string>
#include <vector>

namespace visa {

using ViStatus = std::int32_t;
using ViSession = std::uint32_t;
using ViObject = std::uint32_t;
using ViUInt32 = std::uint32_t;
using ViUInt16 = std::uint16_t;
using ViInt16 = std::int16_t;
using ViAttr = std::uint32_t;
using ViAccessMode = std::uint32_t;

constexpr ViStatus VI_SUCCESS = 0;
constexpr ViStatus VI_SUCCESS_TERM_CHAR = 0x3FFF0005;
constexpr ViStatus VI_SUCCESS_MAX_CNT = 0x3FFF0006;
// The casts keep the error codes' bit patterns but make them negative as 32-bit signed values, so
// a status below zero marks an error while the success codes above stay non-negative.
constexpr ViStatus VI_ERROR_SYSTEM_ERROR = static_cast<ViStatus>(0xBFFF0000);
constexpr ViStatus VI_ERROR_INV_OBJECT = static_cast<ViStatus>(0xBFFF000E);
constexpr ViStatus VI_ERROR_RSRC_NFOUND = static_cast<ViStatus>(0xBFFF0011);
constexpr ViStatus VI_ERROR_INV_RSRC_NAME = static_cast<ViStatus>(0xBFFF0012);
constexpr ViStatus VI_ERROR_TMO = static_cast<ViStatus>(0xBFFF0015);
constexpr ViStatus VI_ERROR_IO = static_cast<ViStatus>(0xBFFF003E);
constexpr ViStatus VI_ERROR_NSUP_ATTR = static_cast<ViStatus>(0xBFFF001D);
constexpr ViStatus VI_ERROR_CONN_LOST = static_cast<ViStatus>(0xBFFF00A6);
constexpr ViStatus VI_ERROR_NLISTENERS = static_cast<ViStatus>(0xBFFF005F);

constexpr ViAccessMode VI_NO_LOCK = 0;
constexpr ViAttr VI_ATTR_GPIB_SRQ_STATE = 0x3FFF0067;
constexpr ViInt16 VI_STATE_ASSERTED = 1;
constexpr ViInt16 VI_STATE_UNASSERTED = 0;

}  // namespace visa

struct Visa_Api {
  using ViStatus = visa::ViStatus;
  using ViSession = visa::ViSession;
  using ViObject = visa::ViObject;
  using ViUInt32 = visa::ViUInt32;

  // Each member is null until it is filled in from a library.
  ViStatus (*viOpenDefaultRM)(ViSession* rm) = nullptr;
  ViStatus (*viOpen)(ViSession rm, const char* resource, visa::ViAccessMode mode,
                     ViUInt32 open_timeout_ms, ViSession* session) = nullptr;
  ViStatus (*viClose)(ViObject object) = nullptr;
  ViStatus (*viWrite)(ViSession session, const unsigned char* buffer, ViUInt32 count,
                      ViUInt32* written) = nullptr;
  ViStatus (*viRead)(ViSession session, unsigned char* buffer, ViUInt32 count,
                     ViUInt32* received) = nullptr;
  ViStatus (*viReadSTB)(ViSession session, visa::ViUInt16* status) = nullptr;
  ViStatus (*viClear)(ViSession session) = nullptr;
  ViStatus (*viGetAttribute)(ViObject object, visa::ViAttr attribute, void* value) = nullptr;
  // To the compiler the array parameter is a plain pointer; the caller supplies a buffer of at
  // least 256 characters for the text.
  ViStatus (*viStatusDesc)(ViObject object, ViStatus status, char description[256]) = nullptr;
};

// The names follow the members of Visa_Api in order, nine in all.
const std::vector<std::string>& Visa_Required_Entry_Points();
