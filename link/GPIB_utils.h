#pragma once
// The command and query layer: every exchange with the instrument, through the
// session (link/Instrument_Session.h) of the path Link.Remote_Interface selects.
// Queries and commands carry the status-register preambles, waits poll through
// Ui() so the Stop controls stay live, and time is measured on the monotonic clock.
// On the sockets interface (never offered) everything returns at once.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Outcome of a query, a trace read or a reply wait. A time-out is its own result.
enum class Query_Result { Ok = 0, Failed = 1, Timed_Out = 2, Aborted = 3 };

namespace GPIB_utils {

// Query_Instrument modes.
constexpr int Mode_Wait = 0;         // wait for the reply's service request
constexpr int Mode_Read_At_Once = 1; // read at once; failures never open the error window
constexpr int Mode_Measurement = 2;  // wait, then run the measurement status check

// Sends "*CLS;*ESE 57;*SRE 49;" + command and splits the reply (its last character,
// the terminator, dropped) at the commas into `reply_parts`; a reply starting
// "ERRMESS" gives at most five parts, the fifth keeping the message's own commas.
// `last_index` is the highest index of the parts. Timed_Out only on NI-488.2.
Query_Result Query_Instrument(int board, int address, const std::string& command,
                              std::vector<std::string>& reply_parts, int& last_index,
                              std::chrono::seconds timeout, int mode);

// Sends "*CLS;*ESE 57;*SRE 48;" + command + ";*OPC"; true only when the instrument
// reported operation complete without an error bit.
bool Send_Command(int board, int address, const std::string& command);

// "MEASCFG? 1,RDPROF,<name>,<kind>,BINARY": little-endian float32 values into
// `values` (from element 0), their number into `value_count`. Failed also for a
// header that does not echo the request, and for a not-a-number value (which is
// still stored).
Query_Result Read_Binary_Profile(const std::string& trace_name, const std::string& trace_kind,
                                 std::vector<float>& values, int& value_count, std::chrono::seconds timeout);

// Fills IQ_Constellation (link/Trace_Tables.h). Ok, or on NI-488.2 the result of a
// failed reply wait. The NI-488.2 path also writes the IQData.csv debug file, in the
// background: it is complete once Wait_For_Constellation_Debug_File returns.
Query_Result Read_IQ_Constellation(std::chrono::seconds timeout);
// Where Read_IQ_Constellation writes its debug file.
std::string Constellation_Debug_File();
void Wait_For_Constellation_Debug_File();

// The ASCII trace readers fill Ofdm_Traces (link/Trace_Tables.h); a failed reply
// leaves its trace as it was and the next query still runs.
void Read_Flatness_Profiles(std::chrono::seconds timeout);
void Read_EVM_Channel_Profiles(std::chrono::seconds timeout);
void Read_EVM_Time_Profiles(std::chrono::seconds timeout);

// NI-488.2 only: query with the "*SRE 49" preamble, wait, receive at most
// `buffer_size` characters into `reply`.
bool Query_Block(const std::string& command, std::string& reply, std::size_t buffer_size,
                 std::chrono::seconds timeout);

// NI-488.2 service-request waits (20 ms and 10 ms polling, a serial poll at least
// once a second). Failed means the instrument reported an error.
Query_Result Wait_For_Reply(std::chrono::seconds timeout, int address, int board);
bool Wait_For_Completion(std::chrono::seconds timeout, int address, int board);

// Standard event status register over NI-488.2; 0 after a bus error.
int Read_ESR(int board, int address);
// Serial poll on board 0.
int Read_Status_Byte(int address);

// When the last NI-488.2 call failed: shows the bus error with `context` and
// returns non-zero (the error number, or -1 for EDVR, whose number is 0). Else 0.
int Check_GPIB_Error(const std::string& context);
// "System error (EDVR) on " and the like; the context follows it.
std::string Gpib_Error_Text(int error_number);

// Device clear of the connected instrument (after an abort).
void Clear_Device();

}  // namespace GPIB_utils
