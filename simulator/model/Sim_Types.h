#pragma once
// Vocabulary shared by the simulated instrument, the bus that hosts it, the TCP
// server and the stand-in libraries.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Time as the simulator sees it. The server uses the steady clock; in-process tests
// plug in the scripted virtual clock so that waits cost no real time.
struct Sim_Clock {
  std::function<std::int64_t()> now_ms;
  std::function<void(int)> sleep_ms;
  static Sim_Clock Steady();
};

enum class Bus_Error {
  None,
  No_Listener,      // nobody at that address (ENOL)
  Timeout,          // the transfer did not complete within the I/O time-out (EABO)
  Bus_Fault,        // the bus itself failed (EBUS)
  Connection_Lost,  // the simulator went away (stand-in libraries only)
};

struct Bus_Read {
  std::string data;
  bool end = false;  // the last byte carried end-or-identify
  bool pending = false;  // non-blocking read only: the reply is not ready yet
  Bus_Error error = Bus_Error::None;
};

// Faults chosen per run (simulator command line) or per test.
struct Fault_Options {
  int reply_delay_ms = 0;           // every reply becomes ready this much later
  bool never_reply = false;         // queries are accepted but no reply is ever produced
  bool never_raise_mav = false;     // replies are produced, status bit 4 never comes up (bit 0 does)
  bool nan_in_binary = false;       // one value of every binary trace block is a NaN
  bool bad_binary_header = false;   // binary trace blocks carry a wrong header field
  int drop_after_messages = -1;     // server: close the connection after this many requests
  bool bus_error = false;           // every write to the instrument fails with a bus error
  bool boot_data_write_fails = false;  // writes carrying a firmware block fail with a bus error; others work
  // The transmitter measurement ("MEASCFG? 1,MEAS"):
  bool meas_invalid = false;        // every result group is flagged not valid
  bool meas_never_reply = false;    // the measurement never completes, so it never answers
  bool meas_aborted = false;        // the measurement aborts with error 2004 and gives no reply
  int analysis_failure = 0;         // 7..13: this analysis-failure flag of "STATUS" comes up every time
  // The DUT network link:
  bool scan_fails = false;          // "*INS?" never reports a successful scan
  bool no_networks = false;         // scans succeed but find nothing
  bool dut_never_associates = false;  // the DUT never joins, whatever its address
  bool dhcp_never_assigns = false;  // the DUT joins but never asks for its IP address
  bool rx_no_result = false;        // receiver measurements answer "FALSE": no result available
  bool rx_level_uncalibrated = false;  // receiver measurements raise "*INS?" bit 3 at every level
  bool level_never_settles = false;  // "EXTLEVEL" never raises the levelled bit of "*INS?"
};

struct Instrument_Options {
  std::string maker = "Tessaly";
  std::string model = "KR2270C";
  std::string serial = "KR0123456";
  std::string firmware = "11.20";
  int ranges_per_channel = 3;       // 6 gives the "low" range variants
  unsigned self_test_bits = 0;      // "*TST?" reply bits (0x400, 0x800: not calibrated for 40 MHz)
  // Starts with the power-on bit of the event register set, as an instrument switched
  // on does; the program sets it, in-process tests start from a clear register.
  bool power_on_event = false;
  // Every message received kept for Received(): in-process tests compare the wire
  // with it; the program, which serves for hours, keeps none.
  bool keep_received = true;
  Fault_Options faults;
};

// The controller's view of a GPIB bus, as the stand-in libraries need it. The
// in-process Sim_Bus implements it directly; Tcp_Bus_Transport reaches the
// simulator program's bus over loopback.
class Bus_Transport {
 public:
  virtual ~Bus_Transport() = default;
  virtual Bus_Error Write(int address, const std::string& bytes, bool end) = 0;
  // Blocks until the reply is ready, the instrument's I/O time-out passes, or an error.
  virtual Bus_Read Read(int address, std::size_t max_bytes) = 0;
  virtual Bus_Error Device_Clear(int address) = 0;
  virtual Bus_Error Interface_Clear() = 0;
  virtual Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) = 0;
  virtual Bus_Error Serial_Poll(int address, std::uint8_t* status) = 0;
  virtual Bus_Error Srq_Line(bool* asserted) = 0;
  // GPIB address of the instrument that the LAN port reaches.
  virtual int Lan_Instrument_Address() = 0;
  // The outcome of writes that returned before the instrument had taken them; a
  // transport that answers every write at once has none outstanding.
  virtual Bus_Error Settle_Writes() { return Bus_Error::None; }
};
