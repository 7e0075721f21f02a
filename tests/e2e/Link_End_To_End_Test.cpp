// Quorvel's link as it runs for a user: KR2270xSimulator as a child process, private
// copies of the stand-in NI-488.2 and VISA libraries loaded with dlopen, the real
// command layer, connect sequence and error report, on the real clock.

#include "tests/e2e/Live_Link.h"
#include "link/Link_Loss.h"
#include "link/Connection.h"
#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Instrument_Errors.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"
#include "link/frmError.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "tests/support/Simulator_Process.h"

#include <QPlainTextEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

using Clock = std::chrono::steady_clock;

using e2e::Address;
using e2e::Live_Link;

class Link_End_To_End : public ::testing::TestWithParam<Link_Path> {};

INSTANTIATE_TEST_SUITE_P(Paths, Link_End_To_End,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); });

TEST_P(Link_End_To_End, SessionFromConnectToTraces) {
  Live_Link link(GetParam());
  ASSERT_TRUE(link.Ready());

  ASSERT_TRUE(Connect_Instrument());
  ASSERT_EQ(Link.Instrument_Identity.size(), 4u);
  EXPECT_EQ(Link.Instrument_Identity[1], "KR2270C");
  EXPECT_EQ(Connection.Unit_MAC_Address.size(), 12u);

  ASSERT_EQ(link.Query("*idn?", GPIB_utils::Mode_Read_At_Once), Query_Result::Ok);
  EXPECT_EQ(link.parts, Link.Instrument_Identity);
  EXPECT_EQ(link.last_index, 3);

  ASSERT_TRUE(GPIB_utils::Send_Command(0, Address, "MEASCFG 1,TXPWR,-20"));
  ASSERT_EQ(link.Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Read_At_Once), Query_Result::Ok);
  ASSERT_EQ(link.parts.size(), 3u);
  EXPECT_EQ(link.parts[0], "MEASCFG 1");
  EXPECT_EQ(link.parts[1], "TXPWR");
  EXPECT_EQ(Wire::Number(link.parts[2]), -20.0);

  // A refused command opens the report, read from the instrument's error lists.
  EXPECT_FALSE(GPIB_utils::Send_Command(0, Address, "MEASCFG 1,NOSUCHITEM,1"));
  EXPECT_EQ(link.reports_shown, 1);
  EXPECT_THAT(link.last_command_error, HasSubstr("NOSUCHITEM"));

  std::vector<float> values;
  int count = 0;
  ASSERT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Ok);
  EXPECT_EQ(count, 3400);
  ASSERT_GE(values.size(), 3400u);
  EXPECT_TRUE(std::all_of(values.begin(), values.begin() + 3400, [](float v) { return std::isfinite(v); }));

  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  EXPECT_GT(IQ_Constellation.IQ_Point_Count, 100);
  ASSERT_GT(IQ_Constellation.IQ_Points.size(), static_cast<std::size_t>(IQ_Constellation.IQ_Point_Count));

  EXPECT_THAT(link.Message_Texts(), ::testing::IsEmpty());
  EXPECT_EQ(link.reports_shown, 1);
}

TEST_P(Link_End_To_End, StopDuringAReplyWaitAborts) {
  Live_Link link(GetParam(), {"--never-reply"});
  ASSERT_TRUE(link.Ready());
  link.Open_Without_Identity();
  const auto start = Clock::now();
  link.ui->Schedule(link.ui->Monotonic_Ms() + 300, [] { Link.Abort_Requested = true; });

  EXPECT_EQ(link.Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Measurement, 60s), Query_Result::Aborted);
  EXPECT_GE(Elapsed_Ms(start), 250);
  EXPECT_LT(Elapsed_Ms(start), 3000);
  EXPECT_EQ(link.last_index, 0);
  EXPECT_FALSE(Link.Abort_Requested);
  EXPECT_EQ(link.reports_shown, 0);
}

TEST_P(Link_End_To_End, SimulatorGoneMidSessionCountsAsLostWithoutHangingOrMessages) {
  Live_Link link(GetParam());
  ASSERT_TRUE(link.Ready());
  ASSERT_TRUE(Connect_Instrument());
  link.simulator.Kill();

  const auto start = Clock::now();
  // The first failed exchange tells the instrument is gone; the rest are refused at once.
  EXPECT_NE(link.Query("*idn?", GPIB_utils::Mode_Read_At_Once), Query_Result::Ok);
  EXPECT_TRUE(Link_Loss.Lost);
  EXPECT_FALSE(GPIB_utils::Send_Command(0, Address, "MEASCFG 1,TXPWR,-20"));
  EXPECT_NE(link.Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Measurement, 5s), Query_Result::Ok);
  std::vector<float> values;
  int count = 0;
  EXPECT_NE(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 5s), Query_Result::Ok);
  EXPECT_LT(Elapsed_Ms(start), 4000);
  // The error lists cannot be read: there is nothing to report. The loss itself is
  // told once, by the window above the link, not once per failed call here.
  EXPECT_EQ(link.reports_shown, 0);
  EXPECT_TRUE(link.Message_Texts().empty()) << ::testing::PrintToString(link.Message_Texts());
}

TEST(Link_End_To_End_Gpib488, ShortTimeOutIsATimeOut) {
  Live_Link link(Link_Path::Gpib488, {"--never-reply"});
  ASSERT_TRUE(link.Ready());
  link.Open_Without_Identity();
  const auto start = Clock::now();
  EXPECT_EQ(link.Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Wait, 1s), Query_Result::Timed_Out);
  EXPECT_GE(Elapsed_Ms(start), 1000);
  EXPECT_LT(Elapsed_Ms(start), 4000);
  EXPECT_THAT(link.Message_Texts(), ::testing::ElementsAre("Command timed out."));
  EXPECT_EQ(link.reports_shown, 0);
}

// The way the program starts: detection finds the libraries through the environment,
// keeps them loaded, and every connect goes through what it installed.
TEST(Link_End_To_End_Detected, ConnectsOnEveryPathThroughTheDetectedLibraries) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  Scoped_Env endpoint("QUORVEL_SIMULATOR", simulator.Endpoint());
  Scoped_Env gpib_library("QUORVEL_GPIB_LIBRARY", Program_Dir() + "/libkr2270x_standin_gpib.so");
  Scoped_Env visa_library("QUORVEL_VISA_LIBRARY", Program_Dir() + "/libkr2270x_standin_visa.so");
  Scripted_Ui_Scope ui;
  ui->real_time = true;
  Link = {};
  Gpib = {};
  Use_Program_Mode(nullptr);

  const Remote_Option_Plan plan = Detect_Remote_Libraries();
  EXPECT_TRUE(plan.Gpib_488_Enabled);
  EXPECT_TRUE(plan.Gpib_Visa_Enabled);
  EXPECT_TRUE(plan.Lan_Interface_Enabled);
  for (const Link_Path path : {Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan}) {
    SCOPED_TRACE(Path_Name(path));
    Link.Remote_Interface = Interface_Of(path);
    Link.GPIB_Address = Address;
    Link.Host_Address = path == Link_Path::Visa_Lan ? "A0123456" : "";
    EXPECT_TRUE(Connect_Instrument());
    Disconnect_Instrument();
  }
  EXPECT_TRUE(ui->messages.empty());
  Release_Remote_Libraries();
  Remote_Libraries = {};
  Link = {};
  Gpib = {};
}

}  // namespace
