/*
 * Builds the remote-connection tab: a GPIB/LAN interface choice, a protocol choice for each
 * interface, and one connection frame per interface, of which only one is visible at a time. Every
 * option starts disabled until Apply_Remote_Option_Plan stores a plan in plan_, which
 * Enable_Options keeps reading afterwards. Each click on an interface or protocol option rewrites
 * Link.Remote_Interface from the checked buttons. Connect buttons, the scan list and Enter in
 * either address box all go through cmdRemConnect_Click with index 0 for GPIB and 1 for LAN.
 */
#include "config/Remote_Tab.h"

#include "config/System_Utilities_Widgets.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/VisaPort.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

using namespace System_Utilities_Widgets;

namespace {

// Each button's group id equals its position, so idClicked hands the index straight to the click
// handlers. For example, {"GPIB", "LAN"} gives ids 0 and 1. Callers drop the returned group and
// reach it later through a button's group().
template <std::size_t N>
QButtonGroup* Option_Array(std::array<QRadioButton*, N>& options, const char* name,
                           const std::array<const char*, N>& captions, QWidget* parent, QLayout* layout) {
  auto* group = new QButtonGroup(parent);
  for (std::size_t i = 0; i < N; ++i) {
    options[i] = Named<QRadioButton>(Indexed(name, static_cast<int>(i)), parent, captions[i]);
    options[i]->setEnabled(false);
    group->addButton(options[i], static_cast<int>(i));
    layout->addWidget(options[i]);
  }
  return group;
}

// Both the main Return key and the keypad Enter key count.
bool Is_Enter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Both connection frames start hidden until an interface is chosen. Connect_Signals must run last,
// because it uses every widget the builders create.
Remote_Tab::Remote_Tab(QWidget* parent) : QWidget(parent) {
  setObjectName("Remote_Tab");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Build_Options());
  layout->addWidget(frGPIBRemConn = Build_Gpib_Frame());
  layout->addWidget(frEthRemConn = Build_Lan_Frame());
  layout->addStretch(1);
  frGPIBRemConn->hide();
  frEthRemConn->hide();
  Connect_Signals();
}

QWidget* Remote_Tab::Build_Options() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* interface_frame = Frame("frRemInterface", "Remote Interface", row);
  Option_Array<2>(optRemInterface, "optRemInterface", {"GPIB", "LAN"}, interface_frame,
                  new QVBoxLayout(interface_frame));
  layout->addWidget(interface_frame);

  // The two protocol frames sit side by side in the row; Show_Interface_Frames keeps exactly one
  // of them visible.
  frRemProtocol[0] = Frame("frRemProtocol_0", "Protocol", row);
  Option_Array<2>(optGPIBProtocol, "optGPIBProtocol", {"488.2", "VISA"}, frRemProtocol[0],
                  new QVBoxLayout(frRemProtocol[0]));
  frRemProtocol[1] = Frame("frRemProtocol_1", "Protocol", row);
  Option_Array<2>(optEthProtocol, "optEthProtocol", {"Sockets", "VISA"}, frRemProtocol[1],
                  new QVBoxLayout(frRemProtocol[1]));
  // The instrument's raw-socket port is not offered: every LAN exchange goes through VISA.
  optEthProtocol[0]->hide();
  // The spacer pushes the one visible VISA button to the top of the LAN protocol frame.
  frRemProtocol[1]->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  for (QGroupBox* frame : frRemProtocol) layout->addWidget(frame);
  frRemProtocol[1]->hide();
  return row;
}

QGroupBox* Remote_Tab::Build_Gpib_Frame() {
  auto* frame = Frame("frGPIBRemConn", "Remote Connection - GPIB", this);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(Named<QLabel>("lblGPIBAddress", frame, "GPIB Address:"), 0, 0);
  // The address box starts at 25 and is sized for four digits plus a margin.
  txtGPIBAddress = Named<QLineEdit>("txtGPIBAddress", frame, "25");
  txtGPIBAddress->setMaximumWidth(txtGPIBAddress->fontMetrics().horizontalAdvance("0000") + 16);
  grid->addWidget(txtGPIBAddress, 0, 1, Qt::AlignLeft);
  cmdRemConnect[0] = Named<QPushButton>("cmdRemConnect_0", frame, "Connect");
  cmdRemConnect[0]->setEnabled(false);
  grid->addWidget(cmdRemConnect[0], 0, 2);
  cmdGPIBScan = Named<QPushButton>("cmdGPIBScan", frame, "Scan for Instruments");
  cmdGPIBScan->setEnabled(false);
  grid->addWidget(cmdGPIBScan, 1, 0, 1, 3);
  lstGPIBInstList = Named<QListWidget>("lstGPIBInstList", frame);
  // The list is capped at about five text lines in height.
  lstGPIBInstList->setMaximumHeight(lstGPIBInstList->fontMetrics().height() * 5 + 8);
  grid->addWidget(lstGPIBInstList, 2, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  return frame;
}

QGroupBox* Remote_Tab::Build_Lan_Frame() {
  auto* frame = Frame("frEthRemConn", "Remote Connection - LAN", this);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(Named<QLabel>("lblHostEntry", frame, "IP Address or Hostname:"), 0, 0, 1, 3);
  cmbHost_IPAddr = Named<QComboBox>("cmbHost_IPAddr", frame);
  cmbHost_IPAddr->setEditable(true);
  // The history is kept by the connect handler, not by the box on Enter.
  cmbHost_IPAddr->setInsertPolicy(QComboBox::NoInsert);
  grid->addWidget(cmbHost_IPAddr, 1, 0, 1, 2);
  cmdRemConnect[1] = Named<QPushButton>("cmdRemConnect_1", frame, "Connect");
  cmdRemConnect[1]->setEnabled(false);
  grid->addWidget(cmdRemConnect[1], 1, 2);

  // Each entry pairs a caption, an object name and the member to fill, so one loop creates all
  // four value labels.
  struct Info_Row {
    const char* caption;
    const char* name;
    QLabel** label;
  };
  const Info_Row rows[] = {{"DHCP Mode:", "lblDHCPMode", &lblDHCPMode},
                           {"IP Address:", "lblIP", &lblIP},
                           {"Subnet Mask:", "lblSM", &lblSM},
                           {"Hostname:", "lblHostname", &lblHostname}};
  // Rows 0 and 1 hold the host caption and the host box, so the info rows take rows 2 to 5.
  int row = 2;
  for (const Info_Row& info : rows) {
    grid->addWidget(new QLabel(info.caption, frame), row, 0);
    *info.label = Named<QLabel>(info.name, frame);
    grid->addWidget(*info.label, row++, 1, 1, 2);
  }
  grid->setColumnStretch(1, 1);
  return frame;
}

void Remote_Tab::Connect_Signals() {
  // Each group is found through its first button, because Option_Array's return value was
  // discarded.
  auto group_of = [](QRadioButton* option) { return option->group(); };
  connect(group_of(optRemInterface[0]), &QButtonGroup::idClicked, this, &Remote_Tab::optRemInterface_Click);
  connect(group_of(optGPIBProtocol[0]), &QButtonGroup::idClicked, this, &Remote_Tab::optGPIBProtocol_Click);
  connect(group_of(optEthProtocol[0]), &QButtonGroup::idClicked, this, &Remote_Tab::optEthProtocol_Click);
  for (int i = 0; i < 2; ++i)
    connect(cmdRemConnect[i], &QPushButton::clicked, this, [this, i] { cmdRemConnect_Click(i); });
  connect(cmdGPIBScan, &QPushButton::clicked, this, &Remote_Tab::cmdGPIBScan_Click);
  connect(lstGPIBInstList, &QListWidget::itemClicked, this, &Remote_Tab::lstGPIBInstList_Click);
  connect(lstGPIBInstList, &QListWidget::itemDoubleClicked, this, &Remote_Tab::lstGPIBInstList_DblClick);
  connect(cmbHost_IPAddr, &QComboBox::editTextChanged, this, &Remote_Tab::cmbHost_IPAddr_Change);
  txtGPIBAddress->installEventFilter(this);
  // The filter goes on the combo's inner line edit, since that is the object eventFilter compares
  // against.
  cmbHost_IPAddr->lineEdit()->installEventFilter(this);
}

void Remote_Tab::Apply_Remote_Option_Plan(const Remote_Option_Plan& plan) {
  // The plan is stored first, because Enable_Options reads plan_ rather than its argument. A
  // negative Gpib_Protocol_Selected leaves the GPIB protocol buttons as they are.
  plan_ = plan;
  Enable_Options(true);
  if (plan.Gpib_Protocol_Selected >= 0) optGPIBProtocol[plan.Gpib_Protocol_Selected]->setChecked(true);
  optEthProtocol[1]->setChecked(plan.Lan_Visa_Selected);
  cmdRemConnect[0]->setEnabled(plan.Gpib_Connect_Enabled);
  cmdGPIBScan->setEnabled(plan.Gpib_Connect_Enabled);
  cmdRemConnect[1]->setEnabled(plan.Lan_Connect_Enabled);
  if (plan.Gpib_Interface_Selected) {
    optRemInterface[0]->setChecked(true);
    Show_Interface_Frames(false);
  }
  Recompute_Remote_Interface();
}

void Remote_Tab::Enable_Options(bool all) {
  // When all is false, an option stays enabled only if the plan allows it and it matches the
  // current choice. For example, on a LAN link the GPIB interface option is disabled. The Sockets
  // option is always disabled.
  const bool lan = !Is_Gpib_Bus(Link.Remote_Interface);
  const int gpib_protocol = optGPIBProtocol[1]->isChecked() ? 1 : 0;
  optRemInterface[0]->setEnabled(plan_.Gpib_Interface_Enabled && (all || !lan));
  optRemInterface[1]->setEnabled(plan_.Lan_Interface_Enabled && (all || lan));
  optGPIBProtocol[0]->setEnabled(plan_.Gpib_488_Enabled && (all || gpib_protocol == 0));
  optGPIBProtocol[1]->setEnabled(plan_.Gpib_Visa_Enabled && (all || gpib_protocol == 1));
  optEthProtocol[1]->setEnabled(plan_.Lan_Interface_Enabled);
  optEthProtocol[0]->setEnabled(false);
}

// Passing true shows the LAN protocol and connection frames and hides both GPIB frames; passing
// false does the reverse.
void Remote_Tab::Show_Interface_Frames(bool lan) {
  frRemProtocol[0]->setVisible(!lan);
  frGPIBRemConn->setVisible(!lan);
  frRemProtocol[1]->setVisible(lan);
  frEthRemConn->setVisible(lan);
}

void Remote_Tab::Recompute_Remote_Interface() {
  // The checked buttons map to one of four interfaces: LAN with Sockets or VISA, or GPIB with
  // 488.2 or VISA.
  if (optRemInterface[1]->isChecked())
    Link.Remote_Interface = optEthProtocol[0]->isChecked() ? Remote_Interface::Sockets : Remote_Interface::Visa_Lan;
  else
    Link.Remote_Interface = optGPIBProtocol[1]->isChecked() ? Remote_Interface::Visa_Gpib : Remote_Interface::Gpib;
}

void Remote_Tab::optRemInterface_Click(int Index) {
  Show_Interface_Frames(Index == 1);
  // Choosing LAN always checks VISA, because the Sockets option stays disabled and hidden.
  if (Index == 1) {
    optEthProtocol[0]->setEnabled(false);
    optEthProtocol[1]->setChecked(true);
  }
  Recompute_Remote_Interface();
}

void Remote_Tab::optGPIBProtocol_Click(int) {
  Recompute_Remote_Interface();
  // Only the VISA GPIB protocol runs the extra setup step; choosing 488.2 just updates the
  // interface.
  if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) Gpib_Visa_Protocol_Chosen();
}

void Remote_Tab::optEthProtocol_Click(int) {
  Recompute_Remote_Interface();
  // The VISA resource manager is opened as soon as LAN VISA is chosen.
  if (Link.Remote_Interface == Remote_Interface::Visa_Lan) VisaPort::Visa_Open_Resource_Manager();
}

void Remote_Tab::cmdGPIBScan_Click() {
  // Scanning is ignored unless the current interface is a GPIB bus. The list is cleared first so
  // that results from an earlier scan do not remain.
  if (!Is_Gpib_Bus(Link.Remote_Interface)) return;
  std::vector<std::string> found;
  lstGPIBInstList->clear();
  Scan_For_Instruments(found);
  for (const std::string& item : found) lstGPIBInstList->addItem(Q(item));
}

void Remote_Tab::lstGPIBInstList_Click() {
  // This returns early when the list is empty or no item is current, so the address box keeps its
  // text.
  if (lstGPIBInstList->count() == 0 || !lstGPIBInstList->currentItem()) return;
  txtGPIBAddress->setText(Q(Address_From_List_Item(S(lstGPIBInstList->currentItem()->text()))));
}

void Remote_Tab::lstGPIBInstList_DblClick() {
  // A double click connects only while the button reads "Connect". It fills the address box from
  // the item first, so the connection uses that address.
  if (cmdRemConnect[0]->text() != "Connect") return;
  lstGPIBInstList_Click();
  cmdRemConnect_Click(0);
}

void Remote_Tab::cmbHost_IPAddr_Change() {
  const std::string text = S(cmbHost_IPAddr->currentText());
  // The host text is coloured as an error when it is neither a valid IP address nor a valid
  // hostname.
  Set_Text_Colour(cmbHost_IPAddr, !(IsValid_LAN_IP_Address(text, false) || IsValid_Hostname(text)));
}

void Remote_Tab::Gpib_Address_Changed(int address) {
  txtGPIBAddress->setText(QString::number(address));
  // A new address empties the scan list.
  lstGPIBInstList->clear();
}

bool Remote_Tab::eventFilter(QObject* watched, QEvent* event) {
  // Index 0 is the GPIB address box, 1 is the host line edit and -1 is any other object. Other
  // objects and non-Enter events go to the base filter.
  const int index = watched == txtGPIBAddress ? 0 : watched == cmbHost_IPAddr->lineEdit() ? 1 : -1;
  if (index < 0 || !Is_Enter(event)) return QWidget::eventFilter(watched, event);
  // Enter connects; it never takes down a link that is up.
  if (cmdRemConnect[index]->isEnabled() && cmdRemConnect[index]->text() == "Connect") cmdRemConnect_Click(index);
  // Enter is consumed even when no connect happens, so the widget never receives it.
  return true;
}
