/*
 * Exercises the Y axis settings dialog against a graph double that stores its limits the way the
 * views do, plus two graph menus. The parameterised cases check that the max field is validated
 * before the min field: a rejected entry yields exactly one message and no graph call, and an
 * accepted one yields Set_Scaling with the raw texts, then Change_Scaling. Other tests cover
 * rounding, the text the fields open with, the key filter, and menu entries and their checks. Each
 * fixture resets the global App state on entry and exit so one test's separator cannot leak into
 * another.
 */
#include "config/Globals.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "views/Graph_Menus.h"
#include "views/Number_Format.h"
#include "views/YAxisSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A graph that keeps its limits the way the views do.
class Fake_Graph : public Scalable_Graph {
 public:
  // Storing the mode lets tests read it back from the trace; the call log lets the accepted case
  // assert the exact order of the two calls.
  void Change_Scaling(Scaling_Mode mode) override {
    trace.Mode = mode;
    calls.push_back("Change_Scaling " + std::to_string(static_cast<int>(mode)));
  }
  // Text that Limit_From_Text cannot turn into a limit leaves the old value in place through
  // value_or, so a bad field never clears a limit.
  void Set_Scaling(const std::string& max_text, const std::string& min_text) override {
    trace.Y_Max = Limit_From_Text(max_text, App.Decimal_Separator).value_or(trace.Y_Max);
    trace.Y_Min = Limit_From_Text(min_text, App.Decimal_Separator).value_or(trace.Y_Min);
    calls.push_back("Set_Scaling " + max_text + " " + min_text);
  }
  // The dialog's starting field text comes from here, so the fixture's 20 and -60 come back as
  // "20" and "-60".
  void Get_Scaling(std::string& max_text, std::string& min_text) override {
    max_text = Number_Format::General(trace.Y_Max);
    min_text = Number_Format::General(trace.Y_Min);
  }
  Plot_Trace trace;
  std::vector<std::string> calls;
};

// Starts every test with "." as the separator and limits of 20 over -60, which the field test
// expects to see.
class YAxisSettings_Test : public ::testing::Test {
 protected:
  YAxisSettings_Test() {
    App = App_State{};
    App.Decimal_Separator = ".";
    graph.trace.Y_Max = 20;
    graph.trace.Y_Min = -60;
  }
  ~YAxisSettings_Test() override { App = App_State{}; }
  // The lookup goes by object name; a renamed field returns nullptr, and the tests dereference it
  // without a check.
  QLineEdit* Field(const char* name) { return dialog.findChild<QLineEdit*>(name); }

  Scripted_Ui_Scope ui;
  Fake_Graph graph;
  YAxisSettings dialog;
};

struct Limit_Case {
  Axis_Target target;
  const char* max;
  const char* min;
  // When title is null the case must be accepted and message is not read.
  const char* title;    // nullptr: accepted
  const char* message;
};

class Limit_Check_Test : public YAxisSettings_Test, public ::testing::WithParamInterface<Limit_Case> {};

// The log holds the texts exactly as typed, and mode 3 is the value the rounding test reads back
// as Scaling_Mode::Manual.
TEST_P(Limit_Check_Test, FieldsAreCheckedMaxFirst) {
  const auto& c = GetParam();
  dialog.Set_Mode(c.target, graph);
  Field("Y_Max")->setText(c.max);
  Field("Y_Min")->setText(c.min);
  dialog.Close_Button_Click();
  if (!c.title) {
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(graph.calls.size(), 2u);
    EXPECT_EQ(graph.calls[0], std::string("Set_Scaling ") + c.max + " " + c.min);
    EXPECT_EQ(graph.calls[1], "Change_Scaling 3");
    return;
  }
  // Only the first failing field reports, which is how the empty max and empty min case yields
  // just the "Y Max value" message.
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].title, c.title);
  EXPECT_EQ(ui->messages[0].text, c.message);
  EXPECT_TRUE(graph.calls.empty());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The two targets have different floors: the cases allow -110 for the power profile and -120 for a
// spectral gate, with 50 as the ceiling for both.
constexpr auto PP = Axis_Target::Power_Profile;
constexpr auto SP = Axis_Target::Spectral_Gate_1;
// Equality is judged after rounding, so "-20" over "-20.5" is rejected (-20.5 rounds to even,
// -20), while "-20" over "-21" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Limit_Check_Test,
    ::testing::Values(
        Limit_Case{PP, "-5", "-60", nullptr, nullptr}, Limit_Case{PP, "50", "-110", nullptr, nullptr},
        // An axis without height would draw no trace; compared once rounded as the graph keeps them.
        Limit_Case{PP, "-70", "10", "Y Max value", "Y Max must be above Y Min."},
        Limit_Case{SP, "-100", "0", "Y Max value", "Y Max must be above Y Min."},
        Limit_Case{PP, "-20", "-20", "Y Max value", "Y Max must be above Y Min."},
        Limit_Case{PP, "-20", "-20.5", "Y Max value", "Y Max must be above Y Min."},
        Limit_Case{PP, "-20", "-21", nullptr, nullptr},
        Limit_Case{PP, "5-", "-60", "Y Max value", "- signs must be placed at the beginning of the value."},
        Limit_Case{PP, "-", "-60", "Y Max value", "No value entered."},
        Limit_Case{PP, "", "", "Y Max value", "No value entered."},
        Limit_Case{PP, "10", "", "Y Min value", "No value entered."},
        Limit_Case{PP, "51", "-60", "Y Max value", "Value must be between -110 and 50 inclusive."},
        Limit_Case{PP, "10", "-110.5", "Y Min value", "Value must be between -110 and 50 inclusive."},
        Limit_Case{PP, "10", "abc", "Y Min value", "No value entered."},
        Limit_Case{SP, "0", "-121", "Y Min value", "Value must be between -120 and 50 inclusive."},
        Limit_Case{SP, "0", "-120", nullptr, nullptr}),
    [](const auto& info) {
      // Names each case after its target and both texts so a failing case can be told apart in the
      // output.
      const auto& c = info.param;
      return Case_Name(c.target == PP ? "power_profile" : "spectral", "max", c.max, "min", c.min);
    });

// -40.5 halves to the even neighbour -40, and 12 stays 12; closing also leaves the graph in Manual
// mode.
TEST_F(YAxisSettings_Test, ManualLimitsBecomeWholeNumbersHalvesToEven) {
  dialog.Set_Mode(PP, graph);
  Field("Y_Max")->setText("12");
  Field("Y_Min")->setText("-40.5");
  dialog.Close_Button_Click();
  EXPECT_EQ(graph.trace.Y_Max, 12.0f);
  EXPECT_EQ(graph.trace.Y_Min, -40.0f);
  EXPECT_EQ(graph.trace.Mode, Scaling_Mode::Manual);
}

// For Spectral_Gate_2 the max field opens empty instead of showing the current limit.
TEST_F(YAxisSettings_Test, FieldsOpenWithTheCurrentLimitsExceptForSpectralGraphZero) {
  dialog.Set_Mode(PP, graph);
  EXPECT_EQ(Field("Y_Max")->text(), "20");
  EXPECT_EQ(Field("Y_Min")->text(), "-60");
  dialog.Set_Mode(Axis_Target::Spectral_Gate_2, graph);
  EXPECT_TRUE(Field("Y_Max")->text().isEmpty());
  EXPECT_EQ(dialog.windowTitle(), "  Y axis settings");
}

// "5-" leaves "-" because a typed minus starts a new value. Then "1a.2" adds only the digits,
// because Y_Max takes no separator. Y_Min keeps the "." and drops the "x".
TEST_F(YAxisSettings_Test, KeyFilterPassesDigitsMinusAndTheSeparatorOnlyInYMin) {
  dialog.Set_Mode(Axis_Target::Spectral_Gate_2, graph);
  QTest::keyClicks(Field("Y_Max"), "5-");
  EXPECT_EQ(Field("Y_Max")->text(), "-");  // a minus starts a new value
  QTest::keyClicks(Field("Y_Max"), "1a.2");
  EXPECT_EQ(Field("Y_Max")->text(), "-12");
  QTest::keyClicks(Field("Y_Min"), "-4.5x");
  EXPECT_EQ(Field("Y_Min")->text(), "-4.5");
  QTest::keyClick(Field("Y_Min"), Qt::Key_Backspace);
  EXPECT_EQ(Field("Y_Min")->text(), "-4.");
}

// Separators are written as "-", so the joined string pins both the order and the grouping of the
// entries.
TEST(Graph_Menus_Test, PowerProfileMenuEntriesAndScalingChecks) {
  QWidget owner;
  QMenu* menu = Build_Graph_Menu(Graph_Menu_Kind::MenuPP, &owner);
  EXPECT_EQ(menu->objectName(), "MenuPP");
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(texts.join("|"), "Zoom To Markers|Undo Zoom|Default Zoom|-|Default Scaling|Auto Scaling|Manual scaling|-|"
                             "Copy|-|Load Plot|Save Plot|Print");
  EXPECT_TRUE(Menu_Action(menu, "Default Scaling")->isChecked());
  // Checking entry 3 moves the single check from Default Scaling to Manual scaling.
  Check_Scaling_Entry(menu, 3);
  EXPECT_FALSE(Menu_Action(menu, "Default Scaling")->isChecked());
  EXPECT_FALSE(Menu_Action(menu, "Auto Scaling")->isChecked());
  EXPECT_TRUE(Menu_Action(menu, "Manual scaling")->isChecked());
  // The object name counts separators: in the actions list, Manual scaling sits at index 6 after
  // three zoom entries, a separator, Default and Auto.
  EXPECT_EQ(owner.findChild<QAction*>("MenuPP_6"), Menu_Action(menu, "Manual scaling"));
}

// Reset Limits must sit just before Print, and 10 dB Range starts checked.
TEST(Graph_Menus_Test, FlatnessMenuHasResetLimitsBeforePrint) {
  QWidget owner;
  QMenu* menu = Build_Graph_Menu(Graph_Menu_Kind::menuFlatness, &owner);
  const auto actions = menu->actions();
  EXPECT_EQ(actions[actions.size() - 2]->text(), "Reset Limits");
  EXPECT_EQ(actions.back()->text(), "Print");
  EXPECT_TRUE(Menu_Action(menu, "10 dB Range")->isChecked());
}

}  // namespace
