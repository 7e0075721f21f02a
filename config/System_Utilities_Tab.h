#pragma once
// The instrument utilities beside the remote connection: the free-text remote
// communicator with its message log, the 10 MHz reference, the instrument's GPIB
// address, its LAN address mode, preset and save, and the remote-advanced dialog.

#include <QWidget>

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class System_Utilities_Tab : public QWidget {
  Q_OBJECT

 public:
  explicit System_Utilities_Tab(QWidget* parent = nullptr);

  // Index 1 "Query", 0 "Send".
  void cmdSendGPIB_Click(int Index);
  void cmdReceiveGPIB_Click();
  void cmdClearLog_Click();
  void cmdRefreshGPIB_Click();
  void opt10MHzRef_Click(int Index);
  void cmdChangeGPIBAddress_Click();
  void cmdPreset_Click();
  void cmdShutdown_Click();
  void lblRNote_Click();

  // The buttons that need a live instrument.
  void Enable_Live_Controls(bool enabled);

  QComboBox* cmbSend;
  std::array<QPushButton*, 2> cmdSendGPIB{};
  QPushButton* cmdReceiveGPIB;
  QPlainTextEdit* txtreceive;
  QLabel* lblAction;
  QPushButton* cmdClearLog;
  QPushButton* cmdRefreshGPIB;
  std::array<QRadioButton*, 2> opt10MHzRef{};
  QLineEdit* txtNewGPIBAddress;
  QPushButton* cmdChangeGPIBAddress;
  QPushButton* cmdLANConfig;
  QPushButton* cmdPreset;
  QPushButton* cmdShutdown;
  QPushButton* cmdRemoteAdvanced;
  QLabel* lblRNote;

 signals:
  void Gpib_Address_Changed(int address);
  void cmdLANConfig_Click();
  void cmdRemoteAdvanced_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Build_Communicator();
  QWidget* Build_System_Settings();
  void Connect_Signals();
  void Remember_Program_Message(const QString& text);
  void Log(const std::string& line);
  void Show_Reference();
};
