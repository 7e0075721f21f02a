#pragma once
// The "Network Setup" page: the instrument's role in the DUT's network, the scan or
// the network it creates, the device trees with the DUT addresses, the connect
// buttons and the way to the IP, beacon and information dialogs. The page sits on
// the configuration panel; the network status shows in the main window's status
// bar panels 1 to 3, found by name.

#include "config/KR2270CSettings.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Network_Setup : public QWidget {
  Q_OBJECT

 public:
  explicit Network_Setup(QWidget* parent = nullptr);

  // Tags carried by the tree nodes.
  static constexpr const char* Network_Tag = "Network";
  static constexpr const char* Mac_Tag = "MAC";
  static constexpr const char* Manual_Mac_Tag = "Manual MAC";
  static QString Tag_Of(const QTreeWidgetItem* node);

  // ---- Event handlers ----
  void AdHocDUT_Click();
  void AdHocKR2270C_Click();
  void InfraAP_Click();
  void InfraSTA_Click();
  void chkAutoConnect0_Click();
  void Scan_Button_Click();
  void Get_MAC_Add_Click();
  void Connect_Button_Click();
  void Setup_Network_Click();
  void Command3_Click();
  void Select_Button_Click();
  void cmdAdvancedInfo_Click();
  void cmdIPSettings_Click();
  void cmdBeacon_Click();
  void TreeView1_NodeClick();
  void TreeView2_NodeClick();
  void Tree_DblClick(QTreeWidget* tree);
  void Tree_MouseUp(QTreeWidget* tree, const QPoint& at);

  // The hidden pop-up menus' work: on tree 2 in the create roles, else on tree 1.
  void Add_MAC_Address();
  void Edit_MAC_Address();

  // The scan itself, used by Scan and by the automatic connect.
  void Scan_Networks();
  // A disconnect of the instrument forgets every network and address found.
  void Empty_Trees();
  // True in the roles where the instrument creates the network (tree 2).
  bool Creates_Network() const;

  QRadioButton* AdHocDUT;
  QRadioButton* AdHocKR2270C;
  QRadioButton* InfraAP;
  QRadioButton* InfraSTA;
  QGroupBox* frDeviceTree1;
  QGroupBox* frDeviceTree2;
  QGroupBox* frNetworkSettings;
  QTreeWidget* TreeView1;
  QTreeWidget* TreeView2;
  QPushButton* Scan_Button;
  QPushButton* Get_MAC_Add;
  QPushButton* Connect_Button;
  QCheckBox* chkAutoConnect0;
  QPushButton* Setup_Network;
  QPushButton* Command3;
  QPushButton* Select_Button;
  QLineEdit* SSID_Create;
  QPushButton* cmdBeacon;
  QPushButton* cmdIPSettings;
  QPushButton* cmdAdvancedInfo;
  QMenu* mnuAddMAC;
  QMenu* mnuEditMAC;

  // The networks of the last scan, numbered from 1 as the instrument reported them.
  std::vector<KR2270CSettings::Network_Entry> Network_List;

 private:
  void Build();
  void Connect_Handlers();
  // The role buttons' common work; `word` is what NWTYPE gets.
  void Role_Click(bool creates, const char* word, bool join_ad_hoc);
  // Refills a network node with the addresses the instrument (or, joining an
  // infrastructure network, the scan) gives; the number of children.
  int Fill_Addresses(QTreeWidgetItem* network, int most, int first, bool from_instrument);
  // The node chosen to connect to, after its checks; nullptr (after the message)
  // when it cannot be used.
  QTreeWidgetItem* Chosen_Address(QTreeWidget* tree);
  // After the DUT address went out: the IP wait, the link status, the addresses
  // and identities read back.
  void Post_Connect(bool tree_1, bool automatic, QTreeWidgetItem* chosen);
  // The end of a connect on tree 1; an automatic connect runs it also when it
  // found no address.
  void Finish_Tree_1_Connect(bool automatic);
  QTreeWidgetItem* Add_Node(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text, const char* tag);
};

// Puts the page on the panel's "Network Setup" tab (above its path loss row); the
// page found there when it was put before.
Network_Setup* Install_Network_Setup(QWidget* panel);
