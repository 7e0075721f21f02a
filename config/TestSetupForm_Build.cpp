// The panel's controls: names, labels, units, first contents and tool tips.
#include "config/Panel_List.h"
#include "config/Remote_Tab.h"
#include "config/System_Utilities_Page.h"
#include "config/TestSetupForm_Internal.h"
#include "config/Wrapping_Label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Panel_Detail {

// Each control gets an object name because Find_Control and the windows above the panel locate
// controls by name rather than through members. Every builder below names what it makes.
QLabel* Named_Label(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* Named_Button(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

// The count handed to Panel_List is the larger of `widest_entry` and the character count of the
// longest entry. For example, "Network" and "Direct" give 7 unless the caller asks for more. Lists
// that are built empty and filled later, such as the channel and rate lists, pass their expected
// longest text instead. The list takes spare width but keeps a fixed height.
QComboBox* Named_List(const QString& name, const QStringList& entries, QWidget* parent, int widest_entry) {
  for (const QString& entry : entries) widest_entry = std::max(widest_entry, static_cast<int>(entry.size()));
  auto* list = new Panel_List(widest_entry, parent);
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  list->setObjectName(name);
  list->addItems(entries);
  return list;
}

// Every value box is capped at the width of "-0000.0000" plus 16 pixels, so a signed ten-character
// number fits whatever its first text is.
QLineEdit* Named_Box(const QString& name, const QString& text, const QString& tool_tip, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(name);
  box->setToolTip(tool_tip);
  box->setMaximumWidth(box->fontMetrics().horizontalAdvance("-0000.0000") + 16);
  return box;
}

// Names the twin and numbered controls: ("cmdPathLoss", 2) gives "cmdPathLoss_2", and ("Channel",
// 0) would give "Channel_0".
QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

// Joins the texts with line breaks. An empty text gives a blank line, as the cover messages below
// use for spacing.
QString Lines(std::initializer_list<const char*> lines) {
  QStringList parts;
  for (const char* line : lines) parts << line;
  return parts.join("\n");
}

// The blocker keeps the list's signals quiet while it is emptied and refilled. No handler sees the
// empty list or the first entry that adding items to an empty QComboBox selects. The blocker lifts
// when the function returns.
void Refill(QComboBox* list, const QStringList& entries) {
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(entries);
}

// An exact, case-sensitive match wins; failing that, a whole-text match ignoring case is used, so
// "short" still finds "Short". When neither matches, the selection stays as it was and false is
// returned. Signals are not blocked here, so the list's handlers run when the selection changes.
bool Show_Entry(QComboBox* list, const QString& text) {
  int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at < 0) at = list->findText(text, Qt::MatchFixedString);
  if (at < 0) return false;
  list->setCurrentIndex(at);
  return true;
}

}  // namespace Panel_Detail

using namespace Panel_Detail;

namespace {

QTabWidget* Named_Tabs(const QString& name, const QStringList& captions, std::vector<QWidget*> pages,
                       QWidget* parent) {
  // Pages are added in caption order, so a tab's index is its position in these lists. `pages`
  // needs at least as many entries as `captions`, and each page is reparented into the tab widget.
  auto* tabs = new QTabWidget(parent);
  tabs->setObjectName(name);
  // Every tab caption stays readable: the panel widens instead of scrolling tabs.
  tabs->setUsesScrollButtons(false);
  for (int i = 0; i < captions.size(); ++i) tabs->addTab(pages[static_cast<std::size_t>(i)], captions[i]);
  return tabs;
}

QWidget* Empty_Page(const QString& name) {
  // The empty vertical layout gives content added to this page later, such as the receiver sub-tab
  // forms, a layout to join.
  auto* page = new QWidget;
  page->setObjectName(name);
  new QVBoxLayout(page);
  return page;
}

QGroupBox* Named_Group(const QString& name, const QString& caption, QWidget* parent) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  return group;
}

// A frame laid over the whole page, hidden until a mode makes the page unusable;
// it hides what lies below it.
QFrame* Cover_Frame(const QString& name, QWidget* page) {
  // Built without a parent when `page` is null; Page_With_Cover gives it its page later. Filling
  // its background makes it opaque, which is what lets it hide the contents it overlaps. Starting
  // hidden leaves each page usable until a mode shows the cover.
  auto* frame = new QFrame(page);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setAutoFillBackground(true);
  frame->hide();
  return frame;
}

QLabel* Cover_Text(const QString& name, const QString& text, QWidget* frame) {
  auto* label = new Wrapping_Label(frame);
  label->setObjectName(name);
  label->setText(text);
  // Top-left alignment keeps the message at the frame's upper corner however tall the frame grows.
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return label;
}

// The page's contents and its cover share one cell, so the cover hides them.
QWidget* Page_With_Cover(const QString& name, QWidget* contents, std::initializer_list<QFrame*> covers) {
  auto* page = new QWidget;
  page->setObjectName(name);
  // Zero margins let the covers reach the page's edges.
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(0, 0, 0, 0);
  // The contents join the cell first and each cover is parented after them. A child parented later
  // is drawn above earlier siblings, so the covers lie over the contents. When two covers show at
  // once, the last one listed is on top.
  grid->addWidget(contents, 0, 0);
  for (QFrame* cover : covers) {
    cover->setParent(page);
    grid->addWidget(cover, 0, 0);
  }
  return page;
}

// A value box with its unit label on the right.
QWidget* With_Unit(QWidget* box, QLabel* unit, QWidget* parent) {
  // `unit` may be null, as for the averaging box. The trailing stretch keeps the box and its unit
  // together at the left instead of spreading them across the row.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  if (unit) layout->addWidget(unit);
  layout->addStretch(1);
  return row;
}

// Longest texts of the lists filled later: "161, -1 (5795 MHz)", "5.5".
constexpr int Widest_Channel = 18;
constexpr int Widest_Rate = 4;

// Shared by the receiver and the generator payload lists, so both offer the same entries at the
// same positions.
const QStringList Payload_Entries{"ZEROS", "0101", "1010", "PN7", "RANDOM", "COUNT"};
// Used by both preamble lists and by the guard interval list.
const QStringList Long_Short{"Long", "Short"};

}  // namespace

// The wireless settings sit above the SSTab1 tabs, and the tabs take all spare height (stretch 1).
QWidget* TestSetupForm::Build_Wireless_Test_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageWirelessTest");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Build_Wireless_Settings());

  // Pages are listed in Inner_Tab order: Network_Setup_Tab 0, Rx_Testing_Tab 1, Tx_Testing_Tab 2.
  // The braced list builds them left to right. Once this line completes, SSTab2 and path loss rows
  // 0, 1 and 2 exist.
  SSTab1 = Named_Tabs("SSTab1", {"Network Setup", "Rx Testing", "Tx Testing"},
                      {Build_Network_Setup_Page(), Build_Rx_Testing_Page(), Build_Tx_Testing_Page()}, page);
  layout->addWidget(SSTab1, 1);
  return page;
}

QWidget* TestSetupForm::Build_Run_Buttons() {
  auto* row = new QWidget;
  row->setObjectName("Run_Buttons");
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(8, 4, 8, 4);
  RunTest = Named_Button("RunTest", "Run Once", row);
  RunTestCont = Named_Button("RunTestCont", "Run Continuous", row);
  StopTest = Named_Button("StopTest", "Stop", row);
  // All three run buttons start disabled; nothing in the builders enables them.
  for (auto* button : {RunTest, RunTestCont, StopTest}) {
    button->setEnabled(false);
    buttons->addWidget(button);
  }
  return row;
}

QGroupBox* TestSetupForm::Build_Wireless_Settings() {
  // Made without a parent; it joins the wireless test page when that page's layout adds it on the
  // line that calls this builder.
  frWirelessSettings = Named_Group("frWirelessSettings", "Wireless Settings", nullptr);
  QGroupBox* frame = frWirelessSettings;
  // Grid columns: 0 labels, 1–2 lists, 3 a gap of at least 12 pixels, 4 labels, 5 boxes, 6 units.
  // Columns 1 and 5 take the spare width.
  auto* grid = new QGridLayout(frame);
  grid->setHorizontalSpacing(6);
  grid->setColumnMinimumWidth(3, 12);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);

  // Adding items to the empty list selects the first, so 802.11b is the standard shown at start.
  cmbWLANstd = Named_List("cmbWLANstd", {"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"},
                          frame);
  cmbTestMode = Named_List("cmbTestMode", {"Network", "Direct"}, frame);
  Channel[0] = Named_List("Channel_0", {}, frame, Widest_Channel);
  cmbDataRate[0] = Named_List("cmbDataRate_0", {}, frame, Widest_Rate);
  cmb11nDataRate = Named_List("cmb11nDataRate", {}, frame, Widest_Rate);
  cmb11nMCSIndex = Named_List("cmb11nMCSIndex", {}, frame, Widest_Rate);
  cmd11nInfo = Named_Button("cmd11nInfo", "i", frame);
  cmd11nInfo->setToolTip("Information on 802.11n HT Configuration");
  // A width equal to its hint's height makes the "i" button square.
  cmd11nInfo->setFixedWidth(cmd11nInfo->sizeHint().height());
  PowerLevel[0] = Named_Box("PowerLevel_0", "-50", "Enter value in range -100 to 0", frame);
  txtDUTPower = Named_Box("txtDUTPower", "30", "Enter value in range +30dBm to -30dBm", frame);
  cmb11nPPDUFormat = Named_List("cmb11nPPDUFormat", {"Non-HT", "HT Mixed", "HT Greenfield"}, frame);
  cmb11nPPDUType = Named_List("cmb11nPPDUType", {"20 MHz", "40 MHz", "40 MHz Upper", "40 MHz Lower", "40 MHz Duplicate"},
                              frame);
  cmb11nGInterval = Named_List("cmb11nGInterval", Long_Short, frame);

  lblPowerLevel = Named_Label("lblPowerLevel", "Power Level:", frame);
  lblPowerUnit = Named_Label("lblPowerUnit", "dBm", frame);
  lblDataRate = Named_Label("lblDataRate", "Data Rate:", frame);
  lblDataRateUnit = Named_Label("lblDataRateUnit", "Mbps", frame);
  lblMCSIndex = Named_Label("lblMCSIndex", "MCS Index:", frame);
  lblPPDUFormat = Named_Label("lblPPDUFormat", "PPDU Format:", frame);
  lblPPDUType = Named_Label("lblPPDUType", "PPDU Type:", frame);
  lblGInterval = Named_Label("lblGInterval", "Guard Interval:", frame);

  // Three lists share the rate place, before their unit; the layouts show one of them.
  auto* rate_place = new QWidget(frame);
  auto* rate_row = new QHBoxLayout(rate_place);
  rate_row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : std::initializer_list<QWidget*>{cmbDataRate[0], cmb11nDataRate, cmb11nMCSIndex, cmd11nInfo})
    rate_row->addWidget(widget);
  rate_row->addWidget(lblDataRateUnit);

  // Some cells hold two controls. lblDataRate and lblMCSIndex share row 2, column 0. The guard
  // interval pair below lies over the power level pair in row 1. The grid draws both controls of a
  // pair if both are visible, so the layout switches must keep only one of each shown.
  grid->addWidget(Named_Label("lblWLANstd", "Standard:", frame), 0, 0);
  grid->addWidget(cmbWLANstd, 0, 1, 1, 2);
  grid->addWidget(Named_Label("lblTestMode", "Test Mode:", frame), 0, 4);
  grid->addWidget(cmbTestMode, 0, 5, 1, 2);
  grid->addWidget(Named_Label("lblChannel", "Channel #:", frame), 1, 0);
  grid->addWidget(Channel[0], 1, 1, 1, 2);
  grid->addWidget(lblPowerLevel, 1, 4);
  grid->addWidget(PowerLevel[0], 1, 5);
  grid->addWidget(lblPowerUnit, 1, 6);
  grid->addWidget(lblDataRate, 2, 0);
  grid->addWidget(lblMCSIndex, 2, 0);
  grid->addWidget(rate_place, 2, 1, 1, 2);
  grid->addWidget(Named_Label("lblDUTPower", "DUT Tx Pwr:", frame), 2, 4);
  grid->addWidget(txtDUTPower, 2, 5);
  grid->addWidget(Named_Label("lblDUTPowerUnit", "dBm", frame), 2, 6);
  grid->addWidget(lblPPDUFormat, 3, 0);
  grid->addWidget(cmb11nPPDUFormat, 3, 1, 1, 2);
  grid->addWidget(lblPPDUType, 3, 4);
  grid->addWidget(cmb11nPPDUType, 3, 5, 1, 2);
  // 802.11n has no power level here: the guard interval takes its place.
  grid->addWidget(lblGInterval, 1, 4);
  grid->addWidget(cmb11nGInterval, 1, 5, 1, 2);

  // Hiding the 802.11n-only settings leaves the layout for the other standards at start, which
  // matches 802.11b being shown in the standard list.
  for (QWidget* widget : N_Only_Controls()) widget->hide();
  return frame;
}

// `index` picks the slot in cmdPathLoss and PathLossLED. The builders use 0 on the network setup
// page, 1 on the receiver page, 2 on the transmitter page and 3 on the signal generator page.
QWidget* TestSetupForm::Path_Loss_Row(int index, QWidget* parent, QPushButton* beside) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  cmdPathLoss[index] = Named_Button(Indexed("cmdPathLoss", index), "Path Loss Settings...", row);
  PathLossLED[index] = Named_Label(Indexed("PathLossLED", index), "", row);
  // The lamp is three quarters of the font height, and its corner radius is half that, which makes
  // it round. For example, a 16-pixel font gives a 12-pixel lamp with radius 6. It starts grey.
  const int lamp = fontMetrics().height() * 3 / 4;
  PathLossLED[index]->setFixedSize(lamp, lamp);
  PathLossLED[index]->setStyleSheet(QString("background: #7a7a7a; border: 1px solid #404040; border-radius: %1px;")
                                        .arg(lamp / 2));
  layout->addWidget(cmdPathLoss[index]);
  layout->addWidget(PathLossLED[index]);
  layout->addStretch(1);
  if (beside) {
    // `beside` was made under another parent. Reparenting it into this row places it after the
    // stretch, at the right edge.
    beside->setParent(row);
    layout->addWidget(beside);
    // Made before this row, it would come first in the Tab order although it
    // stands to the right.
    QWidget::setTabOrder(cmdPathLoss[index], beside);
  }
  return row;
}

QWidget* TestSetupForm::Build_Network_Setup_Page() {
  auto* contents = new QWidget;
  auto* layout = new QVBoxLayout(contents);
  // The stretch pushes the path loss row to the bottom of the page.
  layout->addStretch(1);
  layout->addWidget(Path_Loss_Row(0, contents));

  // The direct-mode cover starts with an empty message.
  frameDirectNetworkSetup = Cover_Frame("frameDirectNetworkSetup", nullptr);
  lblDirectNetworkSetup = Cover_Text("lblDirectNetworkSetup", "", frameDirectNetworkSetup);
  (new QVBoxLayout(frameDirectNetworkSetup))->addWidget(lblDirectNetworkSetup, 1);
  frameextlevnetwork = Cover_Frame("frameextlevnetwork", nullptr);
  lblextlvlnetwork = Cover_Text("lblextlvlnetwork",
                                Lines({"External Reference Radio Selected.", "",
                                       "Network Setup must be specified using external software."}),
                                frameextlevnetwork);
  (new QVBoxLayout(frameextlevnetwork))->addWidget(lblextlvlnetwork, 1);
  // frameextlevnetwork is listed last, so it is drawn over the direct-mode cover when both are
  // shown.
  return Page_With_Cover("pageNetworkSetup", contents, {frameDirectNetworkSetup, frameextlevnetwork});
}

QWidget* TestSetupForm::Build_Rx_Testing_Page() {
  auto* contents = new QWidget;
  auto* layout = new QVBoxLayout(contents);
  // Sub-tabs follow Rx_Tab order: Fixed_Level_Tab 0, Sensitivity_Search_Tab 1. Both pages start
  // empty.
  SSTab2 = Named_Tabs("SSTab2", {"Fixed Level", "Sensitivity Search"},
                      {Empty_Page("pageFixedLevel"), Empty_Page("pageSensitivitySearch")}, contents);
  layout->addWidget(SSTab2);

  QGroupBox* packet = Named_Group("frPacketStructure", "Packet Structure", contents);
  auto* form = new QFormLayout(packet);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  Pktlength[0] = Named_Box("Pktlength_0", "1000", "Enter value in range 60 to 1500", packet);
  Payload[0] = Named_List("Payload_0", Payload_Entries, packet);
  // On a list that cannot be typed into, setCurrentText selects the matching entry. The default
  // payload is therefore 0101 rather than the first entry, ZEROS.
  Payload[0]->setCurrentText("0101");
  Preamble[0] = Named_List("Preamble_0", Long_Short, packet);
  Preamble[0]->setCurrentText("Short");
  // The transmit interval box and the inter-frame box share one row and one unit label. The
  // inter-frame box starts hidden, so the row first shows the transmit interval in ms.
  txtTxInterval = Named_Box("txtTxInterval", "1000", "Enter value in range 0 to 65535", packet);
  txtIFInterval[0] = Named_Box("txtIFInterval_0", "5", "Enter value in range 0 to 200", packet);
  txtIFInterval[0]->hide();
  lblInterval[0] = Named_Label("lblInterval_0", "ms", packet);
  auto* interval = new QWidget(packet);
  auto* interval_row = new QHBoxLayout(interval);
  interval_row->setContentsMargins(0, 0, 0, 0);
  interval_row->addWidget(txtTxInterval);
  interval_row->addWidget(txtIFInterval[0]);
  interval_row->addWidget(lblInterval[0]);
  interval_row->addStretch(1);
  form->addRow(Named_Label("lblPktlength_0", "Data Length:", packet),
               With_Unit(Pktlength[0], Named_Label("lblPktlengthUnit_0", "Bytes", packet), packet));
  form->addRow(Named_Label("lblPayload_0", "Payload:", packet), Payload[0]);
  form->addRow(Named_Label("lblPreamble_0", "Preamble:", packet), Preamble[0]);
  form->addRow(Named_Label("lblTxInterval", "Interval: ", packet), interval);
  layout->addWidget(packet);

  // Made before its row; Path_Loss_Row moves it to the row's right end and fixes the Tab order.
  cmdRxAdvanced = Named_Button("cmdRxAdvanced", "Rx Advanced Settings...", contents);
  layout->addStretch(1);
  layout->addWidget(Path_Loss_Row(1, contents, cmdRxAdvanced));

  // Besides its instructions, this cover holds its own level controls. txtDUTrxLevel and
  // cmdSetExtLevel are kept in no member, so other code reaches them only by object name.
  frameExtRadioRX = Cover_Frame("frameExtRadioRX", nullptr);
  auto* cover = new QVBoxLayout(frameExtRadioRX);
  QGroupBox* radio = Named_Group("frExtRadioConfig", "External Radio Configuration", frameExtRadioRX);
  lblextradioRX = Cover_Text(
      "lblextradioRX",
      Lines({"1. Connect external radio RF to front panel N-Type connector ", "     'WLAN Reference' input", "",
             "2. Connect external radio 'Tx ON' signal to rear panel BNC ", "     connector 'Digital In 2'", "",
             "3. Apply a signal to the 'WLAN Reference' input that has:", "",
             "     a) An average power in the range +12 dBm to +18 dBm", "",
             "     b) A packet structure with a payload length of >= 110 us.", ""}),
      radio);
  (new QVBoxLayout(radio))->addWidget(lblextradioRX);
  cover->addWidget(radio);
  QGroupBox* level = Named_Group("frRFLevelControl", "RF Level Control", frameExtRadioRX);
  auto* level_row = new QHBoxLayout(level);
  level_row->addWidget(Named_Label("lblDUTrxLevel", "DUT Rx Level:", level));
  level_row->addWidget(With_Unit(Named_Box("txtDUTrxLevel", "-50", "Enter value in range -110  to 0", level),
                                 Named_Label("lblDUTrxLevelUnit", "dBm", level), level));
  level_row->addWidget(Named_Button("cmdSetExtLevel", "Set DUT Rx Level", level));
  level_row->addStretch(1);
  // Stretch 1 gives the level group the cover's spare height, below the instructions.
  cover->addWidget(level, 1);
  return Page_With_Cover("pageRxTesting", contents, {frameExtRadioRX});
}

QWidget* TestSetupForm::Build_Tx_Testing_Page() {
  auto* contents = new QWidget;
  auto* layout = new QVBoxLayout(contents);

  // The DUT settings hold only the Tx Characteristics button; the analysis and window groups
  // follow beneath it.
  frameDUTSettings = Named_Group("frameDUTSettings", "DUT Settings", contents);
  cmdTxChar = Named_Button("cmdTxChar", "Tx Characteristics...", frameDUTSettings);
  auto* dut = new QHBoxLayout(frameDUTSettings);
  dut->addWidget(cmdTxChar);
  dut->addStretch(1);
  layout->addWidget(frameDUTSettings);
  layout->addWidget(Build_Analysis_Configuration(contents));
  layout->addWidget(Build_Window_Configuration(contents));

  cmdTxAdvanced = Named_Button("cmdTxAdvanced", "Tx Advanced Settings...", contents);
  layout->addStretch(1);
  layout->addWidget(Path_Loss_Row(2, contents, cmdTxAdvanced));

  // Unlike the receiver cover, this cover carries only a message.
  frameExtLvlTx = Cover_Frame("frameExtLvlTx", nullptr);
  lblextlvlTx = Cover_Text("lblextlvlTx",
                           Lines({"External Reference Radio Selected.", "",
                                  "Transmitter Testing is not possible in Network Test Mode."}),
                           frameExtLvlTx);
  (new QVBoxLayout(frameExtLvlTx))->addWidget(lblextlvlTx, 1);
  return Page_With_Cover("pageTxTesting", contents, {frameExtLvlTx});
}

QGroupBox* TestSetupForm::Build_Analysis_Configuration(QWidget* parent) {
  QGroupBox* analysis = Named_Group("frAnalysisConfig", "Analysis Configuration", parent);
  auto* layout = new QVBoxLayout(analysis);
  // Five input ranges: three fixed and two auto. Their order here is the order of the list
  // positions.
  Range = Named_List("Range",
                     {"Range 1 (0 to 30 dBm)", "Range 2 (-20 to 10 dBm)", "Range 3 (-60 to -18 dBm)",
                      "Auto Range Low (-20 to 30 dBm)", "Auto Range High (-60 to 10 dBm)"},
                     analysis);
  // A nested form keeps the label beside the range list, while the capture group and the buttons
  // below span the full width.
  auto* range_form = new QFormLayout;
  range_form->addRow(Named_Label("lblRange", "Input Level Range:", analysis), Range);
  layout->addLayout(range_form);

  QGroupBox* capture = Named_Group("frDataCapture", "Data Capture", analysis);
  auto* capture_row = new QHBoxLayout(capture);
  // Default capture: pre-trigger −0.1 ms and width 0.5 ms, both inside the ranges their tool tips
  // state.
  CapPretrig = Named_Box("CapPretrig", "-0.1", "Enter value in range -5.95 to 0", capture);
  CapWidth = Named_Box("CapWidth", "0.5", "Enter value in range 0.01 to 5.95", capture);
  capture_row->addWidget(Named_Label("lblCapPretrig", "Pre-Trigger:", capture));
  capture_row->addWidget(With_Unit(CapPretrig, Named_Label("lblCapPretrigUnit", "ms", capture), capture));
  capture_row->addSpacing(12);
  capture_row->addWidget(Named_Label("lblCapWidth", "Width:", capture));
  capture_row->addWidget(With_Unit(CapWidth, Named_Label("lblCapWidthUnit", "ms", capture), capture));
  capture_row->addStretch(1);
  layout->addWidget(capture);

  cmdTriggerSettings = Named_Button("cmdTriggerSettings", "Trigger Settings...", analysis);
  cmdGateSettings = Named_Button("cmdGateSettings", "Gate Settings...", analysis);
  cmdAutoConfig = Named_Button("cmdAutoConfig", "Auto configure based on Tx Characteristics", analysis);
  auto* dialogs = new QHBoxLayout;
  dialogs->addWidget(cmdTriggerSettings);
  dialogs->addWidget(cmdGateSettings);
  layout->addLayout(dialogs);
  layout->addWidget(cmdAutoConfig);
  return analysis;
}

QGroupBox* TestSetupForm::Build_Window_Configuration(QWidget* parent) {
  QGroupBox* windows = Named_Group("frMeasWindowConfig", "Measurement Window Configuration", parent);
  auto* form = new QFormLayout(windows);
  // With no unit label, With_Unit still packs the averaging box to the left like the boxes that
  // have units.
  AvNum = Named_Box("AvNum", "1", "Enter value in range 1 to 1000", windows);
  form->addRow(Named_Label("lblAvNum", "Averaging:", windows), With_Unit(AvNum, nullptr, windows));
  for (int i = 0; i < 3; ++i) {
    // Plain, empty QComboBoxes rather than Panel_List; the slot lists get their entries from
    // Fill_Channel_And_Window_Lists. Slot i is labelled "Window i+1".
    cmbWindow[i] = new QComboBox(windows);
    cmbWindow[i]->setObjectName(Indexed("cmbWindow", i));
    lblWindow[i] = Named_Label(Indexed("lblWindow", i), QString("Window %1:").arg(i + 1), windows);
    form->addRow(lblWindow[i], cmbWindow[i]);
  }
  const char* warnings[] = {"ACK Frame Type selected.", "Not all Tx measurements supported."};
  // A one-widget form row spans both columns. The warnings start hidden; Offer_Window_Slots is
  // what deals with ACK frames.
  for (int i = 0; i < 2; ++i) {
    lblAckWarning[i] = Named_Label(Indexed("lblAckWarning", i), warnings[i], windows);
    lblAckWarning[i]->setStyleSheet("color: #b00000;");
    lblAckWarning[i]->hide();
    form->addRow(lblAckWarning[i]);
  }
  chkDisableGraph = new QCheckBox("Numeric Results Only", windows);
  chkDisableGraph->setObjectName("chkDisableGraph");
  // Only the box and its caption take clicks; the row's spare width does not.
  chkDisableGraph->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  form->addRow(chkDisableGraph);
  return windows;
}

QWidget* TestSetupForm::Build_Signal_Generator_Page() {
  auto* contents = new QWidget;
  auto* layout = new QVBoxLayout(contents);

  QGroupBox* modes = Named_Group("frSGTxMode", "Tx Mode", contents);
  auto* mode_grid = new QGridLayout(modes);
  const char* captions[] = {"CW (2.4 GHz)",       "CW (5 GHz)",         "802.11b Continuous",
                            "802.11b Framed",     "802.11g Continuous", "802.11g Framed",
                            "802.11a Continuous", "802.11a Framed",     "802.11b Carrier Suppression (2 Mbps)"};
  // Nine options; option n is named optSGTxMode_n.
  for (int option = 0; option < 9; ++option) {
    auto* button = new QRadioButton(captions[option], modes);
    button->setObjectName(Indexed("optSGTxMode", option));
    // Pairs of one standard side by side; carrier suppression has the last row.
    mode_grid->addWidget(button, option / 2, option % 2, 1, option == 8 ? 2 : 1);
    // The buttons share one parent, so Qt's auto-exclusive radio buttons keep only one checked.
    // "CW (2.4 GHz)" starts checked.
    button->setChecked(option == 0);
  }
  layout->addWidget(modes);

  QGroupBox* signal = Named_Group("frSigGenSignal", "Signal", contents);
  auto* form = new QFormLayout(signal);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // The generator's controls fill index 1 of the arrays whose index 0 belongs to the wireless
  // settings and receiver page. Their names carry the suffix "_1".
  Channel[1] = Named_List("Channel_1", {}, signal, Widest_Channel);
  cmbDataRate[1] = Named_List("cmbDataRate_1", {}, signal, Widest_Rate);
  PowerLevel[1] = Named_Box("PowerLevel_1", "-50", "Enter value in range -100 to 0", signal);
  Pktlength[1] = Named_Box("Pktlength_1", "1000", "Enter value in range 60 to 1500", signal);
  Payload[1] = Named_List("Payload_1", Payload_Entries, signal);
  Payload[1]->setCurrentText("0101");
  Preamble[1] = Named_List("Preamble_1", Long_Short, signal);
  Preamble[1]->setCurrentText("Short");
  // Unlike its receiver twin, this interval box starts visible, with "slots" as its unit.
  txtIFInterval[1] = Named_Box("txtIFInterval_1", "5", "Enter value in range 0 to 200", signal);
  lblInterval[1] = Named_Label("lblInterval_1", "slots", signal);
  form->addRow(Named_Label("lblChannel_1", "Channel #:", signal), Channel[1]);
  form->addRow(Named_Label("lblDataRate_1", "Data Rate:", signal),
               With_Unit(cmbDataRate[1], Named_Label("lblDataRateUnit_1", "Mbps", signal), signal));
  form->addRow(Named_Label("lblPowerLevel_1", "Power Level:", signal),
               With_Unit(PowerLevel[1], Named_Label("lblPowerUnit_1", "dBm", signal), signal));
  form->addRow(Named_Label("lblPktlength_1", "Data Length:", signal),
               With_Unit(Pktlength[1], Named_Label("lblPktlengthUnit_1", "Bytes", signal), signal));
  form->addRow(Named_Label("lblPayload_1", "Payload:", signal), Payload[1]);
  form->addRow(Named_Label("lblPreamble_1", "Preamble:", signal), Preamble[1]);
  form->addRow(Named_Label("lblIFInterval_1", "Interval: ", signal), With_Unit(txtIFInterval[1], lblInterval[1], signal));
  layout->addWidget(signal);

  auto* run_row = new QHBoxLayout;
  // Start and Stop are built disabled and kept in no member, so other code reaches them only by
  // object name.
  for (const auto& [name, caption] : {std::pair{"btnSGStart", "Start"}, std::pair{"btnSGStop", "Stop"}}) {
    QPushButton* button = Named_Button(name, caption, contents);
    button->setEnabled(false);
    run_row->addWidget(button);
  }
  run_row->addStretch(1);
  layout->addLayout(run_row);
  layout->addStretch(1);
  layout->addWidget(Path_Loss_Row(3, contents));

  // Two covers are stacked over the generator page: a warning with its "Change settings" button,
  // and a simulation notice. Both start with empty texts. The simulation cover is listed last, so
  // it is drawn on top when both show.
  QFrame* warning = Cover_Frame("frSigGenWarn", nullptr);
  auto* warning_layout = new QVBoxLayout(warning);
  warning_layout->addWidget(Cover_Text("lblSigGenWarn", "", warning));
  auto* force = new QHBoxLayout;
  force->addWidget(Named_Button("btnForceSigGen", "Change settings to enable Signal Generator mode", warning));
  force->addStretch(1);
  warning_layout->addLayout(force);
  warning_layout->addStretch(1);
  QFrame* simulation = Cover_Frame("frSigGenSim", nullptr);
  auto* simulation_layout = new QVBoxLayout(simulation);
  simulation_layout->addWidget(Cover_Text("lblSigGenSim", "", simulation));
  simulation_layout->addStretch(1);
  return Page_With_Cover("pageSignalGenerator", contents, {warning, simulation});
}

QWidget* TestSetupForm::Build_System_Utilities_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageSystemUtilities");
  auto* layout = new QVBoxLayout(page);
  // Create_System_Utilities_Page builds the remote connection and the utilities together. The
  // member keeps it so that the remote tab and its layout can be reached.
  System_Utilities = Create_System_Utilities_Page(page);
  layout->addWidget(System_Utilities);
  // The status reads as the outcome of the connection controls, so it stands
  // right below them on the remote tab.
  lblRemoteStatus = new Wrapping_Label(page);
  lblRemoteStatus->setObjectName("lblRemoteStatus");
  lblRemoteStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Inserting at count() − 1 puts the status label just before the last item of the remote tab's
  // box layout, after all the other items.
  auto* remote_layout = qobject_cast<QBoxLayout*>(System_Utilities->Remote->layout());
  remote_layout->insertWidget(remote_layout->count() - 1, lblRemoteStatus);
  return page;
}
