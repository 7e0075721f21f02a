#pragma once
// A bus with one KR2270C at address 25 on a virtual clock that moves only when the
// bus sleeps or a test advances it.

#include "simulator/model/Sim_Bus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Sim_Bench {
  static constexpr int Address = 25;

  std::int64_t now_ms = 0;
  Sim_Bus bus{Sim_Clock{[this] { return now_ms; }, [this](int ms) { now_ms += ms; }}};
  Instrument_Model& instrument = bus.Attach(Address, Instrument_Options{});

  void Send(const std::string& text) { ASSERT_EQ(bus.Write(Address, text + "\n", true), Bus_Error::None); }

  // The whole reply in one read, line end removed; "" (with a test failure) when none came.
  std::string Reply() {
    const Bus_Read read = bus.Read(Address, 1 << 20);
    EXPECT_EQ(read.error, Bus_Error::None);
    EXPECT_TRUE(read.end);
    if (read.data.empty() || read.data.back() != '\n') {
      ADD_FAILURE() << "reply without line end: " << read.data.substr(0, 80);
      return read.data;
    }
    return read.data.substr(0, read.data.size() - 1);
  }

  std::string Query(const std::string& text) {
    Send(text);
    return Reply();
  }

  bool Nothing_To_Read() { return bus.Read_Now(Address, 1024).pending; }

  std::uint8_t Poll() {
    std::uint8_t status = 0;
    EXPECT_EQ(bus.Serial_Poll(Address, &status), Bus_Error::None);
    return status;
  }

  bool Srq() {
    bool asserted = false;
    EXPECT_EQ(bus.Srq_Line(&asserted), Bus_Error::None);
    return asserted;
  }
};

// Splits at every comma, as the controller does for ordinary replies.
std::vector<std::string> Fields(const std::string& reply);
// Splits into at most `limit` parts; the last keeps any further commas.
std::vector<std::string> Fields(const std::string& reply, std::size_t limit);
