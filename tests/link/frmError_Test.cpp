// The "Instrument Error Report" window built offscreen from a report: which tabs
// can be chosen, which one opens, what each box says, and that OK closes it.

#include "link/Instrument_Errors.h"
#include "link/frmError.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <map>

namespace {

// One report and what the window should make of it: for each of the three tabs whether it can be
// chosen, and which tab opens as current.
struct Window_Case {
  const char* name;
  Error_Report report;
  std::vector<bool> enabled;
  int current;
};
// Test output names the case, not its bytes.
void PrintTo(const Window_Case& c, std::ostream* out) { *out << c.name; }

// Action and info texts are filled only when the synopsis is non-empty, so passing "" for meas
// leaves all three measurement fields empty; the command and execution errors are passed through
// as given.
Error_Report Report(const char* meas, const char* sys, const char* command, const char* execution) {
  Error_Report report;
  report.Meas_Synopsis = meas;
  report.Meas_Action = *meas ? "Lower the trigger level." : "";
  report.Meas_Info = *meas ? "RADIOERR: lost\nNo burst crossed the trigger level." : "";
  report.Sys_Synopsis = sys;
  report.Sys_Action = *sys ? "Check the 10 MHz reference." : "";
  report.Sys_Info = *sys ? "Internal reference in use." : "";
  report.Command_Error = command;
  report.Execution_Error = execution;
  return report;
}

// Remote control is disabled only when both of its fields say "NO ERROR" (SystemOnly), and enabled
// when either one holds an error (MeasurementAndCommand); current is the first enabled tab in each
// case.
const Window_Case window_cases[] = {
    {"EverythingListed", Report("2001: No burst found", "3002: Reference not locked", "Bad: X", "Range: Y"),
     {true, true, true}, 0},
    {"SystemOnly", Report("", "3002: Reference not locked", "NO ERROR", "NO ERROR"), {false, true, false}, 1},
    {"RemoteControlOnly", Report("", "", "NO ERROR", "Parameter out of range: TXPWR"), {false, false, true}, 2},
    {"MeasurementAndCommand", Report("1001: Command not recognised", "", "Command not recognised: X", "NO ERROR"),
     {true, false, true}, 0},
};

class Error_Window : public ::testing::TestWithParam<Window_Case> {};

TEST_P(Error_Window, EnablesTheTabsWithContentAndOpensTheFirst) {
  const Window_Case& c = GetParam();
  frmError window(c.report);
  EXPECT_EQ(window.windowTitle(), "Instrument Error Report");
  // Controls are found by their object names, so renaming one in the form breaks these lookups.
  auto* tabs = window.findChild<QTabWidget*>("tabErrors");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Measurement Errors");
  EXPECT_EQ(tabs->tabText(1), "System Errors");
  EXPECT_EQ(tabs->tabText(2), "Remote Control Errors");
  // The tab index is printed on failure, so a mismatch shows which tab was wrong.
  for (int tab = 0; tab < 3; ++tab) EXPECT_EQ(tabs->isTabEnabled(tab), c.enabled[static_cast<std::size_t>(tab)]) << tab;
  EXPECT_EQ(tabs->currentIndex(), c.current);

  // Maps each text box's object name to the report field it must show word for word.
  const std::map<std::string, std::string> boxes = {
      {"txtMeasSynopsis", c.report.Meas_Synopsis}, {"txtMeasAction", c.report.Meas_Action},
      {"txtMeasInfo", c.report.Meas_Info},         {"txtSysSynopsis", c.report.Sys_Synopsis},
      {"txtSysAction", c.report.Sys_Action},       {"txtSysInfo", c.report.Sys_Info},
      {"txtCmd", c.report.Command_Error},          {"txtExe", c.report.Execution_Error}};
  for (const auto& [name, text] : boxes) {
    auto* box = window.findChild<QPlainTextEdit*>(QString::fromStdString(name));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->toPlainText().toStdString(), text) << name;
    EXPECT_TRUE(box->isReadOnly()) << name;
  }
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Reports, Error_Window, ::testing::ValuesIn(window_cases),
                         [](const ::testing::TestParamInfo<Window_Case>& info) { return info.param.name; });

TEST(Error_Window, OkClosesAndPutsThePointerBack) {
  frmError window(Report("2001: No burst found", "", "NO ERROR", "NO ERROR"));
  auto* ok = window.findChild<QPushButton*>("cmdOK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");
  EXPECT_TRUE(ok->isDefault());

  // The report usually opens while the busy cursor is up.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // While shown, the window puts an arrow on top of the wait cursor pushed above.
  window.show();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);

  // OK must hide the window, accept it and take away only its own arrow, leaving the wait cursor
  // in place.
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // A single restore empties the override stack, which shows the window left no cursor of its own
  // behind.
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
