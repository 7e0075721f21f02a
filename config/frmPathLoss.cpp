/*
 * Keeps the per-channel path loss tables and lets the user edit them in a modal dialog. The band
 * index picks one of two tables, and only positions up to the channel count are read. In operating
 * mode 1 each edit is sent to the instrument and the tables are read back; otherwise it is written
 * straight into the table in force. After each change the sorted grid and the button states are
 * rebuilt from the table. Two free functions give the applied-loss text for the current channel
 * and light the panel's path loss lamps from it.
 */
#include "config/frmPathLoss.h"

#include "config/Dialog_Keys.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace System_Utilities_Widgets;
namespace Set = KR2270CSettings;

namespace {

constexpr const char* Range_Tip = "Enter path loss value (>0 and <=100 dB)";
constexpr const char* No_Loss = "Please enter a path loss value (>=0 and <=100 dB).";
constexpr const char* Loss_Range = "Entered path loss value is out of range (>=0 and <=100 dB).";
// Column widths of the table at 15 twips a pixel.
constexpr std::array<int, 3> Column_Widths = {107, 88, 88};

// Band index 1 picks the second table; any other index picks the first.
auto& Table_In_Force() { return Path_Loss_Tables[Test_Config.Band_Index == 1 ? 1 : 0]; }

// Positions 0..Channel_Count of the table in force, as far as the tables reach.
int Last_Position() {
  // Clamped so that an oversized or negative count still indexes inside the table. For example,
  // Channel_Count 14 reads positions 0 to 14, fifteen entries, when the table is that long.
  return std::clamp<int>(Test_Config.Channel_Count, 0, static_cast<int>(Path_Loss_Positions) - 1);
}

std::string One_Decimal(float value) {
  char text[32];
  // Formats the value with one decimal and passes it through To_User_Decimal for display.
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return Globals::To_User_Decimal(text);
}

// A loss as typed: digits with at most one decimal separator, 0..100.
std::optional<double> Loss_Of(const std::string& text) {
  const std::string& separator = App.Decimal_Separator;
  std::string wire;
  bool separator_seen = false;
  bool digit_seen = false;
  // The user's separator, which may be several characters long, becomes '.' for strtod; signs,
  // spaces and a second separator are refused. For example, with ",", "12,5" gives 12.5, while
  // "1,2,3" and "-3" give nothing. A lone "," has no digit and also gives nothing.
  for (std::size_t at = 0; at < text.size();) {
    if (!separator.empty() && text.compare(at, separator.size(), separator) == 0) {
      if (separator_seen) return std::nullopt;
      separator_seen = true;
      wire += '.';
      at += separator.size();
      continue;
    }
    const char c = text[at++];
    if (c < '0' || c > '9') return std::nullopt;
    digit_seen = true;
    wire += c;
  }
  if (!digit_seen) return std::nullopt;
  const double value = std::strtod(wire.c_str(), nullptr);
  // 0 and 100 are both accepted.
  if (value < 0.0 || value > 100.0) return std::nullopt;
  return value;
}

void Light(QLabel* lamp, bool lit, const QString& tool_tip) {
  // The lamp is drawn round, with a radius of half its width, green when lit and grey otherwise;
  // the "lit" property stores the same state on the widget.
  lamp->setStyleSheet(QString("background: %1; border: 1px solid #404040; border-radius: %2px;")
                          .arg(lit ? "#00c000" : "#7a7a7a")
                          .arg(lamp->width() / 2));
  lamp->setToolTip(tool_tip);
  lamp->setProperty("lit", lit);
}

}  // namespace

// Returns the text for the first in-use entry on the current channel whose loss is positive.
// Meas_Mode 2 takes the Tx loss and any other mode the Rx loss. For example, a loss of 3.5 gives
// "Applied Path Loss: 3.5 dB" in the user's decimal form. With no such entry the text is empty.
std::string Applied_Path_Loss_Text() {
  const auto& table = Table_In_Force();
  for (int position = 0; position <= Last_Position(); ++position) {
    const Path_Loss_Entry& entry = table[static_cast<std::size_t>(position)];
    if (!entry.In_Use || entry.Channel != Test_Config.Channel) continue;
    const float loss = Test_Config.Meas_Mode == 2 ? entry.Tx_Loss : entry.Rx_Loss;
    if (loss > 0.0f) return "Applied Path Loss: " + One_Decimal(loss) + " dB";
  }
  return {};
}

void Light_Path_Loss_Lamps(QWidget* panel, bool correction_on) {
  // With correction off the text stays empty, so every lamp found goes grey with the no-loss tip;
  // missing lamps are skipped.
  const std::string applied = correction_on ? Applied_Path_Loss_Text() : std::string();
  for (int index = 0; index < 4; ++index)
    if (auto* lamp = panel->findChild<QLabel*>(Indexed("PathLossLED", index)))
      Light(lamp, !applied.empty(), applied.empty() ? "No Path Loss applied" : Q(applied));
}

frmPathLoss::frmPathLoss(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPathLoss");
  setWindowTitle("Path Loss Settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* modes = Frame("frEntryMode", "Data Entry Mode", this);
  modes->setToolTip("Tx loss = loss in the DUT Tx path, Rx loss = loss in the DUT Rx path.");
  auto* mode_row = new QHBoxLayout(modes);
  const std::array<const char*, 3> mode_captions = {"Tx and Rx", "Tx Only", "Rx Only"};
  for (int i = 0; i < 3; ++i) {
    optEntryMode[i] = Named<QRadioButton>(Indexed("optEntryMode", i), modes, mode_captions[i]);
    mode_row->addWidget(optEntryMode[i]);
  }
  optEntryMode[0]->setChecked(true);
  layout->addWidget(modes);

  auto* data = Frame("frPathLossData", "Path Loss Data", this);
  auto* grid = new QGridLayout(data);
  cmbChannel = Named<QComboBox>("cmbChannel", data);
  cmbChannel->setToolTip("Select channel");
  cmbChannel->setMinimumContentsLength(16);
  txtPathLoss = Named<QLineEdit>("txtPathLoss", data);
  txtPathLoss->setToolTip(Range_Tip);
  txtPathLoss->setFixedWidth(txtPathLoss->fontMetrics().horizontalAdvance("0000000") + 12);
  grid->addWidget(new QLabel("Channel:", data), 0, 0);
  grid->addWidget(cmbChannel, 0, 1);
  grid->addWidget(new QLabel("Loss:", data), 0, 2);
  grid->addWidget(txtPathLoss, 0, 3);
  grid->addWidget(new QLabel("dB", data), 0, 4);
  auto* buttons = new QHBoxLayout;
  cmdAdd = Named<QPushButton>("cmdAdd", data, "Add");
  cmdUpdate = Named<QPushButton>("cmdUpdate", data, "Update");
  cmdDelete = Named<QPushButton>("cmdDelete", data, "Delete");
  cmdPathLossDeleteAll = Named<QPushButton>("cmdPathLossDeleteAll", data, "Delete All");
  for (QPushButton* button : {cmdAdd, cmdUpdate, cmdDelete, cmdPathLossDeleteAll}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  grid->addLayout(buttons, 1, 0, 1, 5);
  layout->addWidget(data);

  frPathLossTable = Frame("frPathLossTable", "Path Loss Table (2.4 GHz band)", this);
  auto* table_layout = new QVBoxLayout(frPathLossTable);
  grdPathLoss = Named<QTableWidget>("grdPathLoss", frPathLossTable, 0, 3);
  grdPathLoss->setHorizontalHeaderLabels({"Channel", "Tx Loss (dB)", "Rx Loss (dB)"});
  grdPathLoss->verticalHeader()->hide();
  grdPathLoss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdPathLoss->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPathLoss->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPathLoss->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The fixed width is the two frame sides plus room for a vertical scroll bar plus the columns.
  // Each column is at least as wide as the "Rx Loss (dB)" header with a margin, so all three fit
  // without a horizontal bar.
  int table_width = 2 * grdPathLoss->frameWidth() + grdPathLoss->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int column = 0; column < 3; ++column) {
    const int width = std::max(Column_Widths[column],
                               grdPathLoss->fontMetrics().horizontalAdvance("Rx Loss (dB)") + 16);
    grdPathLoss->setColumnWidth(column, width);
    table_width += width;
  }
  grdPathLoss->setFixedWidth(table_width);
  // The fixed height shows eight rows below the header.
  grdPathLoss->setFixedHeight(grdPathLoss->verticalHeader()->defaultSectionSize() * 8 +
                              grdPathLoss->horizontalHeader()->sizeHint().height() + 2 * grdPathLoss->frameWidth());
  table_layout->addWidget(grdPathLoss, 0, Qt::AlignHCenter);
  layout->addWidget(frPathLossTable);

  chkPathLossEnable = Named<QCheckBox>("chkPathLossEnable", this, "Enable Path Loss Correction");
  layout->addWidget(chkPathLossEnable);
  cmdOK = Add_Ok_Row(this, layout);
  // OK and the edit buttons are not auto-default, so Enter in the loss box reaches eventFilter
  // instead of pressing a button.
  cmdOK->setDefault(false);
  cmdOK->setAutoDefault(false);

  for (int i = 0; i < 3; ++i)
    connect(optEntryMode[i], &QRadioButton::clicked, this, [this, i] { optEntryMode_Click(i); });
  connect(cmbChannel, &QComboBox::activated, this, [this] { cmbChannel_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdPathLossDeleteAll, &QPushButton::clicked, this, [this] { cmdDeleteAll_Click(); });
  connect(chkPathLossEnable, &QCheckBox::clicked, this, [this] { chkPathLossEnable_Click(); });
  connect(grdPathLoss, &QTableWidget::cellClicked, this, [this](int row, int) { grdPathLoss_Click(row); });
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::hide);
  txtPathLoss->installEventFilter(this);
  cmbChannel->installEventFilter(this);
  // Sets the first button states; with an empty channel list, no channel is chosen and only Add is
  // enabled.
  Update_Dialog_To_Channel();
}

void frmPathLoss::Set_Channels(const std::vector<std::string>& texts) {
  // Signals are blocked while the list is refilled. No entry is selected afterwards until
  // Update_Dialog_To_Channel or Chosen_Position picks the first.
  const QSignalBlocker quiet(cmbChannel);
  cmbChannel->clear();
  for (const std::string& text : texts) cmbChannel->addItem(Q(text));
  cmbChannel->setCurrentIndex(-1);
}

void frmPathLoss::Update_List() {
  struct Row {
    std::int32_t channel;
    float tx, rx;
  };
  std::vector<Row> rows;
  const auto& table = Table_In_Force();
  for (int position = 0; position <= Last_Position(); ++position) {
    const Path_Loss_Entry& entry = table[static_cast<std::size_t>(position)];
    if (entry.In_Use) rows.push_back({entry.Channel, entry.Tx_Loss, entry.Rx_Loss});
  }
  // The rows are sorted by channel, and stable_sort keeps table order for equal channels.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.channel < b.channel; });
  // Setting the row count to zero first drops the old items before the new rows are filled.
  grdPathLoss->setRowCount(0);
  grdPathLoss->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const auto& r = rows[static_cast<std::size_t>(row)];
    const std::array<QString, 3> cells = {QString::number(r.channel), Q(One_Decimal(r.tx)), Q(One_Decimal(r.rx))};
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(cells[static_cast<std::size_t>(column)]);
      item->setTextAlignment(Qt::AlignCenter);
      grdPathLoss->setItem(row, column, item);
    }
  }
}

// Add is enabled and the others disabled until an in-use entry matches the chosen channel. A match
// shows the loss for the entry mode and swaps Add for Update and Delete. Delete All is enabled
// once any in-use entry is met in range, and each unused position met before a match clears the
// loss box.
void frmPathLoss::Update_Dialog_To_Channel() {
  cmdAdd->setEnabled(true);
  cmdUpdate->setEnabled(false);
  cmdDelete->setEnabled(false);
  cmdPathLossDeleteAll->setEnabled(false);
  if (cmbChannel->currentIndex() < 0 && cmbChannel->count() > 0) cmbChannel->setCurrentIndex(0);
  const std::int32_t chosen = Chosen_Channel();
  const auto& table = Table_In_Force();
  for (int position = 0; position <= Last_Position(); ++position) {
    const Path_Loss_Entry& entry = table[static_cast<std::size_t>(position)];
    if (!entry.In_Use) {
      txtPathLoss->clear();
      continue;
    }
    cmdPathLossDeleteAll->setEnabled(true);
    if (entry.Channel != chosen) continue;
    // Entry mode 2 shows the Rx loss; modes 0 and 1 show the Tx loss.
    txtPathLoss->setText(Q(One_Decimal(PL_Entry_Mode == 2 ? entry.Rx_Loss : entry.Tx_Loss)));
    cmdAdd->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdPathLossDeleteAll->setEnabled(true);
    break;
  }
}

// The list position is used as the table position. An unselected list that has entries moves to
// its first entry.
int frmPathLoss::Chosen_Position() {
  if (cmbChannel->currentIndex() < 0 && cmbChannel->count() > 0) cmbChannel->setCurrentIndex(0);
  return cmbChannel->currentIndex();
}

std::int32_t frmPathLoss::Chosen_Channel() {
  // The channel is the integer that atoi reads from the start of the entry text, or -1 when
  // nothing is chosen.
  return cmbChannel->currentIndex() < 0 ? -1 : std::atoi(cmbChannel->currentText().toStdString().c_str());
}

// An empty box and an unreadable or out-of-range value get different messages, under the given
// title.
bool frmPathLoss::Loss_Accepted(const char* title) {
  const std::string text = S(txtPathLoss->text());
  if (text.empty()) {
    Ui().Message_Box(No_Loss, title, Msg_Buttons::Ok, Msg_Icon::None);
    return false;
  }
  if (!Loss_Of(text)) {
    Ui().Message_Box(Loss_Range, title, Msg_Buttons::Ok, Msg_Icon::None);
    return false;
  }
  return true;
}

// Writes only to a position inside the table in force. Its callers run it only after
// Loss_Accepted, so the optional holds a value. Mode 0 sets both losses, 1 only Tx, 2 only Rx.
// mark_in_use also records the chosen channel, which Add needs and Update leaves as it was.
void frmPathLoss::Store_Loss(int position, bool mark_in_use) {
  if (position < 0 || position >= static_cast<int>(Path_Loss_Positions)) return;
  Path_Loss_Entry& entry = Table_In_Force()[static_cast<std::size_t>(position)];
  const float loss = static_cast<float>(*Loss_Of(S(txtPathLoss->text())));
  if (mark_in_use) {
    entry.Channel = Chosen_Channel();
    entry.In_Use = true;
  }
  if (PL_Entry_Mode != 2) entry.Tx_Loss = loss;
  if (PL_Entry_Mode != 1) entry.Rx_Loss = loss;
}

void frmPathLoss::After_Change() {
  Update_List();
  Update_Dialog_To_Channel();
  txtPathLoss->setFocus();
}

void frmPathLoss::cmdAdd_Click() {
  if (!Loss_Accepted("Add point")) return;
  const int position = Chosen_Position();
  // In operating mode 1 the point is sent and the tables are read back; otherwise it is stored at
  // the list position.
  if (App.Operating_Mode == 1) {
    Busy_Cursor_Scope busy;
    Set::Add_Path_Loss(Chosen_Channel(), S(txtPathLoss->text()), PL_Entry_Mode);
    Set::Get_Path_Loss_Tables();
  } else {
    Store_Loss(position, true);
  }
  After_Change();
}

void frmPathLoss::cmdUpdate_Click() {
  if (!Loss_Accepted("Update point")) return;
  const int position = Chosen_Position();
  if (App.Operating_Mode == 1) {
    Busy_Cursor_Scope busy;
    // On the instrument, an update deletes the channel's point for the entry mode and then adds it
    // again.
    Set::Delete_Path_Loss(Chosen_Channel(), PL_Entry_Mode);
    Set::Add_Path_Loss(Chosen_Channel(), S(txtPathLoss->text()), PL_Entry_Mode);
    Set::Get_Path_Loss_Tables();
  } else {
    Store_Loss(position, false);
  }
  After_Change();
}

void frmPathLoss::cmdDelete_Click() {
  const int position = Chosen_Position();
  // entry is null when there is no usable position; in mode 1 the deletes for the chosen channel
  // are still sent.
  auto* entry = position >= 0 && position < static_cast<int>(Path_Loss_Positions)
                    ? &Table_In_Force()[static_cast<std::size_t>(position)]
                    : nullptr;
  if (App.Operating_Mode == 1) {
    Busy_Cursor_Scope busy;
    // Both paths go, whatever the entry mode: a channel is either listed or not.
    Set::Delete_Path_Loss(Chosen_Channel(), 1);
    Set::Delete_Path_Loss(Chosen_Channel(), 2);
    // The local entry is marked unused before the read-back.
    if (entry) entry->In_Use = false;
    Set::Get_Path_Loss_Tables();
  } else if (entry) {
    entry->In_Use = false;
  }
  Update_List();
  Update_Dialog_To_Channel();
  txtPathLoss->clear();
  txtPathLoss->setFocus();
}

void frmPathLoss::cmdDeleteAll_Click() {
  const Msg_Answer answer =
      Ui().Message_Box("Path Loss data for ALL channels will be deleted.\n\nDo you wish to continue?",
                       "Path Loss Settings", Msg_Buttons::Yes_No, Msg_Icon::Warning);
  if (answer == Msg_Answer::Yes) {
    Busy_Cursor_Scope busy;
    auto& table = Table_In_Force();
    // In mode 1, every in-use entry in range is deleted from both paths on the instrument, and
    // each is marked unused locally.
    for (int position = 0; position <= Last_Position(); ++position) {
      Path_Loss_Entry& entry = table[static_cast<std::size_t>(position)];
      if (!entry.In_Use) continue;
      if (App.Operating_Mode == 1) {
        Set::Delete_Path_Loss(entry.Channel, 1);
        Set::Delete_Path_Loss(entry.Channel, 2);
      }
      entry.In_Use = false;
    }
    // One read-back shows what the instrument kept; the entries were cleared above.
    if (App.Operating_Mode == 1) Set::Get_Path_Loss_Tables();
    Update_List();
    Update_Dialog_To_Channel();
    if (cmbChannel->count() > 0) cmbChannel->setCurrentIndex(0);
    txtPathLoss->clear();
  }
  txtPathLoss->setFocus();
}

void frmPathLoss::chkPathLossEnable_Click() {
  // Nothing is sent or lit while App.Requesting_Settings is set.
  if (App.Requesting_Settings) return;
  if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    Set::Set_Path_Loss_State(chkPathLossEnable->isChecked());
    Set::Get_Path_Loss_State();
  }
  txtPathLoss->setFocus();
  // The lamps on the parent panel follow the box whether or not an instrument is connected.
  if (auto* panel = parentWidget()) Light_Path_Loss_Lamps(panel, chkPathLossEnable->isChecked());
}

void frmPathLoss::optEntryMode_Click(int index) {
  // Index 0 is "Tx and Rx", 1 "Tx Only" and 2 "Rx Only", matching the captions and Store_Loss.
  PL_Entry_Mode = static_cast<std::int16_t>(index);
  Update_Dialog_To_Channel();
  txtPathLoss->setFocus();
}

void frmPathLoss::cmbChannel_Click() {
  Update_Dialog_To_Channel();
  txtPathLoss->setFocus();
}

void frmPathLoss::grdPathLoss_Click(int row) {
  if (grdPathLoss->rowCount() == 0 || row < 0 || !grdPathLoss->item(row, 0)) return;
  const int channel = grdPathLoss->item(row, 0)->text().toInt();
  // Looks for the list entry with the row's channel, at positions up to Last_Position. A channel
  // that is not found leaves the selection as it was.
  for (int position = 0; position < cmbChannel->count() && position <= Last_Position(); ++position) {
    if (std::atoi(cmbChannel->itemText(position).toStdString().c_str()) != channel) continue;
    cmbChannel->setCurrentIndex(position);
    cmbChannel_Click();
    return;
  }
}

bool frmPathLoss::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = Dialog_Keys::Is_Enter(key);
  if (watched == cmbChannel) {
    if (enter) cmbChannel_Click();
    // Enter in the channel list refreshes the dialog; Dialog_Keys decides which keys the list does
    // not receive.
    return Dialog_Keys::List_Key_Swallowed(key);
  }
  if (watched != txtPathLoss) return QDialog::eventFilter(watched, event);
  if (enter) {
    // Add enables Update for the channel it added: one Enter is one change.
    if (cmdAdd->isEnabled())
      cmdAdd_Click();
    else if (cmdUpdate->isEnabled())
      cmdUpdate_Click();
    return true;
  }
  // Other keys pass through Dialog_Keys' number filter for the loss box.
  return Dialog_Keys::Number_Key_Swallowed(key, txtPathLoss, true);
}

void frmPathLoss::closeEvent(QCloseEvent* event) {
  // The dialog lives as long as the panel: closing it only hides it.
  event->ignore();
  hide();
}
