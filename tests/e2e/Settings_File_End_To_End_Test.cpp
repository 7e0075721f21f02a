// A settings file loaded into the simulator program through the loaded stand-in
// library: the instrument is preset, takes the file's settings, and what it then
// reports is what the record holds.

#include "config/App_Program_Mode.h"
#include "config/Globals.h"
#include "config/Save_Settings.h"
#include "tests/e2e/Live_Link.h"
#include "tests/support/Recording_Settings_Display.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// No panel: the file's lines reach the instrument and the record only.
class No_Panel : public Settings_File_Panel {
 public:
  void Show_Progress(const std::string&, const std::string&, int) override {}
  void Step_Progress() override {}
  void Hide_Progress() override {}
  void Enable_Panel(bool) override {}
  void Choose_Standard(const std::string&) override {}
  void Reset_Tabs_And_Trees() override {}
  void Choose_Range(int) override {}
  std::string Network_Role() override { return "STA"; }
  void Choose_Network_Role(const std::string&) override {}
  void Show_EVM_DSSS_Method() override {}
  std::optional<bool> Enter_Box(const std::string&, const std::string&) override { return std::nullopt; }
};

class Settings_File_End_To_End : public ::testing::Test {
 protected:
  void SetUp() override {
    App = App_State{};
    Test_Config = Test_Configuration{};
    Globals::Init_Reference_Tables();
    ASSERT_TRUE(link.Ready());
    Use_Program_Mode(&app_mode);
    ASSERT_TRUE(Connect_Instrument());
    // A setting the file does not hold goes back to the preset value.
    Raw_Client panel(link.simulator.Raw_Port());
    panel.Send("MEASCFG 1,DITHER,ON;*OPC?\n");
    ASSERT_FALSE(panel.Receive_Line().empty());
  }
  void TearDown() override {
    Use_Program_Mode(nullptr);
    App = App_State{};
    Test_Config = Test_Configuration{};
  }

  void Load(const std::string& text) {
    const std::string path = dir.filePath("bench.qvs").toStdString();
    std::ofstream(path, std::ios::binary) << text;
    No_Panel no_panel;
    Save_Settings::Load_Settings_File(path, no_panel);
  }

  // The instrument's reply to `query`, asked on the raw port as a bench script would.
  std::string Instrument_Reply(const std::string& query) {
    Raw_Client panel(link.simulator.Raw_Port());
    panel.Send(query + "\n");
    return panel.Receive_Line();
  }

  e2e::Live_Link link{Link_Path::Gpib488};
  Recording_Settings_Display display;
  App_Program_Mode app_mode;
  QTemporaryDir dir;
};

TEST_F(Settings_File_End_To_End, FileSettingsReachTheInstrument) {
  Load("WLANSTD= B\r\nCHANNEL= 11\r\nPOWER= -33.5\r\nNUMBER_OF_PACKETS= 77\r\n");
  EXPECT_TRUE(link.ui->messages.empty());
  EXPECT_EQ(Test_Config.Channel, 11);
  EXPECT_FLOAT_EQ(Test_Config.Power_Level, -33.5f);
  EXPECT_EQ(Test_Config.Num_Packets, 77);
  EXPECT_EQ(Test_Config.Dither_Mode, "OFF");
  EXPECT_NE(Instrument_Reply("MEASCFG? 1,TXPWR").find("-33.5"), std::string::npos);
}

// A value that would carry a command of its own refuses the whole file: the
// instrument is not even preset, so it still holds what it held.
TEST_F(Settings_File_End_To_End, AFileWithACommandInAValueReachesNothing) {
  Load("WLANSTD= B\r\nCHANNEL= 11\r\nSSID= lab;*RST\r\n");
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "The stored settings are invalid");
  EXPECT_NE(Instrument_Reply("MEASCFG? 1,DITHER").find("ON"), std::string::npos);
  EXPECT_EQ(Instrument_Reply("MEASCFG? 1,NWSSID").find("lab"), std::string::npos);
}

}  // namespace
