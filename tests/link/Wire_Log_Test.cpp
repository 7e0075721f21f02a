// The wire log: what each path writes under "quorvel.wire", captured the way the
// command log window captures it.

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/Wire_Log.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "tests/support/Wire_Log_Capture.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Gives the resource name that each path's log lines begin with, so one expectation serves all
// three paths; any value outside the three cases gives an empty string.
std::string Resource(Link_Path path) {
  switch (path) {
    case Link_Path::Gpib488: return "GPIB0::25";
    case Link_Path::Visa_Gpib: return "GPIB0::25::INSTR";
    case Link_Path::Visa_Lan: return "TCPIP0::192.168.0.20::INSTR";
  }
  return "";
}

// Each test runs once for each link path, with the simulated instrument connected over that path
// before the test body starts.
class Wire_Log_On_Path : public ::testing::TestWithParam<Link_Path> {
 protected:
  void SetUp() override { sim.Connect(GetParam()); }
  // Sends one command and waits for its reply within the timeout; the parts and last index that
  // the call fills are thrown away, so only the result code is checked.
  Query_Result Query(const std::string& command, std::chrono::seconds timeout = 20s) {
    std::vector<std::string> parts;
    int last_index = 0;
    return GPIB_utils::Query_Instrument(0, Sim_Link::Address, command, parts, last_index, timeout,
                                        GPIB_utils::Mode_Wait);
  }
  Sim_Link sim;
};

// The name generator puts the path's name into each test name, so a failure shows which path
// broke.
INSTANTIATE_TEST_SUITE_P(Paths, Wire_Log_On_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const auto& info) { return std::string(Path_Name(info.param)); });

TEST_P(Wire_Log_On_Path, QueryLogsTheCommandAndTheReplyWithTheResource) {
  // Capture starts after SetUp, so lines from the connect are not captured; true turns traffic
  // lines on at debug level.
  Wire_Log_Capture log(true);
  ASSERT_EQ(Query("*IDN?"), Query_Result::Ok);
  const std::string resource = Resource(GetParam());
  const auto debug = log.Texts(QtDebugMsg);
  // Each exactly once: on NI-488.2 the port logs what the session leaves to it.
  EXPECT_THAT(debug, Contains(resource + " write: *CLS;*ESE 57;*SRE 49;*IDN?").Times(1));
  EXPECT_THAT(debug,
              Contains(AllOf(HasSubstr(resource + " read: "), HasSubstr("Tessaly,KR2270C,KR0123456,11.20"))).Times(1));
  // A successful query must log no warning on any path.
  EXPECT_THAT(log.Texts(QtWarningMsg), IsEmpty());
}

TEST_P(Wire_Log_On_Path, BinaryBlockIsSummarisedByItsHeaderAndSize) {
  Wire_Log_Capture log(true);
  std::vector<float> values;
  int count = 0;
  // count comes back as the number of values read, and the expected header below is built from it.
  ASSERT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Ok);
  const std::string header = "PROFILE,1,POWER,MEAN,TRUE,BINARY," + std::to_string(count) + ",";
  std::vector<std::string> block_lines;
  for (const std::string& line : log.Texts(QtDebugMsg))
    if (line.find(" read: block ") != std::string::npos) block_lines.push_back(line);
  // The whole binary reply must appear as one summary line, however many values it holds.
  ASSERT_EQ(block_lines.size(), 1u);
  EXPECT_THAT(block_lines[0], HasSubstr(Resource(GetParam()) + " read: block " + header));
  // The header, the values and the line feed that ends the transfer.
  EXPECT_THAT(block_lines[0], HasSubstr("(" + std::to_string(header.size() + 4 * count + 1) + " bytes)"));
  // The values themselves never reach the log.
  EXPECT_LT(block_lines[0].size(), 120u);
}

TEST_P(Wire_Log_On_Path, TimeOutIsAWarningEvenWithTrafficOff) {
  // The instrument accepts commands but never answers, so the read waits out its whole time-out.
  sim.Instrument().Faults().never_reply = true;
  Wire_Log_Capture log(false);
  // The result is not checked here; the 5 s passed in is the figure the warning must quote.
  Query("*IDN?", 5s);
  // With traffic off, even the command that was written must not show.
  EXPECT_THAT(log.Texts(QtDebugMsg), IsEmpty());
  EXPECT_THAT(log.Texts(QtWarningMsg),
              Contains(AllOf(HasSubstr(Resource(GetParam())), HasSubstr("timed out after 5 s"))));
}

TEST_P(Wire_Log_On_Path, NothingIsLoggedForTrafficWhenOff) {
  Wire_Log_Capture log(false);
  ASSERT_EQ(Query("*IDN?"), Query_Result::Ok);
  // lines holds captured messages of every level, so this also rules out a warning on a good
  // query.
  EXPECT_THAT(log.lines.size(), 0u);
}

TEST(Wire_Log, LibraryStatusErrorIsAWarningWithTheLibrarysWords) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Wire_Log_Capture log(false);
  // Nobody listens at address 7.
  EXPECT_FALSE(Link_Session_At(0, 7)->Write("*IDN?"));
  EXPECT_THAT(log.Texts(QtWarningMsg),
              Contains(AllOf(HasSubstr("GPIB0::7 write failed"), HasSubstr("No listeners error (ENOL)"))));
}

// The calls no session makes: the connect's and the companion programs' bus
// management, and the firmware loader's board-level block write.
TEST(Wire_Log, BoardLevelCallsShowUnderTheBoard) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Wire_Log_Capture log(true);
  std::vector<gpib::Addr4882_t> found;
  GpibPort::Gpib_Interface_Clear(0);
  // Of the listed addresses only 25 answers, so the log names only 25; NOADDR ends the list.
  GpibPort::Gpib_Find_Listeners(0, {7, 25, gpib::NOADDR}, found, 30);
  GpibPort::Gpib_Config(0, gpib::IbcAUTOPOLL, 0);
  GpibPort::Gpib_Send_Setup(0, {25, gpib::NOADDR});
  // Four characters and a line feed give "5 bytes" below; board-level writes log their size, not
  // their text.
  GpibPort::Gpib_Write(0, "*CLS\n");
  // ElementsAre fixes the order and rules out any other debug line, so each board call must log
  // exactly one line.
  EXPECT_THAT(log.Texts(QtDebugMsg), ElementsAre("GPIB0 interface clear", "GPIB0 find listeners: 25",
                                                 HasSubstr("GPIB0 configuration 0x"), "GPIB0 listen setup: 25",
                                                 "GPIB0 write: 5 bytes"));
  EXPECT_THAT(log.Texts(QtWarningMsg), IsEmpty());
}

TEST(Wire_Log, AFailedBoardCallIsAWarningWithTheLibrarysWords) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Wire_Log_Capture log(false);
  // With no library installed, the board call fails and the warning quotes the error for a missing
  // board.
  GpibPort::Use_Api(nullptr);
  EXPECT_FALSE(GpibPort::Gpib_Interface_Clear(0));
  EXPECT_THAT(log.Texts(QtWarningMsg), ElementsAre(AllOf(HasSubstr("GPIB0 interface clear failed: "),
                                                         HasSubstr("Non existent GPIB board (ENEB)"))));
}

// A wait polls many times a second: a status byte shows when it changes.
TEST(Wire_Log, RepeatedPollsShowTheStatusByteOnce) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Wire_Log_Capture log(true);
  short status_byte = 0;
  // Nothing changes between these polls, so the three of them must log a single status line.
  for (int poll = 0; poll < 3; ++poll) GpibPort::Gpib_Read_Status_Byte(0, Sim_Link::Address, status_byte);
  // Sending the query changes the status byte, which gives the polls after it something new to
  // log.
  GpibPort::Gpib_Send(0, Sim_Link::Address, "*CLS;*ESE 57;*SRE 49;*IDN?");
  for (int poll = 0; poll < 3; ++poll) GpibPort::Gpib_Read_Status_Byte(0, Sim_Link::Address, status_byte);
  const auto debug = log.Texts(QtDebugMsg);
  const auto is_poll = [](const std::string& line) { return line.starts_with("GPIB0::25 status byte 0x"); };
  // The first write line splits the log into polls made before the command and polls made after
  // it.
  const auto write = std::find_if(debug.begin(), debug.end(), [](const std::string& line) {
    return line.find(" write: ") != std::string::npos;
  });
  ASSERT_NE(write, debug.end());
  EXPECT_EQ(std::count_if(debug.begin(), write, is_poll), 1);
  // The reply waiting shows in the status byte.
  EXPECT_GE(std::count_if(write, debug.end(), is_poll), 1);
  // No two neighbouring lines after the write may match, so an unchanged status byte is never
  // logged twice in a row.
  EXPECT_EQ(std::adjacent_find(write, debug.end()), debug.end());
}

TEST(Wire_Log, RepliesAreOneLineAndLongOnesAreCut) {
  // Carriage return and line feed are written as escapes, so a reply always stays on one log line.
  EXPECT_EQ(Wire_Log_Text::Reply("A,B\r\n"), "A,B\\r\\n");
  EXPECT_EQ(Wire_Log_Text::Reply(std::string("\x01") + "x"), "\\x01x");
  // A 5000-byte reply is cut to under 1100 characters and ends with its full size.
  const std::string cut = Wire_Log_Text::Reply(std::string(5000, '7'));
  EXPECT_THAT(cut, HasSubstr("... (5000 bytes)"));
  EXPECT_LT(cut.size(), 1100u);
  // Printable header bytes stay as they are, the line feed becomes \n, other bytes become hex
  // escapes, and the byte count is added at the end.
  const std::vector<std::uint8_t> block = {'P', ',', '1', ',', 0x0A, 0xFF};
  EXPECT_EQ(Wire_Log_Text::Block(block), "block P,1,\\n\\xFF (6 bytes)");
}

}  // namespace
