// "IP Address list": the addresses of this computer's network adapters, to pick the
// DUT's from when the DUT is a card in this computer.
#include "link/Ui_Services.h"
#include "network/Network_Dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Kept for the program run.
bool Show_Only_Wireless = true;

// Reads the operating system's adapters through QNetworkInterface for the list dialog.
class System_Adapters : public Network_Adapters {
 public:
  std::vector<Network_Adapter> List() const override;
};

// Skips loopback adapters and keeps the first IPv4 address of each remaining one. An adapter with
// no IPv4 address stays empty unless it is up. Adapters with an empty address are still returned;
// Load_List drops them. Wifi-type adapters get " Wireless Adapter" appended, so the wireless
// filter catches them even when their name lacks the word.
std::vector<Network_Adapter> System_Adapters::List() const {
  std::vector<Network_Adapter> adapters;
  for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
    if (adapter.type() == QNetworkInterface::Loopback) continue;
    std::string address;
    for (const QNetworkAddressEntry& entry : adapter.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        address = entry.ip().toString().toStdString();
        break;
      }
    // An adapter still waiting for DHCP is listed with 0.0.0.0, as the refresh is
    // offered for exactly that case.
    if (address.empty() && adapter.flags().testFlag(QNetworkInterface::IsUp)) address = "0.0.0.0";
    std::string description = adapter.humanReadableName().toStdString();
    if (adapter.type() == QNetworkInterface::Wifi) description += " Wireless Adapter";
    adapters.push_back({address, description});
  }
  return adapters;
}

// A case-insensitive substring test, used both on descriptions (the filter) and on whole lines
// (the selection).
bool Says_Wireless(const QString& text) { return text.contains("WIRELESS", Qt::CaseInsensitive); }

}  // namespace

// One shared instance, built on the first call and reused for the rest of the run.
const Network_Adapters& Computer_Adapters() {
  static const System_Adapters adapters;
  return adapters;
}

// Load_List runs last, after every signal is connected; its loading_ flag keeps the checkbox's
// toggled signal from re-entering it.
frmlistip::frmlistip(QWidget* parent, const Network_Adapters& adapters) : QDialog(parent), adapters_(adapters) {
  setObjectName("frmlistip");
  setWindowTitle("IP Addresses for devices on 'My Computer'");
  auto* layout = new QVBoxLayout(this);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  // Sized to show about 48 'x' characters across and eight lines down.
  List1->setMinimumSize(List1->fontMetrics().horizontalAdvance(QString(48, 'x')), List1->fontMetrics().height() * 8);
  chkShowAll = new QCheckBox("Show only 'Wireless' described devices", this);
  chkShowAll->setObjectName("chkShowAll");
  cmdRefresh = new QPushButton("Refresh IP Address from DNS server", this);
  cmdRefresh->setObjectName("cmdRefresh");
  cmdRelist = new QPushButton("Re-list IP Addresses", this);
  cmdRelist->setObjectName("cmdRelist");
  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  layout->addWidget(List1, 1);
  layout->addWidget(chkShowAll);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdRefresh);
  buttons->addWidget(cmdRelist);
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  layout->addLayout(buttons);
  connect(chkShowAll, &QCheckBox::toggled, this, &frmlistip::chkShowAll_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmlistip::cmdRefresh_Click);
  connect(cmdRelist, &QPushButton::clicked, this, &frmlistip::cmdRelist_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmlistip::OK_Click);
  connect(List1, &QListWidget::itemDoubleClicked, this, &frmlistip::List1_DblClick);
  Load_List();
}

// Returns "" when the dialog is closed without OK, because Load_List clears `picked` and only
// OK_Click sets it.
std::string frmlistip::Pick(QWidget* parent) {
  frmlistip form(parent);
  form.exec();
  return form.picked;
}

void frmlistip::Load_List() {
  loading_ = true;
  // Setting the check state emits toggled when the state changes; loading_ makes chkShowAll_Click
  // return at once instead of recursing into Load_List.
  chkShowAll->setChecked(Show_Only_Wireless);
  picked.clear();
  List1->clear();
  for (const auto& [address, description] : adapters_.List()) {
    const QString line = QString::fromStdString(address + " : " + description);
    // Adapters without an address are always skipped. The wireless filter looks only at the
    // description, while the selection below tests the whole line.
    if (address.empty() || (Show_Only_Wireless && !Says_Wireless(QString::fromStdString(description)))) continue;
    List1->addItem(line);
    // Each wireless line becomes current as it is added, so the last wireless entry ends up
    // selected. With no wireless line, nothing is selected.
    if (Says_Wireless(line)) List1->setCurrentRow(List1->count() - 1);
  }
  loading_ = false;
}

// The checked state becomes the run-wide Show_Only_Wireless, so the choice persists into later
// openings of the dialog.
void frmlistip::chkShowAll_Click() {
  if (loading_) return;
  Show_Only_Wireless = chkShowAll->isChecked();
  Load_List();
}

// Clears the list and pumps events for 250 ms in 20 ms steps (about 13 rounds), so the "Please
// Wait..." caption and the empty list repaint before the reload.
void frmlistip::cmdRelist_Click() {
  cmdRelist->setText("Please Wait...");
  List1->clear();
  const std::int64_t due = Ui().Monotonic_Ms() + 250;
  while (Ui().Monotonic_Ms() < due) {
    Ui().Process_Events();
    Ui().Sleep_Ms(20);
  }
  Load_List();
  cmdRelist->setText("Re-list IP Addresses");
}

// The message box comes first. Load_List runs right after ipconfig is started, so the message asks
// the user to re-list to see DHCP changes.
void frmlistip::cmdRefresh_Click() {
  Ui().Message_Box("This may take a few moments to update.\r\nRelist the IP Addresses to view DHCP changes",
                   "IP Address Refresh", Msg_Buttons::Ok, Msg_Icon::Information);
  Ui().Start_Program("ipconfig", {"/flushdns"});
  Ui().Start_Program("ipconfig", {"/registerdns"});
  Load_List();
}

void frmlistip::OK_Click() {
  QListWidgetItem* line = List1->currentItem();
  if (!line) {
    Ui().Message_Box("You have not selected an IP Address to use", "", Msg_Buttons::Ok, Msg_Icon::Information);
    return;
  }
  picked = line->text().section(" : ", 0, 0).toStdString();
  accept();
}

// A double-click takes the same path as OK, including the no-selection message.
void frmlistip::List1_DblClick() { OK_Click(); }
