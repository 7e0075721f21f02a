/*
 * Implements the Tx advanced dialog's three tabs (power profile, spectral profile and EVM) over
 * Test_Config. Prepare loads every control from Test_Config with setting_up_ raised, and when
 * connected reads the analysis lengths and the DSSS method from the instrument. Option clicks act
 * at once: connected and idle they send and read back, otherwise they store in Test_Config or,
 * during a test, mark pilot tracking and channel estimation as pending. The four analysis-length
 * boxes are driven by the Analysis_Rows table. Enter sends one box, while OK sends OBW, dither,
 * the filter value and the edited lengths, then remembers the tab.
 */
#include "config/frmTxAdvanced.h"

#include "config/Dialog_Keys.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

using namespace System_Utilities_Widgets;
namespace Set = KR2270CSettings;

namespace {

// Shown when OK finds the OBW box empty, not a number, or outside 0 to 100.
constexpr const char* Obw_Message = "Input error in OBW Percentage (0% to 100%)";

// The condition for most sends: no test running and an instrument attached.
bool Idle_And_Connected() { return Run.Test_Idle && Link.Instrument_Connected; }

// A number written with the user's decimal separator; nothing for any other text.
std::optional<double> User_Number(const std::string& text) {
  // Every occurrence of the user's separator becomes "." before parsing, so with "," the text
  // "0,5" gives 0.5. Empty text, trailing characters, a leading '+' (which from_chars rejects) and
  // non-finite results all give nothing.
  std::string wire = text;
  const std::string& separator = App.Decimal_Separator;
  if (!separator.empty())
    for (std::size_t at = wire.find(separator); at != std::string::npos; at = wire.find(separator, at + 1))
      wire.replace(at, separator.size(), ".");
  if (wire.empty()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(wire.data(), wire.data() + wire.size(), value);
  if (error != std::errc{} || end != wire.data() + wire.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// What an analysis box accepts, sends and shows.
struct Analysis_Row {
  const char* Name;
  // Inclusive bounds that Analysis_Enter checks before sending.
  int Minimum, Maximum;
  // Set sends the value and Get is called right after it. The box then shows Field, the
  // Test_Configuration member this row reads.
  void (*Set)(std::int32_t);
  void (*Get)();
  std::int32_t Test_Configuration::*Field;
  // Message and title of the box shown for an out-of-range value.
  const char* Message;
  const char* Title;
};

// One row per analysis-length box, matched to its box by object name in Row_Of.
constexpr std::array<Analysis_Row, 4> Analysis_Rows = {{
    {"txtChips", 220, 11000, Set::Set_EVM_Chips, Set::Get_EVM_Chips, &Test_Configuration::EVM_Chips,
     "Number of chips must be in the range 220 to 11000", "Invalid Number of Chips"},
    {"txtChipClock", 3300, 30250, Set::Set_EVM_Chip_Clock, Set::Get_EVM_Chip_Clock,
     &Test_Configuration::EVM_Chip_Clock, "Number of chips must be in the range 3300 to 30250",
     "Invalid Number of Chips"},
    {"txtOFDMSymbols", 16, 500, Set::Set_EVM_Symbols, Set::Get_EVM_Symbols, &Test_Configuration::EVM_Symbols,
     "Number of Symbols in the range 16 to 500", "Invalid Number of Symbols"},
    {"txtSymbolClock", 16, 500, Set::Set_EVM_Symbol_Clock, Set::Get_EVM_Symbol_Clock,
     &Test_Configuration::EVM_Symbol_Clock, "Number of symbols must be in the range 16 to 500",
     "Invalid Number of Symbols"},
}};

// Searches by object name. It returns null for a box not in the table, such as txtFilterValue, and
// callers then do nothing.
const Analysis_Row* Row_Of(const QLineEdit* box) {
  for (const Analysis_Row& row : Analysis_Rows)
    if (box->objectName() == row.Name) return &row;
  return nullptr;
}

// Makes N radio buttons named by Indexed(name, i) and adds them to the layout in order. The array
// index matches the caption order, which the click handlers rely on.
template <std::size_t N>
std::array<QRadioButton*, N> Options(const char* name, const std::array<const char*, N>& captions, QWidget* frame,
                                     QBoxLayout* layout) {
  std::array<QRadioButton*, N> options{};
  for (std::size_t i = 0; i < N; ++i) {
    // Buttons read "&&" in a caption as one ampersand, as the captions are written.
    options[i] = Named<QRadioButton>(Indexed(name, static_cast<int>(i)), frame, QString(captions[i]));
    layout->addWidget(options[i]);
  }
  return options;
}

// A named box with a tool tip, sized for seven digits plus padding.
QLineEdit* Count_Box(const char* name, const char* tool_tip, QWidget* parent) {
  auto* box = Named<QLineEdit>(name, parent);
  box->setToolTip(tool_tip);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance("0000000") + 12);
  return box;
}

}  // namespace

// Checks only the range: 0.3 to 1.0 inclusive passes for either filter, and the step sizes in the
// messages are not tested, so a BT of 0.35 passes. from_ok only selects the spelling of the Alpha
// message.
std::string Filter_Value_Refusal(bool alpha, double value, bool from_ok) {
  if (value >= 0.3 && value <= 1.0) return {};
  if (!alpha) return "Invalid BT Value. Values must be between 0.3 and 1.0 in 0.1 steps";
  // The check on OK has always spelt it so; users and their notes know it by this text.
  return from_ok ? "Invalid Alpga Value. Values must be between 0.3 and 1.0 in 0.01 steps"
                 : "Invalid Alpha Value. Values must be between 0.3 and 1.0 in 0.01 steps";
}

frmTxAdvanced::frmTxAdvanced(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTxAdvanced");
  setWindowTitle("Tx Advanced Settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  SSTab1 = Named<QTabWidget>("SSTab1", this);
  SSTab1->addTab(Build_Power_Profile_Tab(), "Power Profile Settings");
  SSTab1->addTab(Build_Spectral_Tab(), "Spectral Profile Settings");
  SSTab1->addTab(Build_EVM_Tab(), "EVM Settings");
  layout->addWidget(SSTab1);
  cmdOK = Add_Ok_Row(this, layout);
  cmdOK->setAutoDefault(false);
  cmdOK->setDefault(false);

  // Each two-choice group passes the clicked button's position: 0 for the first caption, 1 for the
  // second.
  for (int i = 0; i < 2; ++i) {
    connect(optPPMeasType[i], &QRadioButton::clicked, this, [this, i] { optPPMeasType_Click(i); });
    connect(optRFOpt[i], &QRadioButton::clicked, this, [this, i] { optRFOpt_Click(i); });
    connect(optPilotTracking[i], &QRadioButton::clicked, this, [this, i] { optPilotTracking_Click(i); });
    connect(OptEVM_ChanEst[i], &QRadioButton::clicked, this, [this, i] { OptEVM_ChanEst_Click(i); });
    connect(OptEVM_Calc[i], &QRadioButton::clicked, this, [this, i] { OptEVM_Calc_Click(i); });
  }
  for (int i = 0; i < 4; ++i)
    connect(optSPMeasType[i], &QRadioButton::clicked, this, [this, i] { optSPMeasType_Click(i); });
  connect(chkPPMinMax, &QCheckBox::clicked, this, [this] { chkPPMinMax_Click(); });
  connect(chkAutoAnalysis, &QCheckBox::clicked, this, [this] { chkAutoAnalysis_Click(); });
  connect(cmbFilter, &QComboBox::activated, this, [this] { cmbFilter_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // Any text change in these boxes raises Analysis_Edited, including the setText calls in Prepare.
  // That flag gates the filter and length sends in cmdOK_Click.
  for (QLineEdit* box : {txtChips, txtChipClock, txtOFDMSymbols, txtSymbolClock, txtFilterValue}) {
    connect(box, &QLineEdit::textChanged, this, [this] { Analysis_Edited = true; });
    box->installEventFilter(this);
  }
  cmbFilter->installEventFilter(this);
  // The label under the 11b option is filtered so that a click on it picks that option.
  lblEVM_Calc->installEventFilter(this);
}

QWidget* frmTxAdvanced::Build_Power_Profile_Tab() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* frame = Frame("frPPMeasType", "Measurement Type", page);
  auto* options = new QVBoxLayout(frame);
  optPPMeasType = Options<2>("optPPMeasType", {"Rise && Fall Times", "Crest Factor"}, frame, options);
  layout->addWidget(frame);
  chkPPMinMax = Named<QCheckBox>("chkPPMinMax", page, "Display trace in Max-Min format");
  layout->addWidget(chkPPMinMax);
  layout->addStretch(1);
  return page;
}

QWidget* frmTxAdvanced::Build_Spectral_Tab() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);
  auto* types = Frame("frSPMeasType", "Measurement Type", page);
  auto* type_options = new QVBoxLayout(types);
  optSPMeasType = Options<4>("optSPMeasType",
                             {"Spectrum Mask", "Power Spectral Density (PSD)", "Occupied Bandwidth (OBW)",
                              "Carrier Suppression"},
                             types, type_options);
  // The type frame spans rows 0 and 1 of column 0. OBW sits at row 0 and RF optimisation at row 1
  // of column 1, with dither below on row 2.
  layout->addWidget(types, 0, 0, 2, 1);

  auto* obw = Frame("frOBWSetup", "Occupied Bandwidth Setup", page);
  auto* obw_row = new QHBoxLayout(obw);
  OBW_Percentage = Count_Box("OBW_Percentage", "Enter a value in the range 0% to 100%", obw);
  // 99 is shown until Prepare replaces it with the stored OBW.
  OBW_Percentage->setText("99");
  obw_row->addWidget(new QLabel("OBW Percentage:", obw));
  obw_row->addWidget(OBW_Percentage);
  obw_row->addWidget(new QLabel("%", obw));
  obw_row->addStretch(1);
  layout->addWidget(obw, 0, 1);

  frRFOpt = Frame("frRFOpt", "RF Optimization Mode", page);
  auto* rf_options = new QVBoxLayout(frRFOpt);
  optRFOpt = Options<2>("optRFOpt", {"Low Noise", "Low ACP"}, frRFOpt, rf_options);
  layout->addWidget(frRFOpt, 1, 1);
  chkDitherMode = Named<QCheckBox>("chkDitherMode", page, "Dither Mode");
  layout->addWidget(chkDitherMode, 2, 0);
  layout->setRowStretch(3, 1);
  return page;
}

QWidget* frmTxAdvanced::Build_EVM_Tab() {
  auto* page = new QWidget(this);
  auto* layout = new QGridLayout(page);

  auto* dsss = Frame("frDSSS", "DSSS", page);
  auto* dsss_layout = new QVBoxLayout(dsss);
  auto* method = Frame("frEVMCalc", "EVM Calculation Method", dsss);
  auto* method_layout = new QVBoxLayout(method);
  OptEVM_Calc = Options<2>("OptEVM_Calc", {"rms Error Vector", "11b Modulation Accuracy"}, method, method_layout);
  lblEVM_Calc = Named<QLabel>("lblEVM_Calc", method, "(IEEE Std 802.11b-1999, 18.4.7.8)");
  // Indented by a radio button's height so the reference sits under its option's caption.
  lblEVM_Calc->setIndent(QRadioButton().sizeHint().height());
  method_layout->addWidget(lblEVM_Calc);
  dsss_layout->addWidget(method);

  auto* dsss_length = Frame("frDSSSLength", "Analysis Length", dsss);
  auto* dsss_grid = new QGridLayout(dsss_length);
  txtChips = Count_Box("txtChips", "Valid range 220 to 11,000", dsss_length);
  txtChipClock = Count_Box("txtChipClock", "Valid range 3300 to 30,250", dsss_length);
  dsss_grid->addWidget(new QLabel("EVM:", dsss_length), 0, 0);
  dsss_grid->addWidget(txtChips, 0, 1);
  dsss_grid->addWidget(new QLabel("chips", dsss_length), 0, 2);
  dsss_grid->addWidget(new QLabel("Chip Clock:", dsss_length), 1, 0);
  dsss_grid->addWidget(txtChipClock, 1, 1);
  dsss_grid->addWidget(new QLabel("chips", dsss_length), 1, 2);
  dsss_grid->setColumnStretch(3, 1);
  dsss_layout->addWidget(dsss_length);

  auto* filtering = Frame("frFiltering", "Filtering", dsss);
  auto* filter_grid = new QGridLayout(filtering);
  cmbFilter = Named<QComboBox>("cmbFilter", filtering);
  cmbFilter->addItems({"None", "Gaussian", "Root Nyquist"});
  lblFilter = Named<QLabel>("lblFilter", filtering, "Alpha:");
  txtFilterValue = Count_Box("txtFilterValue", "", filtering);
  lblComment = Named<QLabel>("lblComment", filtering);
  lblComment->setStyleSheet("color: red;");
  filter_grid->addWidget(new QLabel("Type:", filtering), 0, 0);
  filter_grid->addWidget(cmbFilter, 0, 1);
  filter_grid->addWidget(lblFilter, 1, 0);
  filter_grid->addWidget(txtFilterValue, 1, 1, Qt::AlignLeft);
  filter_grid->addWidget(lblComment, 2, 0, 1, 2);
  // The value row keeps its room while hidden, so the frame does not jump.
  for (QWidget* widget : {static_cast<QWidget*>(lblFilter), static_cast<QWidget*>(txtFilterValue)}) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
  }
  // Two lines of room for the two-line "No IQ calibration" note, so the frame keeps its height
  // when the note appears.
  lblComment->setMinimumHeight(2 * lblComment->fontMetrics().lineSpacing());
  dsss_layout->addWidget(filtering);
  layout->addWidget(dsss, 0, 0);

  auto* ofdm = Frame("frOFDM", "OFDM", page);
  auto* ofdm_layout = new QVBoxLayout(ofdm);
  auto* ofdm_length = Frame("frOFDMLength", "Analysis Length", ofdm);
  auto* ofdm_grid = new QGridLayout(ofdm_length);
  txtOFDMSymbols = Count_Box("txtOFDMSymbols", "Valid range 16 to 500", ofdm_length);
  txtSymbolClock = Count_Box("txtSymbolClock", "Valid range 16 to 500", ofdm_length);
  ofdm_grid->addWidget(new QLabel("EVM:", ofdm_length), 0, 0);
  ofdm_grid->addWidget(txtOFDMSymbols, 0, 1);
  ofdm_grid->addWidget(new QLabel("symbols", ofdm_length), 0, 2);
  ofdm_grid->addWidget(new QLabel("Symbol Clock:", ofdm_length), 1, 0);
  ofdm_grid->addWidget(txtSymbolClock, 1, 1);
  ofdm_grid->addWidget(new QLabel("symbols", ofdm_length), 1, 2);
  ofdm_grid->setColumnStretch(3, 1);
  ofdm_layout->addWidget(ofdm_length);
  auto* pilot = Frame("frPilotTracking", "Pilot Tracking", ofdm);
  auto* pilot_layout = new QVBoxLayout(pilot);
  optPilotTracking = Options<2>("optPilotTracking", {"Phase Only", "Phase && Magnitude"}, pilot, pilot_layout);
  ofdm_layout->addWidget(pilot);
  auto* estimation = Frame("frChanEst", "Channel Estimation", ofdm);
  auto* estimation_layout = new QVBoxLayout(estimation);
  OptEVM_ChanEst = Options<2>("OptEVM_ChanEst", {"Long Training Sequence", "Full Packet"}, estimation,
                              estimation_layout);
  ofdm_layout->addWidget(estimation);
  ofdm_layout->addStretch(1);
  layout->addWidget(ofdm, 0, 1);

  chkAutoAnalysis = Named<QCheckBox>("chkAutoAnalysis", page, "Auto configure Analysis Length");
  layout->addWidget(chkAutoAnalysis, 1, 0, 1, 2);
  return page;
}

// The row's Test_Config value as decimal text, or empty text for a box outside the table.
std::string frmTxAdvanced::Analysis_Field_Text(QLineEdit* box) const {
  const Analysis_Row* row = Row_Of(box);
  return row ? std::to_string(Test_Config.*(row->Field)) : std::string();
}

// The value row is hidden for "None", whose box text is left as it was. The other filters fill the
// box with the stored Alpha or BT.
void frmTxAdvanced::Show_Filter_Value() {
  const QString filter = cmbFilter->currentText();
  const bool shown = filter != "None";
  lblFilter->setVisible(shown);
  txtFilterValue->setVisible(shown);
  if (filter == "Root Nyquist") {
    lblFilter->setText("Alpha:");
    txtFilterValue->setText(Q(Test_Config.DSSS_Filter_Alpha));
  } else if (filter == "Gaussian") {
    lblFilter->setText("BT:");
    txtFilterValue->setText(Q(Test_Config.DSSS_Filter_BT));
  }
}

// Maps the instrument's words: "GAUSSIAN" and "RNYQUIST" select their filters, and any other word
// selects None.
void frmTxAdvanced::Show_Filter(const std::string& word) {
  cmbFilter->setCurrentText(word == "GAUSSIAN" ? "Gaussian" : word == "RNYQUIST" ? "Root Nyquist" : "None");
  Show_Filter_Value();
}

void frmTxAdvanced::Prepare() {
  auto& c = Test_Config;
  // The whole dialog is disabled while loading, and setting_up_ stops the option handlers from
  // sending anything.
  setEnabled(false);
  setting_up_ = true;
  // A stored tab outside 0 to 2 opens the nearest end tab instead.
  SSTab1->setCurrentIndex(std::clamp<int>(c.Tx_Advanced_Tab, 0, 2));
  optPPMeasType[c.PP_Meas_Type == 1 ? 1 : 0]->setChecked(true);
  chkPPMinMax->setChecked(c.PP_Max_Min);

  // Carrier suppression can be chosen only for a DSSS signal.
  optSPMeasType[3]->setEnabled(Globals::Is_DSSS_Signal());
  optSPMeasType[std::clamp<int>(c.Spectral_Meas_Type, 0, 3)]->setChecked(true);
  optRFOpt[c.RF_Optimization == "LOWNOISE" ? 0 : 1]->setChecked(true);
  // The KR2270B has no RF optimisation.
  frRFOpt->setVisible(!(Link.Instrument_Identity.size() > 1 && Link.Instrument_Identity[1] == "KR2270B"));
  // The stored OBW in its shortest decimal form, then rewritten with the user's separator.
  OBW_Percentage->setText(Q(Globals::To_User_Decimal(QString::number(static_cast<double>(c.OBW_Percent)).toStdString())));
  chkDitherMode->setChecked(c.Dither_Mode == "ON");

  optSPMeasType[0]->setEnabled(true);
  optSPMeasType[1]->setEnabled(true);
  chkAutoAnalysis->setToolTip(
      "Suitable analysis length values are determined when [Auto configure based on Tx Characteristics] is selected");

  // Without filter support the combo is forced to None and so is Test_Config.DSSS_Filter, so the
  // Show_Filter call below also shows None.
  if (c.DSSS_Filter_Available) {
    cmbFilter->setEnabled(true);
    lblComment->clear();
  } else {
    cmbFilter->setCurrentText("None");
    cmbFilter->setEnabled(false);
    c.DSSS_Filter = "NONE";
    lblFilter->hide();
    txtFilterValue->hide();
    lblComment->setText("No IQ calibration.\nFilter selection disabled.");
  }

  for (QLineEdit* box : {txtChips, txtChipClock, txtOFDMSymbols, txtSymbolClock}) box->setEnabled(true);
  // Only the two known words set the buttons. Any other word leaves them as they were.
  if (c.Pilot_Tracking == "PHASEMAG") optPilotTracking[1]->setChecked(true);
  if (c.Pilot_Tracking == "PHASE") optPilotTracking[0]->setChecked(true);
  if (c.Channel_Estimation == "FULLPKT") OptEVM_ChanEst[1]->setChecked(true);
  if (c.Channel_Estimation == "TRAINSEQ") OptEVM_ChanEst[0]->setChecked(true);
  chkAutoAnalysis->setChecked(c.EVM_Auto_Config == "AUTO");
  // Applies the enabling for the auto state without sending anything.
  chkAutoAnalysis_Click();

  Show_Filter(c.DSSS_Filter);
  // Filled from Test_Config first. When connected with auto on, the boxes are refilled from the
  // instrument just below.
  for (QLineEdit* box : {txtOFDMSymbols, txtChipClock, txtSymbolClock, txtChips})
    box->setText(Q(Analysis_Field_Text(box)));

  if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    // With auto on, each length is read from the instrument and shown, and Analysis_Edited is
    // raised outright.
    if (chkAutoAnalysis->isChecked()) {
      for (QLineEdit* box : {txtChips, txtChipClock, txtOFDMSymbols, txtSymbolClock}) {
        Row_Of(box)->Get();
        box->setText(Q(Analysis_Field_Text(box)));
      }
      Analysis_Edited = true;
    }
    Set::Get_EVM_DSSS_Method();
    // The 11b method fixes the chips at 1000 and locks the box. Offline the box is only locked,
    // and its text keeps the Test_Config value.
    if (c.EVM_DSSS_Method == "1KSAMPLES") {
      OptEVM_Calc[1]->setChecked(true);
      txtChips->setText("1000");
      txtChips->setEnabled(false);
    } else {
      OptEVM_Calc[0]->setChecked(true);
    }
  } else {
    OptEVM_Calc[c.EVM_DSSS_Method == "1KSAMPLES" ? 1 : 0]->setChecked(true);
    if (OptEVM_Calc[1]->isChecked()) txtChips->setEnabled(false);
  }
  setting_up_ = false;
  setEnabled(true);
  cmdOK->setFocus();
}

void frmTxAdvanced::optPPMeasType_Click(int index) {
  Test_Config.PP_Meas_Type = index == 1 ? 1 : 0;
  // Emitted after storing, so listeners see the new type.
  emit PP_Meas_Type_Changed();
}

void frmTxAdvanced::chkPPMinMax_Click() { Test_Config.PP_Max_Min = chkPPMinMax->isChecked(); }

// Stored in Test_Config only; nothing is sent here.
void frmTxAdvanced::optSPMeasType_Click(int index) { Test_Config.Spectral_Meas_Type = static_cast<std::int16_t>(index); }

void frmTxAdvanced::optRFOpt_Click(int index) {
  if (setting_up_) return;
  const std::string word = index == 1 ? "LOWACP" : "LOWNOISE";
  if (Idle_And_Connected()) {
    Busy_Cursor_Scope busy;
    // Code 2 means low ACP and 1 means low noise. The buttons then follow the read-back rather
    // than the click.
    Set::Set_RF_Optimization(index == 1 ? 2 : 1);
    Set::Get_RF_Optimization();
    optRFOpt[Test_Config.RF_Optimization == "LOWNOISE" ? 0 : 1]->setChecked(true);
  } else {
    Test_Config.RF_Optimization = word;
  }
}

void frmTxAdvanced::optPilotTracking_Click(int index) {
  if (setting_up_) return;
  auto& c = Test_Config;
  // The choice is stored first in every case: 2 for phase and magnitude, 1 for phase only. During
  // a test it is only marked pending. While idle and connected it is sent and read back. While
  // idle offline nothing more happens.
  c.Pending_Pilot_Tracking_Choice = index == 1 ? 2 : 1;
  if (!Run.Test_Idle) {
    c.Pending_Pilot_Tracking = true;
  } else if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    Set::Set_Pilot_Tracking(c.Pending_Pilot_Tracking_Choice);
    Set::Get_Pilot_Tracking();
    optPilotTracking[c.Pilot_Tracking == "PHASEMAG" ? 1 : 0]->setChecked(true);
  }
}

void frmTxAdvanced::OptEVM_ChanEst_Click(int index) {
  if (setting_up_) return;
  auto& c = Test_Config;
  // The same coding as pilot tracking: 2 for full packet, 1 for the training sequence.
  c.Pending_Channel_Estimation_Choice = index == 1 ? 2 : 1;
  if (!Run.Test_Idle) {
    c.Pending_Channel_Estimation = true;
  } else if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    Set::Set_Channel_Estimation(c.Pending_Channel_Estimation_Choice);
    Set::Get_Channel_Estimation();
    OptEVM_ChanEst[c.Channel_Estimation == "FULLPKT" ? 1 : 0]->setChecked(true);
  }
}

void frmTxAdvanced::OptEVM_Calc_Click(int index) {
  if (setting_up_) return;
  // Checked explicitly because clicks on lblEVM_Calc also arrive here.
  OptEVM_Calc[index]->setChecked(true);
  if (index == 1) {
    // The 11b method forces the chips to 1000 and passes them through Analysis_Enter, which sends
    // only when idle and connected, then locks the box. The other method unlocks the box unless
    // auto is on.
    txtChips->setText("1000");
    Analysis_Enter(txtChips);
    txtChips->setEnabled(false);
  } else {
    txtChips->setEnabled(!chkAutoAnalysis->isChecked());
  }
  // The method word is sent only when idle and connected. Offline, Test_Config.EVM_DSSS_Method is
  // not changed here.
  if (!Idle_And_Connected()) return;
  Busy_Cursor_Scope busy;
  Set::Set_EVM_DSSS_Method(index == 1 ? "1KSAMPLES" : "USERDEF");
  Set::Get_EVM_DSSS_Method();
}

void frmTxAdvanced::chkAutoAnalysis_Click() {
  const bool automatic = chkAutoAnalysis->isChecked();
  for (QLineEdit* box : {txtChipClock, txtOFDMSymbols, txtSymbolClock}) box->setEnabled(!automatic);
  // The chips box also needs the rms method, since the 11b method fixes the chips at 1000.
  txtChips->setEnabled(!automatic && OptEVM_Calc[0]->isChecked());
}

void frmTxAdvanced::cmbFilter_Click() {
  // During a test a filter choice does nothing beyond the combo's own display.
  if (!Run.Test_Idle) return;
  if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    const QString filter = cmbFilter->currentText();
    // The combo text becomes the instrument word, and the reply, not the click, decides which
    // filter is shown.
    Set::Set_DSSS_Filter(filter == "Root Nyquist" ? "RNYQUIST" : filter == "None" ? "NONE" : "GAUSSIAN");
    Set::Get_DSSS_Filter();
    Show_Filter(Test_Config.DSSS_Filter);
    return;
  }
  // Offline only the value row changes; Test_Config.DSSS_Filter keeps its word.
  Show_Filter_Value();
}

void frmTxAdvanced::Analysis_Enter(QLineEdit* box) {
  const Analysis_Row* row = Row_Of(box);
  if (!row || !Idle_And_Connected()) return;
  Busy_Cursor_Scope busy;
  // The leading number, to the nearest whole one.
  const long value = std::lround(std::strtod(S(box->text()).c_str(), nullptr));
  // For example, "12.6" rounds to 13 and "2500abc" reads as 2500. Text with no leading number
  // reads as 0, which is outside every row's range.
  if (value >= row->Minimum && value <= row->Maximum) {
    row->Set(static_cast<std::int32_t>(value));
    row->Get();
  } else {
    Ui().Message_Box(row->Message, row->Title, Msg_Buttons::Ok, Msg_Icon::Information);
  }
  // In either case the box shows the Test_Config value afterwards, so a refused entry such as 100
  // chips reverts after the message.
  box->setText(Q(Analysis_Field_Text(box)));
}

bool frmTxAdvanced::Filter_Value_Accepted(bool from_ok) {
  // From OK, anything but Gaussian counts as alpha. From Enter, only Root Nyquist does, so any
  // other filter is judged as BT.
  const bool alpha = from_ok ? cmbFilter->currentText() != "Gaussian" : cmbFilter->currentText() == "Root Nyquist";
  // A text that is no number is as far out of range as a number can be.
  const double value = User_Number(S(txtFilterValue->text())).value_or(-1.0);
  const std::string refusal = Filter_Value_Refusal(alpha, value, from_ok);
  if (refusal.empty()) {
    // Sent as a float. Reading the filter back is left to the caller.
    alpha ? Set::Set_DSSS_Filter_Alpha(static_cast<float>(value)) : Set::Set_DSSS_Filter_BT(static_cast<float>(value));
    return true;
  }
  // From OK the EVM tab is brought forward, so the refused box is in view.
  if (from_ok) SSTab1->setCurrentIndex(2);
  Ui().Message_Box(refusal, alpha ? "Invalid Alpha Value" : "Invalid BT Value", Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

void frmTxAdvanced::txtFilterValue_Enter() {
  if (!Idle_And_Connected()) return;
  Busy_Cursor_Scope busy;
  // A refused value stops here. An accepted one is followed by reading back the filter, which also
  // refills the value box.
  if (!Filter_Value_Accepted(false)) return;
  Set::Get_DSSS_Filter();
  Show_Filter(Test_Config.DSSS_Filter);
}

void frmTxAdvanced::cmdOK_Click() {
  auto& c = Test_Config;
  if (Idle_And_Connected()) {
    Busy_Cursor_Scope busy;
    // The graphs are redrawn before any check, so this happens even when the OBW is refused below.
    Shown_Settings().Redraw_Spectral_Graphs();
    const auto obw = User_Number(S(OBW_Percentage->text()));
    // The OBW is checked first. A refusal returns with the dialog open, so dither, the filter, the
    // lengths and the auto mode are not sent. For example, "101" shows the message on the spectral
    // tab.
    if (!obw || *obw < 0.0 || *obw > 100.0) {
      SSTab1->setCurrentIndex(1);
      Ui().Message_Box(Obw_Message, "OBW setup", Msg_Buttons::Ok, Msg_Icon::None);
      return;
    }
    c.OBW_Percent = static_cast<float>(*obw);
    Set::Set_OBW_Percentage(c.OBW_Percent);
    Set::Get_OBW_Percentage();
    c.Dither_Mode = chkDitherMode->isChecked() ? "ON" : "OFF";
    Set::Set_Dither(c.Dither_Mode);
    Set::Get_Dither();
    if (Analysis_Edited) {
      // A hidden value box ("None") holds nothing the user chose.
      if (cmbFilter->isEnabled() && cmbFilter->currentText() != "None") {
        if (!Filter_Value_Accepted(true)) return;
        Set::Get_DSSS_Filter();
      }
      // Only enabled boxes are sent, so lengths locked by auto mode or by the 11b method are
      // skipped.
      for (QLineEdit* box : {txtOFDMSymbols, txtChipClock, txtChips, txtSymbolClock})
        if (box->isEnabled()) Analysis_Enter(box);
    }
    Set::Set_EVM_Auto_Config(chkAutoAnalysis->isChecked() ? "AUTO" : "MANUAL");
    Set::Get_EVM_Auto_Config();
  }
  // Remembered whether or not anything was sent, so Prepare reopens the dialog on this tab.
  c.Tx_Advanced_Tab = static_cast<std::int16_t>(SSTab1->currentIndex());
  accept();
}

bool frmTxAdvanced::eventFilter(QObject* watched, QEvent* event) {
  // A button release on the label acts as a click on the 11b option, only while that option is
  // enabled. The event is always consumed.
  if (watched == lblEVM_Calc && event->type() == QEvent::MouseButtonRelease) {
    if (OptEVM_Calc[1]->isEnabled()) OptEVM_Calc_Click(1);
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = Dialog_Keys::Is_Enter(key);
  if (watched == cmbFilter) {
    // Enter on the filter list counts as choosing the filter it shows.
    if (enter) cmbFilter_Click();
    return Dialog_Keys::List_Key_Swallowed(key);
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, event);
  if (enter) {
    // Enter sends the box it was typed in: the filter value, or an analysis length through its
    // table row.
    box == txtFilterValue ? txtFilterValue_Enter() : Analysis_Enter(box);
    return true;
  }
  return Dialog_Keys::Number_Key_Swallowed(key, box, box == txtFilterValue);
}
