// The instrument's error lists turned into the report: the message file, the error
// queries against the simulated instrument, and when the report window opens.

#include "link/GPIB_utils.h"
#include "link/Instrument_Errors.h"
#include "link/Link_State.h"
#include "link/frmError.h"
#include "simulator/model/Sim_Errors.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "tests/support/Simulator_Process.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <set>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Tests three things against the simulated instrument: loading the error-message file into
// Error_Messages, turning the instrument's measurement and system error lists into an Error_Report
// with Build_Error_Report, and deciding when Show_Instrument_Errors opens the report window. The
// message-file tests write a file into a temporary directory named by QUORVEL_PROGRAM_DIR. They
// then compare what is left in Error_Messages with the case, along with the single warning shown
// when the file is unusable. The report tests create a Report_Fixture, which loads the shipped
// file before connecting, inject errors, and compare every report field. The window tests swap the
// modal run for a Scripted_User that records the tabs and texts it sees. Error_Messages and
// Error_2004_Seen are globals shared by all tests, so the fixtures reset them.
const char* const Missing_File_Text = "The informative error messages file is missing";

// Searches the loaded Error_Messages linearly for the entry whose Code equals Hex4(code). Returns
// nullptr when the file does not list that code.
const Error_Message_Entry* Entry(std::uint16_t code) {
  for (const Error_Message_Entry& entry : Error_Messages)
    if (entry.Code == Hex4(code)) return &entry;
  return nullptr;
}

// The instrument's own message for a code, as the synopsis shows it.
std::string Synopsis(std::uint16_t code) {
  // When Find_Error finds no definition, the expected synopsis uses the fixed fallback text in
  // place of the instrument's message.
  const Error_Definition* error = Find_Error(code);
  return Hex4(code) + ": " + (error ? Error_Message_Text(*error) : "No description is available for this code");
}

// ---------------------------------------------------------------- the message file

class Shipped_File : public ::testing::Test {
 protected:
  Scoped_Env program_dir{"QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES};
  Scripted_Ui_Scope ui;
};

// Checks the shipped file against the simulator's error table. Codes must be unique and four
// characters long. Every defined error needs an entry whose Text equals its summary and whose
// Action and Info are each longer than 20 characters.
TEST_F(Shipped_File, DescribesEveryErrorTheInstrumentRaises) {
  ASSERT_TRUE(Load_Error_Messages());
  EXPECT_THAT(ui->messages, IsEmpty());
  std::set<std::string> codes;
  for (const Error_Message_Entry& entry : Error_Messages) {
    // std::set::insert returns false in .second when the code is already present, so a second line
    // with the same code fails here.
    EXPECT_TRUE(codes.insert(entry.Code).second) << "listed twice: " << entry.Code;
    EXPECT_EQ(entry.Code.size(), 4u) << entry.Code;
  }
  for (const Error_Definition& error : Error_Definitions()) {
    SCOPED_TRACE(Hex4(error.code));
    const Error_Message_Entry* entry = Entry(error.code);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Text, error.summary);
    EXPECT_GT(entry->Action.size(), 20u);
    EXPECT_GT(entry->Info.size(), 20u);
  }
}

// One message-file scenario. content is written as KR2270x_Error.txt, complete is the value
// Load_Error_Messages must return, and entries lists Code, Text, Action and Info for each kept
// entry in file order.
struct File_Case {
  const char* name;
  const char* content;  // nullptr: no file at all
  bool complete;
  std::vector<std::vector<std::string>> entries;
};
// Test output names the case, not its bytes.
void PrintTo(const File_Case& c, std::ostream* out) { *out << c.name; }

// The file is a count line, a header line, then that many Code;Text;Action;Info lines. A load is
// complete only when every counted line parses. Entries read before a short or missing line are
// kept, a CR before the LF is dropped, semicolons after the third stay in Info, and lines beyond
// the count are ignored. For example, FewerLinesThanCounted claims 3 but holds 2, so both entries
// stay and the load returns false.
const File_Case file_cases[] = {
    {"Missing", nullptr, false, {}},
    {"Empty", "", false, {}},
    {"CountOnly", "2\n", false, {}},
    {"CountNotANumber", "many\nCode;Text;Action;Info\n1001;a;b;c\n", false, {}},
    {"FewerLinesThanCounted", "3\nheader\n1001;a;b;c\n1002;d;e;f\n", false, {{"1001", "a", "b", "c"}, {"1002", "d", "e", "f"}}},
    {"LineWithThreeFields", "2\nheader\n1001;a;b;c\n1002;d;e\n", false, {{"1001", "a", "b", "c"}}},
    {"WindowsLineEndsAndSemicolonsInTheInformation", "2\r\nheader\r\n120D;a;b;c\r\n2001;d;e;f;g\r\n", true,
     {{"120D", "a", "b", "c"}, {"2001", "d", "e", "f;g"}}},
    {"LinesAfterTheCountedOnesAreIgnored", "1\nheader\n3001;a;b;c\nnot an entry\n", true, {{"3001", "a", "b", "c"}}},
};

class Message_File : public ::testing::TestWithParam<File_Case> {
 protected:
  QTemporaryDir dir;
  Scoped_Env program_dir{"QUORVEL_PROGRAM_DIR", dir.path().toStdString()};
  Scripted_Ui_Scope ui;
};

// Writes the case's file (Missing writes none) and preloads a sentinel FFFF entry. Then checks the
// return value and the exact entries left. An incomplete load must show one Ok message titled with
// the file name; a complete load shows none.
TEST_P(Message_File, KeepsWhatWasReadAndSaysWhenTheFileIsUnusable) {
  const File_Case& c = GetParam();
  if (c.content) {
    QFile file(dir.filePath("KR2270x_Error.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
  }
  // A previous load must not leak into this one.
  Error_Messages = {{"FFFF", "old", "old", "old"}};

  EXPECT_EQ(Load_Error_Messages(), c.complete);
  std::vector<std::vector<std::string>> entries;
  for (const Error_Message_Entry& e : Error_Messages) entries.push_back({e.Code, e.Text, e.Action, e.Info});
  EXPECT_EQ(entries, c.entries);
  if (c.complete) {
    EXPECT_THAT(ui->messages, IsEmpty());
  } else {
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, Missing_File_Text);
    EXPECT_EQ(ui->messages[0].title, "KR2270x_Error.txt");
    EXPECT_EQ(ui->messages[0].buttons, Msg_Buttons::Ok);
  }
}

// The name generator makes each case's name its test name, so the names must stay unique and be
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Files, Message_File, ::testing::ValuesIn(file_cases),
                         [](const ::testing::TestParamInfo<File_Case>& info) { return info.param.name; });

// ---------------------------------------------------------------- building the report

// A connected simulated instrument and the shipped message file.
class Report_Fixture {
 public:
  // The program-directory override is held only for the load, inside the inner block.
  // Error_2004_Seen is cleared so each case starts unflagged before the link comes up on the
  // chosen path.
  explicit Report_Fixture(Link_Path path = Link_Path::Gpib488) {
    {
      Scoped_Env program_dir("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
      Load_Error_Messages();
    }
    Error_2004_Seen = false;
    sim.Connect(path);
  }
  // Clears the global messages and flag so later tests that expect no file or no flag are not
  // affected by this fixture.
  ~Report_Fixture() {
    Error_Messages.clear();
    Error_2004_Seen = false;
  }
  Sim_Link sim;
};

// raise puts errors into the instrument model. expected is a function because it reads
// Error_Messages, which is filled only once a Report_Fixture exists; the test calls it after the
// report is built. error_2004 is the value Error_2004_Seen must hold afterwards.
struct Report_Case {
  const char* name;
  std::function<void(Instrument_Model&)> raise;
  // What the report should hold; the actions and information come from the message file.
  std::function<Error_Report()> expected;
  bool error_2004 = false;
};
void PrintTo(const Report_Case& c, std::ostream* out) { *out << c.name; }

// Both dereference Entry's result, so they are used only for codes the shipped file lists.
std::string Info(std::uint16_t code) { return Entry(code)->Info; }
std::string Action(std::uint16_t code) { return Entry(code)->Action; }

// The rules these cases encode: each code adds one synopsis line, joined by newlines, to Meas for
// measurement codes and Sys for system codes. The action comes from the last code. Information
// lines build up for measurement codes but are replaced for system codes. A radio-link error heads
// the information with "RADIOERR: " and its text, or a fixed fallback. Codes from 0x8000 are left
// out.
const Report_Case report_cases[] = {
    {"NothingListed", [](Instrument_Model&) {}, [] { return Error_Report{}; }},
    {"OneMeasurementError", [](Instrument_Model& m) { m.Inject_Error(Error_Code::No_Burst); },
     [] {
       Error_Report r;
       // The instrument's message keeps its own commas.
       r.Meas_Synopsis = Synopsis(Error_Code::No_Burst);
       r.Meas_Action = Action(Error_Code::No_Burst);
       r.Meas_Info = Info(Error_Code::No_Burst);
       return r;
     }},
    {"RadioErrorHeadsTheInformationOfLaterCodes",
     [](Instrument_Model& m) {
       m.Inject_Error(Error_Code::No_Burst);
       // The second argument is the radio text the report shows after "RADIOERR: ".
       m.Inject_Error(Error_Code::Radio_Link, "DUT did not acknowledge");
     },
     [] {
       Error_Report r;
       r.Meas_Synopsis = Synopsis(Error_Code::No_Burst) + "\n" + Synopsis(Error_Code::Radio_Link);
       // The second code's action wins; the information of both follows the radio text.
       r.Meas_Action = Action(Error_Code::Radio_Link);
       r.Meas_Info = "RADIOERR: DUT did not acknowledge\n" + Info(Error_Code::No_Burst) + "\n" +
                     Info(Error_Code::Radio_Link);
       return r;
     }},
    {"RadioErrorWithoutText", [](Instrument_Model& m) { m.Inject_Error(Error_Code::Radio_Link); },
     [] {
       Error_Report r;
       r.Meas_Synopsis = Synopsis(Error_Code::Radio_Link);
       r.Meas_Action = Action(Error_Code::Radio_Link);
       r.Meas_Info = "RADIOERR: No additional information available.\n" + Info(Error_Code::Radio_Link);
       return r;
     }},
    {"AbortedMeasurementIsNoted", [](Instrument_Model& m) { m.Inject_Error(Error_Code::Measurement_Aborted); },
     [] {
       Error_Report r;
       r.Meas_Synopsis = Synopsis(Error_Code::Measurement_Aborted);
       r.Meas_Action = Action(Error_Code::Measurement_Aborted);
       r.Meas_Info = Info(Error_Code::Measurement_Aborted);
       return r;
     },
     true},
    {"SystemErrorsOwnTheirTab",
     [](Instrument_Model& m) {
       m.Inject_Error(Error_Code::Self_Test_Failed);
       m.Inject_Error(Error_Code::Reference_Unlocked);
     },
     [] {
       Error_Report r;
       r.Sys_Synopsis = Synopsis(Error_Code::Self_Test_Failed) + "\n" + Synopsis(Error_Code::Reference_Unlocked);
       // A later hit replaces both texts.
       r.Sys_Action = Action(Error_Code::Reference_Unlocked);
       r.Sys_Info = Info(Error_Code::Reference_Unlocked);
       return r;
     }},
    {"CodeWithoutFileEntry", [](Instrument_Model& m) { m.Inject_Error(0x2ABC); },
     [] {
       Error_Report r;
       // A code missing from the file still gets its synopsis line but no action or information.
       r.Meas_Synopsis = Synopsis(0x2ABC);
       return r;
     }},
    {"CodesFrom8000AreSkipped", [](Instrument_Model& m) { m.Inject_Error(0x8001); }, [] { return Error_Report{}; }},
    {"RefusedCommandFillsTheRemoteControlTexts",
     [](Instrument_Model& m) { m.Write("MEASCFG 1,NOSUCHITEM,1;MEASCFG 1,TXPWR,99999\n", true); },
     [] {
       Error_Report r;
       r.Meas_Synopsis = Synopsis(Error_Code::Unknown_Command) + "\n" + Synopsis(Error_Code::Out_Of_Range);
       r.Meas_Action = Action(Error_Code::Out_Of_Range);
       r.Meas_Info = Info(Error_Code::Unknown_Command) + "\n" + Info(Error_Code::Out_Of_Range);
       r.Command_Error = "Command not recognised: MEASCFG 1 NOSUCHITEM 1";
       r.Execution_Error = "Parameter out of range: MEASCFG 1 TXPWR 99999";
       return r;
     }},
};

class Build_Report : public ::testing::TestWithParam<Report_Case> {};

// Raises the case's errors, builds the report and compares each field. Then checks that a device
// clear happened and that the first write clears the status and queries the error list. The error
// lists must be read exactly once, and no message box may appear.
TEST_P(Build_Report, ReadsBothListsAndLooksEveryCodeUp) {
  Report_Fixture f;
  GetParam().raise(f.sim.Instrument());
  // Clearing the wire after raising the errors means Wire()[0] is the report's own first write,
  // not anything raise sent.
  f.sim.Clear_Wire();
  const Error_Report report = Build_Error_Report();
  const Error_Report expected = GetParam().expected();
  EXPECT_EQ(report.Meas_Synopsis, expected.Meas_Synopsis);
  EXPECT_EQ(report.Meas_Action, expected.Meas_Action);
  EXPECT_EQ(report.Meas_Info, expected.Meas_Info);
  EXPECT_EQ(report.Sys_Synopsis, expected.Sys_Synopsis);
  EXPECT_EQ(report.Sys_Action, expected.Sys_Action);
  EXPECT_EQ(report.Sys_Info, expected.Sys_Info);
  EXPECT_EQ(report.Command_Error, expected.Command_Error);
  EXPECT_EQ(report.Execution_Error, expected.Execution_Error);
  EXPECT_EQ(Error_2004_Seen, GetParam().error_2004);
  // The instrument is cleared first, and every query reads at once: no error window from inside.
  EXPECT_GE(f.sim.transport.device_clears[Sim_Link::Address], 1);
  ASSERT_GE(f.sim.Wire().size(), 2u);
  // The status preamble and the error-list query are expected together as a single write.
  EXPECT_EQ(f.sim.Wire()[0], "*CLS;*ESE 57;*SRE 49;SYSCFG? ERRLST");
  EXPECT_EQ(f.sim.Error_Reports_Read(), 1);
  EXPECT_THAT(f.sim.ui->messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lists, Build_Report, ::testing::ValuesIn(report_cases),
                         [](const ::testing::TestParamInfo<Report_Case>& info) { return info.param.name; });

// With never_reply set, no query gets an answer. The report stays empty and both remote-control
// texts keep "NO ERROR".
TEST(Build_Report, UnansweredErrorQueriesLeaveTheReportEmpty) {
  Report_Fixture f;
  f.sim.Instrument().Inject_Error(Error_Code::No_Burst);
  f.sim.Instrument().Faults().never_reply = true;
  const Error_Report report = Build_Error_Report();
  EXPECT_TRUE(report.Empty());
  EXPECT_EQ(report.Command_Error, "NO ERROR");
  EXPECT_EQ(report.Execution_Error, "NO ERROR");
}

// With Error_Messages cleared, the synopsis still comes from the instrument's own text, while
// action and information stay empty.
TEST(Build_Report, WithoutTheMessageFileThereAreNoActions) {
  Report_Fixture f;
  Error_Messages.clear();
  f.sim.Instrument().Inject_Error(Error_Code::No_Burst);
  const Error_Report report = Build_Error_Report();
  EXPECT_EQ(report.Meas_Synopsis, Synopsis(Error_Code::No_Burst));
  EXPECT_EQ(report.Meas_Action, "");
  EXPECT_EQ(report.Meas_Info, "");
}

// ---------------------------------------------------------------- opening the window

// What the replaced modal run saw of the window.
struct Shown_Window {
  // runs counts modal runs. current_tab stays -1 if no window was shown. enabled holds each tab's
  // enabled state in tab order.
  int runs = 0;
  int current_tab = -1;
  std::vector<bool> enabled;
  std::string command_error;
  std::string meas_synopsis;
};

// Registers itself as the scripted user for as long as it exists, so each dialog shown is passed
// to Dialog_Shown; the destructor unregisters it.
class Error_Window_Capture : public Scripted_User {
 public:
  explicit Error_Window_Capture(Scripted_Ui_Services& ui) : ui_(ui) { ui_.user = this; }
  ~Error_Window_Capture() override { ui_.user = nullptr; }

  // Finds child widgets by object name. These names must match the form, or findChild returns
  // null.
  void Dialog_Shown(QDialog& window) override {
    ++shown.runs;
    auto* tabs = window.findChild<QTabWidget*>("tabErrors");
    shown.current_tab = tabs->currentIndex();
    shown.enabled.clear();
    for (int i = 0; i < tabs->count(); ++i) shown.enabled.push_back(tabs->isTabEnabled(i));
    shown.command_error = window.findChild<QPlainTextEdit*>("txtCmd")->toPlainText().toStdString();
    shown.meas_synopsis = window.findChild<QPlainTextEdit*>("txtMeasSynopsis")->toPlainText().toStdString();
  }

  Shown_Window shown;

 private:
  Scripted_Ui_Services& ui_;
};

// Makes three calls. With Instrument_Connected false, nothing is written and no window opens, yet
// the call returns true. Once connected, the window opens on tab 0 with only the first tab
// enabled. A third call returns false because the read emptied the instrument's lists.
TEST(Show_Instrument_Errors, OnlyALiveLinkWithSomethingToReportOpensTheWindow) {
  Report_Fixture f;
  Error_Window_Capture capture(*f.sim.ui);

  Link.Instrument_Connected = false;
  f.sim.Instrument().Inject_Error(Error_Code::No_Burst);
  f.sim.Clear_Wire();
  EXPECT_TRUE(Show_Instrument_Errors());
  EXPECT_EQ(capture.shown.runs, 0);
  EXPECT_THAT(f.sim.Wire(), IsEmpty());

  Link.Instrument_Connected = true;
  EXPECT_TRUE(Show_Instrument_Errors());
  EXPECT_EQ(capture.shown.runs, 1);
  EXPECT_EQ(capture.shown.meas_synopsis, Synopsis(Error_Code::No_Burst));
  EXPECT_EQ(capture.shown.current_tab, 0);
  EXPECT_EQ(capture.shown.enabled, (std::vector<bool>{true, false, false}));

  // Reading the lists emptied them: the next report has nothing to show.
  EXPECT_FALSE(Show_Instrument_Errors());
  EXPECT_EQ(capture.shown.runs, 1);
  EXPECT_THAT(f.sim.ui->messages, IsEmpty());
}

// While the window is up, a new error arrives and something asks for the report again.
class Report_Asked_Again : public Error_Window_Capture {
 public:
  // Dialog_Shown records the window, then injects a new error and calls Show_Instrument_Errors
  // from inside the open window. nested starts true so that a missing inner call fails the test.
  Report_Asked_Again(Report_Fixture& f) : Error_Window_Capture(*f.sim.ui), f_(f) {}
  void Dialog_Shown(QDialog& window) override {
    Error_Window_Capture::Dialog_Shown(window);
    f_.sim.Instrument().Inject_Error(Error_Code::No_Burst);
    nested = Show_Instrument_Errors();
  }
  bool nested = true;

 private:
  Report_Fixture& f_;
};

// The outer call returns true and shows one window. The inner call returns false and opens
// nothing, so a report already on screen is not opened a second time.
TEST(Show_Instrument_Errors, AReportAlreadyShownIsNotOpenedAgain) {
  Report_Fixture f;
  Report_Asked_Again capture(f);
  f.sim.Instrument().Inject_Error(Error_Code::No_Burst);
  EXPECT_TRUE(Show_Instrument_Errors());
  EXPECT_FALSE(capture.nested);
  EXPECT_EQ(capture.shown.runs, 1);
  EXPECT_THAT(f.sim.ui->messages, IsEmpty());
}

class Error_Reporting_On_Path : public ::testing::TestWithParam<Link_Path> {};

// Goes through Send_Command on each path. A refused command returns false and opens the window
// with the first and third tabs enabled, showing the command error. The accepted command that
// follows opens nothing more.
TEST_P(Error_Reporting_On_Path, RefusedCommandOpensTheReportThroughTheCommandLayer) {
  Report_Fixture f(GetParam());
  Error_Window_Capture capture(*f.sim.ui);

  EXPECT_FALSE(GPIB_utils::Send_Command(0, Sim_Link::Address, "MEASCFG 1,NOSUCHITEM,1"));
  EXPECT_EQ(capture.shown.runs, 1);
  EXPECT_EQ(capture.shown.enabled, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(capture.shown.command_error, "Command not recognised: MEASCFG 1 NOSUCHITEM 1");
  EXPECT_TRUE(GPIB_utils::Send_Command(0, Sim_Link::Address, "MEASCFG 1,TXPWR,-20"));
  EXPECT_EQ(capture.shown.runs, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, Error_Reporting_On_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); });

}  // namespace
