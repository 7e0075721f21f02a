// Which result windows the measurement tabs bring up when the user moves between
// the receiver and transmitter tabs.
#include "tests/execution/Main_Window_Fixture.h"

namespace {

struct Tab_Windows_Case {
  const char* name;
  const char* frame_type;
  const char* standard;  // WLAN_Std_Code
  std::vector<int> shown_on_tx;
};

class Tab_Windows_Test : public Main_Window_Test, public ::testing::WithParamInterface<Tab_Windows_Case> {};

TEST_P(Tab_Windows_Test, TransmitterTabShowsItsWindowsAndReceiverTabHidesThem) {
  Start();
  const Tab_Windows_Case& c = GetParam();
  Test_Config.Frame_Type = c.frame_type;
  Test_Config.WLAN_Std_Code = c.standard;
  Test_Config.Std_Index = std::string(c.standard) == "A" ? 2 : std::string(c.standard) == "G" ? 1 : 0;
  Show_Tab(0, 1);
  for (int type : {0, 1, 4, 5, 6}) EXPECT_FALSE(Window(type)->isVisible()) << "type " << type << " on the Rx tab";

  Show_Tab(0, 2);
  for (int type : c.shown_on_tx) EXPECT_TRUE(Window(type)->isVisible()) << "type " << type << " on the Tx tab";
}

// Windows the slots or "Numeric Results Only" put up, whichever they are, do not
// stay over the receiver's results.
TEST_F(Main_Window_Test, ReceiverTabHidesEveryTransmitterWindow) {
  Start();
  Show_Tab(0, 2);
  const std::vector<int> types{0, 1, 3, 4, 5, 6, 7};
  for (int type : types) Window(type)->show();
  form->frmTxNumeric()->show();

  Show_Tab(0, 1);
  for (int type : types) EXPECT_FALSE(Window(type)->isVisible()) << "type " << type;
  EXPECT_FALSE(form->frmTxNumeric()->isVisible());
  EXPECT_TRUE(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Tab_Windows_Test,
    ::testing::Values(Tab_Windows_Case{"AckDsss", "ACK", "B", {0, 6}}, Tab_Windows_Case{"AckOfdm", "ACK", "A", {0, 1}},
                      // Data frames follow the three window slots.
                      Tab_Windows_Case{"DataSlots", "Data", "B", {0, 6, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
