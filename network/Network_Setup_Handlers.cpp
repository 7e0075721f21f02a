// What the page's buttons and trees do: role, scan, addresses, connect, create.
#include "config/Command_Values.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "link/Measurement_Status_Check.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "network/Network_Dialogs.h"
#include "network/Network_Setup.h"
#include "network/Network_Shared.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace S = KR2270CSettings;
using namespace Network_Detail;

namespace {

// The scan's messages carry this title, blanks and all.
const std::string Scan_Title = "Network scan" + std::string(24, ' ');
// Six polls, each followed by a 500 ms wait, let Post_Connect wait at most about three seconds
// beyond the status requests themselves.
constexpr const char* Mac_Title = "Get MAC addresses";
constexpr const char* Connect_Title = "Connect";
constexpr int Status_Polls = 6;
constexpr int Status_Poll_Ms = 500;
// The longest SSID 802.11 allows.
constexpr int Longest_SSID = 32;

// This clears the connected flag and refreshes the form before every scan, address fetch and
// connect, so the result of an earlier link never shows as current.
void Forget_Network_Link() {
  Test_Config.Network_Connected = false;
  Settings_Sync::Update_Form();
}

// Addresses the instrument gave and addresses the user typed both count as addresses. A null node
// has an empty tag and is not one.
bool Is_Address(const QTreeWidgetItem* node) {
  const QString tag = Network_Setup::Tag_Of(node);
  return tag == Network_Setup::Mac_Tag || tag == Network_Setup::Manual_Mac_Tag;
}

// The button is enabled first, because a disabled widget cannot take keyboard focus.
void Give_Focus(QPushButton* button) {
  button->setEnabled(true);
  button->setFocus();
}

// Lets the window show the state set so far while the instrument works.
void Let_Events_Run() { Ui().Process_Events(); }

}  // namespace

bool Network_Setup::Creates_Network() const { return AdHocDUT->isChecked() || InfraAP->isChecked(); }

// ---- Role -------------------------------------------------------------------------------

void Network_Setup::Role_Click(bool creates, const char* word, bool join_ad_hoc) {
  frDeviceTree2->setVisible(creates);
  frDeviceTree1->setVisible(!creates);
  SSID_Create->setEnabled(creates);
  if (!App.Requesting_Settings && Link.Instrument_Connected) {
    S::Set_Network_Type(word);
    if (join_ad_hoc) S::Get_SSID();
  }
  // Each tree-1 role reapplies the automatic-connect state of the buttons and tree.
  if (!creates) chkAutoConnect0_Click();
}

void Network_Setup::AdHocDUT_Click() { Role_Click(true, "ADHOC", false); }
void Network_Setup::AdHocKR2270C_Click() { Role_Click(false, "ADHOC", true); }
void Network_Setup::InfraSTA_Click() { Role_Click(false, "STA", false); }

void Network_Setup::InfraAP_Click() {
  Role_Click(true, "AP", false);
  frNetworkSettings->raise();
}

// Example of the automatic setting: the tree and Scan are disabled and Connect is enabled.
// Unchecked, Get_MAC_Add starts disabled and TreeView1_NodeClick enables it again if a network
// node is current.
void Network_Setup::chkAutoConnect0_Click() {
  const bool automatic = chkAutoConnect0->isChecked();
  TreeView1->setEnabled(!automatic);
  Scan_Button->setEnabled(!automatic);
  Get_MAC_Add->setEnabled(false);
  Connect_Button->setEnabled(automatic);
  if (!automatic) TreeView1_NodeClick();
}

// ---- Tree 1: scan, addresses, connect --------------------------------------------------

void Network_Setup::Scan_Button_Click() {
  if (!Connected_Or_Say("Cannot scan for networks in Simulation Mode.")) return;
  // Only Scan is enabled again at the end. Scan_Networks enables Get_MAC_Add when it finds a
  // network, and Connect stays off until an address is selected.
  for (QPushButton* button : {Scan_Button, Get_MAC_Add, Connect_Button}) button->setEnabled(false);
  TreeView1->clear();
  Forget_Network_Link();
  Show_Status_Panel(3, "BSSID: ");
  Settings_Sync::Apply_Pending_Edits();
  Scan_Networks();
  Current_Measurement_Status_Check().Read_Meas_Status();
  Scan_Button->setEnabled(true);
}

// The whole scan runs under a busy cursor. The placeholder node is painted by Let_Events_Run
// before the instrument is asked, and it is removed once the scan call returns.
void Network_Setup::Scan_Networks() {
  Busy_Cursor_Scope busy;
  // Without a link the tree is left untouched and no instrument call is made.
  if (!Link.Instrument_Connected) return;
  Add_Node(TreeView1, nullptr, "Scanning - Please wait", "");
  Let_Events_Run();
  S::Start_Network_Scan();
  TreeView1->clear();
  Network_List.clear();
  // Bit 0 of the status clear means the scan failed. The tree and Network_List are then left
  // empty.
  if ((S::Read_Instrument_Status() & 1) == 0) {
    Tell("Scan failed.", Scan_Title);
    return;
  }
  const std::int32_t count = S::Get_Networks_Available();
  if (count <= 0) {
    Tell("No Networks found.", Scan_Title);
    return;
  }
  // Networks are numbered from 1. For example, if the count is 4 and entry 3 cannot be read, only
  // networks 1 and 2 are listed, so Network_List[i] stays the data for top-level node i.
  for (std::int32_t n = 1; n <= count; ++n) {
    const auto entry = S::Get_Network_Info(n);
    // A node's place must stay its network's number, so the list ends at a gap.
    if (!entry) break;
    Network_List.push_back(*entry);
    Add_Node(TreeView1, nullptr, entry->SSID + "  (" + entry->BSSID + ")", Network_Tag);
  }
  // In manual mode the first network is selected and Get_MAC_Add gets the focus. In automatic
  // mode, Connect_Button_Click picks network 1 itself.
  if (!chkAutoConnect0->isChecked() && TreeView1->topLevelItemCount() > 0) {
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    Give_Focus(Get_MAC_Add);
  }
}

int Network_Setup::Fill_Addresses(QTreeWidgetItem* network, int most, int first, bool from_instrument) {
  QTreeWidget* tree = network->treeWidget();
  // takeChildren releases the old address nodes from the tree and qDeleteAll frees them, so a
  // refill never duplicates addresses.
  qDeleteAll(network->takeChildren());
  if (from_instrument) {
    // This asks for at most `most` addresses starting at `first`. When the call yields no list,
    // the node is left with no children.
    if (const auto addresses = S::Get_Network_MAC_List(most, first))
      for (const std::string& address : *addresses) Add_Node(tree, network, address, Mac_Tag);
  } else {
    // A station joins the access point itself: the network's BSSID is the address.
    const std::size_t index = static_cast<std::size_t>(tree->indexOfTopLevelItem(network));
    // indexOfTopLevelItem gives -1 for a node that is not top level. Cast to size_t, that becomes
    // the largest value, so the bounds check rejects it.
    if (index < Network_List.size()) Add_Node(tree, network, Network_List[index].BSSID, Mac_Tag);
  }
  network->setExpanded(true);
  return network->childCount();
}

// The fetch asks for up to five addresses. On success the last one is selected and Connect takes
// the focus.
void Network_Setup::Get_MAC_Add_Click() {
  Forget_Network_Link();
  if (TreeView1->topLevelItemCount() == 0) return Tell("No Networks available.", Mac_Title);
  QTreeWidgetItem* network = TreeView1->currentItem();
  if (Tag_Of(network) != Network_Tag) return Tell("Select networks only.", Mac_Title);
  Get_MAC_Add->setEnabled(false);
  // The instrument numbers networks from 1, so the third node, at index 2, is sent as 3.
  S::Select_Network(TreeView1->indexOfTopLevelItem(network) + 1);
  Settings_Sync::Check_Config_Changes();
  // In the station role the address comes from the scan's BSSID; in the other tree-1 role it comes
  // from the instrument.
  if (Fill_Addresses(network, 5, 1, !InfraSTA->isChecked()) == 0) {
    Tell("No MAC Addresses available.", Mac_Title);
    Get_MAC_Add->setEnabled(true);
    return;
  }
  TreeView1->setCurrentItem(network->child(network->childCount() - 1));
  Give_Focus(Connect_Button);
}

// Checks run in order: the tag, then the length, then the digits. The length test wants bare hex
// digits, so "00:0B:6B:35:62:D7", at 17 characters, is refused before the digit check.
QTreeWidgetItem* Network_Setup::Chosen_Address(QTreeWidget* tree) {
  QTreeWidgetItem* node = tree->currentItem();
  if (!Is_Address(node)) {
    Tell("Select MAC address to connect to.", Connect_Title);
    return nullptr;
  }
  if (node->text(0).size() != 12) {
    Tell("MAC address must be 12 characters in length.", Connect_Title);
    return nullptr;
  }
  if (!Command_Values::Is_MAC_Address(node->text(0).toStdString())) {
    Tell(Command_Values::Mac_Digits_Text, Connect_Title);
    return nullptr;
  }
  return node;
}

void Network_Setup::Connect_Button_Click() {
  if (!Connected_Or_Say("Cannot connect to networks in Simulation Mode.")) return;
  Connect_Button->setEnabled(false);
  Forget_Network_Link();
  // An automatic connect rescans, selects network 1 and fetches only its first address. If none is
  // found, Finish_Tree_1_Connect still runs, so the status panel and form are refreshed.
  if (chkAutoConnect0->isChecked()) {
    TreeView1->clear();
    Show_Status_Panel(3, "BSSID: ");
    Scan_Networks();
    Current_Measurement_Status_Check().Read_Meas_Status();
    QTreeWidgetItem* address = nullptr;
    // topLevelItem(0) is null when the scan found nothing, and the address then stays null.
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0)) {
      S::Select_Network(1);
      if (Fill_Addresses(first, 1, 1, !InfraSTA->isChecked()) == 0)
        Tell("No MAC Addresses available.", Connect_Title);
      else
        address = first->child(0);
    }
    if (address) {
      S::Set_DUT_MAC_Address(address->text(0).toStdString());
      TreeView1->setCurrentItem(address);
      Post_Connect(true, true, address);
    } else {
      Finish_Tree_1_Connect(true);
    }
  } else if (QTreeWidgetItem* address = Chosen_Address(TreeView1)) {
    // The chosen address's parent is its network node, and index + 1 is the instrument's number
    // for that network.
    S::Select_Network(TreeView1->indexOfTopLevelItem(address->parent()) + 1);
    Settings_Sync::Check_Config_Changes();
    Settings_Sync::Update_Form();
    S::Set_DUT_MAC_Address(address->text(0).toStdString());
    Post_Connect(true, false, address);
  }
  // The button is enabled again on every path, including after a refused selection.
  Connect_Button->setEnabled(true);
}

// ---- After the DUT address went out -------------------------------------------------------

void Network_Setup::Post_Connect(bool tree_1, bool automatic, QTreeWidgetItem* chosen) {
  bool assigned = true;
  // With automatic IP, the wait dialog comes first. The status and DUT IP are read only if the
  // address was assigned; if it was not, no polling happens.
  if (Test_Config.IP_Auto) {
    assigned = frmIPAssigned::Wait_For_Assignment(this);
    if (assigned) {
      S::Get_Network_Status(true);
      S::Get_DUT_IP();
    }
  } else {
    S::Get_Network_Status(true);
  }
  // Association takes the DUT a moment: the status is asked again a few times. A DUT
  // joining the network the instrument created needs that time as much as one the
  // instrument joins; asked only once, a created network would stay "Disconnected".
  if (assigned) {
    // Polling stops at the first connected status. Otherwise there are six 500 ms waits.
    for (int poll = 0; poll < Status_Polls && !Test_Config.Network_Connected; ++poll) {
      if (S::Get_Network_Status(true)) break;
      // The deadline uses a monotonic clock, so a change to the wall clock cannot shorten or
      // stretch the wait. Events run every 20 ms so the window stays responsive.
      const std::int64_t due = Ui().Monotonic_Ms() + Status_Poll_Ms;
      while (Ui().Monotonic_Ms() < due) {
        Let_Events_Run();
        Ui().Sleep_Ms(20);
      }
    }
  }
  // The DUT's MAC is read back whether or not the connect succeeded.
  S::Get_DUT_MAC_Address();
  if (tree_1) {
    S::Get_SSID();
    S::Get_BSSID();
    Finish_Tree_1_Connect(automatic);
    return;
  }
  // The created network's SSID is already known from Setup_Network_Click, so only the BSSID is
  // read back here.
  S::Get_BSSID();
  Show_Status_Panel(3, "BSSID: " + Test_Config.BSSID);
  if (chosen) TreeView2->setCurrentItem(chosen);
  Let_Events_Run();
  Settings_Sync::Check_Config_Changes();
  Settings_Sync::Update_Form();
}

void Network_Setup::Finish_Tree_1_Connect(bool automatic) {
  // The automatic connect selected the network itself, which may have moved settings.
  if (automatic) Settings_Sync::Check_Config_Changes();
  Show_Status_Panel(3, "BSSID: " + Test_Config.BSSID);
  Current_Measurement_Status_Check().Read_Meas_Status();
  Settings_Sync::Update_Form();
}

// ---- Tree 2: create, addresses, accept ------------------------------------------------------

void Network_Setup::Setup_Network_Click() {
  if (!Connected_Or_Say("Cannot create a network in Simulation Mode.")) return;
  const std::string ssid = SSID_Create->text().toStdString();
  if (ssid.empty()) {
    Tell("Please specify SSID for network to be created", "Create network");
    SSID_Create->setFocus();
    return;
  }
  // The length is counted on the QString in UTF-16 units, not on the UTF-8 bytes; 33 typed
  // characters are refused.
  if (SSID_Create->text().size() > Longest_SSID) return Tell("SSID specified is too long (32 Chars Max).", "Create network");
  if (!Command_Values::Is_Free_Text(ssid, Command_Values::Length::Carried)) {
    SSID_Create->setFocus();
    return Tell(Command_Values::Free_Text_Refusal("SSID", Command_Values::Length::Carried), "Create network");
  }
  Busy_Cursor_Scope busy;
  Command3->setEnabled(false);
  Select_Button->setEnabled(false);
  Show_Status_Panel(3, "BSSID: ");
  // The SSID is read back after it is set. The single network node is named with the typed text,
  // and the BSSID read shows on status panel 3.
  S::Set_SSID(ssid);
  S::Get_SSID();
  S::Get_BSSID();
  TreeView2->clear();
  TreeView2->setCurrentItem(Add_Node(TreeView2, nullptr, ssid, Network_Tag));
  Show_Status_Panel(3, "BSSID: " + Test_Config.BSSID);
  Give_Focus(Command3);
}

// This works like Get_MAC_Add_Click, but the addresses always come from the instrument and no
// network is selected first. Tree 2 holds only the created network.
void Network_Setup::Command3_Click() {
  Forget_Network_Link();
  if (TreeView2->topLevelItemCount() == 0) return Tell("No Networks available.", Mac_Title);
  QTreeWidgetItem* network = TreeView2->currentItem();
  if (Tag_Of(network) != Network_Tag) return Tell("Select networks only.", Mac_Title);
  Command3->setEnabled(false);
  if (Fill_Addresses(network, 5, 1, true) == 0) {
    Tell("No MAC Addresses available.", Mac_Title);
    Command3->setEnabled(true);
    return;
  }
  TreeView2->setCurrentItem(network->child(network->childCount() - 1));
  Give_Focus(Select_Button);
}

void Network_Setup::Select_Button_Click() {
  if (!Connected_Or_Say("Cannot accept connections in Simulation Mode.")) return;
  Select_Button->setEnabled(false);
  Forget_Network_Link();
  // An empty tree does nothing, and the button is enabled again.
  if (TreeView2->topLevelItemCount() > 0) {
    if (QTreeWidgetItem* address = Chosen_Address(TreeView2)) {
      Show_Status_Panel(3, "BSSID: ");
      S::Set_DUT_MAC_Address(address->text(0).toStdString());
      Post_Connect(false, false, address);
    }
  }
  Select_Button->setEnabled(true);
}

// ---- Tree events and the address menus ----------------------------------------------------------

void Network_Setup::TreeView1_NodeClick() {
  QTreeWidgetItem* node = TreeView1->currentItem();
  // A null current item, as after clear(), leaves both buttons as they were.
  if (!node) return;
  const bool automatic = chkAutoConnect0->isChecked();
  Get_MAC_Add->setEnabled(Tag_Of(node) == Network_Tag && !automatic);
  Connect_Button->setEnabled(Is_Address(node) || automatic);
}

void Network_Setup::TreeView2_NodeClick() {
  QTreeWidgetItem* node = TreeView2->currentItem();
  if (!node) return;
  Command3->setEnabled(Tag_Of(node) == Network_Tag);
  Select_Button->setEnabled(Is_Address(node));
}

void Network_Setup::Tree_DblClick(QTreeWidget* tree) {
  // A double click on an address connects to it. On any other node it fetches addresses, and that
  // handler refuses a node that is not a network with its own message.
  const bool address = Is_Address(tree->currentItem());
  if (tree == TreeView1)
    address ? Connect_Button_Click() : Get_MAC_Add_Click();
  else
    address ? Select_Button_Click() : Command3_Click();
}

void Network_Setup::Tree_MouseUp(QTreeWidget* tree, const QPoint& at) {
  QTreeWidgetItem* node = tree->itemAt(at);
  if (!node) return;
  // The clicked node is made current because the menu actions act on currentItem. Any tag
  // containing "MAC" matches both address tags, and a click on empty space opens no menu.
  tree->setCurrentItem(node);
  const QString tag = Tag_Of(node);
  if (tag == Network_Tag)
    mnuAddMAC->popup(tree->viewport()->mapToGlobal(at));
  else if (tag.contains("MAC"))
    mnuEditMAC->popup(tree->viewport()->mapToGlobal(at));
}

void Network_Setup::Add_MAC_Address() {
  QTreeWidget* tree = Creates_Network() ? TreeView2 : TreeView1;
  QTreeWidgetItem* parent = tree->currentItem();
  if (!parent) return;
  // The new child is tagged as user-typed, so it is editable even in tree 1 and still counts as an
  // address for connecting.
  QTreeWidgetItem* node = Add_Node(tree, parent, "New MAC address", Manual_Mac_Tag);
  tree->scrollToItem(node);
  tree->setCurrentItem(node);
  tree->editItem(node);
}

void Network_Setup::Edit_MAC_Address() {
  QTreeWidget* tree = Creates_Network() ? TreeView2 : TreeView1;
  QTreeWidgetItem* node = tree->currentItem();
  if (!node) return;
  // Retagging an instrument-given address makes it editable. It stays an address for Is_Address,
  // so it can still be connected to.
  node->setData(0, Qt::UserRole, QString(Manual_Mac_Tag));
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  tree->scrollToItem(node);
  tree->setCurrentItem(node);
  tree->editItem(node);
}

void Network_Setup::Empty_Trees() {
  TreeView1->clear();
  TreeView2->clear();
  // The list is cleared with the trees, so node positions and list entries stay aligned.
  Network_List.clear();
}

// ---- The dialogs ---------------------------------------------------------------------------------

void Network_Setup::cmdAdvancedInfo_Click() { frmNetworkInfo::Show_Modal(this); }

void Network_Setup::cmdIPSettings_Click() {
  // The DUT's IP is read first so the dialog shows the current address.
  if (Link.Instrument_Connected) S::Get_DUT_IP();
  frmIPSettings::Show_Modal(this);
}

// The interval is editable only in the access point role.
void Network_Setup::cmdBeacon_Click() { frmBeacon::Show_Modal(this, InfraAP->isChecked()); }
