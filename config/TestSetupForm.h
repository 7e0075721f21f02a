#pragma once
// The configuration panel, docked at the main window's left edge. It holds the
// tabs the run controller reads and interlocks, the run buttons, the three
// result-window slot lists and "Numeric Results Only"; the remaining controls of
// the wireless settings and the measurement tabs are added to it by name, so the
// run controller's lock lists find them as soon as they exist.
//
// The panel sits below the main window and the run controller: it raises signals
// for what they handle (run buttons, slot choices) and never calls them.

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The external DUT radio is connected and idle, the standard is 802.11n and an
// instrument is connected: receiver tests then use that radio.
bool PW3391A_In_Use();

// Slot list positions 1..3 for the frame type and signal kind in force.
std::array<int, 3> Default_Slot_Positions();

class TestSetupForm : public QWidget {
  Q_OBJECT

 public:
  explicit TestSetupForm(QWidget* parent = nullptr);

  // Outer tabs (SSTab4) and the tabs inside "Wireless Test" (SSTab1) and inside
  // "Rx Testing" (SSTab2).
  enum Outer_Tab { Wireless_Test_Tab = 0, Signal_Generator_Tab = 1, System_Utilities_Tab = 2 };
  enum Inner_Tab { Network_Setup_Tab = 0, Rx_Testing_Tab = 1, Tx_Testing_Tab = 2 };
  enum Rx_Tab { Fixed_Level_Tab = 0, Sensitivity_Search_Tab = 1 };

  // The panel's start-up: defaults, slot lists, remote-library detection, tabs.
  void Load();

  // Rebuilds the panel's lists from the channel table in force; with
  // `rebuild_windows` also the three slot lists, positioned for the frame type
  // and signal kind, after which the slot handler runs for slot 0.
  void Fill_Channel_And_Window_Lists(bool rebuild_windows);

  // Window_Type of the entry a slot list shows; -1 when it shows none.
  int Window_Type_Of_Slot(int slot) const;
  // Shows the entry at `position` of a slot list. Unless `loading`, the slot
  // handler runs for the slot, as it does when the user chooses.
  void Select_Window_Slot(int slot, int position);

  // The standard list: replaced whole, and the standard's handler.
  void Set_Standard_List(const std::vector<std::string>& entries, const std::string& selected);
  void cmbWLANstd_Click();

  // The remote tab's status label.
  void Show_Remote_Status(const std::string& text);

  // Tab change handlers with the tab that was shown before the change.
  void SSTab4_Click(int previous_tab);
  void SSTab1_Click(int previous_tab);

  // True while the panel positions its own lists; the slot handler stays quiet.
  bool loading = false;
  // Set while a refused tab change is being undone, so that the undo is not
  // taken for another change.
  bool Reverting_Mode_Tab = false;
  bool Reverting_Config_Tab = false;
  // What cmbTestMode returns to when the standard-select lock is lifted.
  bool Test_Mode_Box_Enabled = true;

  QTabWidget* SSTab4;
  QTabWidget* SSTab1;
  QTabWidget* SSTab2;
  QComboBox* cmbWLANstd;
  QPushButton* RunTest;
  QPushButton* RunTestCont;
  QPushButton* StopTest;
  QCheckBox* chkDisableGraph;
  std::array<QComboBox*, 3> cmbWindow{};
  std::array<QLabel*, 3> lblWindow{};
  std::array<QLabel*, 2> lblAckWarning{};
  QLabel* lblRemoteStatus;

 signals:
  // The slot handler's trigger: a choice in a slot list, Enter in one, or code
  // setting a slot's selection outside `loading`.
  void cmbWindow_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Build_Wireless_Test_Page();
  QWidget* Build_Tx_Testing_Page();
  QWidget* Build_Rx_Testing_Page();
  QWidget* Build_Signal_Generator_Page();
  QWidget* Build_System_Utilities_Page();
  void Tab_Changed(QTabWidget* tabs, int& shown, void (TestSetupForm::*handler)(int));
  // The head of both tab handlers: true when the handler stops here (start-up, the
  // undo of a refused change, or a change refused while a run is active, which is
  // undone and explained by `message` unless that is null).
  bool Tab_Change_Refused(QTabWidget* tabs, bool& reverting, int previous_tab, const char* message,
                          const char* title);

  int outer_tab_shown_ = 0;
  int inner_tab_shown_ = 0;
};
