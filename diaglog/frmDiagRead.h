#pragma once
// The diagnostic log reader's main window: pick the instrument, read its log in
// blocks, show it, save it to a text file or delete it on the instrument.

#include "link/Ui_Services.h"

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

  // How long a wait for the instrument's service request lasts before it gives up:
  // an instrument that never asks must not hang us.
  static constexpr int Service_Wait_Ms = 20000;

 signals:
  // The program must end at once with this exit code: the bus library refused us,
  // the bus would not clear, or the window closed while an exchange was still
  // running its events.
  void End_Program(int code);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // While an exchange runs, window events still run (the window paints); the
  // controls that would start another one are locked.
  class Busy_Scope {
   public:
    explicit Busy_Scope(frmDiagRead& window);
    ~Busy_Scope();
    Busy_Scope(const Busy_Scope&) = delete;
    Busy_Scope& operator=(const Busy_Scope&) = delete;

   private:
    frmDiagRead& window_;
    Busy_Cursor_Scope cursor_;
  };
  int busy_depth_ = 0;

  void Build_Controls();
  void Build_Menu();
  void Connect_Handlers();

  int Address() const;
  bool Check(const std::string& context);
  bool Send(int address, const std::string& text, const std::string& context);
  // The status byte of `address` once it shows `reason` (a status bit), or at the
  // end of the wait.
  int Wait_For_Service(int address, int reason);
  void List_Instruments();
  void Read_Log_Blocks(long size);

  QListWidget* GPIBListenersList_ = nullptr;
  QLineEdit* GPIBAddr_ = nullptr;
  QLineEdit* fileSize_ = nullptr;
  QLineEdit* dataRead_ = nullptr;
  QPlainTextEdit* logText_ = nullptr;
};
