// The DUT network link on the real main window against the simulator program: the
// user connects the instrument, scans, lists the DUTs of a network and connects to
// one, which takes the simulated DUT its real association time.

#include "network/Network_Setup.h"
#include "tests/e2e/Live_Main_Window.h"

#include <QTreeWidget>

#include <chrono>
#include <optional>

namespace {

class Network_End_To_End : public Live_Main_Window_Test {};

TEST_F(Network_End_To_End, ScanListAndConnectToTheDut) {
  ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
  ui->messages.clear();
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
  auto* page = form->findChild<Network_Setup*>();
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

}  // namespace
