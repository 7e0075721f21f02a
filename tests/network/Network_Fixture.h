#pragma once
// The real main window on its "Network Setup" tab, live against the in-process
// simulated instrument, with helpers to read the device trees and the wire.

#include "network/Network_Dialogs.h"
#include "network/Network_Setup.h"
#include "tests/execution/Live_Window_Fixture.h"
#include "tests/support/Panel_Controls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

// The address list offers exactly these adapters.
class Fixed_Adapters : public Network_Adapters {
 public:
  explicit Fixed_Adapters(std::vector<Network_Adapter> adapters) : adapters_(std::move(adapters)) {}
  std::vector<Network_Adapter> List() const override { return adapters_; }

 private:
  std::vector<Network_Adapter> adapters_;
};

class Network_Fixture : public Live_Window_Fixture {
 protected:
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    Panel_Control<QTabWidget>(*form->Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Network_Setup_Tab);
    page = form->findChild<Network_Setup*>();
    ASSERT_NE(page, nullptr);
    sim->Clear_Wire();
  }

  Scripted_Ui_Services& ui() { return *sim->ui; }
  Fault_Options& faults() { return sim->Instrument().Faults(); }

  static QStringList Texts(QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = tree->topLevelItem(i);
      texts << node->text(0);
      for (int j = 0; j < node->childCount(); ++j) texts << "  " + node->child(j)->text(0);
    }
    return texts;
  }

  // Wire messages holding `text`, in order.
  std::vector<std::string> Sent(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : sim->Wire())
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

  std::vector<std::string> Messages() { return sim->Message_Texts(); }
  std::string Last_Title() { return ui().messages.empty() ? std::string() : ui().messages.back().title; }
  QString Panel_Text(int n) { return form->Status_Panel(n)->text(); }

  // Scans and asks for the addresses of network `n` (1-based) of tree 1.
  void Scan_And_List(int n) {
    page->Scan_Button->click();
    ASSERT_GE(page->TreeView1->topLevelItemCount(), n);
    page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(n - 1));
    page->Get_MAC_Add->click();
  }

  Network_Setup* page = nullptr;
};
