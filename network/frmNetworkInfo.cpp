// "Network Information": who is who in the test network.
#include "config/Globals.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "network/Network_Dialogs.h"
#include "network/Network_Shared.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What simulation mode shows, as an instrument on the bench would.
constexpr const char* Sample_Unit_MAC = "000B6B3562D7";
constexpr const char* Sample_DUT_MAC = "00E098F0FBCD";
constexpr const char* Sample_SSID = "myWireLan";

// Returns `text` unchanged when it does not start with `prefix`. For example "SSID: abc" with
// "SSID: " gives "abc", while "abc" stays "abc".
std::string Without_Prefix(const std::string& text, const std::string& prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

// Builds a titled group with one mouse-selectable label per row caption and stores the label
// pointers in labels[0] to labels[rows-1], so the caller's array needs at least as many slots as
// there are rows. Each label is named "<name>_<i>", for example "frInfoDUT_1" for the DUT's IP
// address.
QGroupBox* Frame(const char* name, const char* caption, std::initializer_list<const char*> rows, QLabel** labels,
                 QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  auto* form = new QFormLayout(frame);
  int i = 0;
  for (const char* row : rows) {
    labels[i] = new QLabel(frame);
    labels[i]->setObjectName(QString("%1_%2").arg(name).arg(i));
    labels[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(row, labels[i]);
    ++i;
  }
  return frame;
}

}  // namespace

// Splits the text into two-character groups joined by colons, so "AABBCCDDEEFF" becomes
// "AA:BB:CC:DD:EE:FF". An empty string gives "", and an odd length leaves a one-character last
// group.
std::string frmNetworkInfo::Pairs(const std::string& mac) {
  std::string text;
  for (std::size_t i = 0; i < mac.size(); i += 2) text += (i ? ":" : "") + mac.substr(i, 2);
  return text;
}

frmNetworkInfo::frmNetworkInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("frmNetworkInfo");
  setWindowTitle("Network Information");
  auto* layout = new QVBoxLayout(this);
  // Three row captions here, so three labels are written into lblKR2270C; the next two frames fill
  // two labels each.
  layout->addWidget(Frame("frInfoKR2270C", "KR2270C", {"MAC Address:", "IP Address:", "Subnet Mask:"},
                          lblKR2270C.data(), this));
  layout->addWidget(Frame("frInfoDUT", "Device Under Test", {"MAC Address:", "IP Address:"}, lblDUT.data(), this));
  layout->addWidget(Frame("frInfoIdentity", "Network Identity", {"SSID:", "BSSID:"}, lblIdentity.data(), this));
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Only mode 1 counts as live; any other value shows the sample MACs and identity. The IP
  // addresses and subnet mask come from Test_Config in both modes.
  const bool live = App.Operating_Mode == 1;
  const std::string unit_mac = live ? Connection.Unit_MAC_Address : Sample_Unit_MAC;
  lblKR2270C[0]->setText(QString::fromStdString(Pairs(unit_mac)));
  lblKR2270C[1]->setText(QString::fromStdString(Test_Config.Base_IP_Address));
  lblKR2270C[2]->setText(QString::fromStdString(Test_Config.Base_Subnet_Mask));
  lblDUT[0]->setText(QString::fromStdString(Pairs(live ? Test_Config.DUT_MAC_Address : Sample_DUT_MAC)));
  lblDUT[1]->setText(QString::fromStdString(Test_Config.DUT_IP_Address));
  using Network_Detail::Status_Panel_Text;
  // In live mode the SSID and BSSID are taken from status panel texts 2 and 3 with their caption
  // prefixes removed; a text without the prefix is shown as it is.
  lblIdentity[0]->setText(QString::fromStdString(live ? Without_Prefix(Status_Panel_Text(2), "SSID: ") : Sample_SSID));
  lblIdentity[1]->setText(
      QString::fromStdString(live ? Without_Prefix(Status_Panel_Text(3), "BSSID: ") : Pairs(Sample_Unit_MAC)));
}

// The dialog lives on the stack and exec blocks until OK or close; nothing is returned to the
// caller.
void frmNetworkInfo::Show_Modal(QWidget* parent) {
  frmNetworkInfo form(parent);
  form.exec();
}
