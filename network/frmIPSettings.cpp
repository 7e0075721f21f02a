// "IP Properties": the DUT's and the instrument's addresses in the test network.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "config/IP_Address.h"
#include "network/Network_Dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace S = KR2270CSettings;

namespace {

// Indexes into `changed`, in the same order in which the constructor wires the three boxes.
enum Box { Dut_Box = 0, Base_Box = 1, Mask_Box = 2 };

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Address_Box(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setMaxLength(15);
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance("000.000.000.000") + 16);
  return box;
}

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

void Say(const char* text, const char* title) { Ui().Message_Box(text, title, Msg_Buttons::Ok, Msg_Icon::Information); }

// The common shape of the three checks: empty, then malformed (or refused by
// `extra`); the box gets its stored value back when it fails.
bool Check_Box(QLineEdit* box, const std::string& stored, const char* empty_text, const char* empty_title,
               bool focus_on_empty, const char* bad_text, const char* bad_title, bool (*extra)(const std::array<int, 4>&)) {
  // An empty box is reported first, before any parsing; only the DUT and base checks move the
  // focus back to the box.
  const std::string text = box->text().toStdString();
  if (text.empty()) {
    Say(empty_text, empty_title);
    box->setText(Q(stored));
    if (focus_on_empty) box->setFocus();
    return false;
  }
  const auto fields = IP_Address::Fields_Of(text);
  // Fields_Of gives nothing for malformed text, and `extra` runs only on text that parsed.
  if (!fields || (extra && !extra(*fields))) {
    Say(bad_text, bad_title);
    box->setText(Q(stored));
    return false;
  }
  return true;
}

}  // namespace

// Lays out the mode checkbox, the DUT and instrument groups and the OK row, filters keys in the
// three address boxes, then loads the values.
frmIPSettings::frmIPSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("frmIPSettings");
  setWindowTitle("IP Properties");
  auto* layout = new QVBoxLayout(this);
  chkIPAuto = new QCheckBox("Assign IP Address to DUT Automatically", this);
  chkIPAuto->setObjectName("chkIPAuto");
  layout->addWidget(chkIPAuto);

  auto* dut = new QGroupBox("Device Under Test", this);
  dut->setObjectName("frDUT");
  auto* dut_form = new QFormLayout(dut);
  DUTIPAddr = Address_Box("DUTIPAddr", dut);
  cmdListIPAddresses = Button("cmdListIPAddresses", "List IP Addresses...", dut);
  dut_form->addRow("IP Address:", DUTIPAddr);
  dut_form->addRow("", cmdListIPAddresses);
  layout->addWidget(dut);

  auto* unit = new QGroupBox("KR2270C", this);
  unit->setObjectName("frKR2270C");
  auto* unit_form = new QFormLayout(unit);
  SigGen_IPAddr = Address_Box("SigGen_IPAddr", unit);
  SigGen_SubNet = Address_Box("SigGen_SubNet", unit);
  cmdAutoBaseIP = Button("cmdAutoBaseIP", "Auto Set Base IP Addr.", unit);
  unit_form->addRow("IP Address:", SigGen_IPAddr);
  unit_form->addRow("Subnet Mask:", SigGen_SubNet);
  unit_form->addRow("", cmdAutoBaseIP);
  layout->addWidget(unit);

  cmdOK = Button("cmdOK", "OK", this);
  // OK is not the default button; Return in an address box is caught by the event filter below,
  // which runs that box's check instead.
  cmdOK->setDefault(false);
  cmdOK->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  layout->addLayout(buttons);

  // textEdited fires only on typing, so Form_Load's setText leaves the flags false; code that
  // fills a box itself, as the two buttons do, sets the flag by hand.
  const std::array<QLineEdit*, 3> boxes{DUTIPAddr, SigGen_IPAddr, SigGen_SubNet};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->installEventFilter(this);
    connect(boxes[i], &QLineEdit::textEdited, this, [this, i] { changed[i] = true; });
  }
  connect(chkIPAuto, &QCheckBox::clicked, this, &frmIPSettings::chkIPAuto_Click);
  connect(cmdAutoBaseIP, &QPushButton::clicked, this, &frmIPSettings::cmdAutoBaseIP_Click);
  connect(cmdListIPAddresses, &QPushButton::clicked, this, &frmIPSettings::cmdListIPAddresses_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmIPSettings::OK_Click);
  Form_Load();
}

void frmIPSettings::Show_Modal(QWidget* parent) {
  frmIPSettings form(parent);
  form.exec();
}

// Runs the checkbox handler so the boxes' enabled state matches the loaded mode, then clears the
// flags last.
void frmIPSettings::Form_Load() {
  DUTIPAddr->setText(Q(Test_Config.DUT_IP_Address));
  SigGen_IPAddr->setText(Q(Test_Config.Base_IP_Address));
  SigGen_SubNet->setText(Q(Test_Config.Base_Subnet_Mask));
  chkIPAuto->setChecked(Test_Config.IP_Auto);
  chkIPAuto_Click();
  changed = {};
}

// Return or Enter runs only the check of the box it was pressed in and is swallowed either way.
// Editing keys and Ctrl shortcuts pass, and any other key is swallowed unless it types a single
// digit or dot.
bool frmIPSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (watched == DUTIPAddr) Check_DUT_Address();
    else if (watched == SigGen_IPAddr) Check_Base_Address();
    else if (watched == SigGen_SubNet) Check_Subnet_Mask();
    return true;
  }
  const QString text = key->text();
  const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Left ||
                       key->key() == Qt::Key_Right || key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                       key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (editing || (key->modifiers() & Qt::ControlModifier)) return false;
  // Only digits and the dots between them.
  return !(text.size() == 1 && (text[0].isDigit() || text[0] == '.'));
}

// Automatic assignment disables every address box and both buttons; unticking it enables them
// again.
void frmIPSettings::chkIPAuto_Click() {
  const bool manual = !chkIPAuto->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{cmdListIPAddresses, cmdAutoBaseIP, DUTIPAddr, SigGen_IPAddr,
                                                         SigGen_SubNet})
    widget->setEnabled(manual);
}

// The DUT address needs nothing beyond the dotted form.
bool frmIPSettings::Check_DUT_Address() {
  return Check_Box(DUTIPAddr, Test_Config.DUT_IP_Address, "No DUT IP Address entered.", "DUT IP Address", true,
                   "DUT IP Address has only 4 values, and each value must be a number between 0 and 255",
                   "DUT IP Address", nullptr);
}

bool frmIPSettings::Check_Subnet_Mask() {
  return Check_Box(SigGen_SubNet, Test_Config.Base_Subnet_Mask, "No SubNet Mask entered.", "Subnet Mask Address",
                   false, "Address has only 4 values, and each value must be a number between 0 and 255",
                   "Subnet Mask", nullptr);
}

// Any address whose fourth field is 255 fails with the same message as a malformed one.
bool frmIPSettings::Check_Base_Address() {
  // The instrument cannot take the subnet's broadcast address.
  return Check_Box(SigGen_IPAddr, Test_Config.Base_IP_Address, "No KR2270C IP Address entered.", "Base IP Address",
                   true, "KR2270C IP Address has only 4 values, and each value must be a number between 0 and 255",
                   "Base IP Address", [](const std::array<int, 4>& fields) { return fields[3] != 255; });
}

void frmIPSettings::cmdAutoBaseIP_Click() {
  if (DUTIPAddr->text() == "0.0.0.0") {
    Say("The DUT IP Address is configured as 0.0.0.0\r\nplease change to a valid IP Address.",
        "Invalid DUT IP Address");
    return;
  }
  if (!Check_DUT_Address()) return;
  // The dereference holds because Check_DUT_Address has just accepted the text. setText does not
  // fire textEdited, so the flag is set by hand below.
  SigGen_IPAddr->setText(Q(IP_Address::Base_Beside(*IP_Address::Fields_Of(DUTIPAddr->text().toStdString()))));
  changed[Base_Box] = true;
}

void frmIPSettings::cmdListIPAddresses_Click() {
  const std::string picked = frmlistip::Pick(this);
  // An empty pick leaves the box and its flag as they were.
  if (picked.empty()) return;
  DUTIPAddr->setText(Q(picked));
  changed[Dut_Box] = true;
}

// Offline, the mode and any edited addresses go into Test_Config; when connected, each goes to the
// instrument and is read back. Only edited boxes are sent, and the base address and mask travel in
// one command, so a change to either sends both.
void frmIPSettings::OK_Click() {
  const bool live = Link.Instrument_Connected;
  const bool automatic = chkIPAuto->isChecked();
  const bool edited = changed[Dut_Box] || changed[Base_Box] || changed[Mask_Box];
  // The boxes are checked before anything is sent, so a refused OK leaves the
  // instrument as it was.
  if (edited) {
    Busy_Cursor_Scope busy;
    cmdOK->setText("Please wait...");
    cmdOK->setEnabled(false);
    // Each check shows its own message, so all three run.
    const bool dut_ok = Check_DUT_Address();
    const bool mask_ok = Check_Subnet_Mask();
    const bool base_ok = Check_Base_Address();
    cmdOK->setText("OK");
    cmdOK->setEnabled(true);
    if (!dut_ok || !mask_ok || !base_ok) return;
    // E.g. editing the DUT address and then ticking automatic assignment refuses OK, and the mode
    // is not sent either.
    if (automatic) {
      Say("The edited addresses cannot be used while \"Assign IP Address to DUT Automatically\" is ticked.\r\n"
          "Untick it to use them, or close this window to keep the addresses as they were.",
          "IP Properties");
      return;
    }
  }
  // The mode is sent whenever OK passes, whether or not any box was edited.
  if (live) {
    S::Set_IP_Properties_Mode(automatic);
    S::Get_IP_Properties_Mode();
  } else {
    Test_Config.IP_Auto = automatic;
  }
  if (edited) {
    if (live) {
      if (changed[Dut_Box]) {
        S::Set_DUT_IP(DUTIPAddr->text().toStdString());
        S::Get_DUT_IP();
      }
      if (changed[Base_Box] || changed[Mask_Box]) {
        S::Set_IP_Parameters(SigGen_IPAddr->text().toStdString(), SigGen_SubNet->text().toStdString());
        S::Get_IP_Parameters();
      }
    } else {
      // Offline, all three boxes are stored, whether edited or not.
      Test_Config.DUT_IP_Address = DUTIPAddr->text().toStdString();
      Test_Config.Base_IP_Address = SigGen_IPAddr->text().toStdString();
      Test_Config.Base_Subnet_Mask = SigGen_SubNet->text().toStdString();
    }
    // Both pending marks are cleared only when a box was edited, whether connected or not.
    Test_Config.Pending_DUT_IP = false;
    Test_Config.Pending_Base_IP = false;
  }
  accept();
}
