#pragma once
// The "System Utilities" page built offscreen over the in-process simulated
// instrument, starting as the program starts: unconnected, in simulation mode, with
// every remote library found. The recording display and the remote tab's signals
// tell what the connect handler sets off in other windows.

#include "config/App_Program_Mode.h"
#include "config/Remote_Tab.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Page.h"
#include "config/System_Utilities_Tab.h"
#include "link/Connection.h"
#include "link/Library_Checks.h"
#include "link/VisaPort.h"
#include "tests/config/Settings_Fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

class System_Utilities_Test_Base : public Settings_Test {
 protected:
  void SetUp() override {
    Settings_Test::SetUp();
    VisaPort::Visa_Close_All();
    Link = {};
    Connection = {};
    Remote_Libraries = {};
    Remote_Libraries.GPIB488_Available = Remote_Libraries.VISA_Available = Remote_Libraries.VISA_COM_Available = true;
    Use_Program_Mode(&program_mode);
    page = std::make_unique<System_Utilities_Page>();
    page->Remote->Command_Words = {};
    QObject::connect(page->Remote, &Remote_Tab::Clear_All_Graphs_Requested, [this] { ++graph_clears; });
    QObject::connect(page->Remote, &Remote_Tab::Clear_Network_Device_Trees_Requested, [this] { ++tree_clears; });
    page->Apply_Remote_Option_Plan(Plan_Remote_Options(true, true, true));
    page->show();
    Clear_Traffic();
  }

  void TearDown() override {
    page.reset();
    VisaPort::Visa_Close_All();
    Use_Program_Mode(nullptr);
    Connection = {};
    Remote_Libraries = {};
    Settings_Test::TearDown();
  }

  Remote_Tab& Remote() { return *page->Remote; }
  System_Utilities_Tab& Utilities() { return *page->Utilities; }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* found = page->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Option buttons and check boxes take clicks on their indicator and caption only,
  // which need not reach the middle of a stretched button.
  void Click(const char* name) {
    QAbstractButton* button = Find<QAbstractButton>(name);
    const bool push = qobject_cast<QPushButton*>(button) != nullptr;
    QTest::mouseClick(button, Qt::LeftButton, {}, push ? button->rect().center() : QPoint(4, button->height() / 2));
  }
  void Type_Into(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
  }

  // Picks the interface and protocol the way the user does.
  void Choose(Link_Path path) {
    if (path == Link_Path::Visa_Lan) {
      Click("optRemInterface_1");
      Type_Into(Remote().cmbHost_IPAddr->lineEdit(), "192.168.0.20");
    } else {
      Click("optRemInterface_0");
      Click(path == Link_Path::Gpib488 ? "optGPIBProtocol_0" : "optGPIBProtocol_1");
    }
  }
  static int Button_Of(Link_Path path) { return path == Link_Path::Visa_Lan ? 1 : 0; }
  void Press_Connect(Link_Path path) {
    Click(Button_Of(path) ? "cmdRemConnect_1" : "cmdRemConnect_0");
  }
  void Connect(Link_Path path) {
    Choose(path);
    Press_Connect(path);
    ASSERT_TRUE(Link.Instrument_Connected) << ::testing::PrintToString(link.Message_Texts());
    Clear_Traffic();
    link.ui->messages.clear();
  }

  std::unique_ptr<System_Utilities_Page> page;
  // How often the display was asked for this window work.
  int Requests(const std::string& request) const {
    return static_cast<int>(std::ranges::count(display.requests, request));
  }

  std::vector<int> qv_modes;
  // The program's mode as it is kept, with every mode switch noted.
  class Recording_Mode : public App_Program_Mode {
   public:
    explicit Recording_Mode(std::vector<int>& modes) : modes_(modes) {}
    void Set_QV_Mode(int mode) override {
      modes_.push_back(mode);
      App_Program_Mode::Set_QV_Mode(mode);
    }

   private:
    std::vector<int>& modes_;
  };
  Recording_Mode program_mode{qv_modes};
  int graph_clears = 0;
  int tree_clears = 0;
};
