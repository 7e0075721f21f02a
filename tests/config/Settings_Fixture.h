#pragma once
// A connected simulated instrument for the settings operations, with the record
// reset, a recording display installed, and replies that a test scripts for single
// queries (the instrument still receives them, so the wire log stays complete).

#include "config/KR2270CSettings.h"
#include "link/Link_State.h"
#include "simulator/standin/Standin.h"
#include "tests/config/Config_Fixture.h"
#include "tests/support/Recording_Settings_Display.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

inline constexpr std::string_view Query_Prefix = "*CLS;*ESE 57;*SRE 49;";
inline constexpr std::string_view Command_Prefix = "*CLS;*ESE 57;*SRE 48;";

// Forwards to the simulated bus; a query with a scripted reply gets that reply once
// the instrument's own answer (if any) has been drained.
class Reply_Script_Transport : public Bus_Transport {
 public:
  explicit Reply_Script_Transport(Bus_Transport& inner) : inner_(inner) {}

  Bus_Error Write(int address, const std::string& bytes, bool end) override {
    std::string message = bytes;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (message.rfind(Query_Prefix, 0) == 0) {
      const auto found = replies.find(message.substr(Query_Prefix.size()));
      if (found != replies.end()) pending_ = found->second;
    }
    return inner_.Write(address, bytes, end);
  }
  Bus_Read Read(int address, std::size_t max_bytes) override {
    if (!pending_) return inner_.Read(address, max_bytes);
    inner_.Read(address, max_bytes);
    Bus_Read read;
    read.data = *pending_ + "\n";
    read.end = true;
    pending_.reset();
    return read;
  }
  Bus_Error Device_Clear(int address) override { return inner_.Device_Clear(address); }
  Bus_Error Interface_Clear() override { return inner_.Interface_Clear(); }
  Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) override {
    return inner_.Find_Listeners(addresses, found);
  }
  Bus_Error Serial_Poll(int address, std::uint8_t* status) override { return inner_.Serial_Poll(address, status); }
  Bus_Error Srq_Line(bool* asserted) override { return inner_.Srq_Line(asserted); }
  int Lan_Instrument_Address() override { return inner_.Lan_Instrument_Address(); }

  // Query text without its status prefix -> reply without its line end.
  std::map<std::string, std::string> replies;

 private:
  Bus_Transport& inner_;
  std::optional<std::string> pending_;
};

// Record fields written out in one line, for comparing several at once.
template <typename... T>
std::string Join(const T&... values) {
  std::ostringstream text;
  ((text << values << "|"), ...);
  return text.str();
}

class Settings_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset_Config_State();
    Path_Loss_Tables = {};
    Standin_Use_Transport(&script, Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }});
    link.Connect(Link_Path::Gpib488);
    Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
  }
  void TearDown() override {
    Reset_Config_State();
    Path_Loss_Tables = {};
  }

  void Reply(const std::string& query, const std::string& reply) { script.replies[query] = reply; }

  // Setting commands sent, without the status prefix and the completion request.
  std::vector<std::string> Commands() {
    std::vector<std::string> found;
    for (const std::string& message : link.Wire()) {
      if (message.rfind(Command_Prefix, 0) != 0) continue;
      std::string body = message.substr(Command_Prefix.size());
      if (body.size() >= 5 && body.ends_with(";*OPC")) body.resize(body.size() - 5);
      found.push_back(body);
    }
    return found;
  }
  // Queries sent, without the status prefix.
  std::vector<std::string> Queries() {
    std::vector<std::string> found;
    for (const std::string& message : link.Wire())
      if (message.rfind(Query_Prefix, 0) == 0) found.push_back(message.substr(Query_Prefix.size()));
    return found;
  }
  void Clear_Traffic() {
    link.Clear_Wire();
    display.Clear();
  }

  Sim_Link link;
  Reply_Script_Transport script{link.transport};
  Recording_Settings_Display display;
};
