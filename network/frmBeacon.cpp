// "Beacon Configuration": what the network the instrument runs announces.
#include "config/Command_Values.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "network/Network_Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace S = KR2270CSettings;

namespace {

// Instrument words for the rate set, in the same order as the combo's rows: Send_All indexes this
// table by the chosen row, and Form_Load turns the stored word back into a row.
const char* const Rate_Set_Words[] = {"ALL", "MULTIPLE", "SINGLE"};
constexpr const char* Country_Title = "Country Code Information";

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Shows a stored float with the program's decimal separator in place of '.', so with ',' as the
// separator 17.5 appears as "17,5"; Power_Typed compares typed text against this same form.
QString User_Number(float value) {
  return QString::number(static_cast<double>(value)).replace('.', QString::fromStdString(App.Decimal_Separator));
}

// Trims the text and parses a whole number: " 42 " gives 42, while "", "12.5" or "12a" give
// nothing.
std::optional<int> Whole_Typed(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

// Whole dBm as typed; a fractional level the instrument already holds is kept as it
// is shown, or a box given back its stored value could never pass again.
std::optional<float> Power_Typed(const QString& text, float stored) {
  // E.g. a stored 17.5 is shown as "17.5": typing "20" gives 20, the untouched "17.5" gives 17.5
  // back, and "17.4" gives nothing.
  if (const auto whole = Whole_Typed(text)) return static_cast<float>(*whole);
  if (text.trimmed() == User_Number(stored)) return stored;
  return std::nullopt;
}

void Say(const char* text, const char* title) { Ui().Message_Box(text, title, Msg_Buttons::Ok, Msg_Icon::Information); }

// Puts the box and its unit label in one row without margins; the trailing stretch keeps the box
// at its own width with the unit right after it.
QWidget* With_Unit(QWidget* box, const char* unit, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  layout->addWidget(new QLabel(unit, row));
  layout->addStretch(1);
  return row;
}

QLineEdit* Number_Box(const char* name, QWidget* parent) {
  auto* box = Named(new QLineEdit(parent), name);
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance("-0000.0") + 16);
  return box;
}

}  // namespace

// Band numbers follow the rows of the frequency-band combo. Bands 0 and 2 are ranges; band 2 goes
// in steps of 4 from 100, so 108 passes and 110 fails. Bands 1 and 3 accept only the listed
// channels, and any other band refuses every channel.
bool frmBeacon::First_Channel_Valid(int band, int channel) {
  static const std::vector<int> band_1 = {8, 12, 16, 34, 38, 42, 46, 36, 40, 44, 48, 52, 56, 60, 64};
  static const std::vector<int> band_3 = {149, 153, 157, 161, 165};
  switch (band) {
    case 0: return channel >= 1 && channel <= 14;
    case 1: return std::ranges::count(band_1, channel) > 0;
    case 2: return channel >= 100 && channel <= 140 && (channel - 100) % 4 == 0;
    case 3: return std::ranges::count(band_3, channel) > 0;
    default: return false;
  }
}

// Builds the four groups and the OK row, then loads the values. The change flags are set only from
// user signals (activated, textEdited, clicked), so Form_Load, which runs last once every widget
// exists, can fill the widgets without marking anything as edited.
frmBeacon::frmBeacon(QWidget* parent, bool access_point) : QDialog(parent) {
  setObjectName("frmBeacon");
  setWindowTitle("Beacon Configuration");
  auto* layout = new QVBoxLayout(this);

  auto* beacon = Named(new QGroupBox("Beacon Settings", this), "frBeaconSettings");
  auto* beacon_form = new QFormLayout(beacon);
  beacon_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  cmbOpRateSet = Named(new QComboBox(beacon), "cmbOpRateSet");
  cmbOpRateSet->addItems({"All Rates", "Multiple Rates", "Single Rate"});
  BInterval = Number_Box("BInterval", beacon);
  BInterval->setToolTip("Enter value in range 20 to 1000");
  BInterval->setEnabled(access_point);
  Preamble = Named(new QComboBox(beacon), "Preamble");
  Preamble->addItems({"Long", "Short"});
  beacon_form->addRow("Operational Rate Set:", cmbOpRateSet);
  beacon_form->addRow("Beacon Interval:", With_Unit(BInterval, "x1024 us", beacon));
  beacon_form->addRow("Preamble:", Preamble);
  layout->addWidget(beacon);

  auto* power = Named(new QGroupBox("Power Save Settings", this), "frPowerSave");
  auto* power_column = new QVBoxLayout(power);
  const char* power_captions[] = {"Include more data indication in Traffic Indication Map (TIM) element",
                                  "Include more data indication in data frames",
                                  "Include more data indication in beacon frames"};
  // Box i stands for bit i of the driver configuration, for bits 0 to 2.
  for (int i = 0; i < 3; ++i) {
    chkPowerSave[i] = new QCheckBox(power_captions[i], power);
    chkPowerSave[i]->setObjectName(QString("chkPowerSave_%1").arg(i));
    power_column->addWidget(chkPowerSave[i]);
    connect(chkPowerSave[i], &QCheckBox::clicked, this, [this] { power_save_changed_ = true; });
  }
  layout->addWidget(power);

  auto* erp = Named(new QGroupBox("ERP Information Element", this), "frERPIE");
  cckERPIEEnable = Named(new QCheckBox("Include in beacon and probe response frames", erp), "cckERPIEEnable");
  (new QVBoxLayout(erp))->addWidget(cckERPIEEnable);
  layout->addWidget(erp);

  auto* country = Named(new QGroupBox("Country Information Element", this), "frCCIE");
  auto* country_form = new QFormLayout(country);
  country_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  chkCCIEEnable = Named(new QCheckBox("Enable", country), "chkCCIEEnable");
  txtCCIECode = Named(new QLineEdit(country), "txtCCIECode");
  txtCCIECode->setMaxLength(3);
  txtCCIECode->setMaximumWidth(txtCCIECode->fontMetrics().horizontalAdvance("WWWW") + 16);
  cmbCCIEFreqBand = Named(new QComboBox(country), "cmbCCIEFreqBand");
  cmbCCIEFreqBand->addItems({"2.4GHz", "5 GHz Band 1", "5 GHz Band 2", "5 GHz Band 3"});
  txtCCIE1stChan = Number_Box("txtCCIE1stChan", country);
  txtCCIENumChans = Number_Box("txtCCIENumChans", country);
  txtCCIEMaxPower = Number_Box("txtCCIEMaxPower", country);
  country_form->addRow(chkCCIEEnable);
  country_form->addRow("Region/Country Code:", txtCCIECode);
  country_form->addRow("Frequency Band:", cmbCCIEFreqBand);
  country_form->addRow("1st Channel Number:", txtCCIE1stChan);
  country_form->addRow("Number of Channels:", txtCCIENumChans);
  country_form->addRow("Maximum Tx Power:", With_Unit(txtCCIEMaxPower, "dBm", country));
  layout->addWidget(country);

  cmdOK = Named(new QPushButton("OK", this), "cmdOK");
  cmdOK->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  layout->addLayout(buttons);

  BInterval->installEventFilter(this);
  // These signals fire only on user action, so each flag records a real edit, and Send_All sends
  // only what was touched.
  connect(cmbOpRateSet, &QComboBox::activated, this, [this] { rate_changed_ = true; });
  connect(Preamble, &QComboBox::activated, this, [this] { preamble_changed_ = true; });
  connect(BInterval, &QLineEdit::textEdited, this, [this] { interval_changed_ = true; });
  // A band switch validates the band being left, and may send it, before the new band is shown.
  connect(cmbCCIEFreqBand, &QComboBox::activated, this, &frmBeacon::cmbCCIEFreqBand_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmBeacon::OK_Click);
  Form_Load();
}

void frmBeacon::Show_Modal(QWidget* parent, bool access_point) {
  frmBeacon form(parent, access_point);
  form.exec();
}

// A key press on the beacon interval box passes only when it is one of the listed editing keys or
// a single digit; any other key press is swallowed by returning true. Other objects and events go
// to the base filter.
bool frmBeacon::eventFilter(QObject* watched, QEvent* event) {
  if (watched != BInterval || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                       key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  return !editing && !(key->text().size() == 1 && key->text()[0].isDigit());
}

// Fills the widgets from Test_Config. When connected, the driver configuration is queried before
// its bits are read, so the boxes follow whatever that query leaves in Test_Config.
void frmBeacon::Form_Load() {
  const bool live = Link.Instrument_Connected;
  BInterval->setText(QString::number(Test_Config.Beacon_Interval));
  Preamble->setCurrentText(QString::fromStdString(Test_Config.Packet_Preamble));
  const auto* word = std::ranges::find(Rate_Set_Words, Test_Config.Operational_Rate_Set);
  // A stored word that is not in the table leaves no row selected (index -1).
  cmbOpRateSet->setCurrentIndex(word == std::end(Rate_Set_Words) ? -1 : static_cast<int>(word - Rate_Set_Words));
  if (live) S::Get_Driver_Config();
  // Bits 0 to 2 drive the power-save boxes and bit 3 drives the ERP box; e.g. a value of 10
  // (binary 1010) ticks power-save box 1 and the ERP box.
  for (int bit = 0; bit < 3; ++bit) chkPowerSave[bit]->setChecked((Test_Config.Driver_Config >> bit) & 1);
  cckERPIEEnable->setChecked((Test_Config.Driver_Config >> 3) & 1);
  chkCCIEEnable->setChecked(Test_Config.Country_Info_Enabled);
  txtCCIECode->setText(QString::fromStdString(Test_Config.Country_Region));
  // The country group always opens on band 0, and Show_Band also sets band_shown_ to it.
  cmbCCIEFreqBand->setCurrentIndex(0);
  Show_Band(0);
  rate_changed_ = interval_changed_ = preamble_changed_ = power_save_changed_ = false;
}

// Shows the stored values of `band` and records it as band_shown_, the band that every later
// check, read and send works on.
void frmBeacon::Show_Band(int band) {
  const Country_Band_Info& info = Test_Config.Country_Info[static_cast<std::size_t>(band)];
  txtCCIEMaxPower->setText(User_Number(info.Max_Tx_Power));
  txtCCIE1stChan->setText(QString::number(info.First_Channel));
  txtCCIENumChans->setText(QString::number(info.Number_Of_Channels));
  band_shown_ = band;
}

// Checks the boxes in this order: power, first channel, number of channels. The first failure
// shows why, gives that box back its stored value and returns false, so the later boxes are not
// checked.
bool frmBeacon::Check_Band_Values(int band) {
  const Country_Band_Info& stored = Test_Config.Country_Info[static_cast<std::size_t>(band)];
  if (!Power_Typed(txtCCIEMaxPower->text(), stored.Max_Tx_Power)) {
    Say("Maximum Tx Power setting must have an integer value.", Country_Title);
    txtCCIEMaxPower->setText(User_Number(stored.Max_Tx_Power));
    return false;
  }
  const auto first = Whole_Typed(txtCCIE1stChan->text());
  // The message tells a non-number apart from a number that the band does not allow.
  if (!first || !First_Channel_Valid(band, *first)) {
    Say(first ? "1st Channel Number setting is invalid for the selected band."
              : "1st Channel Number setting must have an integer value.",
        Country_Title);
    txtCCIE1stChan->setText(QString::number(stored.First_Channel));
    return false;
  }
  // Any whole number passes; the count has no range check.
  if (!Whole_Typed(txtCCIENumChans->text())) {
    Say("Number of Channels setting must have an integer value.", Country_Title);
    txtCCIENumChans->setText(QString::number(stored.Number_Of_Channels));
    return false;
  }
  return true;
}

// Reads the shown band's boxes. Power falls back to the stored value when the typed text is not
// accepted. The channel boxes use toInt, which gives 0 for bad text, so callers run
// Check_Band_Values first; both counts are narrowed to std::int16_t.
Country_Band_Info frmBeacon::Typed_Band_Values() const {
  const float stored = Test_Config.Country_Info[static_cast<std::size_t>(band_shown_)].Max_Tx_Power;
  return {Power_Typed(txtCCIEMaxPower->text(), stored).value_or(stored),
          static_cast<std::int16_t>(txtCCIE1stChan->text().toInt()),
          static_cast<std::int16_t>(txtCCIENumChans->text().toInt())};
}

// The combo already shows the new row while band_shown_ still names the band being left. E.g. when
// moving from band 0 to band 2, band 0's boxes are checked and, if connected and changed, sent;
// then band 2's stored values are shown.
void frmBeacon::cmbCCIEFreqBand_Click() {
  const int leaving = band_shown_;
  if (cmbCCIEFreqBand->currentIndex() == leaving) return;
  if (!Check_Band_Values(leaving)) {
    // A refused band keeps the combo on the band whose boxes are wrong.
    cmbCCIEFreqBand->setCurrentIndex(leaving);
    return;
  }
  const Country_Band_Info typed = Typed_Band_Values();
  const Country_Band_Info& stored = Test_Config.Country_Info[static_cast<std::size_t>(leaving)];
  const bool differs = typed.Max_Tx_Power != stored.Max_Tx_Power || typed.First_Channel != stored.First_Channel ||
                       typed.Number_Of_Channels != stored.Number_Of_Channels;
  // Without an instrument the values of a band left are not kept.
  if (Link.Instrument_Connected && differs) {
    S::Set_Country_Info(leaving, typed);
    // Every set in this dialog is followed by its get, which reads the value back from the
    // instrument.
    S::Get_Country_Info(leaving);
  }
  Show_Band(cmbCCIEFreqBand->currentIndex());
}

// The checks run in this order: rate set, beacon interval, shown band, country code. The first
// refusal returns with the dialog still open.
void frmBeacon::OK_Click() {
  // Every entry is checked before the first command, so a refused OK leaves the
  // instrument holding none of the edit.
  if (rate_changed_ && cmbOpRateSet->currentIndex() < 0)
    return Say("Please select an operational rate set.", "Operation Rate Set");
  // Stays empty unless the interval was edited, and that is how Send_All knows whether to send it.
  std::optional<int> interval;
  if (interval_changed_) {
    const QString text = BInterval->text().trimmed();
    interval = Whole_Typed(text);
    // E.g. an empty box gives "No value entered.", "15" is out of range, and "500" passes with no
    // refusal.
    const char* refusal = text.isEmpty()                       ? "No value entered."
                          : !interval                           ? "Invalid Beacon Interval entry."
                          : *interval < 20 || *interval > 1000  ? "Value must be between 20 and 1000 inclusive."
                                                                : nullptr;
    if (refusal) {
      Say(refusal, "Beacon Interval");
      BInterval->setText(QString::number(Test_Config.Beacon_Interval));
      return;
    }
  }
  // The shown band's boxes are checked as well, since Send_All sends them.
  if (!Check_Band_Values(band_shown_)) return;
  if (!Command_Values::Is_Country_Code(txtCCIECode->text().toStdString())) {
    Say("Region/Country Code must be letters only.", Country_Title);
    txtCCIECode->setText(QString::fromStdString(Test_Config.Country_Region));
    return;
  }

  // Without an instrument nothing is sent or stored, and the dialog just closes.
  if (Link.Instrument_Connected) Send_All(interval);
  accept();
}

// The rate set, interval and preamble are sent only when edited; the driver flags, country state,
// region and the shown band's values are always sent.
void frmBeacon::Send_All(std::optional<int> interval) {
  if (rate_changed_) {
    S::Set_Operational_Rate_Set(Rate_Set_Words[cmbOpRateSet->currentIndex()]);
    S::Get_Operational_Rate_Set();
  }
  if (interval) {
    S::Set_Beacon_Interval(std::to_string(*interval));
    S::Get_Beacon_Interval();
  }
  if (preamble_changed_) {
    S::Set_Preamble(Preamble->currentText().toStdString());
    S::Get_Preamble();
  }
  // Starts from the stored flags, so bits above 3 are kept. E.g. with a stored 5 (binary 101),
  // power-save clicks that leave all three boxes unticked clear bits 0 to 2 to give 0, and a
  // ticked ERP box then gives 8.
  std::int32_t flags = Test_Config.Driver_Config;
  if (power_save_changed_)
    for (int bit = 0; bit < 3; ++bit) flags = chkPowerSave[bit]->isChecked() ? flags | (1 << bit) : flags & ~(1 << bit);
  flags = cckERPIEEnable->isChecked() ? flags | 8 : flags & ~8;
  S::Set_Driver_Config(flags);
  S::Get_Driver_Config();
  S::Set_Country_State(chkCCIEEnable->isChecked());
  S::Get_Country_State();
  S::Set_Country_Region(txtCCIECode->text().toStdString());
  S::Get_Country_Region();
  // Only the shown band is sent here; any band left earlier was already sent when it was left.
  S::Set_Country_Info(band_shown_, Typed_Band_Values());
  S::Get_Country_Info(band_shown_);
}
