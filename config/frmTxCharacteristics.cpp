/*
 * Lets the user set the transmitter's frame type, transmission type, packet length, payload
 * pattern, preamble and loopback interval, and shows how many payload chips or symbols the length
 * gives. Prepare loads the controls from Test_Config with preparing_ set, so the change signals it
 * triggers raise no change flags; edits by the user raise a flag per setting. OK then goes through
 * the flagged settings in a fixed order, sending each to the instrument when connected, and stops
 * with the dialog still open if the length or interval is refused. Closing by the window frame
 * drops the edits and hides the dialog.
 */
#include "config/frmTxCharacteristics.h"

#include "config/Dialog_Keys.h"
#include "config/Edit_Box_Rules.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"
#include "link/Misc.h"
#include "link/Ui_Services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace System_Utilities_Widgets;
namespace Set = KR2270CSettings;

namespace {

bool Connected() { return Link.Instrument_Connected; }

// Mbit/s of a rate text written with either decimal separator.
float Rate_Of(const std::string& text) {
  // Commas become points so that "5,5" reads as 5.5; text strtof cannot read gives 0, which the
  // callers treat as no rate.
  std::string wire = text;
  std::replace(wire.begin(), wire.end(), ',', '.');
  return std::strtof(wire.c_str(), nullptr);
}

void Show_Text(QComboBox* list, const QString& text) {
  const int at = list->findText(text);
  // A text the list lacks leaves the current selection as it was.
  if (at >= 0) list->setCurrentIndex(at);
}

QString Long_Or_Short(const std::string& word) {
  // Any word other than LONG, in any case, shows as Short.
  return QString::fromStdString(word).compare("LONG", Qt::CaseInsensitive) == 0 ? "Long" : "Short";
}

}  // namespace

std::string Payload_Length_Text(std::int32_t length) {
  const auto& c = Test_Config;
  // Bytes added to the data length: 64 in NETWORK mode, otherwise 28.
  const float overhead = c.Test_Mode == "NETWORK" ? 64.0f : 28.0f;
  const float bytes = overhead + static_cast<float>(length);
  // DSSS/CCK cases, counted in chips: standard 0, or standard 1 or 3 with a rate code of 0 to 3.
  const bool dsss = c.Std_Index == 0 || (c.Std_Index == 1 && c.Rate_Code >= 0 && c.Rate_Code <= 3) ||
                    (c.Std_Index == 3 && c.N_Rate_Code >= 0 && c.N_Rate_Code <= 3);
  const float rate = Rate_Of(c.Std_Index == 3 ? c.N_Tx_Data_Rate : c.Data_Rate);
  float n = 0.0f;
  if (dsss) {
    // 11 chips per bit, e.g. 1000 data bytes outside NETWORK at 11 Mbit/s: 8 * 1028 * 11 / 11 =
    // 8224 chips.
    n = rate > 0.0f ? 8.0f * bytes * 11.0f / rate : 0.0f;
  } else if (c.Std_Index == 3 && (c.N_PPDU_Format == "HTMF" || c.N_PPDU_Format == "HTGF")) {
    const float info_rate = Rate_Of(c.N_Info_Rate);
    const float symbol = c.N_PPDU_Format == "HTMF" && c.N_Guard_Interval != "LONG" ? 3.6f : 4.0f;
    // HT formats count 294 bits on top of the data bits, over the info rate times the symbol time
    // (3.6 for HTMF with a guard interval other than LONG, otherwise 4), e.g. 1000 bytes at 65
    // with 4: 8294 / 260 = 31.9 before rounding up.
    n = info_rate > 0.0f ? (8.0f * static_cast<float>(length) + 294.0f) / (info_rate * symbol) : 0.0f;
  } else {
    // Other OFDM cases, e.g. 1000 data bytes outside NETWORK at 54 Mbit/s: 8224 / 216 = 38.07
    // before rounding up.
    n = rate > 0.0f ? 8.0f * bytes / (4.0f * rate) : 0.0f;
  }
  return "(" + std::to_string(Misc::Round_Up(n)) + (dsss ? " Payload Chips)" : " Payload Symbols)");
}

frmTxCharacteristics::frmTxCharacteristics(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTxCharacteristics");
  setWindowTitle("Tx Characteristics");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* types = new QGridLayout;
  cmbTransType = Named<QComboBox>("cmbTransType", this);
  cmbTransType->addItems({"Framed", "Continuous"});
  cmbFrameType = Named<QComboBox>("cmbFrameType", this);
  cmbFrameType->addItems({"Data", "ACK"});
  types->addWidget(new QLabel("Transmission Type:", this), 0, 0);
  types->addWidget(cmbTransType, 0, 1);
  types->addWidget(new QLabel("Frame Type:", this), 1, 0);
  types->addWidget(cmbFrameType, 1, 1);
  layout->addLayout(types);

  auto* frame = Frame("frPacketStructure", "Packet Structure", this);
  auto* grid = new QGridLayout(frame);
  Loopback_Pktlength = Named<QLineEdit>("Loopback_Pktlength", frame, "1000");
  Loopback_Pktlength->setMaxLength(5);
  Loopback_Pktlength->setFixedWidth(Loopback_Pktlength->fontMetrics().horizontalAdvance("000000") + 12);
  txtsymchip = Named<QLabel>("txtsymchip", frame, "( 40 Payload Symbols)");
  Loopback_Payload = Named<QComboBox>("Loopback_Payload", frame);
  Loopback_Payload->addItems({"ZEROS", "0101", "1010", "PN7", "RANDOM", "COUNT"});
  txtPLInterval = Named<QLineEdit>("txtPLInterval", frame, "5");
  txtPLInterval->setToolTip("Enter value in range 5 to 50");
  txtPLInterval->setFixedWidth(Loopback_Pktlength->width());
  Loopback_Preamble = Named<QComboBox>("Loopback_Preamble", frame);
  Loopback_Preamble->addItems({"Long", "Short"});
  cmb11nPreamble = Named<QComboBox>("cmb11nPreamble", frame);
  cmb11nPreamble->addItems({"Long", "Short"});
  grid->addWidget(new QLabel("Data Length:", frame), 0, 0);
  grid->addWidget(Loopback_Pktlength, 0, 1);
  grid->addWidget(new QLabel("Bytes", frame), 0, 2);
  grid->addWidget(txtsymchip, 1, 1, 1, 2);
  grid->addWidget(new QLabel("Payload:", frame), 2, 0);
  grid->addWidget(Loopback_Payload, 2, 1, 1, 2);
  grid->addWidget(Named<QLabel>("Label5", frame, "Interval:"), 3, 0);
  grid->addWidget(txtPLInterval, 3, 1);
  grid->addWidget(Named<QLabel>("lblInterval", frame, "ms"), 3, 2);
  grid->addWidget(new QLabel("Preamble:", frame), 4, 0);
  // The legacy and 802.11n preamble lists take turns in one place.
  auto* preambles = new QHBoxLayout;
  preambles->setContentsMargins(0, 0, 0, 0);
  preambles->addWidget(Loopback_Preamble);
  preambles->addWidget(cmb11nPreamble);
  grid->addLayout(preambles, 4, 1, 1, 2);
  grid->setColumnStretch(3, 1);
  layout->addWidget(frame);
  // Prepare decides which preamble list shows; the 802.11n one starts hidden.
  cmb11nPreamble->hide();
  cmdOK = Add_Ok_Row(this, layout);
  // Neither default nor auto-default, so Enter in the dialog does not press OK through QDialog's
  // default-button handling.
  cmdOK->setAutoDefault(false);
  cmdOK->setDefault(false);

  connect(cmbFrameType, &QComboBox::activated, this, [this] { cmbFrameType_Click(); });
  // Also catches changes made by code outside Prepare, which marks the frame type as changed and
  // refreshes the length limits for it.
  connect(cmbFrameType, &QComboBox::currentTextChanged, this, [this] {
    if (preparing_) return;
    Test_Config.Frame_Type_Changed = true;
    Globals::Update_Packet_Length_Limits();
  });
  connect(cmbTransType, &QComboBox::activated, this, [this] { cmbTransType_Click(); });
  connect(Loopback_Pktlength, &QLineEdit::textChanged, this, [this] { Loopback_Pktlength_Change(); });
  connect(txtPLInterval, &QLineEdit::textChanged, this, [this] { interval_changed_ = !preparing_; });
  const auto flag_on_change = [this](QComboBox* list, bool& flag) {
    // Programmatic changes outside Prepare raise the flag and never lower it; flag refers to a
    // member, so it lives as long as the dialog.
    connect(list, &QComboBox::currentTextChanged, this, [this, &flag] { flag = flag || !preparing_; });
    // A choice by the user raises the flag even when the same item is picked again.
    connect(list, &QComboBox::activated, this, [&flag] { flag = true; });
  };
  flag_on_change(Loopback_Payload, payload_changed_);
  flag_on_change(Loopback_Preamble, preamble_changed_);
  flag_on_change(cmb11nPreamble, n_preamble_changed_);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // Key presses in these four controls go through eventFilter.
  for (QWidget* control : {static_cast<QWidget*>(cmbFrameType), static_cast<QWidget*>(cmbTransType),
                           static_cast<QWidget*>(Loopback_Pktlength), static_cast<QWidget*>(txtPLInterval)})
    control->installEventFilter(this);
}

void frmTxCharacteristics::Clear_Change_Flags() {
  length_changed_ = payload_changed_ = preamble_changed_ = n_preamble_changed_ = interval_changed_ = false;
}

void frmTxCharacteristics::Prepare() {
  const auto& c = Test_Config;
  // Holds off the change flags while the controls are filled from the record.
  preparing_ = true;
  const bool n_standard = c.WLAN_Std_Code == "N";
  Loopback_Preamble->setVisible(!n_standard);
  cmb11nPreamble->setVisible(n_standard);
  if (!n_standard) {
    Show_Text(Loopback_Preamble, Long_Or_Short(c.Packet_Preamble));
    Show_Text(Loopback_Payload, Q(c.Packet_Payload));
    txtPLInterval->setText(QString::number(c.PL_Interval));
    const bool network = c.Test_Mode == "NETWORK";
    // In NETWORK mode the transmission is always Framed and locked, and only there can the frame
    // type be chosen.
    Show_Text(cmbTransType, network ? "Framed" : Q(c.Transmission_Type));
    cmbTransType->setEnabled(!network);
    Show_Text(cmbFrameType, network ? Q(c.Frame_Type) : "Data");
    cmbFrameType->setEnabled(network);
  } else {
    Show_Text(cmb11nPreamble, Long_Or_Short(c.N_Preamble));
    // The 802.11n preamble can be chosen only with the NONHT format.
    cmb11nPreamble->setEnabled(c.N_PPDU_Format == "NONHT");
    Show_Text(cmbTransType, Q(c.Transmission_Type));
    cmbTransType->setEnabled(true);
    Show_Text(cmbFrameType, "Data");
    cmbFrameType->setEnabled(false);
  }
  // Operating mode 2 forces Data frames whatever the standard.
  if (App.Operating_Mode == 2) {
    Show_Text(cmbFrameType, "Data");
    cmbFrameType->setEnabled(false);
  }
  Clear_Change_Flags();
  Test_Config.Frame_Type_Changed = false;
  preparing_ = false;
  // An out-of-limits length is reported as soon as the dialog opens.
  Check_PktLength(std::to_string(c.Packet_Length));
  // Shows the length from the record, which the check above may have updated, with its current
  // limits in the tooltip.
  preparing_ = true;
  Loopback_Pktlength->setText(QString::number(c.Packet_Length));
  Loopback_Pktlength->setToolTip(QString("Enter value in range %1 to %2").arg(c.Packet_Length_Min).arg(c.Packet_Length_Max));
  preparing_ = false;
  length_changed_ = false;
  // setText with the text already in the box emits no textChanged, so the count is refreshed here
  // in any case.
  CalcBitsSymbols();
  cmdOK->setFocus();
}

void frmTxCharacteristics::CalcBitsSymbols() {
  Globals::Update_Modulation_Params();
  txtsymchip->setText(Q(Payload_Length_Text(std::atoi(S(Loopback_Pktlength->text()).c_str()))));
}

bool frmTxCharacteristics::Check_PktLength(const std::string& text) {
  const auto& c = Test_Config;
  // An empty box is refused here with its own message; other text is checked against the record's
  // length limits.
  const Edit_Boxes::Verdict verdict = text.empty() ? Edit_Boxes::Verdict{false, "No Packet Length value entered.", "Packet length"}
                                                   : Edit_Boxes::Check_PktLength(text, c.Packet_Length_Min, c.Packet_Length_Max);
  if (!verdict.Valid) {
    Ui().Message_Box(verdict.Message, verdict.Title, Msg_Buttons::Ok, Msg_Icon::None);
    // A refused value is replaced by the record's length, which fires the box's change handler.
    Loopback_Pktlength->setText(QString::number(c.Packet_Length));
    return false;
  }
  if (Connected()) {
    Busy_Cursor_Scope busy;
    // Connected, the text goes to the instrument and is read back; otherwise the checked value is
    // stored in the record.
    Set::Set_Packet_Length(text);
    Set::Get_Packet_Length();
  } else {
    Test_Config.Packet_Length = static_cast<std::int32_t>(verdict.Value);
  }
  return true;
}

bool frmTxCharacteristics::Check_PLInterval(const std::string& text) {
  const std::string title_range = "Packet Loopback Interval";
  const int value = std::atoi(text.c_str());
  // Only digits, at most 5 of them, from 5 to 50: "4" and "5a" are refused with the tooltip's
  // range as the message, while "50" passes.
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (text.empty() || !digits || text.size() > 5 || value < 5 || value > 50) {
    if (text.empty())
      Ui().Message_Box("No value entered.", "Interval", Msg_Buttons::Ok, Msg_Icon::None);
    else
      Ui().Message_Box(S(txtPLInterval->toolTip()), title_range, Msg_Buttons::Ok, Msg_Icon::None);
    txtPLInterval->setText(QString::number(Test_Config.PL_Interval));
    return false;
  }
  if (Connected()) {
    Busy_Cursor_Scope busy;
    // The interval is sent and read back only when connected.
    Set::Set_PL_Interval(value);
    Set::Get_PL_Interval();
  }
  return true;
}

void frmTxCharacteristics::cmbFrameType_Click() {
  Test_Config.Frame_Type_Changed = true;
  Globals::Update_Packet_Length_Limits();
  const int length = std::atoi(S(Loopback_Pktlength->text()).c_str());
  const int bounded = std::clamp(length, Test_Config.Packet_Length_Min, Test_Config.Packet_Length_Max);
  // Keeps the length within the new frame type's limits, e.g. 2000 with limits 100..1500 becomes
  // 1500; an empty box reads as 0 and is set to the minimum.
  if (bounded != length || Loopback_Pktlength->text().isEmpty()) Loopback_Pktlength->setText(QString::number(bounded));
}

void frmTxCharacteristics::cmbTransType_Click() { Test_Config.Transmission_Type = S(cmbTransType->currentText()); }

void frmTxCharacteristics::Loopback_Pktlength_Change() {
  if (!preparing_) length_changed_ = true;
  const int length = std::atoi(S(Loopback_Pktlength->text()).c_str());
  // Out-of-limits lengths show "(Invalid Value)" instead of a count.
  if (length < Test_Config.Packet_Length_Min || length > Test_Config.Packet_Length_Max)
    txtsymchip->setText("(Invalid Value)");
  else
    CalcBitsSymbols();
}

void frmTxCharacteristics::cmdOK_Click() {
  auto& c = Test_Config;
  // The frame type goes out before the length, whose limits were already set for the newly chosen
  // frame type.
  if (c.Frame_Type_Changed && Connected()) {
    Busy_Cursor_Scope busy;
    c.Frame_Type = S(cmbFrameType->currentText());
    Set::Set_Frame_Type(c.Frame_Type);
    Set::Get_Frame_Type();
  }
  if (length_changed_) {
    // A refused length returns with the dialog open; settings sent before it have cleared their
    // flags, so a second OK does not send them again.
    if (!Check_PktLength(S(Loopback_Pktlength->text()))) return;
    length_changed_ = false;
  }
  if (payload_changed_) {
    // Disconnected, the flag is only cleared and nothing is stored.
    if (Connected()) {
      Set::Set_Payload(S(Loopback_Payload->currentText()));
      Set::Get_Payload();
    }
    payload_changed_ = false;
  }
  if (preamble_changed_) {
    if (Connected()) {
      Set::Set_Preamble(S(Loopback_Preamble->currentText()));
      Set::Get_Preamble();
    }
    preamble_changed_ = false;
  }
  if (n_preamble_changed_) {
    if (Connected()) {
      // Any list text other than "Long" is sent as SHORT.
      Set::Set_N_Preamble(S(cmb11nPreamble->currentText()).compare("Long") == 0 ? "LONG" : "SHORT");
      Set::Get_N_Preamble();
    }
    n_preamble_changed_ = false;
  }
  if (interval_changed_) {
    if (!Check_PLInterval(S(txtPLInterval->text()))) return;
    interval_changed_ = false;
  }
  hide();
}

bool frmTxCharacteristics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // The two type lists use the list-key rules; the length and interval boxes use the number-key
  // rules.
  if (watched == cmbFrameType || watched == cmbTransType)
    return Dialog_Keys::List_Key_Swallowed(key);
  return Dialog_Keys::Number_Key_Swallowed(key, qobject_cast<QLineEdit*>(watched), false);
}

void frmTxCharacteristics::closeEvent(QCloseEvent* event) {
  // Closed by its frame: what was typed is dropped and the record's values return.
  event->ignore();
  // Puts back the record's frame type and length without raising change flags; the length handler
  // still refreshes the count label.
  preparing_ = true;
  Show_Text(cmbFrameType, Q(Test_Config.Frame_Type));
  Loopback_Pktlength->setText(QString::number(Test_Config.Packet_Length));
  preparing_ = false;
  Test_Config.Frame_Type_Changed = false;
  Clear_Change_Flags();
  hide();
}
