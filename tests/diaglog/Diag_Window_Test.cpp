/*
 * Drives the diagnostic log window over the simulated link, checking the exact bus messages each
 * action sends, what the instrument's log holds afterwards and what the window shows. Diag_Test
 * owns the link and the window. Open builds and loads the window, then empties the recorded wire
 * and serial polls, so each test sees only the traffic of its own actions. End_Program signals are
 * collected instead of ending the run, and faults set on the simulated instrument after Open shape
 * the later exchanges.
 */
#include "diaglog/Diag_Help.h"
#include "diaglog/frmDiagRead.h"
#include "simulator/model/Sim_Companion_Faults.h"
#include "simulator/model/Sim_Diag_Log.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "tests/support/Wire_Log_Capture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// In the expected sequences, Quiet precedes each command exchange. Freeze is sent at the start of
// Get Log and again at its end.
const char* const Quiet = "*CLS;*ESE 0;*SRE 0";
const char* const Freeze = "*CLS;*ESE 49;*SRE 48;DIAG FREEZE;*OPC";

class Diag_Test : public ::testing::Test {
 protected:
  // The window is destroyed first, while the link it talks through still exists.
  ~Diag_Test() override { window.reset(); }

  frmDiagRead& Open() {
    window = std::make_unique<frmDiagRead>();
    QObject::connect(window.get(), &frmDiagRead::End_Program, [this](int code) { ended_with.push_back(code); });
    window->Load();
    link.Clear_Wire();
    link.transport.serial_polls.clear();
    return *window;
  }
  std::string Box(const char* name) { return window->findChild<QLineEdit*>(name)->text().toStdString(); }
  std::string Log() { return window->findChild<QPlainTextEdit*>("logText")->toPlainText().toStdString(); }
  Diag_Log& Instrument_Log() { return link.Instrument().Diagnostics_Log(); }
  // Counts the wire messages that start with the prefix; the tests use it to count block reads and
  // freezes.
  long Count(const std::string& prefix) {
    return std::ranges::count_if(link.Wire(), [&](const std::string& m) { return m.starts_with(prefix); });
  }

  Sim_Link link;
  std::unique_ptr<frmDiagRead> window;
  std::vector<int> ended_with;
};

// A second instrument at address 7 is listed before the one at 25, and the address box starts on
// 25. Picking the first row fills "7 ", keeping the trailing space, and the clear that follows
// reaches only instrument 7.
TEST_F(Diag_Test, StartListsTheInstrumentsAndAPickFillsTheAddress) {
  Instrument_Options other;
  other.serial = "KR0000007";
  link.bus.Attach(7, other);
  Open();
  auto* list = window->findChild<QListWidget*>("GPIBListenersList");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "GPIB Address -> 7 Tessaly,KR2270C,KR0000007,11.20");
  EXPECT_EQ(list->item(1)->text().toStdString(), "GPIB Address -> 25 Tessaly,KR2270C,KR0123456,11.20");
  EXPECT_EQ(Box("GPIBAddr"), "25");
  EXPECT_TRUE(link.ui->messages.empty());

  list->setCurrentRow(0);
  window->GPIBListenersList_DblClick();
  EXPECT_EQ(Box("GPIBAddr"), "7 ");
  EXPECT_FALSE(window->Pick_Pending);
  // Every exchange now goes to the picked instrument: the blank does no harm.
  window->clearInstLog_Click();
  EXPECT_TRUE(link.bus.At(7)->Diagnostics_Log().Text().empty());
  EXPECT_FALSE(Instrument_Log().Text().empty());
}

TEST_F(Diag_Test, ARefusedLibraryEndsTheProgramBeforeTheWindowShows) {
  Standin_Set_Register_Result(3);
  Open();
  EXPECT_THAT(ended_with, ElementsAre(1));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Diag_Test, ItsBusTrafficShowsInTheWireLog) {
  // With debug capture on, the interface clear, the listener search and every write and read at
  // address 25 are recorded.
  Wire_Log_Capture log(true);
  Open();
  const auto debug = log.Texts(QtDebugMsg);
  EXPECT_THAT(debug, ::testing::Contains("GPIB0 interface clear"));
  EXPECT_THAT(debug, ::testing::Contains("GPIB0 find listeners: 25"));
  EXPECT_THAT(debug, ::testing::Contains("GPIB0::25 write: *CLS;*ESE 49;*SRE 48;*IDN?"));
  EXPECT_THAT(debug, ::testing::Contains(::testing::AllOf(::testing::StartsWith("GPIB0::25 read: "),
                                                          HasSubstr("Tessaly,KR2270C,KR0123456"))));
}

// Get Log sends, in order: a freeze, a status read, a size query, one block read and a second
// freeze, with Quiet before each command. Both size boxes show the log's length. The view shows
// the raw block reply, with CRLF turned into LF and a newline before it. The log ends unfrozen
// after two freezes.
TEST_F(Diag_Test, GetLogFreezesReadsEveryBlockAndThaws) {
  Open();
  const std::string text = Instrument_Log().Text();
  window->getLogCmd_Click();
  EXPECT_TRUE(link.ui->messages.empty());
  EXPECT_THAT(link.Wire(), ElementsAre(Quiet, Freeze, "*ESR?", Quiet, "*CLS;*ESE 49;*SRE 48;DIAG LOGSIZE", Quiet,
                                       "*CLS;*ESE 49;*SRE 48;DIAG READ,0", Quiet, Freeze));
  EXPECT_EQ(Box("fileSize"), std::to_string(text.size()));
  EXPECT_EQ(Box("dataRead"), std::to_string(text.size()));
  QString shown = QString::fromStdString(text);
  shown.replace("\r\n", "\n");
  EXPECT_EQ(Log(), "\nDIAG READ,0," + std::to_string(text.size()) + ":" + shown.toStdString() + "\n");
  EXPECT_FALSE(Instrument_Log().Frozen());
  EXPECT_EQ(Instrument_Log().Freezes(), 2);
}

class Log_Sizes : public Diag_Test, public ::testing::WithParamInterface<std::pair<long, long>> {};

TEST_P(Log_Sizes, ReadInBlocksOf8212) {
  const auto [size, blocks] = GetParam();
  // The log is filled with 'x' and ends in 'z', so counting both letters in the view shows whether
  // every byte arrived, the last one included.
  std::string text(static_cast<std::size_t>(size), 'x');
  if (size > 0) text.back() = 'z';
  Instrument_Log().Set_Text(text);
  Open();
  window->getLogCmd_Click();
  EXPECT_EQ(Count("*CLS;*ESE 49;*SRE 48;DIAG READ,"), blocks);
  EXPECT_EQ(Count(Freeze), 2) << "the closing freeze is sent whatever the size";
  EXPECT_EQ(Box("fileSize"), std::to_string(size));
  if (size == 0) {
    EXPECT_EQ(Log(), "No Log Entries");
    return;
  }
  EXPECT_EQ(Box("dataRead"), std::to_string(size));
  std::string shown = Log();
  EXPECT_EQ(std::ranges::count(shown, 'x') + std::ranges::count(shown, 'z'), size) << "no byte lost";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Log_Sizes,
                         ::testing::Values(std::pair<long, long>{0, 0}, std::pair<long, long>{4000, 1},
                                           std::pair<long, long>{8212, 1}, std::pair<long, long>{8213, 2}),
    [](const auto& info) { return Case_Name(info.param.first, "bytes"); });

TEST_F(Diag_Test, AFreezeThatFailsEndsGetLogSilently) {
  Open();
  // A companion fault makes the freeze fail. The exchange stops after the status read, with no
  // message box and an empty view.
  Apply_Companion_Faults(link.Instrument(), Companion_Faults{0, true});
  window->getLogCmd_Click();
  EXPECT_TRUE(link.ui->messages.empty());
  EXPECT_THAT(link.Wire(), ElementsAre(Quiet, Freeze, "*ESR?"));
  EXPECT_EQ(Log(), "");
}

// A bus error on the first exchange produces exactly one Ok message with no icon, sets the
// window's error flag and prevents any serial poll of address 25.
TEST_F(Diag_Test, BusErrorAtTheStartStopsGetLog) {
  Open();
  link.Instrument().Faults().bus_error = true;
  window->getLogCmd_Click();
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "GPIB bus error (EBUS) on Clear Registers");
  EXPECT_EQ(link.ui->messages[0].title, "GPIB comms error");
  EXPECT_EQ(link.ui->messages[0].buttons, Msg_Buttons::Ok);
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::None);
  EXPECT_TRUE(window->Error_Flag);
  EXPECT_EQ(link.transport.serial_polls[25], 0);
}

// The instrument never replies. The simulated clock may advance by no more than two service waits
// plus one second.
TEST_F(Diag_Test, AnInstrumentThatNeverAsksForServiceCostsABoundedWait) {
  Open();
  link.Instrument().Faults().never_reply = true;
  const std::int64_t start = link.ui->now_ms;
  window->getLogCmd_Click();
  EXPECT_THAT(link.Wire(), ElementsAre(Quiet, Freeze, "*ESR?"));
  EXPECT_LE(link.ui->now_ms - start, 2 * frmDiagRead::Service_Wait_Ms + 1000);
}

// Delete sends a single clear command and shows no confirmation or message. The instrument's log
// is then empty.
TEST_F(Diag_Test, DeleteLogClearsItOnTheInstrumentWithoutAsking) {
  Open();
  window->clearInstLog_Click();
  EXPECT_THAT(link.Wire(), ElementsAre(Quiet, "*CLS;*ESE 49;*SRE 48;DIAG CLEAR;*OPC"));
  EXPECT_TRUE(Instrument_Log().Text().empty());
  EXPECT_TRUE(link.ui->messages.empty());
}

// The first scripted answer is a path without an extension, and the file is saved with ".txt"
// added. The second answer is empty, which cancels the save. The file holds the shown log in
// quotes followed by CRLF.
TEST_F(Diag_Test, SaveWritesTheLogAsOneQuotedFieldAndClearScreenEmptiesIt) {
  QTemporaryDir dir;
  Open();
  window->getLogCmd_Click();
  const std::string shown = Log();
  link.ui->file_dialog_answers = {dir.filePath("log").toStdString(), ""};
  window->saveLogCmd_Click();
  QFile file(dir.filePath("log.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "\"" + shown + "\"\r\n");
  window->saveLogCmd_Click();  // cancelled: nothing happens
  EXPECT_TRUE(link.ui->messages.empty());

  window->clrWinCmd_Click();
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Box("fileSize"), "");
  EXPECT_EQ(Box("dataRead"), "");
}

// The working folder is switched to a temporary one holding a CRLF help file. The help text is
// each field on its own line after a leading newline. The folder is restored before the window
// opens.
TEST_F(Diag_Test, HelpShowsTheFieldsOfTheHelpFile) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    QFile help("DiagHelp.txt");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("Get Log,reads the log\r\n\"Delete Log, no question\"\r\n");
  }
  EXPECT_EQ(Diag_Help_Text(), "\nGet Log\nreads the log\nDelete Log, no question");
  QFile::remove("DiagHelp.txt");
  // Without one in the current folder the shipped one serves.
  EXPECT_THAT(Diag_Help_Text(), HasSubstr("Get Log"));
  QDir::setCurrent(previous);

  Open();
  window->mnuDiagLogHelp_Click();
  auto* help = window->findChild<QDialog*>("frmDiagHelp");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "Diag Log Help");
  window->mnuAbout_Click();
  auto* about = window->findChild<QDialog*>("frmAbout");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), "About");
  if (const char* shots = std::getenv("QUORVEL_SCREENSHOTS")) {
    help->grab().save(QString(shots) + "/frmDiagHelp.png");
    about->grab().save(QString(shots) + "/frmAbout.png");
  }
}

}  // namespace
