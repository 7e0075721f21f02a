// An 802.11n fixed-level receiver run through the stand-in external DUT radio and the
// simulator program: the radio library loaded by its path, connected by the settings
// read-back, and its bursts heard by the simulated DUT at the level the instrument set.

#include "tests/e2e/Live_Main_Window.h"

#include "execution/FixedLevelPERResult.h"
#include "execution/clsPW3391AInterface.h"
#include "tests/support/Panel_Controls.h"

#include <QLabel>

#include <dlfcn.h>

#include <regex>

namespace {

class Rx_Radio_End_To_End : public Live_Main_Window_Test {
 protected:
  void SetUp() override {
    Live_Main_Window_Test::SetUp();
    radio_library.emplace("QUORVEL_RADIO_LIBRARY", Copy("libkr2270x_standin_radio.so"));
  }
  void TearDown() override {
    Live_Main_Window_Test::TearDown();
    Application_Radio() = clsPW3391AInterface{};
  }

  // What the simulated DUT received of each burst, from the radio library's log.
  std::vector<int> Packets_Received() {
    // The radio object loaded this very file: dlopen hands back the same library.
    void* library = dlopen(Radio_Library_Path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    if (!library) return {};
    using Log = int (*)(char*, int);
    const auto log = reinterpret_cast<Log>(dlsym(library, "Standin_Radio_Log"));
    std::string text(static_cast<std::size_t>(log(nullptr, 0)) + 1, '\0');
    log(text.data(), static_cast<int>(text.size()));
    dlclose(library);
    std::vector<int> received;
    const std::regex burst(R"(DUT_Start_Tx: \d+ sent, (\d+) received)");
    for (std::sregex_iterator it(text.begin(), text.end(), burst), end; it != end; ++it)
      received.push_back(std::stoi((*it)[1]));
    return received;
  }

  void Run_Once_At(const char* level) {
    auto* box = Panel().findChild<QLineEdit*>("FixedPowerLevel");
    box->setText(level);
    QTest::keyClick(box, Qt::Key_Return);
    Panel_Control<QPushButton>(Panel(), "RunTest")->click();
  }

  std::optional<Scoped_Env> radio_library;
};

TEST_F(Rx_Radio_End_To_End, BurstsReachTheDutAsTheLevelAllows) {
  ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
  // The read-back after Connect finds the radio.
  EXPECT_EQ(Application_Radio().State(), clsPW3391AInterface::Idle) << Application_Radio().LastErrorMessage();
  EXPECT_EQ(form->Status_Panel(6)->text(), "PW3391A: Present");

  ui->messages.clear();
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
  QComboBox* mode = Panel_Control<QComboBox>(Panel(), "cmbTestMode");
  mode->setCurrentText("Direct");
  emit mode->activated(mode->currentIndex());
  QComboBox* standard = Panel_Control<QComboBox>(Panel(), "cmbWLANstd");
  standard->setCurrentIndex(standard->findText("802.11n (2.4 GHz)"));
  emit standard->activated(standard->currentIndex());
  Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Rx_Testing_Tab);
  ASSERT_TRUE(PW3391A_In_Use());
  auto* packets = Panel().findChild<QLineEdit*>("NumPkts");
  packets->setText("200");
  QTest::keyClick(packets, Qt::Key_Return);

  Run_Once_At("-40");  // far above the DUT's sensitivity
  Run_Once_At("-100");  // far below it
  EXPECT_THAT(Message_Texts(), ::testing::IsEmpty());
  EXPECT_EQ(form->Status_Panel(6)->text(), "PW3391A: Present");

  const std::vector<int> received = Packets_Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_GE(received[0], 195);
  EXPECT_LE(received[1], 5);
  auto* table = qobject_cast<FixedLevelPERResult*>(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->widget());
  ASSERT_EQ(table->Rows().size(), 2u);
  EXPECT_EQ(table->Rows()[1][1], "-100.0");
  EXPECT_EQ(table->Rows()[1][3], "200");
}

}  // namespace
