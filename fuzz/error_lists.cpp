// The instrument's error lists and messages as the report reads them. The real
// command layer talks to the simulated instrument, which keeps the bus protocol
// (status byte, service requests) honest; only the reply texts are the input's,
// one per line, handed out in the order the report asks.

#include "fuzz/Fuzz_Support.h"
#include "link/Instrument_Errors.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace {

Sim_Clock Ui_Clock() {
  return Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }};
}

class Input_Replies : public Recording_Transport {
 public:
  Input_Replies(Sim_Bus& bus, std::deque<std::string> replies)
      : Recording_Transport(bus), replies_(std::move(replies)) {}

  Bus_Read Read(int address, std::size_t max_bytes) override {
    if (unsent_.empty()) {
      Bus_Read real = Recording_Transport::Read(address, std::size_t{1} << 24);
      if (real.error != Bus_Error::None || real.data.empty() || replies_.empty()) return real;
      unsent_ = replies_.front() + "\n";
      replies_.pop_front();
    }
    Bus_Read read;
    const std::size_t count = std::min(max_bytes, unsent_.size());
    read.data = unsent_.substr(0, count);
    unsent_.erase(0, count);
    read.end = unsent_.empty();
    return read;
  }
  Bus_Error Device_Clear(int address) override {
    unsent_.clear();
    return Recording_Transport::Device_Clear(address);
  }

 private:
  std::deque<std::string> replies_;
  std::string unsent_;
};

// The scripted desktop answers Retry to a failed transfer; a report that keeps
// asking would never end for a user who does the same.
class Patient_User : public Scripted_User {
 public:
  explicit Patient_User(const Scripted_Ui_Services& ui) : ui_(ui) {}
  void Message_Shown(const Recorded_Message&) override {
    if (ui_.messages.size() > 100) std::abort();
  }

 private:
  const Scripted_Ui_Services& ui_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Sim_Link link;
  const std::vector<std::string> lines = Fuzz::Split(Fuzz::Text(data + 1, size - 1), '\n');
  Input_Replies replies(link.bus, {lines.begin(), lines.end()});
  Standin_Use_Transport(&replies, Ui_Clock());
  // The first byte picks the path: each reads its replies its own way.
  static constexpr Link_Path Paths[] = {Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan};
  link.Connect(Paths[data[0] % 3]);
  Patient_User user(*link.ui);
  link.ui->user = &user;
  const Error_Report report = Build_Error_Report();
  if (report.First_Tab() < 0 || report.First_Tab() > 2) std::abort();
  return 0;
}
