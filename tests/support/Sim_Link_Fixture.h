#pragma once
// The real command layer over the stand-in NI-488.2 and VISA entry points and an
// in-process simulated instrument, all on the scripted virtual clock: a 60 s
// time-out costs microseconds. Construct one per test; it resets the link records,
// registers a counting measurement status check and channel layout, keeps the
// instrument error window from blocking, and undoes everything when it goes.

#include "link/Measurement_Status_Check.h"
#include "link/Remote_Interface.h"
#include "link/Trace_Tables.h"
#include "platform/Gpib_Api.h"
#include "platform/Visa_Api.h"
#include "simulator/model/Sim_Bus.h"
#include "tests/support/Scripted_Ui_Services.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Forwards to the simulated bus and counts what the tests cannot see in the
// instrument's received log: device clears, serial polls, interface clears.
class Recording_Transport : public Bus_Transport {
 public:
  explicit Recording_Transport(Sim_Bus& bus) : bus_(bus) {}
  Bus_Error Write(int address, const std::string& bytes, bool end) override { return bus_.Write(address, bytes, end); }
  Bus_Read Read(int address, std::size_t max_bytes) override { return bus_.Read(address, max_bytes); }
  Bus_Error Device_Clear(int address) override {
    ++device_clears[address];
    return bus_.Device_Clear(address);
  }
  Bus_Error Interface_Clear() override {
    ++interface_clears;
    return bus_.Interface_Clear();
  }
  Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) override {
    return bus_.Find_Listeners(addresses, found);
  }
  Bus_Error Serial_Poll(int address, std::uint8_t* status) override {
    ++serial_polls[address];
    return bus_.Serial_Poll(address, status);
  }
  Bus_Error Srq_Line(bool* asserted) override { return bus_.Srq_Line(asserted); }
  int Lan_Instrument_Address() override { return bus_.Lan_Instrument_Address(); }

  std::map<int, int> device_clears;
  std::map<int, int> serial_polls;
  int interface_clears = 0;

 private:
  Sim_Bus& bus_;
};

// The remote paths a user can choose.
enum class Link_Path { Gpib488 = 0, Visa_Gpib = 1, Visa_Lan = 3 };
Remote_Interface Interface_Of(Link_Path path);
const char* Path_Name(Link_Path path);
// Test output names the path rather than its bytes.
inline void PrintTo(Link_Path path, std::ostream* out) { *out << Path_Name(path); }

// The commands and queries among messages written to the instrument, without the
// status framing the command layer puts around each command ("*CLS;*ESE 57;*SRE
// 48;" ... ";*OPC") and query ("*CLS;*ESE 57;*SRE 49;"), and without the error
// check ("*ESR?") it sends after a command.
std::vector<std::string> Commands_And_Queries(const std::vector<std::string>& messages);

class Counting_Status_Check : public Measurement_Status_Check {
 public:
  void Read_Meas_Status() override { ++calls; }
  int calls = 0;
};

class Counting_Channel_Layout : public Ofdm_Channel_Layout {
 public:
  void Get_Sig_Type() override { ++sig_type_calls; }
  Ofdm_Trace_Counts Trace_Counts() override { return counts; }
  int sig_type_calls = 0;
  Ofdm_Trace_Counts counts;
};

class Sim_Link {
 public:
  static constexpr int Address = 25;

  Sim_Link();
  ~Sim_Link();
  Sim_Link(const Sim_Link&) = delete;
  Sim_Link& operator=(const Sim_Link&) = delete;

  // Chooses the path and brings the link up as a connect would (VISA: resource
  // manager and instrument session); the instrument counts as connected. The wire
  // log and the transport's counters start afresh afterwards.
  void Connect(Link_Path path);

  Instrument_Model& Instrument() { return *bus.At(Address); }
  // What the instrument received since the last Clear_Wire(), in order.
  const std::vector<std::string>& Wire() { return Instrument().Received(); }
  void Clear_Wire() { Instrument().Clear_Received(); }
  // Messages shown so far, texts only.
  std::vector<std::string> Message_Texts();

  Scripted_Ui_Scope ui;
  Sim_Bus bus;
  Recording_Transport transport{bus};
  // The tables the layer calls through; a test may swap single entries.
  Gpib_Api gpib_api;
  Visa_Api visa_api;

  // How often the instrument's error lists were read: what the error window does
  // when the instrument signalled an error.
  int Error_Reports_Read();
  Counting_Status_Check meas_status;
  Counting_Channel_Layout channel_layout;
};
