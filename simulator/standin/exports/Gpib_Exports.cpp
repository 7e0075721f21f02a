// The NI-488.2 names exported with C linkage by libkr2270x_standin_gpib.so. Each
// forwarder makes sure the simulator link exists before the call.

#include "simulator/standin/Standin.h"
#include "simulator/standin/Standin_Entry_Points.h"

using Addr = gpib::Addr4882_t;

// Defines an unmangled exported function with the given result, name and parameter list. It calls
// Standin_Use_Simulator_Once and then forwards the argument list to the function of the same name
// in standin_gpib. Default visibility keeps the symbol exported even when the library hides its
// other symbols. Writing "return" in front of a void call is valid C++, so the same body serves
// the void entries.
#define QV_FORWARD(result, name, parameters, arguments)                   \
  extern "C" __attribute__((visibility("default"))) result name parameters { \
    Standin_Use_Simulator_Once();                                          \
    return standin_gpib::name arguments;                                   \
  }

// For each entry, the argument list must name the parameters in the order the standin_gpib
// function takes them. A mismatch in order that still type-checks would pass values silently to
// the wrong places.
QV_FORWARD(void, Send, (int board, Addr address, const void* buffer, long count, int eot_mode),
           (board, address, buffer, count, eot_mode))
QV_FORWARD(void, Receive, (int board, Addr address, void* buffer, long count, int termination),
           (board, address, buffer, count, termination))
QV_FORWARD(void, SendIFC, (int board), (board))
QV_FORWARD(void, DevClear, (int board, Addr address), (board, address))
QV_FORWARD(void, FindLstn, (int board, const Addr* pad_list, Addr* result_list, int limit),
           (board, pad_list, result_list, limit))
QV_FORWARD(void, ReadStatusByte, (int board, Addr address, short* result), (board, address, result))
QV_FORWARD(void, TestSRQ, (int board, short* result), (board, result))
QV_FORWARD(int, ThreadIbsta, (), ())
QV_FORWARD(int, ThreadIberr, (), ())
QV_FORWARD(int, ThreadIbcnt, (), ())
QV_FORWARD(long, ThreadIbcntl, (), ())
QV_FORWARD(int, RegisterGpibGlobalsForThread, (int* status, int* error, int* count, long* count_long),
           (status, error, count, count_long))
QV_FORWARD(int, UnregisterGpibGlobalsForThread, (), ())
QV_FORWARD(int, ibask, (int ud, int option, int* value), (ud, option, value))
QV_FORWARD(int, ibconfig, (int ud, int option, int value), (ud, option, value))
QV_FORWARD(void, SendSetup, (int board, const Addr* list), (board, list))
QV_FORWARD(int, ibwrt, (int ud, const void* buffer, long count), (ud, buffer, count))
QV_FORWARD(int, ibtmo, (int ud, int timeout_code), (ud, timeout_code))
QV_FORWARD(int, ibwait, (int ud, int mask), (ud, mask))
