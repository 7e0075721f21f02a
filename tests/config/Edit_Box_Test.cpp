// The panel's numeric edit boxes: the checks as tables of typed texts, then real
// line edits bound by object name, driven with keys against the simulated
// instrument (what reaches the wire, what the boxes show, which messages appear).
#include "config/Edit_Box_Rules.h"
#include "config/Edit_Boxes.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "link/Link_State.h"
#include "tests/config/Settings_Fixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Edit_Boxes;

// ---- Checks ----------------------------------------------------------------------

struct Check_Case {
  // The case name doubles as the parameter suffix in the test name and as what PrintTo shows.
  const char* Name;
  // The check is deferred in a closure, so each row picks its own function and arguments.
  std::function<Verdict()> Check;
  // Valid is always compared. Message and Title matter only when refused, and Value only when
  // valid, which is why Value defaults to 0.
  bool Valid;
  const char* Message;  // when refused
  const char* Title;
  double Value = 0.0;   // when valid
};
// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const Check_Case& c, std::ostream* out) { *out << c.Name; }

class Check_Test : public ::testing::TestWithParam<Check_Case> {};

// Valid is compared first; then either the parsed value or both the message and the title, never
// all three.
TEST_P(Check_Test, Verdict) {
  const Check_Case& c = GetParam();
  const Verdict verdict = c.Check();
  EXPECT_EQ(verdict.Valid, c.Valid);
  if (c.Valid) {
    EXPECT_DOUBLE_EQ(verdict.Value, c.Value);
  } else {
    EXPECT_EQ(verdict.Message, c.Message);
    EXPECT_EQ(verdict.Title, c.Title);
  }
}

// Texts shared by several rows. They must match what the checks return character for character.
const char* const No_Value = "No value entered.";
const char* const Power_Range = "Value must be between -100 and 0 inclusive.";
const char* const One_Decimal = "Only 1 decimal place allowed.";
const char* const Four_Decimals = "Only 4 decimal places allowed.";
const char* const Pretrig_Range = "Value must be between -5.95 and 0 inclusive.";
const char* const Width_Range = "Value must be between 0.01ms and 5.95ms inclusive.";

// Builders that bind the typed text and the user's separator into a check call. The separator
// defaults to a point.
auto Power(const char* text, const char* separator = ".") { return [=] { return Check_PowerLevel(text, separator); }; }
auto Pretrig(const char* text, const char* separator = ".") { return [=] { return Check_CapPretrig(text, separator); }; }
auto Width(const char* text, const char* separator = ".") { return [=] { return Check_CapWidth(text, separator); }; }

// Power level takes -100 to 0 inclusive with at most one decimal. Only the given separator is a
// decimal mark: "-50.5" under a comma gets the range message, not the decimal one. A lone "-"
// counts as no value. "-50." gets the one-decimal message. A pasted "nan" gets the range message.
INSTANTIATE_TEST_SUITE_P(
    PowerLevel, Check_Test,
    ::testing::Values(
        Check_Case{"lowest_edge", Power("-100"), true, "", "", -100.0},
        Check_Case{"highest_edge", Power("0"), true, "", "", 0.0},
        Check_Case{"one_decimal", Power("-50.5"), true, "", "", -50.5},
        Check_Case{"comma_separator", Power("-50,5", ","), true, "", "", -50.5},
        Check_Case{"point_under_comma_locale", Power("-50.5", ","), false, Power_Range, "Power level"},
        Check_Case{"below_range", Power("-100.5"), false, Power_Range, "Power level"},
        Check_Case{"above_range", Power("0.1"), false, Power_Range, "Power level"},
        Check_Case{"empty", Power(""), false, No_Value, "Power level"},
        Check_Case{"sign_only", Power("-"), false, No_Value, "Power level"},
        Check_Case{"sign_inside", Power("5-0"), false, "- signs must be placed at the beginning of the value.",
                   "Power level"},
        Check_Case{"separator_alone", Power("-50."), false, One_Decimal, "Power level"},
        Check_Case{"two_decimals", Power("-50.25"), false, One_Decimal, "Power level"},
        Check_Case{"pasted_word", Power("nan"), false, Power_Range, "Power level"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Whole-number checks. The packet limits are passed in, so "2305" against 28..2304 names those
// limits. A 20-digit text too large to hold still gets the range message. The Tx interval returns
// its tool-tip text as the message. With the DUT radio flag set and an empty tool tip, the message
// falls back to "100 to 1000". The IF interval's title differs between the out-of-range and the
// empty case.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, Check_Test,
    ::testing::Values(
        Check_Case{"dut_highest", [] { return Check_DUTPower("30"); }, true, "", "", 30.0},
        Check_Case{"dut_lowest", [] { return Check_DUTPower("-30"); }, true, "", "", -30.0},
        Check_Case{"dut_above", [] { return Check_DUTPower("31"); }, false,
                   "Value must be between 30dBm and -30dBm inclusive.", "DUT Transmitter Power"},
        Check_Case{"dut_below", [] { return Check_DUTPower("-31"); }, false,
                   "Value must be between 30dBm and -30dBm inclusive.", "DUT Transmitter Power"},
        Check_Case{"dut_sign_only", [] { return Check_DUTPower("-"); }, false, No_Value, "DUT Transmitter Power"},
        Check_Case{"dut_empty", [] { return Check_DUTPower(""); }, false, No_Value, "DUT Transmitter Power"},
        Check_Case{"packet_min", [] { return Check_PktLength("60", 60, 1500); }, true, "", "", 60.0},
        Check_Case{"packet_max", [] { return Check_PktLength("1500", 60, 1500); }, true, "", "", 1500.0},
        Check_Case{"packet_below", [] { return Check_PktLength("59", 60, 1500); }, false,
                   "Value must be between 60 to 1500 inclusive.", "Packet length"},
        Check_Case{"packet_above_other_limits", [] { return Check_PktLength("2305", 28, 2304); }, false,
                   "Value must be between 28 to 2304 inclusive.", "Packet length"},
        Check_Case{"packet_too_long_to_hold", [] { return Check_PktLength("99999999999999999999", 60, 1500); },
                   false, "Value must be between 60 to 1500 inclusive.", "Packet length"},
        Check_Case{"packet_empty", [] { return Check_PktLength("", 60, 1500); }, false, No_Value, "Packet length"},
        Check_Case{"tx_interval_max", [] { return Check_TxInterval("65535", false, "Enter value in range 0 to 65535"); },
                   true, "", "", 65535.0},
        Check_Case{"tx_interval_above",
                   [] { return Check_TxInterval("65536", false, "Enter value in range 0 to 65535"); }, false,
                   "Enter value in range 0 to 65535", "Interval"},
        Check_Case{"tx_interval_dut_radio_below",
                   [] { return Check_TxInterval("99", true, "Enter value in range 100 to 1000"); }, false,
                   "Enter value in range 100 to 1000", "Interval"},
        Check_Case{"tx_interval_dut_radio_above_without_tool_tip", [] { return Check_TxInterval("1001", true, ""); },
                   false, "Enter value in range 100 to 1000", "Interval"},
        Check_Case{"tx_interval_empty", [] { return Check_TxInterval("", false, "x"); }, false, No_Value, "Interval"},
        Check_Case{"if_interval_max", [] { return Check_IFInterval("200", "Enter value in range 0 to 200"); }, true, "",
                   "", 200.0},
        Check_Case{"if_interval_above", [] { return Check_IFInterval("201", "Enter value in range 0 to 200"); }, false,
                   "Enter value in range 0 to 200", "Packet Loopback Interval"},
        Check_Case{"if_interval_empty", [] { return Check_IFInterval("", "Enter value in range 0 to 200"); }, false,
                   No_Value, "Interval"},
        Check_Case{"averaging_edges", [] { return Check_AvNum("1000"); }, true, "", "", 1000.0},
        Check_Case{"averaging_zero", [] { return Check_AvNum("0"); }, false,
                   "Value must be between 1 and 1000 inclusive.", "Averaging number"},
        Check_Case{"averaging_empty", [] { return Check_AvNum(""); }, false, No_Value, "Averaging number"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Capture times accept up to four decimals in the user's separator. Pre-trigger takes -5.95 to 0
// and width takes 0.01 to 5.95, both inclusive. "0.0001" is already above the pre-trigger range,
// and five decimals are refused even inside the range.
INSTANTIATE_TEST_SUITE_P(
    CaptureTimes, Check_Test,
    ::testing::Values(
        Check_Case{"pretrig_lowest_edge", Pretrig("-5.95"), true, "", "", -5.95},
        Check_Case{"pretrig_zero", Pretrig("0"), true, "", "", 0.0},
        Check_Case{"pretrig_four_decimals_comma", Pretrig("-0,1234", ","), true, "", "", -0.1234},
        Check_Case{"pretrig_five_decimals", Pretrig("-0.12345"), false, Four_Decimals, "Pre-trigger time"},
        Check_Case{"pretrig_below", Pretrig("-5.96"), false, Pretrig_Range, "Pre-trigger time"},
        Check_Case{"pretrig_above", Pretrig("0.0001"), false, Pretrig_Range, "Pre-trigger time"},
        Check_Case{"pretrig_sign_only", Pretrig("-"), false, No_Value, "Pre-trigger time"},
        Check_Case{"pretrig_empty", Pretrig(""), false, No_Value, "Pre-trigger time"},
        Check_Case{"width_lowest_edge", Width("0.01"), true, "", "", 0.01},
        Check_Case{"width_highest_edge", Width("5.95"), true, "", "", 5.95},
        Check_Case{"width_comma", Width("0,5", ","), true, "", "", 0.5},
        Check_Case{"width_below", Width("0.009"), false, Width_Range, "Capture width"},
        Check_Case{"width_above", Width("5.951"), false, Width_Range, "Capture width"},
        Check_Case{"width_five_decimals", Width("0.01234"), false, Four_Decimals, "Capture width"},
        Check_Case{"width_empty", Width(""), false, No_Value, "Capture width"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Bound boxes ------------------------------------------------------------------

const char* const Box_Names[] = {"PowerLevel_0", "PowerLevel_1", "txtDUTPower",   "Pktlength_0",
                                 "Pktlength_1",  "txtTxInterval", "txtIFInterval_0", "txtIFInterval_1",
                                 "CapPretrig",   "CapWidth",      "AvNum"};

// Writes what the get operations show into the panel's line edits, by object name.
class Line_Edit_Display : public Null_Settings_Display {
 public:
  // Installs itself as the settings display and keeps the one it replaced; the destructor puts
  // that one back. Nesting these objects therefore restores displays in reverse order.
  explicit Line_Edit_Display(QWidget* panel) : panel_(panel), previous_(Use_Settings_Display(this)) {}
  ~Line_Edit_Display() override { Use_Settings_Display(previous_); }
  // Boxes missing from the panel are skipped without error. Box_Text returns empty text for them.
  void Show_Text(Box_Id box, const std::string& text) override {
    if (QLineEdit* edit = panel_->findChild<QLineEdit*>(Box_Name(box))) edit->setText(QString::fromStdString(text));
  }
  std::string Box_Text(Box_Id box) override {
    QLineEdit* edit = panel_->findChild<QLineEdit*>(Box_Name(box));
    return edit ? edit->text().toStdString() : std::string();
  }
  // The held-back edits confirm the boxes through the display, as on the real panel.
  bool Confirm_Edit(bool Test_Configuration::*flag) override {
    // Confirm returns nullopt when the panel has no box for the flag. Here that counts as
    // confirmed, so a flag without a box never blocks.
    return Edit_Boxes::Confirm(panel_, flag).value_or(true);
  }

 private:
  QWidget* panel_;
  Settings_Display* previous_;
};

// Builds one named line edit per entry in Box_Names under a bare widget. It then sets the two
// interval tool tips, binds the boxes and clears the traffic, so each test sees only what it
// causes itself.
class Edit_Box_Test : public Settings_Test {
 protected:
  void SetUp() override {
    // Run state is reset before and after each test, so a test that marks a run as busy cannot
    // leak into the next.
    Settings_Test::SetUp();
    ::Run = Run_Control{};
    for (const char* name : Box_Names) {
      auto* box = new QLineEdit(&panel);
      box->setObjectName(name);
    }
    // The tool tips are set before binding because the interval checks use them as their refusal
    // text, as the check rows show.
    Box("txtTxInterval")->setToolTip("Enter value in range 0 to 65535");
    Box("txtIFInterval_0")->setToolTip("Enter value in range 0 to 200");
    // Binding happens after every box has its object name, since the boxes are bound by name.
    Edit_Boxes::Bind(&panel);
    // Drops whatever binding sent, so expectations start from an empty wire.
    Clear_Traffic();
  }
  void TearDown() override {
    ::Run = Run_Control{};
    Settings_Test::TearDown();
  }

  QLineEdit* Box(const char* name) { return panel.findChild<QLineEdit*>(name); }
  // keyClicks sends key events one at a time, so the key filter and any per-key handling run as
  // they do for a user. setText, by contrast, does not count as an edit (see
  // LeavingAnUntouchedBoxSendsNothing).
  void Type(const char* name, const char* keys) { QTest::keyClicks(Box(name), keys); }
  void Enter(const char* name) { QTest::keyClick(Box(name), Qt::Key_Return); }
  // A synthetic focus-out with the tab reason, as when the user tabs away. Other focus-out reasons
  // are exercised separately.
  void Leave(const char* name) {
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Box(name), &leave);
  }
  std::string Text(const char* name) { return Box(name)->text().toStdString(); }
  // Searches every sent command, for tests where the order of traffic or other traffic does not
  // matter.
  bool Has_Command(const std::string& command) {
    const auto sent = Commands();
    return std::find(sent.begin(), sent.end(), command) != sent.end();
  }
  std::vector<Recorded_Message>& Messages() { return link.ui->messages; }

  // The panel is declared before the display so the display is destroyed first. It then restores
  // the previous display while the panel's boxes still exist.
  QWidget panel;
  Line_Edit_Display boxes{&panel};
};

// Typing alone marks the edit pending and mirrors the text into the twin box, but sends nothing.
// Enter sends one command and one read-back query, stores 1200 in the record, clears the pending
// flag, and shows no message.
TEST_F(Edit_Box_Test, TypingAndEnterSendsAndShowsTheReadBackInBothTwins) {
  Type("Pktlength_0", "1200");
  EXPECT_TRUE(Test_Config.Pending_Packet_Length);
  EXPECT_EQ(Text("Pktlength_1"), "1200");
  EXPECT_TRUE(Commands().empty());

  Enter("Pktlength_0");
  EXPECT_EQ(Commands(), std::vector<std::string>{"MEASCFG 1,PKTLEN,1200"});
  EXPECT_EQ(Queries(), std::vector<std::string>{"MEASCFG? 1,PKTLEN"});
  EXPECT_EQ(Test_Config.Packet_Length, 1200);
  EXPECT_FALSE(Test_Config.Pending_Packet_Length);
  EXPECT_EQ(Text("Pktlength_0"), "1200");
  EXPECT_EQ(Text("Pktlength_1"), "1200");
  EXPECT_TRUE(Messages().empty());
}

// Keys are typed under Separator. Command must be among the commands sent, always written with a
// point, and Query must be the last query.
struct Send_Case {
  const char* Name;
  const char* Box;
  const char* Keys;
  const char* Separator;
  const char* Command;
  const char* Query;
};
void PrintTo(const Send_Case& c, std::ostream* out) { *out << c.Name; }

class Edit_Box_Send_Test : public Edit_Box_Test, public ::testing::WithParamInterface<Send_Case> {};

TEST_P(Edit_Box_Send_Test, EnterSendsWithAPointAndReadsBack) {
  const Send_Case& c = GetParam();
  App.Decimal_Separator = c.Separator;
  Type(c.Box, c.Keys);
  Enter(c.Box);
  // front() is only reached when the expectation fails, i.e. when at least one message exists.
  EXPECT_TRUE(Messages().empty()) << Messages().front().text;
  EXPECT_TRUE(Has_Command(c.Command)) << ::testing::PrintToString(Commands());
  ASSERT_FALSE(Queries().empty());
  EXPECT_EQ(Queries().back(), c.Query);
}

// Capture times are typed in milliseconds and go on the wire a thousand times smaller: 1.5 becomes
// 0.0015 and -0,2 becomes -0.0002. The width command carries "POWER,0" before the value, and its
// query names POWER. Twin boxes send the same command as their partner.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Edit_Box_Send_Test,
    ::testing::Values(
        Send_Case{"power_level_twin_comma", "PowerLevel_1", "-45,5", ",", "MEASCFG 1,TXPWR,-45.5", "MEASCFG? 1,TXPWR"},
        Send_Case{"dut_power", "txtDUTPower", "-12", ".", "MEASCFG 1,DUTPWR,-12", "MEASCFG? 1,DUTPWR"},
        Send_Case{"tx_interval", "txtTxInterval", "250", ".", "MEASCFG 1,TXINTERVAL,250", "MEASCFG? 1,TXINTERVAL"},
        Send_Case{"if_interval_twin", "txtIFInterval_1", "20", ".", "MEASCFG 1,IFINTERVAL,20",
                  "MEASCFG? 1,IFINTERVAL"},
        Send_Case{"pretrigger_comma", "CapPretrig", "-0,2", ",", "MEASCFG 1,PRETRG,-0.0002", "MEASCFG? 1,PRETRG"},
        Send_Case{"capture_width", "CapWidth", "1.5", ".", "MEASCFG 1,PROFCAP,POWER,0,0.0015",
                  "MEASCFG? 1,PROFCAP,POWER"},
        Send_Case{"averaging", "AvNum", "10", ".", "MEASCFG 1,NUMMEAS,10", "MEASCFG? 1,NUMMEAS"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The wire gets "-45.5", but both boxes show the read-back in the user's form with a comma.
TEST_F(Edit_Box_Test, ReadBackIsWhatTheBoxesShow) {
  App.Decimal_Separator = ",";
  Type("PowerLevel_0", "-45,5");
  Enter("PowerLevel_0");
  EXPECT_FLOAT_EQ(Test_Config.Power_Level, -45.5f);
  EXPECT_EQ(Text("PowerLevel_0"), "-45,5");
  EXPECT_EQ(Text("PowerLevel_1"), "-45,5");
}

// A refused value raises one Ok message with the check's text and title and sends nothing. Both
// twins show the last valid value, -50.
TEST_F(Edit_Box_Test, RefusedValueIsExplainedAndTheLastValidValueComesBack) {
  Test_Config.Power_Level = -50.0f;
  Type("PowerLevel_0", "-100.5");
  Enter("PowerLevel_0");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Value must be between -100 and 0 inclusive.");
  EXPECT_EQ(Messages()[0].title, "Power level");
  EXPECT_EQ(Messages()[0].buttons, Msg_Buttons::Ok);
  EXPECT_EQ(Text("PowerLevel_0"), "-50");
  EXPECT_EQ(Text("PowerLevel_1"), "-50");
  EXPECT_TRUE(link.Wire().empty());
  // Refused, the value is still the user's unfinished edit.
  EXPECT_TRUE(Test_Config.Pending_Power_Level);
}

// Each box starts at "7", so a row's Shown text reveals which keys were appended, dropped, or made
// the box start over.
struct Key_Case {
  const char* Name;
  const char* Box;
  const char* Separator;
  const char* Keys;
  const char* Shown;
};
void PrintTo(const Key_Case& c, std::ostream* out) { *out << c.Name; }

class Edit_Box_Key_Test : public Edit_Box_Test, public ::testing::WithParamInterface<Key_Case> {};

TEST_P(Edit_Box_Key_Test, KeyFilter) {
  const Key_Case& c = GetParam();
  App.Decimal_Separator = c.Separator;
  Box(c.Box)->setText("7");
  Type(c.Box, c.Keys);
  EXPECT_EQ(Text(c.Box), c.Shown);
  EXPECT_TRUE(link.Wire().empty());
}

// Digit-only boxes drop letters, sign and point ("7" + "a1-2.b" gives "712"). A minus empties the
// box and starts the number, so "7" + "-5-3" ends as "-3". A second separator is dropped. Only the
// user's separator counts, so under a comma "7" + ".0,5" gives "70,5". Width takes no sign, DUT
// power no separator, averaging neither.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Edit_Box_Key_Test,
    ::testing::Values(
        Key_Case{"digits_only_box_drops_letters_sign_and_point", "Pktlength_0", ".", "a1-2.b", "712"},
        Key_Case{"sign_first_empties_the_box", "PowerLevel_0", ".", "-5", "-5"},
        Key_Case{"sign_again_starts_over", "PowerLevel_0", ".", "-5-3", "-3"},
        Key_Case{"second_separator_dropped", "PowerLevel_0", ".", "-5..5", "-5.5"},
        Key_Case{"only_the_users_separator", "CapWidth", ",", ".0,5", "70,5"},
        Key_Case{"width_takes_no_sign", "CapWidth", ".", "-1", "71"},
        Key_Case{"dut_power_takes_no_separator", "txtDUTPower", ".", "-1.5", "-15"},
        Key_Case{"averaging_whole_only", "AvNum", ",", ",5", "75"}),
    [](const auto& info) { return std::string(info.param.Name); });

// While a run is busy, typing does not mark averaging pending, but Enter does, and nothing is
// sent. Once idle, Apply_Pending_Edits sends the held value, stores it and clears the flag. Its
// false result comes with no message here, unlike the true result in
// PacketLengthOutOfRangeStopsTheRunWithItsMessage.
TEST_F(Edit_Box_Test, WhileATestRunsEnterOnlyHoldsTheEditBack) {
  ::Run.Test_Idle = false;
  Type("AvNum", "20");
  EXPECT_FALSE(Test_Config.Pending_Averaging);
  Enter("AvNum");
  EXPECT_TRUE(Test_Config.Pending_Averaging);
  // The interloop interval has no flag: during a run Enter does nothing at all.
  Type("txtIFInterval_0", "9");
  Enter("txtIFInterval_0");
  EXPECT_TRUE(link.Wire().empty());
  EXPECT_TRUE(Messages().empty());

  ::Run.Test_Idle = true;
  App.Operating_Mode = 1;
  EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_TRUE(Has_Command("MEASCFG 1,NUMMEAS,20"));
  EXPECT_FALSE(Test_Config.Pending_Averaging);
  EXPECT_FLOAT_EQ(Test_Config.Averaging_Number, 20.0f);
}

// Unlike averaging, DUT power is marked pending on each key, even while a run is busy.
TEST_F(Edit_Box_Test, DutPowerIsMarkedByEveryKeyEvenDuringARun) {
  ::Run.Test_Idle = false;
  Type("txtDUTPower", "5");
  EXPECT_TRUE(Test_Config.Pending_DUT_Power);
}

// A Tx interval entered during a run is only held back; the next Apply_Pending_Edits between
// cycles sends it.
TEST_F(Edit_Box_Test, TxIntervalTypedDuringARunIsTheOneSentBetweenCycles) {
  App.Operating_Mode = 1;
  ::Run.Test_Idle = false;
  Type("txtTxInterval", "250");
  Enter("txtTxInterval");
  EXPECT_TRUE(link.Wire().empty());
  EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_TRUE(Has_Command("MEASCFG 1,TXINTERVAL,250"));
}

// Tabbing away from an edited box runs the same check as Enter. 59 is refused with the packet
// message and both twins return to the record's 1000. A valid averaging value is sent on leaving.
TEST_F(Edit_Box_Test, LeavingAnEditedBoxValidatesIt) {
  Type("Pktlength_0", "59");
  Leave("Pktlength_0");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Value must be between 60 to 1500 inclusive.");
  EXPECT_EQ(Messages()[0].title, "Packet length");
  EXPECT_EQ(Text("Pktlength_0"), "1000");
  EXPECT_EQ(Text("Pktlength_1"), "1000");

  Type("AvNum", "4");
  Leave("AvNum");
  EXPECT_TRUE(Has_Command("MEASCFG 1,NUMMEAS,4"));
}

// Leaving after setText sends nothing, because no key marked an edit. Focus lost to another window
// or for another reason sends nothing either, even after typing.
TEST_F(Edit_Box_Test, LeavingAnUntouchedBoxSendsNothing) {
  Box("AvNum")->setText("3");
  Leave("AvNum");
  Type("CapWidth", "2");
  // Another window taking the focus, or the panel hiding or disabling the box.
  for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent taken(QEvent::FocusOut, reason);
    QApplication::sendEvent(Box("CapWidth"), &taken);
  }
  EXPECT_TRUE(link.Wire().empty());
  EXPECT_TRUE(Messages().empty());
}

// Without an instrument, a valid value stays in the box with no message and no traffic. The
// record's power keeps its start-up -50 and is not marked pending.
TEST_F(Edit_Box_Test, WithoutAnInstrumentAValidValueStaysInTheBox) {
  Link.Instrument_Connected = false;
  Type("PowerLevel_0", "-20");
  Enter("PowerLevel_0");
  Type("CapWidth", "2.5");
  Enter("CapWidth");
  EXPECT_TRUE(link.Wire().empty());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Text("PowerLevel_0"), "-20");
  EXPECT_FLOAT_EQ(Test_Config.Power_Level, -50.0f);
  EXPECT_FALSE(Test_Config.Pending_Power_Level);
  // The capture times are the record's own and follow the box regardless.
  EXPECT_FLOAT_EQ(Test_Config.Capture_Width, 2.5f);
}

// A packet length typed without Enter stays pending until Apply_Pending_Edits sends it before the
// run, with no message.
TEST_F(Edit_Box_Test, PacketLengthTypedWithoutEnterIsSentBeforeTheRun) {
  App.Operating_Mode = 1;
  Type("Pktlength_0", "1200");
  EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_TRUE(Has_Command("MEASCFG 1,PKTLEN,1200"));
  EXPECT_FALSE(Test_Config.Pending_Packet_Length);
  EXPECT_TRUE(Messages().empty());
}

// An out-of-range pending value makes Apply_Pending_Edits return true and show the check's
// message. The flag stays set, nothing is sent, and both boxes fall back to 1000.
TEST_F(Edit_Box_Test, PacketLengthOutOfRangeStopsTheRunWithItsMessage) {
  App.Operating_Mode = 1;
  Type("Pktlength_1", "59");
  EXPECT_TRUE(Settings_Sync::Apply_Pending_Edits());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Value must be between 60 to 1500 inclusive.");
  EXPECT_TRUE(Test_Config.Pending_Packet_Length);
  EXPECT_FALSE(Has_Command("MEASCFG 1,PKTLEN,59"));
  EXPECT_EQ(Text("Pktlength_0"), "1000");
}

// Confirm gives nullopt for flags whose box this panel lacks, sending nothing, so another confirm
// can handle them. For the box that exists it returns true and sends the value.
TEST_F(Edit_Box_Test, FlagsOfOtherBoxesAreLeftToTheirOwnConfirm) {
  // A panel that lacks every box but the averaging one.
  QWidget small_panel;
  (new QLineEdit(&small_panel))->setObjectName("AvNum");
  Edit_Boxes::Bind(&small_panel);
  EXPECT_EQ(Edit_Boxes::Confirm(&small_panel, &Test_Configuration::Pending_Trigger), std::nullopt);
  EXPECT_EQ(Edit_Boxes::Confirm(&small_panel, &Test_Configuration::Pending_Packet_Length), std::nullopt);
  EXPECT_TRUE(Commands().empty());
  small_panel.findChild<QLineEdit*>("AvNum")->setText("12");
  EXPECT_EQ(Edit_Boxes::Confirm(&small_panel, &Test_Configuration::Pending_Averaging), std::optional<bool>(true));
  EXPECT_TRUE(Has_Command("MEASCFG 1,NUMMEAS,12"));
}

// The real panel binds its own boxes when it is built.
TEST_F(Edit_Box_Test, ThePanelsOwnBoxesAreBound) {
  TestSetupForm form;
  auto* averaging = form.findChild<QLineEdit*>("AvNum");
  ASSERT_NE(averaging, nullptr);
  averaging->clear();
  QTest::keyClicks(averaging, "x25");
  QTest::keyClick(averaging, Qt::Key_Return);
  EXPECT_TRUE(Has_Command("MEASCFG 1,NUMMEAS,25"));
  EXPECT_FLOAT_EQ(Test_Config.Averaging_Number, 25.0f);
}

}  // namespace
