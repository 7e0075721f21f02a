/*
 * Keeps the two DUT MAC address boxes and the packet-type options of the receiver and signal
 * generator tabs in step. An event filter lets only hex digits and editing keys into the boxes and
 * confirms on Enter or when a box loses focus. Confirm checks the text; with an instrument
 * connected it sends the address through the settings layer and reads it back, and without one it
 * stores it in Test_Config. Show_Addresses sets each box's text and enabled state from the packet
 * type and test mode. Install_Dut_Address_Boxes builds any missing frames before the object wires
 * the widgets by name.
 */
#include "network/Dut_Address_Boxes.h"

#include "config/Command_Values.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/TestSetupForm.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace S = KR2270CSettings;

namespace {

constexpr const char* Broadcast_Address = "FFFFFFFFFFFF";

// Passes only exactly one typed character in 0-9, a-f or A-F. A key with no text, or with several
// characters, fails.
bool Is_Hex_Key(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text[0];
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The group bit: the first byte odd makes the address a multicast one.
bool Has_Group_Bit(const QString& mac) {
  bool ok = false;
  // Only the first two digits are read: "01AB..." has first byte 1 and the bit set, "02AB..." does
  // not, and digits that are not hex give false.
  const int first = mac.left(2).toInt(&ok, 16);
  return ok && (first & 1) != 0;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A tab's "Packet Type" frame below the tab's `anchor` frame: its unicast and
// broadcast options (`options`_0 and _1) and its MAC address box.
void Build_Packet_Type_Frame(QWidget* panel, const char* anchor, const char* frame_name, const char* options,
                             int index) {
  // Nothing is built unless the anchor exists and its parent uses a box layout. The new frame goes
  // directly below the anchor.
  QWidget* above = panel->findChild<QWidget*>(anchor);
  QWidget* contents = above ? above->parentWidget() : nullptr;
  auto* column = contents ? qobject_cast<QBoxLayout*>(contents->layout()) : nullptr;
  if (!column) return;
  auto* frame = new QGroupBox("Packet Type", contents);
  frame->setObjectName(frame_name);
  auto* grid = new QGridLayout(frame);
  auto* unicast = new QRadioButton("Unicast", frame);
  unicast->setObjectName(QString("%1_0").arg(options));
  unicast->setChecked(true);
  auto* broadcast = new QRadioButton("Broadcast", frame);
  broadcast->setObjectName(QString("%1_1").arg(options));
  // The box starts with the stored address. Its 12-character limit is also the exact length
  // Confirm requires.
  auto* mac = new QLineEdit(Q(Test_Config.DUT_MAC_Address), frame);
  mac->setObjectName(QString("txtMACAddress_%1").arg(index));
  mac->setMaxLength(12);
  mac->setToolTip("MAC address of the DUT: 12 hexadecimal digits");
  mac->setMaximumWidth(mac->fontMetrics().horizontalAdvance("DDDDDDDDDDDD") + 16);
  grid->addWidget(unicast, 0, 0);
  grid->addWidget(broadcast, 0, 1);
  grid->addWidget(new QLabel("DUT MAC Address:", frame), 1, 0);
  grid->addWidget(mac, 1, 1);
  grid->setColumnStretch(2, 1);
  column->insertWidget(column->indexOf(above) + 1, frame);
}

}  // namespace

// Looks up the widgets by name; a missing one stays null, and each use checks for that. The object
// is a child of the panel, which is how Install finds it again.
Dut_Address_Boxes::Dut_Address_Boxes(QWidget* panel) : QObject(panel), panel_(panel) {
  setObjectName("Dut_Address_Boxes");
  for (int i = 0; i < 2; ++i) {
    txtMACAddress[i] = panel->findChild<QLineEdit*>(QString("txtMACAddress_%1").arg(i));
    optRxType[i] = panel->findChild<QRadioButton*>(QString("optRxType_%1").arg(i));
    optRxTypeSG[i] = panel->findChild<QRadioButton*>(QString("optRxTypeSG_%1").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtMACAddress[i];
    if (!box) continue;
    box->installEventFilter(this);
    // The twin follows every key.
    connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
      if (QLineEdit* twin = txtMACAddress[1 - i]) twin->setText(text);
    });
  }
  for (auto* options : {&optRxType, &optRxTypeSG})
    for (int i = 0; i < 2; ++i)
      if (QRadioButton* option = (*options)[i])
        connect(option, &QRadioButton::clicked, this, [this, i] { Packet_Type_Click(i == 1); });
}

bool Dut_Address_Boxes::eventFilter(QObject* watched, QEvent* event) {
  // Only the two boxes install this filter, so anything other than box 0 is box 1.
  const int index = watched == txtMACAddress[0] ? 0 : 1;
  if (event->type() == QEvent::FocusOut) {
    Confirm(index);
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    Confirm(index);
    // Returning true consumes Enter, so it goes no further than the box.
    return true;
  }
  const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                       key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Tab ||
                       key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ControlModifier);
  // Any other key is swallowed unless it is a single hex digit. Ctrl combinations pass, so copy
  // and paste still work.
  return !editing && !Is_Hex_Key(key->text());
}

void Dut_Address_Boxes::Confirm(int index) {
  QLineEdit* box = txtMACAddress[static_cast<std::size_t>(index)];
  // The message box takes the focus away, which must not confirm again.
  if (!box || confirming_) return;
  confirming_ = true;
  const QString text = box->text();
  if (text.size() != 12) {
    Ui().Message_Box("You must have 12 characters for the MAC address", "DUT Mac Address", Msg_Buttons::Ok,
                     Msg_Icon::Information);
  } else if (!Command_Values::Is_MAC_Address(text.toStdString())) {
    // The keys are filtered, but a pasted text is not.
    Ui().Message_Box(Command_Values::Mac_Digits_Text, "DUT Mac Address", Msg_Buttons::Ok, Msg_Icon::Information);
  } else if (PW3391A_In_Use() && Has_Group_Bit(text)) {
    Ui().Message_Box(
        "PW3391A only supports Unicast packets.\r\n\r\nValid MAC Addresses for Unicast packets are\r\nspecified by the "
        "first two digitals of the\r\nMAC Address being even.\r\n\r\nE.g. x0, x2, x4, x6, x8, xA, xC, xE",
        "Invalid MAC Address for PW3391A", Msg_Buttons::Ok, Msg_Icon::Information);
  } else {
    // Stored in upper case. After the instrument write and read-back, both boxes are set from
    // Test_Config, so they show the kept value rather than the typed one.
    const std::string mac = text.toUpper().toStdString();
    for (QLineEdit* each : txtMACAddress)
      if (each) each->setText(Q(mac));
    if (Link.Instrument_Connected) {
      S::Set_DUT_MAC_Address(mac);
      S::Get_DUT_MAC_Address();
    } else {
      Test_Config.DUT_MAC_Address = mac;
    }
    for (QLineEdit* each : txtMACAddress)
      if (each) each->setText(Q(Test_Config.DUT_MAC_Address));
  }
  confirming_ = false;
}

void Dut_Address_Boxes::Packet_Type_Click(bool broadcast) {
  // When connected, the choice goes to the instrument and is read back. When not connected, only
  // the matching option on both tabs is checked.
  if (Link.Instrument_Connected) {
    S::Set_Rx_Packet_Type(broadcast ? "Broadcast" : "Unicast");
    S::Get_Rx_Packet_Type();
  } else {
    // Both tabs show the one choice.
    for (auto* options : {&optRxType, &optRxTypeSG})
      if (QRadioButton* option = (*options)[broadcast ? 1 : 0]) option->setChecked(true);
  }
  Show_Addresses();
}

void Dut_Address_Boxes::Show_Addresses() {
  // Without the receiver tab's second option, the stored Rx_Packet_Type decides. Broadcast puts
  // the all-ones address in both boxes.
  const bool broadcast = optRxType[1] ? optRxType[1]->isChecked() : Test_Config.Rx_Packet_Type == "Broadcast";
  auto* mode = panel_->findChild<QComboBox*>("cmbTestMode");
  const bool direct = mode && mode->currentText() == "Direct";
  for (QLineEdit* box : txtMACAddress) {
    if (!box) continue;
    box->setText(broadcast ? Broadcast_Address : Q(Test_Config.DUT_MAC_Address));
    // A box can be edited only in Direct test mode with unicast chosen.
    box->setEnabled(direct && !broadcast);
  }
  // The receiver plots cannot show results the instrument cannot read: the DUT's.
  const bool rx_broadcast = optRxType[1] && optRxType[1]->isChecked();
  // Searches every top-level window for lblBroadcast widgets, not just this panel.
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* note : top->findChildren<QWidget*>("lblBroadcast")) note->setVisible(rx_broadcast || direct);
}

// A second call returns the object already made. Each frame is built only when its address box is
// not there yet.
Dut_Address_Boxes* Install_Dut_Address_Boxes(QWidget* panel) {
  if (auto* existing = panel->findChild<Dut_Address_Boxes*>()) return existing;
  if (!panel->findChild<QWidget*>("txtMACAddress_0"))
    Build_Packet_Type_Frame(panel, "frPacketStructure", "frPacketType", "optRxType", 0);
  if (!panel->findChild<QWidget*>("txtMACAddress_1"))
    Build_Packet_Type_Frame(panel, "frSigGenSignal", "frPacketTypeSG", "optRxTypeSG", 1);
  return new Dut_Address_Boxes(panel);
}
