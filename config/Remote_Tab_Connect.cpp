// The connect and disconnect handler of the remote tab: live mode only after the
// link layer accepted the instrument, simulation mode after every failure, and the
// panel always usable again when the handler ends.

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Remote_Tab.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Page.h"
#include "config/System_Utilities_Widgets.h"
#include "config/TestSetupForm.h"
#include "link/Connection.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

using namespace System_Utilities_Widgets;

namespace {

bool No_Calibration_Warning(const QStringList& command_words) {
  for (const QString& word : command_words)
    if (word.contains("ncw", Qt::CaseInsensitive)) return true;
  return false;
}

// The "Setup Mask" menus exist for DSSS signals only, and so does the carrier
// suppression measurement.
void Follow_Signal_Kind() {
  const bool dsss = Globals::Is_DSSS_Signal();
  Shown_Settings().Set_Enabled(Box_Id::MenuG1SP_SetupMask, dsss);
  Shown_Settings().Set_Enabled(Box_Id::MenuG2SP_SetupMask, dsss);
  if (!dsss && Test_Config.Spectral_Meas_Type == 3) {
    Test_Config.Spectral_Meas_Type = 0;
    Shown_Settings().Redraw_Spectral_Graphs();
  }
}

}  // namespace

void Remote_Tab::cmdRemConnect_Click(int) {
  if (Link.Instrument_Connected) emit Disconnecting();
  Panel_Busy busy(Panel_Of(this));
  Link.Instrument_Connected = false;
  Connection.Connecting = true;
  Run.Test_Idle = true;

  const Remote_Interface path = Link.Remote_Interface;
  bool finish = false;
  if (Is_Gpib_Bus(path))
    finish = Gpib_Connect_Or_Disconnect();
  else if (path == Remote_Interface::Visa_Lan)
    finish = Lan_Connect_Or_Disconnect();
  if (!finish) {
    // Nothing is connecting any more: a later status update must not say so.
    Connection.Connecting = false;
    return;
  }
  Finish_Connect();
  busy.Release();
  Report_Live_Link();
}

void Remote_Tab::Instrument_Lost() {
  if (!Link_Loss.Lost || !Link.Instrument_Connected || telling_loss_) return;
  // Until the disconnect (and any reconnect) is over: window events run during the
  // disconnect, among them the loss told again, whose own disconnect would leave
  // the button at "Connect" and turn this one's into a connect.
  telling_loss_ = true;
  const bool reconnect = Ui().Message_Box(Lost_Instrument_Message(), "Connection Lost", Msg_Buttons::Yes_No,
                                          Msg_Icon::Warning) == Msg_Answer::Yes;
  const int index = Link.Remote_Interface == Remote_Interface::Visa_Lan ? 1 : 0;
  // The Disconnect button's own path, so the panel, captions and status bar read as after it.
  if (cmdRemConnect[static_cast<std::size_t>(index)]->text() == "Disconnect") cmdRemConnect_Click(index);
  // A reconnect reads every setting back: the panel shows what the instrument has now.
  if (reconnect) cmdRemConnect_Click(index);
  telling_loss_ = false;
}

bool Remote_Tab::Gpib_Connect_Or_Disconnect() {
  if (cmdRemConnect[0]->text() == "Disconnect") {
    Disconnect_Instrument();
    Simulation_Fallback(true);
    Back_To_Connect(0);
    Simulation_Labels();
    return false;
  }
  short address = Link.GPIB_Address;
  const Entry_Check entry = Check_Gpib_Address_Entry(S(txtGPIBAddress->text()), address);
  if (entry == Entry_Check::Invalid) txtGPIBAddress->setText(QString::number(Link.GPIB_Address));
  if (entry != Entry_Check::Valid) return true;

  Link.GPIB_Address = address;
  Enable_Options(false);
  if (Connect_Gpib_Instrument(address) && Went_Live(0)) {
    cmdGPIBScan->setEnabled(false);
    return true;
  }
  if (App.Operating_Mode == 1) {
    if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) VisaPort::Visa_Close_All();
    Simulation_Fallback(false);
  }
  Back_To_Connect(0);
  Simulation_Labels();
  return true;
}

bool Remote_Tab::Lan_Connect_Or_Disconnect() {
  if (cmdRemConnect[1]->text() == "Disconnect") {
    Disconnect_Instrument();
    Simulation_Fallback(false);
    Back_To_Connect(1);
    Simulation_Labels();
    return false;
  }
  const std::string host = S(cmbHost_IPAddr->currentText());
  const Entry_Check entry = Check_Host_Entry(host);
  if (entry == Entry_Check::Missing) return true;
  if (entry == Entry_Check::Invalid) return false;

  Remember_Host_Entry(host);
  Enable_Options(false);
  if (Connect_Lan_Instrument() && Went_Live(1)) return true;
  if (App.Operating_Mode == 1) {
    VisaPort::Visa_Close_All();
    Simulation_Fallback(false);
  }
  Back_To_Connect(1);
  Simulation_Labels();
  return true;
}

void Remote_Tab::Remember_Host_Entry(const std::string& host) {
  std::vector<std::string> history;
  for (int i = 0; i < cmbHost_IPAddr->count(); ++i) history.push_back(S(cmbHost_IPAddr->itemText(i)));
  Remember_Host(history, host);
  const QSignalBlocker quiet(cmbHost_IPAddr);
  cmbHost_IPAddr->clear();
  for (const std::string& entry : history) cmbHost_IPAddr->addItem(Q(entry));
  cmbHost_IPAddr->setEditText(Q(host));
}

bool Remote_Tab::Went_Live(int index) {
  App.Operating_Mode = 1;
  if (index == 1) Shown_Settings().End_Simulation_Banner();
  Update_Form();
  emit Enable_Live_Controls(true);
  Show_Live_Standard_List();
  if (!Settings_Sync::Request_All_Settings()) {
    Disconnect_Instrument();
    return false;
  }
  cmdRemConnect[index]->setText("Disconnect");
  return true;
}

void Remote_Tab::Update_Form() {
  // The status names the instrument's own address, which only the instrument knows.
  if (Connection.Connecting && Link.Remote_Interface == Remote_Interface::Visa_Lan && Link.Instrument_Connected)
    KR2270CSettings::Get_LAN_Config();
  Settings_Sync::Update_Form();
}

void Remote_Tab::Show_Live_Standard_List() {
  if (TestSetupForm* panel = Host_Panel(this))
    panel->Set_Standard_List({"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"}, "802.11g");
  emit Show_Live_Only_Modes_Requested();
}

void Remote_Tab::Back_To_Connect(int index) {
  Enable_Options(true);
  cmdRemConnect[index]->setText("Connect");
  if (index == 0) cmdGPIBScan->setEnabled(true);
}

void Remote_Tab::Simulation_Fallback(bool reset_frame_type) {
  Link.Instrument_Connected = false;
  emit Clear_All_Graphs_Requested();
  emit Clear_Network_Device_Trees_Requested();
  emit Enable_Live_Controls(false);
  if (reset_frame_type) {
    if (Test_Config.Frame_Type == "ACK") Test_Config.Frame_Type = "Data";
    Shown_Settings().Update_Graphs();
  }
  // The main window's mode switch also puts the status bar back to its blinking
  // simulation banner.
  Current_Program_Mode().Set_QV_Mode(2);
}

void Remote_Tab::Simulation_Labels() {
  for (QLabel* label : {lblDHCPMode, lblHostname, lblIP, lblSM}) label->clear();
  Shown_Settings().Show_Remote_Status(Simulation_Status_Text);
}

void Remote_Tab::Finish_Connect() {
  Connection.Connecting = false;
  Follow_Signal_Kind();
  emit Clear_All_Graphs_Requested();
}

void Remote_Tab::Report_Live_Link() {
  if (App.Operating_Mode != 1) return;
  if (Link.Remote_Interface == Remote_Interface::Visa_Lan) {
    const bool automatic = Link.LAN_DHCP;
    const std::string ip = automatic ? Link.LAN_Auto_IP : Link.LAN_Manual_IP;
    lblDHCPMode->setText(automatic ? "Automatic" : "Manual");
    lblIP->setText(Q(ip));
    lblSM->setText(Q(automatic ? Link.LAN_Auto_Mask : Link.LAN_Manual_Mask));
    lblHostname->setText(Q(Lan_Hostname_Label()));
    Shown_Settings().Show_Remote_Status(Lan_Connected_Status(ip));
  } else {
    Shown_Settings().Show_Remote_Status(Gpib_Connected_Status());
  }
  Shown_Settings().End_Simulation_Banner();
  // The self test read with the settings tells which bands lack the 40 MHz calibration.
  Connection.Not_Calibrated_2G4_40MHz = Test_Config.Uncalibrated_40MHz_2G4;
  Connection.Not_Calibrated_5G_40MHz = Test_Config.Uncalibrated_40MHz_5G;
  Warn_If_Not_Calibrated(No_Calibration_Warning(Command_Words));
}
