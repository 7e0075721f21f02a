// The device-change watch: which adapter names are the external DUT radio, and what
// an arrival or removal does to the radio's control and its status panel.
#include "network/USBNotify.h"

#include "config/Globals.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Device_Watch_Doubles.h"
#include "tests/support/Recording_Settings_Display.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;
using State = Dut_Radio::State;

namespace {

// `name` is the device interface path given to Is_PW3391A_Device, and `radio` is whether it must
// be accepted.
struct Name_Case {
  const char* what;
  std::string name;
  bool radio;
};

class Radio_Recognition : public ::testing::TestWithParam<Name_Case> {};

// The cases spell out the rule. The bus must be "USB" in upper case. The name needs exactly four
// '#'-separated pieces, then the class, then one trailing piece. The bus piece must hold exactly
// two '&' fields. Only the second underscore-separated field of each counts, compared case-blind.
// The pair must belong to one radio, and trailing NULs are ignored.
TEST_P(Radio_Recognition, ReadsVendorAndProductFromTheBusPiece) {
  EXPECT_EQ(USBNotify::Is_PW3391A_Device(GetParam().name), GetParam().radio) << GetParam().name;
}

// This interface-class string is appended to every test name unchanged; the rule only needs it in
// its place.
const std::string Class = "{AD498944-762F-11D0-8DCB-00C04FC3358C}";

INSTANTIATE_TEST_SUITE_P(
    Names, Radio_Recognition,
    ::testing::Values(
        Name_Case{"first_radio", "\\\\?\\USB#VID_0846&PID_9011#A10B#" + Class + "\\wlan1", true},
        Name_Case{"second_radio", "\\\\?\\USB#VID_0A5C&PID_BD13#5&2F&0&1#" + Class + "\\ref", true},
        Name_Case{"lower_case_digits", "\\\\?\\USB#vid_0a5c&pid_bd13#1#" + Class + "\\ref", true},
        Name_Case{"letters_before_underscore_unchecked", "\\\\?\\USB#XY_0846&Q_9011#1#" + Class + "\\ref", true},
        Name_Case{"only_second_underscore_field", "\\\\?\\USB#VID_0846_01&PID_9011#1#" + Class + "\\ref", true},
        Name_Case{"trailing_nuls", std::string("\\\\?\\USB#VID_0846&PID_9011#1#") + Class + "\\ref\0\0", true},
        Name_Case{"lower_case_bus", "\\\\?\\usb#VID_0846&PID_9011#1#" + Class + "\\ref", false},
        Name_Case{"no_reference_part", "\\\\?\\USB#VID_0846&PID_9011#1#" + Class, false},
        Name_Case{"extra_path_piece", "\\\\?\\USB#VID_0846&PID_9011#1#" + Class + "\\ref\\more", false},
        Name_Case{"interface_suffix", "\\\\?\\USB#VID_0846&PID_9011&MI_00#1#" + Class + "\\ref", false},
        Name_Case{"three_bus_pieces", "\\\\?\\USB#VID_0846&PID_9011#" + Class + "\\ref", false},
        Name_Case{"five_bus_pieces", "\\\\?\\USB#VID_0846&PID_9011#1#2#" + Class + "\\ref", false},
        Name_Case{"no_underscore", "\\\\?\\USB#VID0846&PID_9011#1#" + Class + "\\ref", false},
        Name_Case{"pair_mixed_across_radios", "\\\\?\\USB#VID_0846&PID_BD13#1#" + Class + "\\ref", false},
        Name_Case{"other_adapter", "\\\\?\\USB#VID_8086&PID_1234#1#" + Class + "\\ref", false},
        Name_Case{"empty", "", false}),
    [](const auto& info) { return Case_Name(info.param.what); });

// The name udev's ids build passes the rule exactly when the ids are the radio's,
// whatever the serial number or interface name holds.
TEST(Radio_Recognition_From_Udev, BuiltNamesFollowTheIds) {
  // Each row builds a name from adapter ids. '#', '\\' or '&' inside the serial or interface
  // fields still pass. A product glued into the vendor field, a non-usb bus or other ids do not.
  struct Row {
    platform::Adapter_Ids ids;
    bool radio;
  };
  const Row rows[] = {
      {{"usb", "0846", "9011", "A10B", "wlan1"}, true},
      {{"usb", "0a5c", "bd13", "", "wlx001122334455"}, true},
      {{"usb", "0846", "9011", "x#y\\z&w", "we#ird\\if"}, true},
      {{"usb", "0846&PID_9011", "", "", "wlan1"}, false},
      {{"pci", "0846", "9011", "", "wlan0"}, false},
      {{"", "", "", "", "veth12"}, false},
      {{"usb", "8086", "1234", "", "wlan2"}, false},
  };
  for (const Row& row : rows) {
    const std::string name = platform::Device_Interface_Name(row.ids);
    EXPECT_EQ(USBNotify::Is_PW3391A_Device(name), row.radio) << name;
  }
}

// A USB adapter with other ids, its name built the same way as the radio's, serves as the device
// that must be ignored.
const std::string Other_Adapter = platform::Device_Interface_Name({"usb", "8086", "1234", "", "wlan2"});

// The watch asks this whether a measurement is running. Tests set `running` to make it hold
// changes back.
class No_Run : public USBNotify::Run_Status {
 public:
  bool Measurement_Running() override { return running; }
  bool running = false;
};

// `state` is the radio's state before the change, `connects` is what the radio's Connect reports,
// and `calls` lists the calls the radio must record.
struct Dispatch_Case {
  const char* what;
  int mode;
  platform::Device_Change::Kind event;
  bool radio;
  State state;
  bool connects;
  std::vector<std::string> calls;
  // Every text the radio's status panel showed, in order.
  std::vector<std::string> panel;
};

class Watch_Test : public ::testing::Test {
 protected:
  // App is reset both before and after each test. TearDown also stops the watch, so a change
  // injected by a later test reaches no stale watch.
  void SetUp() override { App = App_State{}; }
  void TearDown() override {
    USBNotify::Stop();
    App = App_State{};
  }
};

class Watch_Dispatch : public Watch_Test, public ::testing::WithParamInterface<Dispatch_Case> {};

TEST_P(Watch_Dispatch, ActsOnTheRadioAndItsPanel) {
  const Dispatch_Case& row = GetParam();
  Recording_Settings_Display display;
  Recording_Dut_Radio radio(row.state);
  radio.connects = row.connects;
  Injected_Device_Changes source;
  No_Run runs;
  // Start returns an empty string on success and the source's failure text otherwise (see
  // StoppedOrFailedWatchIgnoresChanges).
  ASSERT_TRUE(USBNotify::Start(source, runs).isEmpty());
  // The operating mode is set only after Start, so it is read when each change is handled.
  App.Operating_Mode = row.mode;

  const std::string name = row.radio ? Radio_Interface_Name() : Other_Adapter;
  if (row.event == platform::Device_Change::Kind::Arrival)
    source.Arrive(name);
  else
    source.Remove(name);

  EXPECT_THAT(radio.calls, ElementsAreArray(row.calls));
  std::vector<std::string> panel;
  // Each expected text is prefixed with the recording display's log form for a label shown in that
  // panel.
  for (const std::string& text : row.panel) panel.push_back("Show_Label StatusBar1_Panel_6: " + text);
  EXPECT_THAT(display.Calls_For(Box_Id::StatusBar1_Panel_6), ElementsAreArray(panel));
  // Refreshing the status also runs the measurement tabs' handler again.
  const bool refreshed = !row.panel.empty() && row.panel.back() != "PW3391A: Detecting";
  EXPECT_EQ(display.Requested("Refresh_Shown_Tab"), refreshed);
}

using Kind = platform::Device_Change::Kind;
constexpr int Live = 1;
constexpr int Simulation = 2;

// An arrival of the radio always shows "Detecting" first. It calls Connect only from Disconnected.
// Idle shows "Present" without a call, and Transmitting shows "Not Found". A removal calls
// Disconnect(true) from Idle or Transmitting and shows "Not Found" even when nothing was
// connected. In simulation mode the radio and panel are untouched.
INSTANTIATE_TEST_SUITE_P(
    Changes, Watch_Dispatch,
    ::testing::Values(
        Dispatch_Case{"radio_arrives", Live, Kind::Arrival, true, State::Disconnected, true, {"Connect"},
                      {"PW3391A: Detecting", "PW3391A: Present"}},
        Dispatch_Case{"radio_arrives_connect_fails", Live, Kind::Arrival, true, State::Disconnected, false,
                      {"Connect"}, {"PW3391A: Detecting", "PW3391A: Not Found"}},
        Dispatch_Case{"radio_arrives_already_connected", Live, Kind::Arrival, true, State::Idle, true, {},
                      {"PW3391A: Detecting", "PW3391A: Present"}},
        Dispatch_Case{"radio_arrives_while_transmitting", Live, Kind::Arrival, true, State::Transmitting, true, {},
                      {"PW3391A: Detecting", "PW3391A: Not Found"}},
        Dispatch_Case{"other_adapter_arrives", Live, Kind::Arrival, false, State::Disconnected, true, {},
                      {"PW3391A: Detecting"}},
        Dispatch_Case{"radio_removed", Live, Kind::Removal, true, State::Idle, true, {"Disconnect(true)"},
                      {"PW3391A: Not Found"}},
        Dispatch_Case{"radio_removed_while_transmitting", Live, Kind::Removal, true, State::Transmitting, true,
                      {"Disconnect(true)"}, {"PW3391A: Not Found"}},
        Dispatch_Case{"radio_removed_not_connected", Live, Kind::Removal, true, State::Disconnected, true, {},
                      {"PW3391A: Not Found"}},
        Dispatch_Case{"other_adapter_removed", Live, Kind::Removal, false, State::Idle, true, {}, {}},
        Dispatch_Case{"simulation_radio_arrives", Simulation, Kind::Arrival, true, State::Disconnected, true, {}, {}},
        Dispatch_Case{"simulation_radio_removed", Simulation, Kind::Removal, true, State::Idle, true, {}, {}}),
    [](const auto& info) { return Case_Name(info.param.what); });

// Unplugged while transmitting, the radio is reset, so plugging it in again
// connects it.
TEST_F(Watch_Test, RadioPulledMidTransmissionConnectsWhenPluggedAgain) {
  Recording_Settings_Display display;
  Recording_Dut_Radio radio(State::Transmitting);
  Injected_Device_Changes source;
  No_Run runs;
  ASSERT_TRUE(USBNotify::Start(source, runs).isEmpty());
  App.Operating_Mode = Live;
  // Removal while transmitting calls Disconnect(true), so the following arrival finds the radio
  // disconnected and connects it.
  source.Remove(Radio_Interface_Name());
  source.Arrive(Radio_Interface_Name());
  EXPECT_THAT(radio.calls, ElementsAreArray({"Disconnect(true)", "Connect"}));
  EXPECT_EQ(display.Shown(Box_Id::StatusBar1_Panel_6), "PW3391A: Present");
}

// Changes a measurement holds back are acted on in their order once it has ended.
TEST_F(Watch_Test, ChangesDuringAMeasurementFollowInOrderAfterIt) {
  Recording_Settings_Display display;
  Recording_Dut_Radio radio;
  Injected_Device_Changes source;
  No_Run runs;
  ASSERT_TRUE(USBNotify::Start(source, runs).isEmpty());
  App.Operating_Mode = Live;
  runs.running = true;
  source.Arrive(Radio_Interface_Name());
  source.Remove(Radio_Interface_Name());
  source.Arrive(Radio_Interface_Name());
  // Waiting 600 ms with a measurement running gives the event loop time; held changes must still
  // reach neither the radio nor the panel.
  QTest::qWait(600);
  EXPECT_TRUE(radio.calls.empty());
  EXPECT_TRUE(display.Calls_For(Box_Id::StatusBar1_Panel_6).empty());

  runs.running = false;
  // Nothing else prods the watch. Once `running` reads false, the watch itself has to act on all
  // three held changes within 5 s, in their order.
  EXPECT_TRUE(QTest::qWaitFor([&] { return radio.calls.size() == 3; }, 5000));
  EXPECT_THAT(radio.calls, ElementsAreArray({"Connect", "Disconnect(true)", "Connect"}));
  EXPECT_EQ(display.Shown(Box_Id::StatusBar1_Panel_6), "PW3391A: Present");
}

// A stopped watch, and one whose source could not start, hear nothing more.
TEST_F(Watch_Test, StoppedOrFailedWatchIgnoresChanges) {
  Recording_Settings_Display display;
  Recording_Dut_Radio radio;
  Injected_Device_Changes source;
  No_Run runs;
  App.Operating_Mode = Live;

  ASSERT_TRUE(USBNotify::Start(source, runs).isEmpty());
  USBNotify::Stop();
  // Stop also stops the source, exactly once.
  EXPECT_EQ(source.Stops, 1);
  source.Arrive(Radio_Interface_Name());

  // With Start_Failure set, the source refuses to start. Start passes its text back, and arrivals
  // after it still reach nothing.
  source.Start_Failure = "no monitor";
  EXPECT_EQ(USBNotify::Start(source, runs), "no monitor");
  source.Arrive(Radio_Interface_Name());

  EXPECT_TRUE(radio.calls.empty());
  EXPECT_TRUE(display.Calls_For(Box_Id::StatusBar1_Panel_6).empty());
}

}  // namespace
