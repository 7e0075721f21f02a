// The two layouts of the wireless settings, the receiver-tab set-ups for the
// instrument's radio and the external DUT radio, and the frames that cover a
// measurement tab the current mode cannot use.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm_Internal.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Panel_Detail;
namespace S = KR2270CSettings;

namespace {

// Gives every listed widget the same visibility, so a control, its label and its unit always
// switch together.
void Set_Visible(std::initializer_list<QWidget*> widgets, bool visible) {
  for (QWidget* widget : widgets) widget->setVisible(visible);
}

// The frame is raised only when it is shown, so a covering frame is drawn above the controls it
// overlaps; hiding it leaves the stacking order as it was.
void Show_In_Front(QWidget* frame, bool shown) {
  frame->setVisible(shown);
  if (shown) frame->raise();
}

}  // namespace

// For the non-HT format the data-rate list, its label and its unit are shown; otherwise the MCS
// list, its label and its info button are shown instead. The two groups are never visible together
// after this call.
void TestSetupForm::Show_N_Rate_Controls(bool non_ht) {
  Set_Visible({cmb11nDataRate, lblDataRate, lblDataRateUnit}, non_ht);
  Set_Visible({cmb11nMCSIndex, cmd11nInfo, lblMCSIndex}, !non_ht);
}

// The widgets used only by the 802.11n layout, which Switch_UI_to_bga hides. cmb11nDataRate is in
// the list but its label and unit are not, because the legacy layout shows those again for
// cmbDataRate.
std::vector<QWidget*> TestSetupForm::N_Only_Controls() const {
  return {cmb11nPPDUFormat, lblPPDUFormat, cmb11nPPDUType, lblPPDUType, cmb11nDataRate,
          cmb11nMCSIndex,   cmd11nInfo,    lblMCSIndex,    cmb11nGInterval, lblGInterval};
}

// Puts the panel into the 802.11n layout. It covers the generator and network tabs, locks the test
// mode box and swaps the legacy power and rate controls for the PPDU controls. It then enables the
// rate, guard-interval and preamble controls according to the stored PPDU format.
void TestSetupForm::Switch_UI_to_n() {
  // The 802.11n signals are made in direct mode only: the network tab is no use.
  if (SSTab1->currentIndex() == Network_Setup_Tab) SSTab1->setCurrentIndex(Tx_Testing_Tab);
  Cover_Tab(Covered_Tab::Signal_Generator, true);
  Cover_Tab(Covered_Tab::Network_Setup, true);
  Cover_Tab(Covered_Tab::Rx_Testing, false);

  // Test_Mode_Box_Enabled holds the same state as the box's enabled flag; this method and
  // Switch_UI_to_bga always set the two together.
  cmbTestMode->setEnabled(false);
  Test_Mode_Box_Enabled = false;
  Set_Visible({lblPowerLevel, PowerLevel[0], lblPowerUnit, cmbDataRate[0]}, false);
  Set_Visible({cmb11nPPDUFormat, lblPPDUFormat, cmb11nPPDUType, lblPPDUType, cmb11nGInterval, lblGInterval}, true);
  frameDUTSettings->setTitle("DUT Settings");
  // Both preamble controls are looked up by name and may be missing, so every later use checks for
  // null first.
  auto* loopback_preamble = qobject_cast<QWidget*>(Find_Control("Loopback_Preamble"));
  auto* n_preamble = qobject_cast<QWidget*>(Find_Control("cmb11nPreamble"));
  if (loopback_preamble) loopback_preamble->hide();
  if (n_preamble) n_preamble->show();

  const std::string& format = Test_Config.N_PPDU_Format;
  // Any other format leaves these controls as they were. For example, NONHT shows the data rate,
  // disables the guard interval and enables the 11n preamble. HTMF shows the MCS list, enables the
  // guard interval and disables the preamble. HTGF shows the MCS list and disables both the guard
  // interval and the preamble.
  if (format == "NONHT" || format == "HTMF" || format == "HTGF") {
    Show_N_Rate_Controls(format == "NONHT");
    cmb11nGInterval->setEnabled(format == "HTMF");
    if (n_preamble) n_preamble->setEnabled(format == "NONHT");
  }
  // The packet length limits are recomputed after the controls change, and pending UI events are
  // processed before returning; Switch_UI_to_bga ends the same way.
  Globals::Update_Packet_Length_Limits();
  Ui().Process_Events();
}

// Does the reverse of Switch_UI_to_n for the legacy standards. It uncovers all three tabs, unlocks
// the test mode box, hides the 802.11n-only controls and brings back power, data rate, interval
// and the loopback preamble.
void TestSetupForm::Switch_UI_to_bga() {
  Cover_Tab(Covered_Tab::Signal_Generator, false);
  Cover_Tab(Covered_Tab::Network_Setup, false);
  Cover_Tab(Covered_Tab::Rx_Testing, false);
  cmbTestMode->setEnabled(true);
  Test_Mode_Box_Enabled = true;
  Set_Visible({lblPowerLevel, PowerLevel[0], lblPowerUnit}, true);
  for (QWidget* widget : N_Only_Controls()) widget->hide();
  // This must come after the hide loop: Show_N_Rate_Controls(false) may have hidden lblDataRate
  // and its unit, and they are not in N_Only_Controls.
  Set_Visible({cmbDataRate[0], lblDataRate, lblDataRateUnit}, true);
  // In network mode the DUT frame holds the loopback settings, so its title follows the test mode
  // box's current text.
  frameDUTSettings->setTitle(cmbTestMode->currentText() == "Network" ? "Loopback Configuration" : "DUT Settings");
  if (auto* interval = qobject_cast<QWidget*>(Find_Control("txtPLInterval"))) interval->show();
  if (auto* label = qobject_cast<QLabel*>(Find_Control("lblPLInterval"))) {
    label->setText("Interval:");
    label->show();
  }
  if (auto* n_preamble = qobject_cast<QWidget*>(Find_Control("cmb11nPreamble"))) n_preamble->hide();
  if (auto* loopback_preamble = qobject_cast<QWidget*>(Find_Control("Loopback_Preamble"))) loopback_preamble->show();
  Globals::Update_Packet_Length_Limits();
  Ui().Process_Events();
}

// Returns the receiver tab to the instrument's own radio and enables the advanced button and both
// lists. It undoes the "N/A" entries that Setup_PW3391A_Rx_Controls adds to the preamble and
// payload lists.
void TestSetupForm::Setup_Rx_Controls() {
  cmdRxAdvanced->setEnabled(true);
  // "N/A" stood in while the DUT radio chose preamble and payload itself.
  const std::pair<QComboBox*, const std::string*> lists[] = {{Preamble[0], &Test_Config.Packet_Preamble},
                                                             {Payload[0], &Test_Config.Packet_Payload}};
  for (const auto& [list, value] : lists) {
    // Only a list that still holds "N/A" is changed: the item is removed and the stored
    // configuration value is shown again. A second call therefore leaves both lists alone.
    if (const int at = list->findText("N/A"); at >= 0) {
      list->removeItem(at);
      Show_Entry(list, QString::fromStdString(*value));
    }
  }
  // The instrument counts as live only in operating mode 1 with a connection. Only then are the
  // preamble and payload read back from it.
  const bool live = App.Operating_Mode == 1 && Link.Instrument_Connected;
  Preamble[0]->setEnabled(true);
  if (live) S::Get_Preamble();
  Payload[0]->setEnabled(true);
  if (live) S::Get_Payload();
}

// Sets up the receiver tab for the external DUT radio: HT mixed format, three PPDU types, unicast
// only, and "N/A" in place of the preamble and payload choices. On a live instrument it also
// adjusts the stored settings that this radio cannot use.
void TestSetupForm::Setup_PW3391A_Rx_Controls() {
  const bool live = App.Operating_Mode == 1 && Link.Instrument_Connected;
  Select_HT_Mixed();
  cmb11nPPDUFormat->setEnabled(false);
  const std::string& type = Test_Config.N_PPDU_Type;
  // On a live instrument, any stored type other than 20MHZ, 40MHZ or 40MHZD is replaced with 40MHZ
  // and then read back.
  if (live && type != "20MHZ" && type != "40MHZ" && type != "40MHZD") {
    S::Set_N_PPDU_Type("40MHZ");
    S::Get_N_PPDU_Type();
  }
  // The DUT radio sends on the primary channel pairs only.
  for (const char* sideband : {"40 MHz Lower", "40 MHz Upper"})
    if (const int at = cmb11nPPDUType->findText(sideband); at >= 0) cmb11nPPDUType->removeItem(at);
  // Turning off the second receive-type option leaves unicast as the only choice. On a live
  // instrument the packet type is also sent as Unicast.
  if (auto* broadcast = qobject_cast<QWidget*>(Find_Control("optRxType_1"))) broadcast->setEnabled(false);
  if (live) {
    S::Set_Rx_Packet_Type("Unicast");
    S::Get_Rx_Packet_Type();
    // The all-FF address is replaced with a fixed unicast address, and an interval under 100 is
    // raised to 100. That is the lower end of the 100 to 1000 range that Config_Tabs gives for
    // this radio.
    if (Test_Config.DUT_MAC_Address == "FFFFFFFFFFFF") {
      S::Set_DUT_MAC_Address("001122334455");
      S::Get_DUT_MAC_Address();
    }
    if (Test_Config.Tx_Interval < 100) {
      S::Set_Tx_Interval(100);
      S::Get_Tx_Interval();
    }
  }
  cmb11nGInterval->setEnabled(true);
  cmdRxAdvanced->setEnabled(false);
  // "N/A" is added only when it is missing, so repeated calls leave a single entry.
  // Setup_Rx_Controls removes it again.
  for (QComboBox* list : {Preamble[0], Payload[0]}) {
    list->setEnabled(false);
    if (list->findText("N/A") < 0) list->addItem("N/A");
    list->setCurrentText("N/A");
  }
  if (live) S::Get_Ref_Radio();
  // The network tab is left for the Tx tab, as Config_Tabs also does while this radio is in use.
  if (SSTab1->currentIndex() == Network_Setup_Tab) SSTab1->setCurrentIndex(Tx_Testing_Tab);
}

// The format is sent only when connected, but the MCS controls replace the rate controls in either
// case.
void TestSetupForm::Select_HT_Mixed() {
  if (Link.Instrument_Connected) {
    S::Set_N_PPDU_Format("HTMF");
    S::Get_N_PPDU_Format();
  }
  Show_N_Rate_Controls(false);
}

// Puts back the two sideband entries that Setup_PW3391A_Rx_Controls removes, and returns early
// when both are present so they are not doubled. Both are inserted at the index after "40 MHz",
// Upper second, so the list reads 40 MHz, 40 MHz Upper, 40 MHz Lower. If "40 MHz" is missing,
// findText gives -1 and both go to the top.
void TestSetupForm::Restore_Sideband_Types() {
  if (cmb11nPPDUType->findText("40 MHz Upper") >= 0 && cmb11nPPDUType->findText("40 MHz Lower") >= 0) return;
  const int after = cmb11nPPDUType->findText("40 MHz");
  cmb11nPPDUType->insertItem(after + 1, "40 MHz Lower");
  cmb11nPPDUType->insertItem(after + 1, "40 MHz Upper");
}

// True only for reference radio 2 while the DUT radio is not in use.
bool TestSetupForm::External_Level_Mode() { return Test_Config.Ref_Radio == 2 && !PW3391A_In_Use(); }

// In external level mode the power boxes are locked and the external-level frames are raised over
// their tabs; the Tx frame also needs the NETWORK test mode. Listeners learn of the change through
// Ref_Radio_Controls_Updated.
void TestSetupForm::Update_Ref_Radio_Controls() {
  Enable_Run_Buttons();
  const bool external_level = External_Level_Mode();
  for (QLineEdit* box : PowerLevel) box->setEnabled(!external_level);
  Show_In_Front(frameextlevnetwork, external_level);
  Show_In_Front(frameExtRadioRX, external_level);
  Show_In_Front(frameExtLvlTx, external_level && Test_Config.Test_Mode == "NETWORK");
  emit Ref_Radio_Controls_Updated();
}

// Brings the covering frames, frame titles and receiver controls into line with the test mode box,
// the current inner tab and the reference radio. It may switch tabs and return early.
void TestSetupForm::Config_Tabs() {
  const bool network_box = cmbTestMode->currentText() == "Network";
  const bool direct_box = cmbTestMode->currentText() == "Direct";
  const bool radio_in_use = PW3391A_In_Use();
  if (!direct_box) {
    frameDirectNetworkSetup->hide();
  } else {
    // In direct mode the network frame covers its tab unless the DUT radio is in use. The network
    // status is reset to disconnected, and the form is updated from the settings.
    Show_In_Front(frameDirectNetworkSetup, !radio_in_use);
    if (auto* bssid = qobject_cast<QLabel*>(Find_Control("StatusBar1_Panel_3"))) bssid->setText("BSSID: ");
    Show_Label(Box_Id::StatusBar1_Panel_1, "Network Status: Disconnected");
    Test_Config.Network_Connected = false;
    Settings_Sync::Update_Form();
  }

  const int inner = SSTab1->currentIndex();
  if (inner == Network_Setup_Tab && radio_in_use) {
    // The tab handler runs this again for the tab it switches to.
    SSTab1->setCurrentIndex(Tx_Testing_Tab);
    return;
  }
  if (inner == Tx_Testing_Tab) {
    if (!network_box) {
      frameExtLvlTx->hide();
      frameDUTSettings->setTitle("DUT Settings");
    } else {
      Show_In_Front(frameExtLvlTx, Test_Config.Ref_Radio == 2);
      frameDUTSettings->setTitle("Loopback Configuration");
    }
  }

  // The MAC boxes show the DUT address when unicast is chosen and the all-FF address otherwise;
  // the lambda's argument decides only whether they can be edited.
  const bool unicast = Rx_Unicast_Chosen();
  auto show_mac = [&](bool enabled) {
    for (const char* name : {"txtMACAddress_0", "txtMACAddress_1"})
      if (auto* box = qobject_cast<QLineEdit*>(Find_Control(name))) {
        box->setEnabled(enabled);
        box->setText(QString::fromStdString(unicast ? Test_Config.DUT_MAC_Address : "FFFFFFFFFFFF"));
      }
  };
  // In direct mode, for example, Ref_Radio 1 never covers the Rx tab. Ref_Radio 2 covers it unless
  // the DUT radio is in use, and any other value covers it.
  if (inner == Rx_Testing_Tab && !network_box) {
    Show_In_Front(frameExtRadioRX,
                  !(Test_Config.Ref_Radio == 1 || (Test_Config.Ref_Radio == 2 && radio_in_use)));
    show_mac(unicast);
    // With the DUT radio, the single interval box in microseconds is used; otherwise the
    // inter-frame boxes in slots are used.
    const bool radio_interval = radio_in_use;
    txtTxInterval->setVisible(radio_interval);
    if (radio_interval) txtTxInterval->setToolTip("Enter value in range 100 to 1000");
    for (QLineEdit* box : txtIFInterval) box->setVisible(!radio_interval);
    lblInterval[0]->setText(radio_interval ? "us" : "slots");
  } else if (inner == Rx_Testing_Tab) {
    if (auto* meas_type = qobject_cast<QComboBox*>(Find_Control("RxMeasTypeComboBox"))) {
      if (App.Operating_Mode != 1) meas_type->setCurrentIndex(0);
      meas_type->setEnabled(App.Operating_Mode == 1);
    }
    Show_In_Front(frameExtRadioRX, Test_Config.Ref_Radio == 2);
    for (const char* name : {"optRxType_0", "optRxType_1"})
      if (auto* option = qobject_cast<QWidget*>(Find_Control(name))) option->setEnabled(true);
    show_mac(false);
    txtTxInterval->show();
    txtTxInterval->setToolTip("Enter value in range 0 to 65535");
    for (QLineEdit* box : txtIFInterval) box->hide();
    lblInterval[0]->setText("ms");
    for (QLineEdit* box : PowerLevel) box->setEnabled(true);
  }

  // The generator modes are reconfigured only when the outer tab shows the generator, in DIRECT
  // mode with reference radio 1.
  if (SSTab4->currentIndex() == Signal_Generator_Tab && Test_Config.Test_Mode == "DIRECT" &&
      Test_Config.Ref_Radio == 1)
    Config_Signal_Generator_Modes();
}

// Chooses the generator's transmit-mode option, and which of its named controls can be used, from
// SigGen_Mode and Std_Index. An unknown mode leaves every control enabled and no option chosen.
void TestSetupForm::Config_Signal_Generator_Modes() {
  const std::vector<QString> sg_controls{"optRxTypeSG_0", "optRxTypeSG_1", "txtMACAddress_1", "Pktlength_1",
                                         "txtIFInterval_1", "Payload_1", "Preamble_1", "cmbDataRate_1"};
  auto enable_all = [&](bool enabled) {
    for (const QString& name : sg_controls)
      if (auto* widget = qobject_cast<QWidget*>(Find_Control(name))) widget->setEnabled(enabled);
  };
  auto choose_mode = [&](int option) {
    if (auto* button = qobject_cast<QAbstractButton*>(Find_Control(Indexed("optSGTxMode", option))))
      button->setChecked(true);
  };
  enable_all(true);
  // The generator sends its own packets, never the external radio's: its interval
  // box is always there, whichever interval the receiver tab last showed.
  txtIFInterval[1]->show();
  const std::string& mode = Test_Config.SigGen_Mode;
  const std::int32_t standard = Test_Config.Std_Index;
  // CW leaves every listed generator control disabled. Option 0 is chosen for standards up to 1,
  // option 1 for standard 2, and none above that.
  if (mode == "CW") {
    if (standard <= 1) choose_mode(0);
    if (standard == 2) choose_mode(1);
    enable_all(false);
  } else if ((mode == "CM" || mode == "CF") && standard <= 2) {
    // The options come in CM/CF pairs for each standard, starting at 2. For example, standard 0
    // with CM gives 2, and standard 1 with CF gives 2*1+3 = 5.
    choose_mode(2 * standard + (mode == "CM" ? 2 : 3));
  } else if (mode == "CS") {
    // CS forces 802.11b, a rate of 2 in the first list with the second list locked, and payload
    // 0101, then chooses option 8. Each forced value runs its own click handler, so the controls
    // that depend on it are updated too.
    if (standard != 0) {
      Show_Entry(cmbWLANstd, "802.11b");
      cmbWLANstd_Click();
    }
    cmbDataRate[1]->setEnabled(false);
    if (cmbDataRate[0]->currentText() != "2") {
      Show_Entry(cmbDataRate[0], "2");
      cmbDataRate_Click(0);
    }
    Show_Entry(Payload[1], "0101");
    Payload_Click(1);
    choose_mode(8);
  }
}
