#include "tests/support/Sim_Link_Fixture.h"

#include "link/GpibPort.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/VisaPort.h"
#include "simulator/standin/Standin.h"

namespace {

// The simulator runs on whatever clock the installed desktop services keep, so
// its reply delays and I/O time-outs pass in the same virtual time as the waits.
Sim_Clock Ui_Clock() {
  return Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }};
}

}  // namespace

const char* Path_Name(Link_Path path) {
  switch (path) {
    case Link_Path::Gpib488: return "Gpib488";
    case Link_Path::Visa_Gpib: return "VisaGpib";
    case Link_Path::Visa_Lan: return "VisaLan";
  }
  return "Unknown";
}

Sim_Link::Sim_Link() : bus(Ui_Clock()), gpib_api(Standin_Gpib_Api()), visa_api(Standin_Visa_Api()) {
  bus.Attach(Address, Instrument_Options{});
  bus.Set_Lan_Instrument_Address(Address);
  Standin_Set_Register_Result(0);
  Standin_Use_Transport(&transport, Ui_Clock());

  Link = {};
  Run = {};
  Gpib = {};
  IQ_Constellation = {};
  Ofdm_Traces = {};
  Link_Hooks = {};
  Link_Hooks.Show_Instrument_Errors = [this] { ++show_errors_calls; };
  Link_Hooks.Read_Meas_Status = [this] { ++meas_status_calls; };
  Link_Hooks.Get_Sig_Type = [this] { ++sig_type_calls; };
  GpibPort::Use_Api(&gpib_api);
  VisaPort::Use_Api(&visa_api);
  VisaPort::Session.Last_ESR_Code = 0;
  VisaPort::Found_Instruments = {};
}

Sim_Link::~Sim_Link() {
  VisaPort::Use_Api(nullptr);
  GpibPort::Use_Api(nullptr);
  Standin_Use_Transport(nullptr);
  Standin_Set_Register_Result(0);
  Link_Hooks = {};
  Link = {};
  Run = {};
  Gpib = {};
}

void Sim_Link::Connect(Link_Path path) {
  Link.Remote_Interface = static_cast<int>(path);
  Link.GPIB_Address = Address;
  if (path != Link_Path::Gpib488) {
    VisaPort::Visa_Open_Resource_Manager();
    VisaPort::Visa_Open_Instrument(Address, path == Link_Path::Visa_Lan ? "192.168.0.20" : "");
  }
  Link.Instrument_Connected = true;
  Clear_Wire();
  transport.device_clears.clear();
  transport.serial_polls.clear();
  transport.interface_clears = 0;
}

std::vector<std::string> Sim_Link::Message_Texts() {
  std::vector<std::string> texts;
  for (const Recorded_Message& message : ui->messages) texts.push_back(message.text);
  return texts;
}
