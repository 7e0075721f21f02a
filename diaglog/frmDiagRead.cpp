/*
 * Builds the log reader's main window and handles the actions that need no bus: picking an address
 * from the instrument list, saving the shown log, clearing the screen and opening the help
 * windows. Build_Controls gives each button an object name. Connect_Handlers runs after it in the
 * constructor and finds the buttons by those names to connect them, so both must agree on the
 * names. The bus handlers it connects are in frmDiagRead_Bus.cpp.
 */
#include "diaglog/frmDiagRead.h"

#include "diaglog/Diag_Help.h"
#include "diaglog/Diag_Protocol.h"
#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"

#include <QAction>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name is what Connect_Handlers looks the button up by.
QPushButton* Named_Button(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QLineEdit* Count_Box(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignRight);
  // Wide enough for ten digits plus 12 pixels of frame.
  box->setFixedWidth(box->fontMetrics().horizontalAdvance("0000000000") + 12);
  return box;
}

}  // namespace

frmDiagRead::frmDiagRead(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmDiagRead");
  setWindowTitle("Diag Log Reader");
  Build_Controls();
  Build_Menu();
  Connect_Handlers();
  // The window is fixed at its layout's size hint, grown to at least 720 by 560.
  setFixedSize(sizeHint().expandedTo(QSize(720, 560)));
}

void frmDiagRead::Build_Controls() {
  auto* central = new QWidget(this);
  auto* layout = new QGridLayout(central);

  auto* instruments = new QGroupBox("Available Instruments", central);
  auto* instruments_layout = new QVBoxLayout(instruments);
  GPIBListenersList_ = new QListWidget(instruments);
  GPIBListenersList_->setObjectName("GPIBListenersList");
  // Five text rows high, plus 8 pixels.
  GPIBListenersList_->setFixedHeight(GPIBListenersList_->fontMetrics().height() * 5 + 8);
  instruments_layout->addWidget(GPIBListenersList_);
  layout->addWidget(instruments, 0, 0, 1, 3);

  auto* address_row = new QHBoxLayout();
  address_row->addWidget(new QLabel("GPIB Address:", central));
  // Load sets 25 again after listing the instruments.
  GPIBAddr_ = new QLineEdit("25", central);
  GPIBAddr_->setObjectName("GPIBAddr");
  GPIBAddr_->setFixedWidth(GPIBAddr_->fontMetrics().horizontalAdvance("0000") + 12);
  address_row->addWidget(GPIBAddr_);
  address_row->addWidget(Named_Button("SetGPIBAddr", "Set GPIB Address", central));
  address_row->addWidget(Named_Button("DevClrCmd", "Device Clear", central));
  address_row->addStretch();
  layout->addLayout(address_row, 1, 0, 1, 3);

  auto* commands = new QGroupBox("KR2270C Commands", central);
  auto* commands_layout = new QHBoxLayout(commands);
  commands_layout->addWidget(Named_Button("getLogCmd", "Get Log", commands));
  commands_layout->addWidget(Named_Button("clearInstLog", "Delete Log", commands));
  layout->addWidget(commands, 2, 0);

  auto* files = new QGroupBox("File Commands", central);
  auto* files_layout = new QHBoxLayout(files);
  files_layout->addWidget(Named_Button("saveLogCmd", "Save to File", files));
  files_layout->addWidget(Named_Button("clrWinCmd", "Clear Screen", files));
  layout->addWidget(files, 2, 1);

  auto* counts = new QGridLayout();
  fileSize_ = Count_Box("fileSize", central);
  dataRead_ = Count_Box("dataRead", central);
  counts->addWidget(new QLabel("Amount of Data to Read", central), 0, 0);
  counts->addWidget(fileSize_, 0, 1);
  counts->addWidget(new QLabel("bytes", central), 0, 2);
  counts->addWidget(new QLabel("Data Read", central), 1, 0);
  counts->addWidget(dataRead_, 1, 1);
  counts->addWidget(new QLabel("bytes", central), 1, 2);
  layout->addLayout(counts, 2, 2);

  layout->addWidget(new QLabel("Log File Detail", central), 3, 0, 1, 3);
  logText_ = new QPlainTextEdit(central);
  logText_->setObjectName("logText");
  logText_->setLineWrapMode(QPlainTextEdit::NoWrap);
  logText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(logText_, 4, 0, 1, 3);
  layout->setRowStretch(4, 1);

  setCentralWidget(central);
}

void frmDiagRead::Build_Menu() {
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  QAction* about = help->addAction("&About");
  about->setObjectName("mnuAbout");
  about->setShortcut(QKeySequence("Ctrl+A"));
  connect(about, &QAction::triggered, this, [this] { mnuAbout_Click(); });
  QAction* diag_help = help->addAction("&DiagLogHelp");
  diag_help->setObjectName("mnuDiagLogHelp");
  diag_help->setShortcut(QKeySequence("Ctrl+D"));
  connect(diag_help, &QAction::triggered, this, [this] { mnuDiagLogHelp_Click(); });
}

void frmDiagRead::Connect_Handlers() {
  // Each name here must match one given in Build_Controls.
  auto button = [this](const char* name) { return findChild<QPushButton*>(name); };
  connect(button("DevClrCmd"), &QPushButton::clicked, this, [this] { DevClrCmd_Click(); });
  connect(button("getLogCmd"), &QPushButton::clicked, this, [this] { getLogCmd_Click(); });
  connect(button("clearInstLog"), &QPushButton::clicked, this, [this] { clearInstLog_Click(); });
  connect(button("saveLogCmd"), &QPushButton::clicked, this, [this] { saveLogCmd_Click(); });
  connect(button("clrWinCmd"), &QPushButton::clicked, this, [this] { clrWinCmd_Click(); });
  // "Set GPIB Address" has no action of its own: every exchange reads the box.
  connect(GPIBListenersList_, &QListWidget::itemDoubleClicked, this, [this] { GPIBListenersList_DblClick(); });
  // textChanged also fires for text set in code, and that is how GPIBAddr_Change sees the write
  // made on a double-click.
  connect(GPIBAddr_, &QLineEdit::textChanged, this, [this] { GPIBAddr_Change(); });
}

// Surrounding blanks are dropped, and text that is no number gives 0; a picked "7 " becomes 7.
int frmDiagRead::Address() const { return GPIBAddr_->text().trimmed().toInt(); }

void frmDiagRead::GPIBListenersList_DblClick() {
  QListWidgetItem* item = GPIBListenersList_->currentItem();
  if (!item) return;
  // For "GPIB Address -> 7 ..." this is "7 ", which Address() reads as 7.
  Picked_Address = Diag_Protocol::Picked_Address(item->text().toStdString());
  // Set before the box is written, so the textChanged that the write causes is handled as a pick
  // and not as typing.
  Pick_Pending = true;
  GPIBAddr_->setText(QString::fromStdString(Picked_Address));
}

void frmDiagRead::GPIBAddr_Change() {
  // Typed edits arrive with the flag clear and are left as typed.
  if (!Pick_Pending) return;
  GPIBAddr_->setText(QString::fromStdString(Picked_Address));
  // Cleared only after the rewrite, so the next change is treated as typing again.
  Pick_Pending = false;
}

void frmDiagRead::saveLogCmd_Click() {
  std::string name = File_Dialog_Paths::Ask_Save_Path("Save to File", File_Kind::Diagnostic_Logs,
                                                     "Text files (*.txt);;All files (*)");
  // An empty name writes nothing.
  if (name.empty()) return;
  // "log" becomes "log.txt"; "log.dat" is kept as it is.
  if (QFileInfo(QString::fromStdString(name)).suffix().isEmpty()) name += ".txt";
  QFile file(QString::fromStdString(name));
  // The whole box is written as one quoted field, including the reply headers that the block reads
  // added.
  const QByteArray text = QByteArray::fromStdString(Diag_Protocol::Log_File_Text(logText_->toPlainText().toStdString()));
  // Truncate replaces an older file's content, and a write shorter than the text also counts as a
  // failure.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
    // Not saying so would let the user believe the log is kept.
    Ui().Message_Box("The log could not be written to " + name + ".", "Save to File", Msg_Buttons::Ok,
                     Msg_Icon::Error);
  }
}

// Clears the shown log and both byte counts; the instrument's log is not touched.
void frmDiagRead::clrWinCmd_Click() {
  logText_->clear();
  dataRead_->clear();
  fileSize_->clear();
}

// The window deletes itself on close, so the returned pointer is not kept.
void frmDiagRead::mnuAbout_Click() { Show_About(this); }

void frmDiagRead::mnuDiagLogHelp_Click() { Show_Diag_Help(this); }
