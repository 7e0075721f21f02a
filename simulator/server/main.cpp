// KR2270xSimulator: simulated KR2270C test sets served on loopback.

#include "simulator/model/Sim_Bus.h"
#include "simulator/server/Simulator_Options.h"
#include "simulator/server/Simulator_Server.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler writes to [1] and Run watches [0]; both stay -1 until pipe2 succeeds, which happens
// before any handler is installed.
int g_stop_pipe[2] = {-1, -1};

void On_Stop_Signal(int) {
  char byte = 1;
  // Only async-signal-safe calls here; the poll loop sees the byte and ends.
  [[maybe_unused]] ssize_t ignored = write(g_stop_pipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char** argv) {
  Simulator_Options options;
  std::string error;
  // A bad command line exits with 2, apart from the 1 used for listen and pipe failures.
  if (!Parse_Simulator_Options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
    std::fprintf(stderr, "KR2270xSimulator: %s\nTry --help.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Simulator_Usage().c_str(), stdout);
    return 0;
  }

  Sim_Bus bus;
  for (const auto& [address, model] : options.instruments) {
    // Every instrument starts from the shared instrument options; only the model, the power-on
    // event and keep_received are set per instrument.
    Instrument_Options instrument = options.instrument;
    instrument.model = model;
    instrument.power_on_event = true;
    instrument.keep_received = false;
    // The companion faults apply to the instrument that Attach returns for this address.
    Apply_Companion_Faults(bus.Attach(address, instrument), options.companion);
  }
  bus.Set_Lan_Instrument_Address(options.lan_address);
  bus.Set_Io_Timeout_Ms(options.io_timeout_ms);

  Simulator_Server server(bus, options.io_timeout_ms, options.instrument.faults.drop_after_messages);
  server.Set_Idle_Timeout_Ms(options.idle_timeout_ms);
  if (!server.Listen(options.bus_port, options.raw_port, &error)) {
    std::fprintf(stderr, "KR2270xSimulator: cannot listen on %s\n", error.c_str());
    return 1;
  }

  // Non-blocking, so the handler's write can never block, even if the pipe is full.
  if (pipe2(g_stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("KR2270xSimulator: pipe");
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = On_Stop_Signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A write to a client that has gone away then fails with an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  // Tests and scripts read the chosen ports from this line.
  std::printf("bus-port %d raw-port %d\n", server.Bus_Port(), server.Raw_Port());
  // stdout is fully buffered when it is a pipe, so without this flush a script could not read the
  // ports until exit.
  std::fflush(stdout);
  server.Run(g_stop_pipe[0]);
  return 0;
}
