#pragma once
// The NI-488.2 entry points the programs call, as a table of function pointers.
// The shapes are those of the published C interface (board-level "488.2" routines,
// the per-thread status accessors and a few traditional ib* calls), so the table
// can be filled from any library that exports them: a vendor's, linux-gpib's, or
// our simulator's stand-in. Constants are the documented values of that interface.

#include <string>
#include <vector>

namespace gpib {

using Addr4882_t = unsigned short;

constexpr Addr4882_t NOADDR = 0xFFFF;

// Status word bits.
constexpr int ERR = 0x8000;
constexpr int TIMO = 0x4000;
constexpr int END = 0x2000;
constexpr int SRQI = 0x1000;
constexpr int RQS = 0x0800;
constexpr int CMPL = 0x0100;

// End-of-transfer modes.
constexpr int NULLend = 0x00;
constexpr int NLend = 0x01;
constexpr int DABend = 0x02;
constexpr int STOPend = 0x0100;

// Error numbers.
constexpr int EDVR = 0, ECIC = 1, ENOL = 2, EADR = 3, EARG = 4, ESAC = 5, EABO = 6, ENEB = 7,
              EDMA = 8, EOIP = 10, ECAP = 11, EFSO = 12, EBUS = 14, ESTB = 15, ESRQ = 16,
              ETAB = 20;

// ibask/ibconfig option: automatic serial polling of the board.
constexpr int IbcAUTOPOLL = 0x0007;

}  // namespace gpib

struct Gpib_Api {
  using Addr = gpib::Addr4882_t;

  void (*Send)(int board, Addr address, const void* buffer, long count, int eot_mode) = nullptr;
  void (*Receive)(int board, Addr address, void* buffer, long count, int termination) = nullptr;
  void (*SendIFC)(int board) = nullptr;
  void (*DevClear)(int board, Addr address) = nullptr;
  void (*FindLstn)(int board, const Addr* pad_list, Addr* result_list, int limit) = nullptr;
  void (*ReadStatusByte)(int board, Addr address, short* result) = nullptr;
  void (*TestSRQ)(int board, short* result) = nullptr;

  int (*ThreadIbsta)() = nullptr;
  int (*ThreadIberr)() = nullptr;
  int (*ThreadIbcnt)() = nullptr;
  long (*ThreadIbcntl)() = nullptr;

  // Offered by some libraries only; when absent the Thread* accessors serve instead.
  int (*RegisterGpibGlobalsForThread)(int* status, int* error, int* count, long* count_long) = nullptr;
  int (*UnregisterGpibGlobalsForThread)() = nullptr;

  int (*ibask)(int ud, int option, int* value) = nullptr;
  int (*ibconfig)(int ud, int option, int value) = nullptr;

  // Used by the firmware loader and the log reader only.
  void (*SendSetup)(int board, const Addr* list) = nullptr;
  int (*ibwrt)(int ud, const void* buffer, long count) = nullptr;
  int (*ibtmo)(int ud, int timeout_code) = nullptr;
  int (*ibwait)(int ud, int mask) = nullptr;
};

// The entry points a library must export to be usable for the 488.2 path at all.
const std::vector<std::string>& Gpib_Required_Entry_Points();
