// The DUT network link on the real main window against the simulator program: the
// user connects the instrument, scans, lists the DUTs of a network and connects to
// one, or creates a network and accepts a DUT into it; either takes the simulated DUT
// its real association time.

#include "execution/Tx_Results.h"
#include "network/Network_Setup.h"
#include "tests/e2e/Live_Main_Window.h"
#include "tests/support/Panel_Controls.h"

#include <QRadioButton>
#include <QTreeWidget>

#include <chrono>
#include <optional>

namespace {

class Network_End_To_End : public Live_Main_Window_Test {
 protected:
  Network_Setup* Connect_And_Show_Network_Setup() {
    Start_And_Connect_Gpib();
    ui->messages.clear();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
    return form->findChild<Network_Setup*>();
  }
};

TEST_F(Network_End_To_End, ScanListAndConnectToTheDut) {
  Network_Setup* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(page = Connect_And_Show_Network_Setup());
  ASSERT_NE(page, nullptr);

  page->Scan_Button->click();
  ASSERT_EQ(page->TreeView1->topLevelItemCount(), 2) << ::testing::PrintToString(Message_Texts());
  page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(1));
  page->Get_MAC_Add->click();
  ASSERT_EQ(page->TreeView1->topLevelItem(1)->childCount(), 2);
  page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(1)->child(0));

  const auto start = std::chrono::steady_clock::now();
  page->Connect_Button->click();
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Connected");
  EXPECT_EQ(Panel_Text(2), "SSID: DUT_ADHOC");
  EXPECT_EQ(Panel_Text(3), "BSSID: 0290A1B2C3D4");
  EXPECT_EQ(page->findChild<QLineEdit*>("txtMACAddress_0"), nullptr) << "the address box is on the receiver tab";
  EXPECT_EQ(form->findChild<QLineEdit*>("txtMACAddress_0")->text(), "0290A1B2C3D4");
  // The DUT associates in 1.5 s; the status polls are half a second apart.
  EXPECT_GE(took, std::chrono::milliseconds(1400));
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_TRUE(Message_Texts().empty()) << ::testing::PrintToString(Message_Texts());
  EXPECT_EQ(reports_shown, 0);
}

// The instrument creates the network in either role; the DUT's IP address is set by
// hand, so nothing but the connect itself waits for the DUT to join.
class Created_Network_End_To_End : public Network_End_To_End,
                                   public ::testing::WithParamInterface<QRadioButton* Network_Setup::*> {};

TEST_P(Created_Network_End_To_End, CreateAcceptTheDutAndRunATxTest) {
  Network_Setup* page = nullptr;
  ASSERT_NO_FATAL_FAILURE(page = Connect_And_Show_Network_Setup());
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(Test_Config.IP_Auto);
  (page->*GetParam())->click();
  page->SSID_Create->setText("BENCH_NET");
  page->Setup_Network->click();
  page->Command3->click();
  ASSERT_EQ(page->TreeView2->topLevelItemCount(), 1) << ::testing::PrintToString(Message_Texts());
  ASSERT_EQ(page->TreeView2->topLevelItem(0)->childCount(), 2);
  page->TreeView2->setCurrentItem(page->TreeView2->topLevelItem(0)->child(0));

  const auto start = std::chrono::steady_clock::now();
  page->Select_Button->click();
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Connected");
  EXPECT_EQ(Test_Config.DUT_MAC_Address, "00E098F0FBCD");
  EXPECT_GE(took, std::chrono::milliseconds(1400));
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_TRUE(Message_Texts().empty()) << ::testing::PrintToString(Message_Texts());

  // The link the connect reported is the one a test run finds.
  Tx_Results = Tx_Result_Record{};
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
  Panel_Control<QPushButton>(Panel(), "RunTest")->click();
  EXPECT_TRUE(Message_Texts().empty()) << ::testing::PrintToString(Message_Texts());
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_FALSE(Tx_Results.Peak_Power[1].empty()) << "no measurement was taken";
  EXPECT_EQ(reports_shown, 0);
}

INSTANTIATE_TEST_SUITE_P(Roles, Created_Network_End_To_End,
                         ::testing::Values(&Network_Setup::AdHocDUT, &Network_Setup::InfraAP),
                         [](const auto& info) { return info.index == 0 ? "AdHocCreates" : "AccessPoint"; });

}  // namespace
