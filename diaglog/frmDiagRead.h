#pragma once
// The diagnostic log reader's main window: pick the instrument, read its log in
// blocks, show it, save it to a text file or delete it on the instrument.

#include <QMainWindow>

#include <cstdint>
#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class frmDiagRead : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmDiagRead(QWidget* parent = nullptr);

  // Start-up: interface clear, device clear, and the list of instruments on the bus.
  void Load();

  // Event handlers.
  void GPIBListenersList_DblClick();
  void GPIBAddr_Change();
  void DevClrCmd_Click();
  void getLogCmd_Click();
  void clearInstLog_Click();
  void saveLogCmd_Click();
  void clrWinCmd_Click();
  void mnuAbout_Click();
  void mnuDiagLogHelp_Click();

  bool Error_Flag = false;
  bool Pick_Pending = false;
  std::string Picked_Address;

  // How many ibwait rounds (each ending at the board time-out) a service-request
  // wait makes before it gives up: an instrument that never asks must not hang us.
  static constexpr int Srq_Wait_Rounds = 2;

 private:
  void Build_Controls();
  void Build_Menu();
  void Connect_Handlers();

  int Address() const;
  bool Check(const std::string& context);
  bool Send(int address, const std::string& text, const std::string& context);
  // Wait_For_SRQ_And_Poll: the status byte of `address` once it asks for service.
  int Wait_For_SRQ_And_Poll(int address);
  void List_Instruments();
  void Read_Log_Blocks(long size);

  QListWidget* GPIBListenersList_ = nullptr;
  QLineEdit* GPIBAddr_ = nullptr;
  QLineEdit* fileSize_ = nullptr;
  QLineEdit* dataRead_ = nullptr;
  QPlainTextEdit* logText_ = nullptr;
};
