/*
 * A window that sends the bootload files of a chosen folder to an instrument over GPIB: the user
 * checks the instrument's ID at an address, picks a source folder, then starts the transfer. Load
 * must follow construction: it registers the GPIB globals, clears the interface, restores the last
 * drive and folder and shows the window. Each folder change rebuilds both the subfolder list and
 * the list of files to send with their total size. A one-second timer counts transfer time, and
 * closing saves the settings, asking first during a transfer.
 */
#include "loader/KR2270C_Bootload.h"

#include "link/Companion_Gpib.h"
#include "link/GpibPort.h"
#include "link/Screen_Fit.h"
#include "link/Ui_Services.h"
#include "loader/Loader_Protocol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Reading and saving must use the same two names, or the stored drive and folder are not found
// again.
const char* const Store_Organisation = "Tessaly";
const char* const Store_Application = "TessalyGPIBBootloader";

QLabel* Named_Label(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// A range of 0..1 at 0 shows an empty bar until a real range is set.
QProgressBar* Named_Bar(const char* name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setRange(0, 1);
  bar->setValue(0);
  bar->setTextVisible(false);
  return bar;
}

}  // namespace

KR2270C_Bootload::KR2270C_Bootload(QWidget* parent) : QWidget(parent) {
  setObjectName("KR2270C_Bootload");
  setWindowTitle("KR2270C GPIB Bootloader");
  Build_Controls();
  Connect_Handlers();
}

void KR2270C_Bootload::Build_Controls() {
  auto* layout = new QVBoxLayout(this);

  auto* version = Named_Label("lblVersion", "Version: 1.42", this);
  version->setAlignment(Qt::AlignRight);
  layout->addWidget(version);

  // The yellow frame asks for an ID check before anything can be sent.
  shpHighlight_ = new QFrame(this);
  shpHighlight_->setObjectName("shpHighlight");
  shpHighlight_->setFrameShape(QFrame::Box);
  shpHighlight_->setLineWidth(3);
  auto* address_row = new QHBoxLayout(shpHighlight_);
  address_row->addWidget(Named_Label("lblAddress", "GPIB Address:", shpHighlight_));
  // Two characters cover GPIB addresses up to 30; the width fits three digits plus a margin. The
  // default of 25 matches Loader_Address as set in Load.
  addrtext_ = new QLineEdit("25", shpHighlight_);
  addrtext_->setObjectName("addrtext");
  addrtext_->setMaxLength(2);
  addrtext_->setFixedWidth(addrtext_->fontMetrics().horizontalAdvance("000") + 16);
  address_row->addWidget(addrtext_);
  setaddr_ = new QPushButton("Check ID", shpHighlight_);
  setaddr_->setObjectName("setaddr");
  address_row->addWidget(setaddr_);
  address_row->addStretch();
  layout->addWidget(shpHighlight_);
  // Nothing has been checked yet, so the frame starts highlighted.
  Set_Highlight(true);

  lblIDCheck_ = Named_Label("lblIDCheck", "Set address and click Check ID", this);
  layout->addWidget(lblIDCheck_);

  auto* source = new QGroupBox("Bootload Source Folder:", this);
  source->setObjectName("frSource");
  auto* source_layout = new QVBoxLayout(source);
  Drive1_ = new QComboBox(source);
  Drive1_->setObjectName("Drive1");
  // One entry per root; on systems with a single root this is just that root.
  for (const QFileInfo& drive : QDir::drives()) Drive1_->addItem(QDir::toNativeSeparators(drive.absolutePath()));
  source_layout->addWidget(Drive1_);
  lblFolder_ = Named_Label("lblFolder", QString(), source);
  lblFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  source_layout->addWidget(lblFolder_);
  Dir1_ = new QListWidget(source);
  Dir1_->setObjectName("Dir1");
  Dir1_->setMinimumHeight(160);
  source_layout->addWidget(Dir1_);
  layout->addWidget(source);

  BootloadButton_ = new QPushButton("Start Transfer", this);
  BootloadButton_->setObjectName("BootloadButton");
  layout->addWidget(BootloadButton_);

  ErrorLabel_ = Named_Label("ErrorLabel", "Status:", this);
  Fileinprogress_ = Named_Label("Fileinprogress", "File:", this);
  TotalFiles_ = Named_Label("TotalFiles", "File:", this);
  ErrorDetail_ = Named_Label("ErrorDetail", "Block:", this);
  FileTimeTaken_ = Named_Label("FileTimeTaken", "Transfer Time:", this);
  for (QLabel* label : {ErrorLabel_, Fileinprogress_, TotalFiles_, ErrorDetail_, FileTimeTaken_})
    layout->addWidget(label);

  auto* bars = new QGridLayout();
  bars->addWidget(Named_Label("lblFileProgress", "File Progress:", this), 0, 0);
  ProgressBar2_ = Named_Bar("ProgressBar2", this);
  bars->addWidget(ProgressBar2_, 0, 1);
  bars->addWidget(Named_Label("lblOverallProgress", "Overall Progress:", this), 1, 0);
  ProgressBar1_ = Named_Bar("ProgressBar1", this);
  bars->addWidget(ProgressBar1_, 1, 1);
  bars->setColumnStretch(1, 1);
  layout->addLayout(bars);

  TransferTimer_ = new QTimer(this);
  TransferTimer_->setObjectName("TransferTimer");
  // Each tick adds one second in TransferTimer_Timer; the timer is not started here.
  TransferTimer_->setInterval(1000);

  setMinimumWidth(440);
}

void KR2270C_Bootload::Connect_Handlers() {
  connect(setaddr_, &QPushButton::clicked, this, [this] { setaddr_Click(); });
  connect(BootloadButton_, &QPushButton::clicked, this, [this] { BootloadButton_Click(); });
  connect(TransferTimer_, &QTimer::timeout, this, [this] { TransferTimer_Timer(); });
  // activated fires only on the user's choice, so the programmatic setCurrentIndex in
  // Read_Settings does not reset the folder.
  connect(Drive1_, &QComboBox::activated, this, [this] { Drive1_Change(); });
  // Double-click or Enter opens the item; its UserRole holds the full path, including the parent
  // path for "..".
  connect(Dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    Set_Folder(item->data(Qt::UserRole).toString());
  });
}

void KR2270C_Bootload::Load(const std::vector<std::string>& arguments) {
  // Sending stays disabled until an ID check has succeeded.
  BootloadButton_->setEnabled(false);
  ErrorLabel_->setText("Status: Waiting for ID check");
  Loader_Board = 0;
  Loader_Address = 25;
  // On failure the window is never shown and the program ends with code 1.
  if (!Companion_Gpib::Register_Globals("KR2270 GPIB Bootloader")) {
    emit End_Program(1);
    return;
  }
  // Interface clear runs before any exchange with the instrument.
  GpibPort::Gpib_Interface_Clear(Loader_Board);
  Companion_Gpib::Check_GPIB_Error("IFC ");
  Read_Settings();
  show();
  Keep_On_Screen(this);
  // An address given on the command line replaces the default and runs the ID check at once, as if
  // Check ID had been clicked.
  if (const auto address = Loader_Protocol::Command_Line_Address(arguments)) {
    addrtext_->setText(QString::number(*address));
    setaddr_Click();
  }
}

void KR2270C_Bootload::Read_Settings() {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, Store_Organisation, Store_Application);
  const QString drive = store.value("Drive/CurrentDrive").toString();
  QString folder = store.value("Path/CurrentPath").toString();
  const int drive_index = Drive1_->findText(drive);
  // A stored drive no longer in the list leaves the combo at its first entry, but the stored
  // folder is still used.
  if (drive_index >= 0) Drive1_->setCurrentIndex(drive_index);
  // No stored folder, or one that is gone: the user's home folder.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  Set_Folder(folder);
}

void KR2270C_Bootload::Save_Settings() {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, Store_Organisation, Store_Application);
  store.setValue("Drive/CurrentDrive", Drive1_->currentText());
  store.setValue("Path/CurrentPath", QDir::toNativeSeparators(folder_));
}

void KR2270C_Bootload::Set_Folder(const QString& folder) {
  // Stored as a clean absolute path, so "/data/x/.." becomes "/data" and the label and "."
  // handling stay consistent.
  folder_ = QDir::cleanPath(QDir(folder).absolutePath());
  lblFolder_->setText(QDir::toNativeSeparators(folder_));
  Fill_Folder_List();
  Dir1_Change();
}

void KR2270C_Bootload::Fill_Folder_List() {
  Dir1_->clear();
  QDir dir(folder_);
  // A root has no parent, so it gets no ".." entry.
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), Dir1_);
    up->setData(Qt::UserRole, QDir::cleanPath(folder_ + "/.."));
  }
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* item = new QListWidgetItem(sub.fileName(), Dir1_);
    item->setData(Qt::UserRole, sub.absoluteFilePath());
  }
}

void KR2270C_Bootload::Drive1_Change() { Set_Folder(QDir::fromNativeSeparators(Drive1_->currentText())); }

void KR2270C_Bootload::Dir1_Change() { Build_File_List(); }

void KR2270C_Bootload::Build_File_List() {
  File_List.clear();
  Total_Bytes = 0;
  // Ends with a native separator so file names can be appended directly.
  Source_Folder = QDir::toNativeSeparators(folder_ + "/").toStdString();
  // Hidden files are included; files are sorted by name, which sets the order of File_List, and
  // Total_Bytes is the sum of their sizes.
  for (const QFileInfo& file : QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (!Loader_Protocol::Is_Bootload_File(file.fileName().toStdString())) continue;
    File_List.push_back(file.fileName().toStdString());
    Total_Bytes += static_cast<double>(file.size());
  }
}

// The Start Transfer button is not included; its state is handled separately.
void KR2270C_Bootload::Set_Controls_Locked(bool locked) {
  for (QWidget* control : std::initializer_list<QWidget*>{setaddr_, addrtext_, Drive1_, Dir1_})
    control->setEnabled(!locked);
}

void KR2270C_Bootload::Show_Id_Check_Wanted() {
  lblIDCheck_->setText("Set address and click Check ID");
  ErrorLabel_->setText("Status: Waiting for ID check");
  Set_Highlight(true);
}

void KR2270C_Bootload::Set_Highlight(bool shown) {
  // The frame holds the address controls, so "hidden" only takes its colour away.
  shpHighlight_->setProperty("shown", shown);
  shpHighlight_->setStyleSheet(shown ? "QFrame#shpHighlight { border: 3px solid #f0d000; }"
                                     : "QFrame#shpHighlight { border: 3px solid transparent; }");
}

void KR2270C_Bootload::TransferTimer_Timer() {
  ++Transfer_Seconds;
  FileTimeTaken_->setText("Transfer Time: " + QString::number(Transfer_Seconds) + " s");
}

void KR2270C_Bootload::closeEvent(QCloseEvent* event) {
  // During a transfer, No keeps the window open; Yes clears the device at the loader address,
  // saves the settings and ends the program with code 0.
  if (Transferring) {
    const Msg_Answer answer = Ui().Message_Box(
        "Warning: The KR2270x will not boot properly if the transfer is aborted\n\n"
        "Do you really wish to exit the Bootloader?",
        "Exit Bootloader", Msg_Buttons::Yes_No, Msg_Icon::Warning);
    if (answer != Msg_Answer::Yes) {
      event->ignore();
      return;
    }
    GpibPort::Gpib_Device_Clear(Loader_Board, Loader_Address);
    Save_Settings();
    event->accept();
    emit End_Program(0);
    return;
  }
  // Outside a transfer the settings are saved and the window closes without a question.
  Save_Settings();
  event->accept();
  // Closed in the middle of the ID check, which runs the window's events: the
  // check must not go on for a window that is gone.
  if (Checking) emit End_Program(0);
}
