#pragma once
// The real configuration panel, with its dialogs, as what the settings operations
// show, over a connected simulated instrument in live mode.

#include "config/Settings_Display.h"
#include "config/TestSetupForm.h"
#include "tests/config/Settings_Fixture.h"

#include <QApplication>
#include <QObject>
#include <QString>

#include <memory>

class Dialog_Test : public Settings_Test {
 protected:
  void SetUp() override {
    Settings_Test::SetUp();
    App.Operating_Mode = 1;
    ::Run.Test_Idle = true;
    panel = std::make_unique<TestSetupForm>();
    Use_Settings_Display(panel.get());
  }
  void TearDown() override {
    Use_Settings_Display(&display);
    panel.reset();
    ::Run = Run_Control{};
    Settings_Test::TearDown();
  }

  template <typename T>
  T* Find(const char* name) {
    return qobject_cast<T*>(panel->Find_Control(QString(name)));
  }
  std::vector<std::string> Messages() { return link.Message_Texts(); }
  std::vector<Recorded_Message>& Recorded() { return link.ui->messages; }

  std::unique_ptr<TestSetupForm> panel;
};
