/*
 * Starts the simulator pinned to CPU 0, installs the GPIB and VISA library copies into the command
 * layer, and offers raw-port round trips as timing floors. The constructor runs in order: pin,
 * start the simulator, publish its endpoint in QUORVEL_SIMULATOR, load both libraries, install
 * their APIs. ready_ turns true only after every step succeeds, and the destructor undoes the
 * installs only then. Use_Path rewrites the shared Link record for one path.
 */
#include "bench/support/Bench_Link.h"

#include "bench/support/Bench_Timing.h"
#include "link/GpibPort.h"
#include "link/Link_State.h"
#include "link/VisaPort.h"

#include <cstdio>

namespace bench {
namespace {

// Before the simulator starts, so that it inherits the CPU.
std::vector<std::string> Pinned(std::vector<std::string> arguments) {
  // Runs inside the member initializer, before simulator_ is built. A failed pin is only reported,
  // and the arguments pass through unchanged.
  if (!Pin_To_Cpu(0)) std::printf("could not pin to CPU 0; ratios may spread\n");
  return arguments;
}

}  // namespace

void Use_Path(Remote_Interface remote_interface) {
  // Each path starts with no VISA session left open from the previous path.
  VisaPort::Visa_Close_All();
  Link.Remote_Interface = remote_interface;
  Link.GPIB_Address = Address;
  // Only the LAN path gets a host address; both GPIB paths get an empty one.
  Link.Host_Address = remote_interface == Remote_Interface::Visa_Lan ? "192.168.0.20" : "";
  if (Is_Visa(remote_interface)) {
    VisaPort::Visa_Open_Resource_Manager();
    VisaPort::Visa_Open_Instrument(Address, Link.Host_Address);
  }
  Link.Instrument_Connected = true;
}

Bench_Link::Bench_Link(std::vector<std::string> simulator_arguments)
    : simulator_(Pinned(std::move(simulator_arguments))) {
  if (!simulator_.Running()) {
    std::printf("KR2270xSimulator did not start (looked in %s)\n", Program_Dir().c_str());
    return;
  }
  // Held in a member, so the variable is set for as long as the link lives.
  endpoint_ = std::make_unique<Scoped_Env>("QUORVEL_SIMULATOR", simulator_.Endpoint());
  gpib_ = copies_.Gpib();
  visa_ = copies_.Visa();
  // Returning here leaves ready_ false and nothing installed, so the destructor does nothing.
  if (!gpib_.Compatible() || !visa_.Compatible()) {
    std::printf("stand-in libraries not found in %s\n", Program_Dir().c_str());
    return;
  }
  GpibPort::Use_Api(&gpib_.api);
  VisaPort::Use_Api(&visa_.api);
  ready_ = true;
}

Bench_Link::~Bench_Link() {
  if (!ready_) return;
  VisaPort::Visa_Close_All();
  if (::Gpib.Gpib_Registered) GpibPort::Gpib_Unregister_Globals();
  VisaPort::Use_Api(nullptr);
  GpibPort::Use_Api(nullptr);
}

std::optional<Raw_Round_Trip> Bench_Link::Raw_Query(const std::string& wire_text, const std::string& expect) {
  // Made once and reused by every later query. The returned Raw_Round_Trip holds a reference to
  // it, so it must not outlive this Bench_Link.
  if (!raw_) raw_ = std::make_unique<Raw_Client>(simulator_.Raw_Port());
  Raw_Client& raw = *raw_;
  const std::string line = wire_text + "\n";
  // The comma operator sends only when connected, then checks the single reply line for `expect`.
  // There is no retry.
  if (!raw.Connected() || (raw.Send(line), raw.Receive_Line().find(expect) == std::string::npos)) {
    std::printf("raw query %s failed\n", wire_text.c_str());
    return std::nullopt;
  }
  return Raw_Round_Trip(raw, line);
}

// Each call is one full round trip: the same line is sent and its reply line is read and
// discarded.
void Raw_Round_Trip::operator()() const {
  raw_.Send(line_);
  raw_.Receive_Line();
}

bool Bench_Link::Raw_Command(const std::string& command) {
  // A fresh connection for each command, separate from raw_.
  Raw_Client raw(simulator_.Raw_Port());
  if (!raw.Connected()) return false;
  // A query behind the command proves the command was taken before we go on.
  raw.Send(command + ";*OPC?\n");
  // An empty reply line counts as the command not being taken.
  return !raw.Receive_Line().empty();
}

}  // namespace bench
