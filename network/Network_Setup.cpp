// The page's controls, their layout and their wiring.
#include "network/Network_Setup.h"

#include "link/Link_State.h"
#include "network/Dut_Address_Boxes.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Sets the Qt object name and hands back the same pointer, so one expression can create, name and
// store a widget. The names matter because widgets are looked up by name with findChild, as
// Install_Network_Setup does on the panel.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// The tree has a single headerless column. Network nodes sit at the top level and their addresses
// are children, so the root decoration shows an expander for each network's address list.
QTreeWidget* Device_Tree(const char* name, QWidget* parent) {
  auto* tree = Named(new QTreeWidget(parent), name);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setRootIsDecorated(true);
  // A double click connects or fetches addresses; labels are edited from the menus
  // or with F2 / a second click on a node that allows it.
  tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // With a custom policy, a right click reaches Tree_MouseUp through customContextMenuRequested
  // and no default menu is shown.
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The tree is at least seven text lines tall. With a 15-pixel line, for example, that is 105
  // pixels.
  tree->setMinimumHeight(tree->fontMetrics().height() * 7);
  return tree;
}

// A device tree frame: the tree with its buttons in a column at its right.
QGroupBox* Tree_Frame(const char* name, QTreeWidget* tree, std::initializer_list<QWidget*> column, QWidget* parent) {
  auto* frame = Named(new QGroupBox("Device Tree", parent), name);
  auto* row = new QHBoxLayout(frame);
  // The tree and buttons are created under the page and then moved into the frame. This way
  // Role_Click hides and shows them together with the frame.
  tree->setParent(frame);
  row->addWidget(tree, 1);
  auto* buttons = new QVBoxLayout;
  for (QWidget* widget : column) {
    widget->setParent(frame);
    buttons->addWidget(widget);
  }
  // The stretch below the buttons keeps them packed at the top of the column.
  buttons->addStretch(1);
  row->addLayout(buttons);
  return frame;
}

// The menu holds exactly one named action. Connect_Handlers reaches it through actions().first().
QMenu* Popup(const char* name, const char* entry_name, const char* caption, QWidget* parent) {
  auto* menu = Named(new QMenu(parent), name);
  menu->addAction(caption)->setObjectName(entry_name);
  return menu;
}

}  // namespace

// Build must run before Connect_Handlers, because the connections use the widgets Build creates.
// Checking the join role then sets up the page for tree 1: tree 2 hidden and the SSID box
// disabled.
Network_Setup::Network_Setup(QWidget* parent) : QWidget(parent) {
  setObjectName("frNetworkSetup");
  Build();
  Connect_Handlers();
  AdHocKR2270C->setChecked(true);
  AdHocKR2270C_Click();
}

// A null node yields an empty string, so a tag comparison made with nothing selected is simply
// false.
QString Network_Setup::Tag_Of(const QTreeWidgetItem* node) {
  return node ? node->data(0, Qt::UserRole).toString() : QString();
}

// From top to bottom the page holds the role group, the two tree frames sharing one cell, the
// network settings and the information button row.
void Network_Setup::Build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* roles = Named(new QGroupBox("Network Type", this), "frNetworkType");
  auto* role_grid = new QGridLayout(roles);
  AdHocKR2270C = Named(new QRadioButton("Ad-Hoc (KR2270C joins)", roles), "AdHocKR2270C");
  AdHocDUT = Named(new QRadioButton("Ad-Hoc (KR2270C creates)", roles), "AdHocDUT");
  InfraSTA = Named(new QRadioButton("Infrastructure (STA)", roles), "InfraSTA");
  InfraAP = Named(new QRadioButton("Infrastructure (AP)", roles), "InfraAP");
  role_grid->addWidget(AdHocKR2270C, 0, 0);
  role_grid->addWidget(AdHocDUT, 0, 1);
  role_grid->addWidget(InfraSTA, 1, 0);
  role_grid->addWidget(InfraAP, 1, 1);
  layout->addWidget(roles);

  TreeView1 = Device_Tree("TreeView1", this);
  Scan_Button = Named(new QPushButton("Scan for Networks"), "Scan_Button");
  Get_MAC_Add = Named(new QPushButton("Get MAC Addresses"), "Get_MAC_Add");
  Connect_Button = Named(new QPushButton("Connect"), "Connect_Button");
  chkAutoConnect0 = Named(new QCheckBox("Connect Automatically"), "chkAutoConnect0");
  frDeviceTree1 = Tree_Frame("frDeviceTree1", TreeView1, {Scan_Button, Get_MAC_Add, Connect_Button, chkAutoConnect0}, this);

  TreeView2 = Device_Tree("TreeView2", this);
  Setup_Network = Named(new QPushButton("Create Network"), "Setup_Network");
  Command3 = Named(new QPushButton("Get MAC Addresses"), "Command3");
  Select_Button = Named(new QPushButton("Connect"), "Select_Button");
  frDeviceTree2 = Tree_Frame("frDeviceTree2", TreeView2, {Setup_Network, Command3, Select_Button}, this);
  // One place for both trees: the role shows one of them.
  auto* trees = new QGridLayout;
  // Both frames sit in cell (0,0). Role_Click shows exactly one of them, so they take turns
  // occupying the same space.
  trees->addWidget(frDeviceTree1, 0, 0);
  trees->addWidget(frDeviceTree2, 0, 0);
  layout->addLayout(trees, 1);

  // The SSID box spans columns 1 and 2, with the two dialog buttons under it. The equal stretch
  // splits the row between the buttons.
  frNetworkSettings = Named(new QGroupBox("Network Settings", this), "frNetworkSettings");
  auto* settings = new QGridLayout(frNetworkSettings);
  SSID_Create = Named(new QLineEdit(frNetworkSettings), "SSID_Create");
  SSID_Create->setToolTip("Name of the network the KR2270C creates (32 characters at most)");
  cmdBeacon = Named(new QPushButton("Beacon Configuration...", frNetworkSettings), "cmdBeacon");
  cmdIPSettings = Named(new QPushButton("IP Properties...", frNetworkSettings), "cmdIPSettings");
  settings->addWidget(Named(new QLabel("SSID:", frNetworkSettings), "lblSSIDCreate"), 0, 0);
  settings->addWidget(SSID_Create, 0, 1, 1, 2);
  settings->addWidget(cmdBeacon, 1, 1);
  settings->addWidget(cmdIPSettings, 1, 2);
  settings->setColumnStretch(1, 1);
  settings->setColumnStretch(2, 1);
  layout->addWidget(frNetworkSettings);

  cmdAdvancedInfo = Named(new QPushButton("Network Advanced Info...", this), "cmdAdvancedInfo");
  auto* info_row = new QHBoxLayout;
  info_row->addWidget(cmdAdvancedInfo);
  info_row->addStretch(1);
  layout->addLayout(info_row);

  // The menus are never placed in the layout. Tree_MouseUp pops them up at the clicked point.
  mnuAddMAC = Popup("mnuAddMAC", "mnuAddMACAddress", "Add MAC Address", this);
  mnuEditMAC = Popup("mnuEditMAC", "mnuEditMACAddress", "Edit MAC Address", this);
}

void Network_Setup::Connect_Handlers() {
  // A role read back from the instrument sets its button as a click does.
  const auto on_role = [this](QRadioButton* button, void (Network_Setup::*handler)()) {
    connect(button, &QRadioButton::toggled, this, [this, handler](bool on) {
      if (on) (this->*handler)();
    });
  };
  on_role(AdHocDUT, &Network_Setup::AdHocDUT_Click);
  on_role(AdHocKR2270C, &Network_Setup::AdHocKR2270C_Click);
  on_role(InfraAP, &Network_Setup::InfraAP_Click);
  on_role(InfraSTA, &Network_Setup::InfraSTA_Click);
  connect(chkAutoConnect0, &QCheckBox::clicked, this, &Network_Setup::chkAutoConnect0_Click);
  // Each button's clicked signal goes to the handler paired with it.
  const std::pair<QPushButton*, void (Network_Setup::*)()> buttons[] = {
      {Scan_Button, &Network_Setup::Scan_Button_Click},     {Get_MAC_Add, &Network_Setup::Get_MAC_Add_Click},
      {Connect_Button, &Network_Setup::Connect_Button_Click}, {Setup_Network, &Network_Setup::Setup_Network_Click},
      {Command3, &Network_Setup::Command3_Click},           {Select_Button, &Network_Setup::Select_Button_Click},
      {cmdAdvancedInfo, &Network_Setup::cmdAdvancedInfo_Click}, {cmdIPSettings, &Network_Setup::cmdIPSettings_Click},
      {cmdBeacon, &Network_Setup::cmdBeacon_Click},
  };
  for (const auto& [button, handler] : buttons) connect(button, &QPushButton::clicked, this, handler);
  for (QTreeWidget* tree : {TreeView1, TreeView2}) {
    // itemClicked and currentItemChanged both lead to the node handler. Selection moved by the
    // keyboard or by code therefore updates the buttons as a mouse click would; the handler reads
    // currentItem itself and ignores the signal's arguments.
    connect(tree, &QTreeWidget::itemClicked, this,
            tree == TreeView1 ? &Network_Setup::TreeView1_NodeClick : &Network_Setup::TreeView2_NodeClick);
    connect(tree, &QTreeWidget::currentItemChanged, this,
            tree == TreeView1 ? &Network_Setup::TreeView1_NodeClick : &Network_Setup::TreeView2_NodeClick);
    // Each lambda captures its own tree, so one shared handler knows which tree raised the event.
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree] { Tree_DblClick(tree); });
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& at) { Tree_MouseUp(tree, at); });
  }
  // Popup added a single action, so first() is the menu's one entry.
  connect(mnuAddMAC->actions().first(), &QAction::triggered, this, &Network_Setup::Add_MAC_Address);
  connect(mnuEditMAC->actions().first(), &QAction::triggered, this, &Network_Setup::Edit_MAC_Address);
}

QTreeWidgetItem* Network_Setup::Add_Node(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text,
                                         const char* tag) {
  // A null parent makes a top-level node, which is how network nodes are added.
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, QString::fromStdString(text));
  // The tag stored under UserRole is what Tag_Of reads back and what the handlers branch on.
  node->setData(0, Qt::UserRole, QString(tag));
  // Tree 1 lets only the addresses the user typed be edited; tree 2 any node.
  const bool editable = tree == TreeView2 || QString(tag) == Manual_Mac_Tag;
  node->setFlags(editable ? node->flags() | Qt::ItemIsEditable : node->flags() & ~Qt::ItemIsEditable);
  return node;
}

Network_Setup* Install_Network_Setup(QWidget* panel) {
  // A second call finds the page already installed and returns it, so no second copy is built.
  if (auto* existing = panel->findChild<Network_Setup*>()) return existing;
  QWidget* page = panel->findChild<QWidget*>("pageNetworkSetup");
  auto* grid = page ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
  // The page's contents come first in its grid, under the covers.
  QWidget* contents = grid && grid->count() > 0 ? grid->itemAt(0)->widget() : nullptr;
  // The contents widget must carry a box layout so the page can be inserted at the top. If any
  // step of the lookup finds nothing, the function returns nullptr and nothing is installed.
  auto* column = contents ? qobject_cast<QBoxLayout*>(contents->layout()) : nullptr;
  if (!column) return nullptr;
  Install_Dut_Address_Boxes(panel);
  // The page becomes a child of the contents widget, so it lives and dies with that widget.
  auto* setup = new Network_Setup(contents);
  // The device trees take the page's spare height.
  column->insertWidget(0, setup, 4);
  // Queued, so it runs once the remote tab's own handler has disconnected: the
  // networks and addresses found belong to that link.
  for (const char* name : {"cmdRemConnect_0", "cmdRemConnect_1"})
    if (auto* button = panel->findChild<QPushButton*>(name))
      QObject::connect(
          button, &QPushButton::clicked, setup,
          [setup] {
            // A click that connected leaves the trees as they are. Only a click that ended the
            // link empties them.
            if (!Link.Instrument_Connected) setup->Empty_Trees();
          },
          Qt::QueuedConnection);
  return setup;
}
