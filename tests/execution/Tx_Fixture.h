#pragma once
// The transmitter cycle on the main window with a live link to the simulated
// instrument, on the virtual clock. Measurement replies are scripted (a query with
// a scripted reply is answered like the instrument would, with its service request);
// every other exchange, the traces included, goes to the simulated instrument.

#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "link/Trace_Tables.h"
#include "simulator/standin/Standin.h"
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/execution/Tx_Published.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

inline constexpr std::string_view Tx_Query_Prefix = "*CLS;*ESE 57;*SRE 49;";

class Tx_Script_Transport : public Bus_Transport {
 public:
  explicit Tx_Script_Transport(Bus_Transport& inner) : inner_(inner) {}

  Bus_Error Write(int address, const std::string& bytes, bool end) override {
    silent_pending_ = false;
    std::string message = bytes;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (message.rfind(Tx_Query_Prefix, 0) == 0) {
      const std::string query = message.substr(Tx_Query_Prefix.size());
      queries.push_back(query);
      silent_pending_ = silent.count(Key_Of(query)) > 0;
      if (silent_pending_) return Bus_Error::None;
      const auto reply = Reply_For(query);
      if (reply) {
        // The instrument still sees the status preamble, so its registers start afresh.
        const Bus_Error error = inner_.Write(address, std::string(Tx_Query_Prefix.substr(0, Tx_Query_Prefix.size() - 1)), end);
        pending_ = *reply;
        pending_key_ = Key_Of(query);
        ready_at_ = Ui().Monotonic_Ms() + reply_delay_ms;
        return error;
      }
    }
    return inner_.Write(address, bytes, end);
  }
  Bus_Read Read(int address, std::size_t max_bytes) override {
    if (!pending_) return inner_.Read(address, max_bytes);
    Bus_Read read;
    if (faulty.count(pending_key_))
      read.error = Bus_Error::Bus_Fault;
    else
      read.data = *pending_ + "\n";
    read.end = true;
    pending_.reset();
    return read;
  }
  Bus_Error Serial_Poll(int address, std::uint8_t* status) override {
    if (silent_pending_) {
      *status = 0;
      return Bus_Error::None;
    }
    if (!pending_) return inner_.Serial_Poll(address, status);
    *status = Ready() ? 0x50 : 0;  // message available, service requested
    return Bus_Error::None;
  }
  Bus_Error Srq_Line(bool* asserted) override {
    if (silent_pending_) {
      *asserted = false;
      return Bus_Error::None;
    }
    if (!pending_) return inner_.Srq_Line(asserted);
    *asserted = Ready();
    return Bus_Error::None;
  }
  Bus_Error Device_Clear(int address) override {
    pending_.reset();
    silent_pending_ = false;
    return inner_.Device_Clear(address);
  }
  Bus_Error Interface_Clear() override { return inner_.Interface_Clear(); }
  Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) override {
    return inner_.Find_Listeners(addresses, found);
  }
  int Lan_Instrument_Address() override { return inner_.Lan_Instrument_Address(); }

  // "MEASCFG? 1,MEAS..." queries share the key "MEAS"; others use the whole query.
  static std::string Key_Of(const std::string& query) {
    return query.rfind("MEASCFG? 1,MEAS", 0) == 0 && query.rfind("MEASCFG? 1,MEASMODE", 0) != 0 ? "MEAS" : query;
  }
  std::optional<std::string> Reply_For(const std::string& query) {
    const auto in_turn = replies_in_turn.find(Key_Of(query));
    if (in_turn != replies_in_turn.end() && !in_turn->second.empty()) {
      std::string reply = in_turn->second.front();
      if (in_turn->second.size() > 1) in_turn->second.pop_front();
      return reply;
    }
    const auto found = replies.find(Key_Of(query));
    if (found == replies.end()) return std::nullopt;
    return found->second;
  }
  // Queries sent with the query preamble, in order.
  std::vector<std::string> Queries_Starting(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& query : queries)
      if (query.rfind(start, 0) == 0) found.push_back(query);
    return found;
  }

  std::map<std::string, std::string> replies;
  // Replies given in turn, one per query of the key, ahead of `replies`; the last one stays.
  std::map<std::string, std::deque<std::string>> replies_in_turn;
  // A measurement takes the instrument this long (virtual time).
  std::int64_t reply_delay_ms = 200;
  // Never answered (the wait times out).
  std::set<std::string> silent;
  // Answered with a service request, but the transfer fails.
  std::set<std::string> faulty;
  std::vector<std::string> queries;

 private:
  Bus_Transport& inner_;
  bool Ready() const { return Ui().Monotonic_Ms() >= ready_at_; }
  std::optional<std::string> pending_;
  std::string pending_key_;
  std::int64_t ready_at_ = 0;
  bool silent_pending_ = false;
};

inline void Reset_Tx_Records() {
  Tx_Results = Tx_Result_Record{};
  Tx_Readouts = Tx_Readout_Record{};
  Tx_Cycle = Tx_Cycle_State{};
}

// A full OFDM reply for every group, gate 1 and 2 valid.
inline std::string Ofdm_Meas_Reply() {
  return "PP,1,TRUE,12.345,TRUE,11.5,"
         "AP,1,TRUE,5.1,12.3,-20.4,TRUE,4.9,12,-21,"
         "CP,1,TRUE,7.25,TRUE,7.5,"
         "TT,1,TRUE,0.0000012,0.0000021,TRUE,0.0000013,0.0000022,"
         "PD,1,TRUE,0.5,TRUE,0.75,"
         "SM,1,TRUE,PASS,TRUE,FAIL,"
         "OB,1,TRUE,16.6,1,2,TRUE,16.4,1,2,"
         "SD,1,TRUE,-3.456,TRUE,-3.5,"
         "MS,1,TRUE,-30.1,-20.2,-20.3,-30.4,TRUE,-31,-21,-22,-32,"
         "EV,1,TRUE,2.5,4.1,1.2,-32.04,-27.74,-38.42,"
         "FT,1,TRUE,12345.6,5.05,"
         "SC,1,TRUE,-1.234,0.567,"
         "CL,1,TRUE,-45.678,"
         "SF,1,TRUE,PASS,"
         "FE,1,1,2,-26,3,26,1";
}

// A full DSSS reply, gate 1 passing its mask and gate 2 failing it.
inline std::string Dsss_Meas_Reply() {
  return "PP,1,TRUE,18.1,TRUE,18.2,AP,1,TRUE,15,16,14,TRUE,15,16,14,TT,1,TRUE,0.000002,0.000003,TRUE,0.0000021,0.0000031,"
         "SM,1,TRUE,PASS,TRUE,FAIL,OB,1,TRUE,12.1,0,0,TRUE,12.2,0,0,SD,1,TRUE,-10,TRUE,-11,"
         "MS,1,TRUE,-35,-25,-26,-36,TRUE,-35,-25,-26,-36,CS,1,TRUE,-30.04,TRUE,-29.1,"
         "EV,1,TRUE,5,7,3,-26.02,-23.1,-30.46,-40.5,0.75,2.25,FT,1,TRUE,-2000,-0.82,CC,1,TRUE,3.5,0.14";
}

class Tx_Live_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
    Reset_Process_Records();
    Reset_Tx_Records();
    Standin_Use_Transport(&script, Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }});
    form = std::make_unique<MainForm>();
    form->resize(1200, 800);
    form->Load(false);
    Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
    sim.Connect(Link_Path::Gpib488);
    Current_Program_Mode().Set_QV_Mode(1);
    Test_Config.Test_Mode = "DIRECT";
    Reset_Tx_Records();
    sim.ui->messages.clear();
    published.results.clear();
  }
  void TearDown() override {
    form.reset();
    Reset_Process_Records();
    Reset_Tx_Records();
  }

  TestSetupForm& Panel() { return *form->Panel(); }
  Scripted_Ui_Services& Ui_Script() { return *sim.ui; }
  std::vector<std::string> Meas_Queries() const { return script.Queries_Starting("MEASCFG? 1,MEAS,"); }
  std::vector<std::string> Meas_Queries_All() const {
    std::vector<std::string> found;
    for (const std::string& q : script.queries)
      if (Tx_Script_Transport::Key_Of(q) == "MEAS") found.push_back(q);
    return found;
  }
  std::vector<std::string> Trace_Reads() const { return script.Queries_Starting("MEASCFG? 1,RDPROF,"); }

  // The three slots show these window types (-1 leaves a slot empty).
  void Show_Windows(std::array<int, 3> types) {
    for (int slot = 0; slot < 3; ++slot) {
      QComboBox* list = Panel_Control<QComboBox>(Panel(), QString("cmbWindow_%1").arg(slot));
      const QSignalBlocker quiet(list);
      int position = -1;
      for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == types[static_cast<std::size_t>(slot)]) position = i;
      list->setCurrentIndex(position);
      if (types[static_cast<std::size_t>(slot)] >= 0) Test_Config.Window_Shown[static_cast<std::size_t>(types[static_cast<std::size_t>(slot)])] = true;
    }
  }

  void Run_Once() { Run_Controller::Start_Test(Run_Controller::Run_Once); }
  // A continuous run stopped by the user at virtual time `stop_at_ms` from now.
  void Run_Continuous_Until(std::int64_t stop_at_ms) {
    Ui_Script().Schedule(Ui_Script().now_ms + stop_at_ms, [] { Run_Controller::StopTest_Click(); });
    Run_Controller::Start_Test(Run_Controller::Run_Continuous);
  }

  // The view in the main window's result window of `type`, made if need be.
  template <typename View>
  View& View_In(Window_Type type) {
    return *form->Result_Window(Number_Of(type))->findChild<View*>();
  }

  Sim_Link sim;
  Tx_Script_Transport script{sim.transport};
  std::unique_ptr<MainForm> form;
  Tx_Published published;
};
