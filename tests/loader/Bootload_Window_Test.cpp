/*
 * Tests of the KR2270C_Bootload window driven through the Loader_Test fixture, where `link`
 * simulates the bus and the instrument at address 25 and records the commands written, device
 * clears and message boxes, and `link.ui` runs a virtual clock, runs callbacks at set times and
 * gives queued answers to questions. Each test builds the window with Open() or New_Window() plus
 * Load(), usually runs the ID check with setaddr_Click(), and only then starts
 * BootloadButton_Click(), because only a successful check enables the transfer. Cases cover the
 * check and its failures, which files are chosen and how they are split into blocks, a refused
 * block and the recovery after it, closing the window, the transfer timer, time shown per locale,
 * and registration results that end the program.
 */
#include "tests/loader/Loader_Fixture.h"

#include "link/GpibPort.h"
#include "loader/Loader_Protocol.h"
#include "simulator/model/Sim_Companion_Faults.h"
#include "simulator/model/Sim_Firmware.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Wire_Log_Capture.h"

#include <QFrame>
#include <QScreen>
#include <QLocale>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

#include <QDir>

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAre;

// Gives the checksum as the decimal text that appears in a bootdata command.
std::string Sum(const std::string& data) { return std::to_string(Loader_Protocol::Block_Checksum(data)); }

const std::string Ready_Line = "ID: KR2270C    SN: KR0123456    FW: 11.20";

TEST_F(Loader_Test, CheckIdShowsTheIdentityAndEnablesTheTransfer) {
  Open();
  // Clearing after Open leaves only the check's own commands on the wire.
  link.Clear_Wire();
  window->setaddr_Click();
  EXPECT_EQ(Text("lblIDCheck"), Ready_Line);
  EXPECT_EQ(Text("ErrorLabel"), "Status: Ready");
  EXPECT_TRUE(Control<QPushButton>("BootloadButton")->isEnabled());
  EXPECT_FALSE(Control<QFrame>("shpHighlight")->property("shown").toBool());
  EXPECT_THAT(link.Wire(), ElementsAre("*CLS;*ESE 57;*SRE 49;*IDN?"));
  EXPECT_TRUE(link.ui->messages.empty());
  // The check sends exactly one device clear to address 25.
  EXPECT_EQ(link.transport.device_clears[25], 1);
  // The busy cursor is pushed and popped in equal numbers.
  EXPECT_EQ(link.ui->busy_depth, 0);
}

// Another program on the same bus (the log reader) polls the instrument while the
// check waits, which lets go of the service request; the check still gets its
// reply, and the window keeps running its events meanwhile with its controls locked.
TEST_F(Loader_Test, CheckIdSharesTheBusWithAnotherProgramAndKeepsTheWindowRunning) {
  Open();
  std::vector<std::string> seen;
  const std::int64_t start = link.ui->now_ms;
  // Runs at 500 ms of virtual time, while the check is still waiting, to record the label and
  // whether the controls are locked.
  link.ui->Schedule(start + 500, [&] {
    seen.push_back(Text("lblIDCheck"));
    seen.push_back(Control<QPushButton>("setaddr")->isEnabled() ? "unlocked" : "locked");
  });
  link.ui->Schedule(start + 1150, [&] {
    std::uint8_t status = 0;
    // Another program's serial poll at 1150 ms takes the service request before the check sees it.
    link.bus.Serial_Poll(Sim_Link::Address, &status);
    EXPECT_FALSE(link.bus.At(Sim_Link::Address)->Requesting_Service());
  });
  window->setaddr_Click();
  EXPECT_THAT(seen, ElementsAre("Checking ID...", "locked"));
  EXPECT_EQ(Text("lblIDCheck"), Ready_Line);
  EXPECT_TRUE(link.ui->messages.empty());
  EXPECT_TRUE(Control<QPushButton>("setaddr")->isEnabled());
  // The check still finishes within 2 s of virtual time, so it does not wait out a full time-out.
  EXPECT_LT(link.ui->now_ms - start, 2000);
}

// Wherever it was last and however large, the window opens within the screen.
TEST_F(Loader_Test, OpensWithinTheAvailableScreen) {
  New_Window();
  const QRect available = window->screen()->availableGeometry();
  // The window is made larger than the screen and moved mostly off it, so Load must both shrink
  // and move it.
  window->resize(available.size() + QSize(200, 200));
  window->move(available.bottomRight() - QPoint(100, 100));
  window->Load({});
  EXPECT_TRUE(available.contains(window->frameGeometry()))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
      << window->frameGeometry().width() << "x" << window->frameGeometry().height();
}

struct Id_Failure {
  const char* name;
  int address;
  std::string model;
  bool never_reply;
  std::string message;
};

class Id_Check_Failure : public Loader_Test, public ::testing::WithParamInterface<Id_Failure> {};

TEST_P(Id_Check_Failure, SaysWhyAndAsksForAnotherCheck) {
  const Id_Failure c = GetParam();
  Instrument_Options options;
  options.model = c.model;
  options.faults.never_reply = c.never_reply;
  // Attaches the instrument at 25 with the case's model and fault; the address typed below may
  // point somewhere else.
  link.bus.Attach(25, options);
  Open();
  Control<QLineEdit>("addrtext")->setText(QString::number(c.address));
  window->setaddr_Click();
  ASSERT_EQ(link.ui->messages.size(), 1u) << link.ui->messages.front().text;
  EXPECT_EQ(link.ui->messages[0].text, c.message);
  EXPECT_EQ(link.ui->messages[0].title, "GPIB Bus error");
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::Warning);
  EXPECT_EQ(Text("lblIDCheck"), "Set address and click Check ID");
  EXPECT_EQ(Text("ErrorLabel"), "Status: Waiting for ID check");
  EXPECT_FALSE(Control<QPushButton>("BootloadButton")->isEnabled());
  EXPECT_TRUE(Control<QFrame>("shpHighlight")->property("shown").toBool());
  EXPECT_EQ(Gpib.Gpib_Status, 256);
  // Every wait is bounded: the silent instrument costs the 10 s board time-out.
  EXPECT_LE(link.ui->now_ms, 15000);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Id_Check_Failure,
    ::testing::Values(Id_Failure{"NobodyListens", 7, "KR2270C", false, "No device found at address 7"},
                      Id_Failure{"OtherInstrument", 25, "XY1000", false,
                                 "The device at address 25 does not appear to be a KR2270x"},
                      Id_Failure{"NoReply", 25, "KR2270C", true, "Unable to check device ID at address 25"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loader_Test, TransferSendsEveryFirmwareFileWholeInBlocks) {
  // Only these three files must be sent: image.tar.bin and notes.doc are left out, and a zero-byte
  // file is still sent.
  std::map<std::string, std::string> sent = {
      {"app.bin", Make_File("app.bin", 8193, 1)},
      {"empty.txt", Make_File("empty.txt", 0, 2)},
      {"fpga.BIT", Make_File("fpga.BIT", 8192, 3)},
  };
  Make_File("image.tar.bin", 100, 4);
  Make_File("notes.doc", 100, 5);
  Open();
  window->setaddr_Click();
  link.Clear_Wire();
  window->BootloadButton_Click();

  EXPECT_TRUE(link.ui->messages.empty());
  EXPECT_EQ(Text("ErrorLabel"), "Status: Finished, No errors");
  EXPECT_EQ(Text("TotalFiles"), "File: 3 of 3");
  EXPECT_EQ(Text("Fileinprogress"), "File: fpga.BIT");
  EXPECT_EQ(Text("ErrorDetail"), "Block: 1 of 1");
  // The instrument must hold every chosen file whole, with the same bytes.
  EXPECT_EQ(link.Instrument().Firmware().Files(), sent);
  EXPECT_EQ(link.Instrument().Firmware().State(), Boot_State::Loaded);
  EXPECT_EQ(Control<QProgressBar>("ProgressBar1")->value(), Control<QProgressBar>("ProgressBar1")->maximum());
  // Each block: a lone line feed (block 1) or the register reset, the block, *OPC?, the reset.
  EXPECT_THAT(std::vector(link.Wire().begin(), link.Wire().begin() + 8),
              ElementsAre("bootdata app.bin,8193,2,1,8192," + Sum(sent["app.bin"].substr(0, 8192)) + ",", "*OPC?",
                          "*CLS;*ESE 0;*SRE 0", "*CLS;*ESE 0;*SRE 0",
                          "bootdata app.bin,8193,2,2,1," + Sum(sent["app.bin"].substr(8192)) + ",", "*OPC?",
                          "*CLS;*ESE 0;*SRE 0", "bootdata empty.txt,0,1,1,0,0,"));
  // Only a new ID check enables the next transfer; the other controls are free again.
  EXPECT_FALSE(Control<QPushButton>("BootloadButton")->isEnabled());
  EXPECT_TRUE(Control<QPushButton>("setaddr")->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>("addrtext")->isEnabled());
  EXPECT_TRUE(Control<QFrame>("shpHighlight")->property("shown").toBool());
  // The transfer flag is down once the transfer has ended.
  EXPECT_FALSE(window->Transferring);
}

TEST_F(Loader_Test, TheTransferShowsInTheWireLog) {
  Make_File("app.bin", 100, 1);
  Open();
  window->setaddr_Click();
  Wire_Log_Capture log(true);
  window->BootloadButton_Click();
  const auto debug = log.Texts(QtDebugMsg);
  // Block writes go through the board, so they show as board-level listen setup and byte counts,
  // while *OPC? shows under the session's resource.
  EXPECT_THAT(debug, ::testing::Contains("GPIB0 listen setup: 25"));
  EXPECT_THAT(debug, ::testing::Contains(::testing::StartsWith("GPIB0 write: ")));
  EXPECT_THAT(debug, ::testing::Contains("GPIB0::25 write: *OPC?"));
}

TEST_F(Loader_Test, RefusedBlockStopsThisAndEveryLaterFileUntilTheNextCheck) {
  Make_File("a.bin", 3 * 8192, 1);
  const std::string later = Make_File("b.bin", 10, 2);
  Open();
  // Fault settings for the instrument, with 2 matching the block named in the error detail below.
  Apply_Companion_Faults(link.Instrument(), Companion_Faults{2, false});
  window->setaddr_Click();
  window->BootloadButton_Click();

  std::vector<std::string> texts = link.Message_Texts();
  EXPECT_THAT(texts, ElementsAre("Timed out (EABO) on reading back *OPC?", "Could not setup device"));
  EXPECT_EQ(link.ui->messages[0].title, "GPIB comms error");
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::None);
  EXPECT_EQ(link.ui->messages[1].title, "KR2270 GPIB Bootloader");
  EXPECT_EQ(Text("ErrorLabel"), "Status: Transfer Errors");
  EXPECT_EQ(Text("ErrorDetail"), "Block Transfer error: 2");
  EXPECT_EQ(Text("TotalFiles"), "File: 1 of 2");
  // No file is stored, because a.bin stopped partway and b.bin was never started.
  EXPECT_TRUE(link.Instrument().Firmware().Files().empty());
  EXPECT_EQ(link.Instrument().Firmware().Refusal(), "checksum");

  // The check's device clear wakes the instrument; the release then goes through.
  Apply_Companion_Faults(link.Instrument(), Companion_Faults{});
  // Clearing the messages lets the second run be checked on its own.
  link.ui->messages.clear();
  window->setaddr_Click();
  EXPECT_EQ(Text("ErrorLabel"), "Status: Ready");
  window->BootloadButton_Click();
  EXPECT_EQ(Text("ErrorLabel"), "Status: Finished, No errors");
  // After a fresh check, the later file arrives whole.
  EXPECT_EQ(link.Instrument().Firmware().Files().at("b.bin"), later);
}

TEST_F(Loader_Test, AFolderWithoutFirmwareFilesIsRefused) {
  Make_File("readme.md", 10);
  Open();
  window->setaddr_Click();
  link.Clear_Wire();
  window->BootloadButton_Click();
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "No bootload files found");
  EXPECT_EQ(link.ui->messages[0].title, "Bootload Source Folder Error");
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::Error);
  // A folder with no firmware files sends nothing to the instrument.
  EXPECT_TRUE(link.Wire().empty());
}

TEST_F(Loader_Test, CommandLineAddressRunsTheCheckOnlyWhenValid) {
  // 31 lies outside the GPIB primary addresses 0 to 30 and "abc" is not a number, so neither runs
  // the check and the box keeps showing 25.
  const std::pair<std::string, std::string> cases[] = {{"31", "25"}, {"abc", "25"}, {"25", "25"}};
  for (const auto& [argument, shown] : cases) {
    link.Clear_Wire();
    Open({argument});
    EXPECT_EQ(Control<QLineEdit>("addrtext")->text().toStdString(), shown) << argument;
    const bool checked = argument == "25";
    EXPECT_EQ(Text("lblIDCheck"), checked ? Ready_Line : "Set address and click Check ID") << argument;
    // The wire stays empty exactly when no check ran.
    EXPECT_EQ(link.Wire().empty(), !checked) << argument;
  }
}

TEST_F(Loader_Test, ClosingDuringTheTransferAsksAndClearsTheInstrumentOnYes) {
  Make_File("a.bin", 4 * 8192, 1);
  Open();
  window->setaddr_Click();
  // Device clears from the check are dropped, so the single clear counted below comes from the
  // abort.
  link.transport.device_clears.clear();
  // The user closes the window while the first block goes; No first, then Yes.
  link.ui->answers = {Msg_Answer::No, Msg_Answer::Yes};
  // Runs at the transfer's first look at events: the first close is answered No and refused, then
  // Yes ends the program with code 0.
  link.ui->Schedule(link.ui->now_ms, [this] {
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(ended_with.empty());
    window->close();
  });
  window->BootloadButton_Click();
  ASSERT_EQ(link.ui->messages.size(), 2u);
  EXPECT_EQ(link.ui->messages[0].text,
            "Warning: The KR2270x will not boot properly if the transfer is aborted\n\n"
            "Do you really wish to exit the Bootloader?");
  EXPECT_EQ(link.ui->messages[0].title, "Exit Bootloader");
  EXPECT_EQ(link.ui->messages[0].buttons, Msg_Buttons::Yes_No);
  EXPECT_THAT(ended_with, ElementsAre(0));
  EXPECT_EQ(link.transport.device_clears[25], 1);
}

TEST_F(Loader_Test, ClosingWhenIdleAsksNothingAndKeepsTheFolder) {
  Make_File("a.bin", 1);
  Open();
  // Closing when idle asks nothing, and the folder is remembered for the next window.
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(link.ui->messages.empty());
  New_Window();
  window->Load({});
  EXPECT_EQ(window->Folder(), QDir(folder.path()).absolutePath());
  EXPECT_THAT(window->File_List, ElementsAre("a.bin"));
  // Total_Bytes adds up the sizes of the listed files, here the single byte of a.bin.
  EXPECT_EQ(window->Total_Bytes, 1);
}

TEST_F(Loader_Test, TimerCountsTransferSeconds) {
  Open();
  // Each tick adds one second to the time shown.
  window->TransferTimer_Timer();
  window->TransferTimer_Timer();
  EXPECT_EQ(Text("FileTimeTaken"), "Transfer Time: 2 s");
}

// The transfer took `transfer_ms` (the work passes the virtual clock at its first
// look at the window's events); the time shown when it ends, in the user's locale.
struct Transfer_Time_Case {
  const char* name;
  QLocale::Language language;
  std::int64_t transfer_ms;
  const char* shown;
};

class Transfer_Time : public Loader_Test, public ::testing::WithParamInterface<Transfer_Time_Case> {
 protected:
  // Puts back the C locale so later tests do not format numbers the German way.
  ~Transfer_Time() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(Transfer_Time, IsShownWhenTheTransferEnds) {
  const Transfer_Time_Case& c = GetParam();
  QLocale::setDefault(QLocale(c.language));
  Make_File("app.bin", 3 * 8192, 1);
  Open();
  window->setaddr_Click();
  // Moves the virtual clock on by transfer_ms at the transfer's first look at events, so that is
  // the time the transfer takes.
  link.ui->Schedule(link.ui->now_ms, [this, &c] { link.ui->Advance(c.transfer_ms); });
  window->BootloadButton_Click();
  ASSERT_EQ(Text("ErrorLabel"), "Status: Finished, No errors");
  EXPECT_EQ(Text("FileTimeTaken"), c.shown);
}

// Worked example: 83270 ms is 83.27 s, shown to one decimal as 83,3 with the German comma; 400 ms
// shows as 0.4.
INSTANTIATE_TEST_SUITE_P(
    Durations, Transfer_Time,
    ::testing::Values(Transfer_Time_Case{"UnderASecond", QLocale::English, 400, "Transfer Time: 0.4 s"},
                      Transfer_Time_Case{"CommaLocale", QLocale::German, 83270, "Transfer Time: 83,3 s"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Registration_Case {
  int result;
  std::string message;
};

class Registration_Failure : public Loader_Test, public ::testing::WithParamInterface<Registration_Case> {};

TEST_P(Registration_Failure, EndsTheProgram) {
  // The registration result set here decides which message Load shows.
  Standin_Set_Register_Result(GetParam().result);
  New_Window();
  window->Load({});
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, GetParam().message);
  EXPECT_EQ(link.ui->messages[0].icon, Msg_Icon::Error);
  // Every case ends the program with code 1.
  EXPECT_THAT(ended_with, ElementsAre(1));
}

INSTANTIATE_TEST_SUITE_P(
    Results, Registration_Failure,
    ::testing::Values(Registration_Case{2, "Operating System is not multi-threaded. Quitting the Program!"},
                      Registration_Case{3, "Unable to register GPIB thread globals. Quitting the Program!"},
                      Registration_Case{9, "Unknown Error for Registering GPIB Globals!!! Quitting the Program!"}),
    [](const auto& info) { return Case_Name("result", info.param.result); });

}  // namespace
