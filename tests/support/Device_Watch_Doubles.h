#pragma once
// For tests of the device-change watch: a source whose arrivals and removals the
// test makes, and an external DUT radio that notes what it was asked to do.

#include "config/Dut_Radio.h"
#include "platform/Device_Changes.h"

#include <string>
#include <vector>

class Injected_Device_Changes final : public platform::Device_Change_Source {
 public:
  // What Start answers: empty, or why the source cannot listen.
  QString Start_Failure;
  int Starts = 0;
  int Stops = 0;

  QString Start() override {
    ++Starts;
    return Start_Failure;
  }
  void Stop() override { ++Stops; }

  void Arrive(const std::string& name) { emit Changed({platform::Device_Change::Kind::Arrival, name}); }
  void Remove(const std::string& name) { emit Changed({platform::Device_Change::Kind::Removal, name}); }
};

// A radio in `state`, in use while it lives. Connect succeeds unless told otherwise;
// Disconnect always leaves it disconnected.
class Recording_Dut_Radio final : public Dut_Radio {
 public:
  explicit Recording_Dut_Radio(State initial = State::Disconnected) : state(initial), previous_(Use_Dut_Radio(this)) {}
  ~Recording_Dut_Radio() override { Use_Dut_Radio(previous_); }
  Recording_Dut_Radio(const Recording_Dut_Radio&) = delete;
  Recording_Dut_Radio& operator=(const Recording_Dut_Radio&) = delete;

  State Current_State() override { return state; }
  void Connect() override {
    calls.push_back("Connect");
    if (connects) state = State::Idle;
  }
  void Disconnect(bool reset) override {
    calls.push_back(reset ? "Disconnect(true)" : "Disconnect(false)");
    state = State::Disconnected;
  }

  State state;
  bool connects = true;
  std::vector<std::string> calls;

 private:
  Dut_Radio* previous_;
};

// The radio's name as udev's ids for it build it.
inline std::string Radio_Interface_Name() {
  return platform::Device_Interface_Name({"usb", "0846", "9011", "A10B", "wlan1"});
}
