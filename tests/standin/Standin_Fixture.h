#pragma once
// A Sim_Bus with one KR2270C at address 25, on the scripted virtual clock, with the
// stand-in entry points pointed at it: bus time-outs cost no real time.

#include "simulator/model/Sim_Bus.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Scripted_Ui_Services.h"

#include <gtest/gtest.h>

#include <string>

class Standin_Fixture : public ::testing::Test {
 protected:
  static constexpr int Io_Timeout_Ms = 3000;

  Standin_Fixture() : bus(Sim_Clock{[this] { return ui->now_ms; }, [this](int ms) { ui->Sleep_Ms(ms); }}) {
    bus.Attach(25, Instrument_Options{});
    bus.Set_Io_Timeout_Ms(Io_Timeout_Ms);
    Standin_Use_Transport(&bus, bus.Clock());
  }
  ~Standin_Fixture() override {
    Standin_Use_Transport(nullptr);
    Standin_Set_Register_Result(0);
  }

  Instrument_Model& Attach(int address, const std::string& model) {
    Instrument_Options options;
    options.model = model;
    return bus.Attach(address, options);
  }

  Scripted_Ui_Scope ui;
  Sim_Bus bus;
};

// The reply to a binary trace query: header "PROFILE,1,<name>,<kind>,TRUE,BINARY,<N>,"
// then 4 N bytes and the line end. Returns the expected total length.
std::size_t Binary_Block_Length(const std::string& block);

// What "*IDN?" returns from an instrument with default options of the given model.
inline std::string Idn_Reply(const std::string& model = "KR2270C") {
  Instrument_Options defaults;
  return defaults.maker + "," + model + "," + defaults.serial + "," + defaults.firmware + "\n";
}

inline const char* Power_Trace_Query() { return "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY\n"; }
