#pragma once
// "Path Loss Settings": the cable loss the instrument corrects per channel, for
// the DUT's transmit and receive paths. Live, every change goes to the instrument
// and the table shown is the one it reports back; in simulation mode only the
// application's copy (Path_Loss_Tables) changes. Created once with the panel and
// only hidden, so the settings operations find its controls while it is closed.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class frmPathLoss : public QDialog {
  Q_OBJECT

 public:
  explicit frmPathLoss(QWidget* parent = nullptr);

  // The channel list, from the channel table in force; nothing chosen afterwards.
  void Set_Channels(const std::vector<std::string>& texts);
  // The table grid from the in-use entries of the band in force.
  void Update_List();
  // Buttons and loss box for the channel chosen in the list.
  void Update_Dialog_To_Channel();

  // Event handlers.
  void cmdAdd_Click();
  void cmdUpdate_Click();
  void cmdDelete_Click();
  void cmdDeleteAll_Click();
  void chkPathLossEnable_Click();
  void optEntryMode_Click(int index);
  void cmbChannel_Click();
  void grdPathLoss_Click(int row);

  // 0 "Tx and Rx", 1 "Tx Only", 2 "Rx Only".
  std::int16_t PL_Entry_Mode = 0;

  std::array<QRadioButton*, 3> optEntryMode{};
  QComboBox* cmbChannel;
  QLineEdit* txtPathLoss;
  QPushButton* cmdAdd;
  QPushButton* cmdUpdate;
  QPushButton* cmdDelete;
  QPushButton* cmdPathLossDeleteAll;
  QGroupBox* frPathLossTable;
  QTableWidget* grdPathLoss;
  QCheckBox* chkPathLossEnable;
  QPushButton* cmdOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The typed loss, or nothing after its message (titled `title`).
  bool Loss_Accepted(const char* title);
  // The position chosen in the channel list (the first when none is).
  int Chosen_Position();
  std::int32_t Chosen_Channel();
  // The loss typed into the entry of `position` in simulation mode.
  void Store_Loss(int position, bool mark_in_use);
  void After_Change();
};

// Lights the indicators beside the panel's "Path Loss Settings..." buttons (lamps
// named "PathLossLED_0".."PathLossLED_3" under `panel`) for the channel and test
// direction in force, when `correction_on`.
void Light_Path_Loss_Lamps(QWidget* panel, bool correction_on);

// "Applied Path Loss: 5.0 dB" for the channel and direction in force, or "" when no
// loss applies.
std::string Applied_Path_Loss_Text();
