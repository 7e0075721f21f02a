#pragma once
// The real link for benchmarks: the simulator program started on free loopback
// ports, copies of the stand-in libraries loaded with dlopen and handed to the
// command layer, and the raw command port as the floor every link timing is set
// against. The process is pinned to one CPU first, so client and server share it.

#include "platform/Library_Loader.h"
#include "tests/support/Simulator_Process.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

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
  const Gpib_Api& Gpib() const { return gpib_.api; }

  // Median time of one `wire_text` query written straight to the raw port and its
  // reply line read back; 0 when the reply does not contain `expect`.
  double Raw_Query_Us(const std::string& wire_text, const std::string& expect, int rounds, int calls_per_round);
  // Writes a command to the raw port and waits for nothing but its acceptance.
  bool Raw_Command(const std::string& command);

 private:
  Simulator_Process simulator_;
  std::unique_ptr<Scoped_Env> endpoint_;
  Library_Copies copies_;
  Loaded_Gpib_Library gpib_;
  Loaded_Visa_Library visa_;
  bool ready_ = false;
};

}  // namespace bench
