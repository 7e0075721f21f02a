#pragma once
// The real link for benchmarks: the simulator program started on free loopback
// ports, copies of the stand-in libraries loaded with dlopen and handed to the
// command layer, and the raw command port as the floor every link timing is set
// against. The process is pinned to one CPU first, so client and server share it.

#include "link/Link_State.h"
#include "platform/Library_Loader.h"
#include "tests/support/Simulator_Process.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The instrument's address on the simulator.
constexpr int Address = 25;

struct Link_Path_Row {
  const char* name;
  Remote_Interface remote_interface;
};
constexpr std::array<Link_Path_Row, 3> Link_Paths{{{"NI-488.2", Remote_Interface::Gpib},
                                               {"VISA-GPIB", Remote_Interface::Visa_Gpib},
                                               {"VISA-LAN", Remote_Interface::Visa_Lan}}};

// Points the command layer at the simulator on one path as a connect would (VISA:
// a fresh resource manager and instrument session); the instrument counts as connected.
void Use_Path(Remote_Interface remote_interface);

// A query and its reply line over the simulator's raw port, called once per timing.
class Raw_Round_Trip {
 public:
  Raw_Round_Trip(Raw_Client& raw, std::string line) : raw_(raw), line_(std::move(line)) {}
  void operator()() const;

 private:
  Raw_Client& raw_;
  std::string line_;
};

class Bench_Link {
 public:
  // `simulator_arguments` as for the simulator program.
  explicit Bench_Link(std::vector<std::string> simulator_arguments = {});
  ~Bench_Link();
  Bench_Link(const Bench_Link&) = delete;
  Bench_Link& operator=(const Bench_Link&) = delete;

  // False, after saying why, when the simulator or the libraries are missing.
  bool Ready() const { return ready_; }
  int Raw_Port() const { return simulator_.Raw_Port(); }
  pid_t Simulator_Pid() const { return simulator_.Pid(); }
  const Gpib_Api& Gpib() const { return gpib_.api; }

  // One `wire_text` query written straight to the raw port and its reply line read
  // back, as a floor to time against; nothing when a first try's reply does not
  // contain `expect`.
  std::optional<Raw_Round_Trip> Raw_Query(const std::string& wire_text, const std::string& expect);
  // Writes a command to the raw port and waits for nothing but its acceptance.
  bool Raw_Command(const std::string& command);

 private:
  Simulator_Process simulator_;
  std::unique_ptr<Raw_Client> raw_;
  std::unique_ptr<Scoped_Env> endpoint_;
  Library_Copies copies_;
  Loaded_Gpib_Library gpib_;
  Loaded_Visa_Library visa_;
  bool ready_ = false;
};

}  // namespace bench
