#pragma once
// The "KR2270C Remote" tab: interface and protocol choice, the GPIB bus scan and
// address, the LAN host with its history, and the connect and disconnect handler
// that switches the program between live and simulation mode. The link work itself
// (sessions, identity and firmware checks, messages) is link/Connection's; this tab
// moves values between its controls and those operations and sets the windows.

#include "link/Library_Checks.h"

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include <array>
#include <string>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class Remote_Tab : public QWidget {
  Q_OBJECT

 public:
  explicit Remote_Tab(QWidget* parent = nullptr);

  void Apply_Remote_Option_Plan(const Remote_Option_Plan& plan);

  // Handlers; `Index` is the option's or button's array index.
  void optRemInterface_Click(int Index);
  void optGPIBProtocol_Click(int Index);
  void optEthProtocol_Click(int Index);
  void cmdGPIBScan_Click();
  void lstGPIBInstList_Click();
  void lstGPIBInstList_DblClick();
  void cmbHost_IPAddr_Change();
  void cmdRemConnect_Click(int Index);

  // The system utilities changed the instrument's GPIB address.
  void Gpib_Address_Changed(int address);
  // The connected instrument was lost (link/Link_Loss.h): tells the user once why,
  // disconnects as the Disconnect button does, and connects again if the user
  // wishes. Does nothing unless a loss is waiting; call it once no test runs.
  void Instrument_Lost();

  // The program's command-line words (the calibration warning looks for "ncw").
  QStringList Command_Words = QCoreApplication::arguments().mid(1);

  std::array<QRadioButton*, 2> optRemInterface{};
  std::array<QRadioButton*, 2> optGPIBProtocol{};
  std::array<QRadioButton*, 2> optEthProtocol{};
  std::array<QGroupBox*, 2> frRemProtocol{};
  QGroupBox* frGPIBRemConn;
  QGroupBox* frEthRemConn;
  QLineEdit* txtGPIBAddress;
  std::array<QPushButton*, 2> cmdRemConnect{};
  QPushButton* cmdGPIBScan;
  QListWidget* lstGPIBInstList;
  QComboBox* cmbHost_IPAddr;
  QLabel* lblDHCPMode;
  QLabel* lblIP;
  QLabel* lblSM;
  QLabel* lblHostname;

 signals:
  // Work of other windows that connecting and disconnecting sets off.
  // The empty grids of every result view.
  void Clear_All_Graphs_Requested();
  // Both device trees of the network setup tab emptied.
  void Clear_Network_Device_Trees_Requested();
  // After a connect: the signal generator modes and the Tx advanced dialog's
  // "RF Optimization Mode" frame that only a live instrument offers.
  void Show_Live_Only_Modes_Requested();
  // Every live-only control on (connected) or off.
  void Enable_Live_Controls(bool enabled);
  // The user disconnects: the link is still up for what must be said first.
  void Disconnecting();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Build_Options();
  QGroupBox* Build_Gpib_Frame();
  QGroupBox* Build_Lan_Frame();
  void Connect_Signals();
  void Recompute_Remote_Interface();
  void Show_Interface_Frames(bool lan);

  // Pieces of the connect handler (Remote_Tab_Connect.cpp). The two halves return
  // whether the handler goes on to its common end (a disconnect and an invalid host
  // do not).
  bool Gpib_Connect_Or_Disconnect();
  bool Lan_Connect_Or_Disconnect();
  void Simulation_Fallback(bool reset_frame_type);
  void Simulation_Labels();
  void Back_To_Connect(int index);
  // False when the settings could not all be read: the link is closed again, as
  // a panel half read would show settings the instrument may not hold.
  bool Went_Live(int index);
  void Update_Form();
  void Finish_Connect();
  void Report_Live_Link();
  void Show_Live_Standard_List();
  void Remember_Host_Entry(const std::string& host);
  // Options usable as far as the detected libraries allow, or only those in use.
  void Enable_Options(bool all);

  Remote_Option_Plan plan_;
  // While the loss message is up; its event loop may bring the loss here again.
  bool telling_loss_ = false;
};
