#include "tests/support/Sim_Link_Fixture.h"

#include "link/GpibPort.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/VisaPort.h"

#include <algorithm>
#include "simulator/standin/Standin.h"

namespace {

// The simulator runs on whatever clock the installed desktop services keep, so
// its reply delays and I/O time-outs pass in the same virtual time as the waits.
Sim_Clock Ui_Clock() {
  return Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }};
}

}  // namespace

// A value outside the three enumerators, such as a cast from 2, falls out of the switch and is
// named "Unknown".
const char* Path_Name(Link_Path path) {
  switch (path) {
    case Link_Path::Gpib488: return "Gpib488";
    case Link_Path::Visa_Gpib: return "VisaGpib";
    case Link_Path::Visa_Lan: return "VisaLan";
  }
  return "Unknown";
}

// ui is declared before bus, so it is constructed first; transport gets bus from its default
// member initializer.
Sim_Link::Sim_Link() : bus(Ui_Clock()), gpib_api(Standin_Gpib_Api()), visa_api(Standin_Visa_Api()) {
  bus.Attach(Address, Instrument_Options{});
  bus.Set_Lan_Instrument_Address(Address);
  Standin_Set_Register_Result(0);
  Standin_Use_Transport(&transport, Ui_Clock());

  // The link records are reset before any hook is registered, so no state from an earlier test
  // leaks into this one.
  Link = {};
  Link_Loss = {};
  Run = {};
  Gpib = {};
  IQ_Constellation = {};
  Ofdm_Traces = {};
  Use_Measurement_Status_Check(&meas_status);
  Use_Ofdm_Channel_Layout(&channel_layout);
  GpibPort::Use_Api(&gpib_api);
  VisaPort::Use_Api(&visa_api);
  VisaPort::Session.Last_ESR_Code = 0;
  VisaPort::Found_Instruments = {};
}

// Members are destroyed only after this body runs, so every global that points at transport, the
// API tables or the counters is cleared here first.
Sim_Link::~Sim_Link() {
  VisaPort::Use_Api(nullptr);
  GpibPort::Use_Api(nullptr);
  Standin_Use_Transport(nullptr);
  Standin_Set_Register_Result(0);
  Use_Measurement_Status_Check(nullptr);
  Use_Ofdm_Channel_Layout(nullptr);
  Link = {};
  Link_Loss = {};
  Run = {};
  Gpib = {};
}

void Sim_Link::Connect(Link_Path path) {
  Link.Remote_Interface = Interface_Of(path);
  Link.GPIB_Address = Address;
  Link.Host_Address = path == Link_Path::Visa_Lan ? "192.168.0.20" : "";
  // Only the VISA paths need sessions, and the resource manager must be open before the instrument
  // session is opened on it.
  if (path != Link_Path::Gpib488) {
    VisaPort::Visa_Open_Resource_Manager();
    VisaPort::Visa_Open_Instrument(Address, Link.Host_Address);
  }
  Link.Instrument_Connected = true;
  // Traffic from opening the link is dropped here, so Wire() and the counters show only what the
  // test itself causes.
  Clear_Wire();
  transport.device_clears.clear();
  transport.serial_polls.clear();
  transport.interface_clears = 0;
}

Remote_Interface Interface_Of(Link_Path path) {
  switch (path) {
    case Link_Path::Gpib488: return Remote_Interface::Gpib;
    case Link_Path::Visa_Gpib: return Remote_Interface::Visa_Gpib;
    case Link_Path::Visa_Lan: return Remote_Interface::Visa_Lan;
  }
  // Reached only for a value outside the enum.
  return Remote_Interface::Sockets;
}

// Only messages equal to this whole string are counted; a message with more text after it does not
// count.
int Sim_Link::Error_Reports_Read() {
  const auto& wire = Wire();
  return static_cast<int>(std::count(wire.begin(), wire.end(), "*CLS;*ESE 57;*SRE 49;SYSCFG? ERRLST"));
}

std::vector<std::string> Sim_Link::Message_Texts() {
  std::vector<std::string> texts;
  for (const Recorded_Message& message : ui->messages) texts.push_back(message.text);
  return texts;
}

// For example "*CLS;*ESE 57;*SRE 48;CMD;*OPC" becomes "CMD", and "*ESR?" is dropped entirely; any
// other message passes through unchanged.
std::vector<std::string> Commands_And_Queries(const std::vector<std::string>& messages) {
  std::vector<std::string> sent;
  for (std::string message : messages) {
    if (message.starts_with("*ESR?")) continue;
    for (const std::string head : {"*CLS;*ESE 57;*SRE 48;", "*CLS;*ESE 57;*SRE 49;"})
      if (message.starts_with(head)) message.erase(0, head.size());
    // 5 is the length of ";*OPC".
    if (message.ends_with(";*OPC")) message.erase(message.size() - 5);
    sent.push_back(message);
  }
  return sent;
}
