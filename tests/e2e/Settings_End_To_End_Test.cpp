// Connect and read every setting back as a user's connect does, through the loaded
// stand-in libraries and the simulator program, on each remote path.

#include "config/App_Program_Mode.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "tests/e2e/Live_Link.h"
#include "tests/support/Recording_Settings_Display.h"

#include <gtest/gtest.h>

namespace {

using e2e::Live_Link;

class Settings_End_To_End : public ::testing::TestWithParam<Link_Path> {
 protected:
  void SetUp() override {
    App = App_State{};
    Test_Config = Test_Configuration{};
    Globals::Init_Reference_Tables();
  }
  // After the link is up: bringing it up resets the program's mode.
  static void Install_Mode_Hooks() {
    static App_Program_Mode app_mode;
    Use_Program_Mode(&app_mode);
  }
  void TearDown() override {
    Use_Program_Mode(nullptr);
    App = App_State{};
    Test_Config = Test_Configuration{};
  }
};

INSTANTIATE_TEST_SUITE_P(Paths, Settings_End_To_End,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); });

TEST_P(Settings_End_To_End, ConnectThenReadEverySettingBack) {
  Live_Link link(GetParam());
  ASSERT_TRUE(link.Ready());
  // Someone at the front panel chose 802.11a on channel 40 and a power level.
  {
    Raw_Client panel(link.simulator.Raw_Port());
    panel.Send("MEASCFG 1,WLANSTD,A;MEASCFG 1,CHANNELNUM,40;MEASCFG 1,TXPWR,-23.5;*OPC?\n");
    ASSERT_FALSE(panel.Receive_Line().empty());
  }
  Recording_Settings_Display display;
  Install_Mode_Hooks();

  ASSERT_TRUE(Connect_Instrument());
  ASSERT_EQ(App.Operating_Mode, 1);
  Settings_Sync::Request_All_Settings();

  EXPECT_EQ(Test_Config.WLAN_Std_Code, "A");
  EXPECT_EQ(Test_Config.Channel_Count, 35);
  EXPECT_EQ(Test_Config.Channel, 40);
  EXPECT_FLOAT_EQ(Test_Config.Power_Level, -23.5f);
  EXPECT_EQ(display.Shown(Box_Id::PowerLevel_0), "-23.5");
  EXPECT_EQ(display.Shown(Box_Id::cmbWLANstd), "802.11a");
  ASSERT_EQ(Test_Config.Range_Table.size(), 35u);
  EXPECT_EQ(Test_Config.Range_Table[0].size(), static_cast<std::size_t>(Test_Config.Range_Count));
  EXPECT_FALSE(App.Requesting_Settings);
  EXPECT_TRUE(link.Message_Texts().empty()) << ::testing::PrintToString(link.Message_Texts());
  EXPECT_EQ(link.reports_shown, 0);
}

}  // namespace
