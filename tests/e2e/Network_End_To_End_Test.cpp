// The DUT network link on the real main window against the simulator program: the
// user connects the instrument, scans, lists the DUTs of a network and connects to
// one, which takes the simulated DUT its real association time.

#include "link/Library_Checks.h"
#include "link/frmError.h"
#include "network/Network_Setup.h"
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Simulator_Process.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <chrono>
#include <optional>

namespace {

class Network_End_To_End : public Main_Window_Test {
 protected:
  void SetUp() override {
    Main_Window_Test::SetUp();
    ui->real_time = true;
    Exec_Error_Dialog = [this](frmError&) { ++reports_shown; };
    gpib_library.emplace("QUORVEL_GPIB_LIBRARY", Copy("libkr2270x_standin_gpib.so"));
    visa_library.emplace("QUORVEL_VISA_LIBRARY", Copy("libkr2270x_standin_visa.so"));
  }
  void TearDown() override {
    Disconnect_Instrument();
    form.reset();
    Release_Remote_Libraries();
    Main_Window_Test::TearDown();
    Exec_Error_Dialog = [](frmError& window) { window.exec(); };
  }

  std::string Copy(const std::string& name) {
    const std::string path = copies.path().toStdString() + "/" + name;
    QFile::copy(QString::fromStdString(Program_Dir() + "/" + name), QString::fromStdString(path));
    return path;
  }

  std::vector<std::string> Message_Texts() {
    std::vector<std::string> texts;
    for (const Recorded_Message& message : ui->messages) texts.push_back(message.text);
    return texts;
  }

  Simulator_Process simulator;
  Scoped_Env endpoint{"QUORVEL_SIMULATOR", simulator.Endpoint()};
  QTemporaryDir copies;
  std::optional<Scoped_Env> gpib_library, visa_library;
  int reports_shown = 0;
};

TEST_F(Network_End_To_End, ScanListAndConnectToTheDut) {
  Start();
  form->findChild<QRadioButton*>("optRemInterface_0")->click();
  form->findChild<QRadioButton*>("optGPIBProtocol_0")->click();
  form->findChild<QLineEdit*>("txtGPIBAddress")->setText("25");
  form->findChild<QPushButton*>("cmdRemConnect_0")->click();
  ASSERT_TRUE(Link.Instrument_Connected) << ::testing::PrintToString(Message_Texts());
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
