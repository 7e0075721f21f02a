/*
 * Shows the lines of the capture ring in a read-only text box, appending on each batch tick only
 * the lines newer than the running total already seen, filtered by a case-insensitive substring.
 * Showing the window creates a Traffic_Switch and starts the batch timer; a hide that is not
 * spontaneous stops the timer and drops the switch. A filter change rebuilds the view from
 * everything the ring holds, Clear empties both ring and view, and Save writes the view's text
 * after one last batch.
 */
#include "execution/Command_Log_Window.h"

#include "link/Ui_Services.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr const char* Save_Title = "Save Command Log";

}  // namespace

// ring_ refers to what Command_Log::Capture() returns, so Clear and Since here act on that same
// capture.
Command_Log_Window::Command_Log_Window(QWidget* parent)
    : QWidget(parent, Qt::Window),
      ring_(Command_Log::Capture()),
      txtFilter(new QLineEdit(this)),
      cmdClear(new QPushButton("Clear", this)),
      cmdSave(new QPushButton("Save...", this)),
      txtLog(new QPlainTextEdit(this)),
      batch_(new QTimer(this)) {
  setObjectName("Command_Log_Window");
  setWindowTitle("Command log");
  txtFilter->setObjectName("txtFilter");
  txtFilter->setPlaceholderText("Filter");
  txtFilter->setClearButtonEnabled(true);
  cmdClear->setObjectName("cmdClear");
  cmdSave->setObjectName("cmdSave");
  txtLog->setObjectName("txtLog");
  txtLog->setReadOnly(true);
  txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtLog->setFont(QFont("Monospace"));
  // The view never holds more than the capture keeps.
  txtLog->setMaximumBlockCount(static_cast<int>(ring_.Capacity()));

  auto* bar = new QHBoxLayout;
  bar->addWidget(txtFilter, 1);
  bar->addWidget(cmdClear);
  bar->addWidget(cmdSave);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(txtLog);
  resize(720, 420);

  batch_->setInterval(Batch_Ms);
  connect(txtFilter, &QLineEdit::textChanged, this, &Command_Log_Window::txtFilter_Change);
  connect(cmdClear, &QPushButton::clicked, this, &Command_Log_Window::cmdClear_Click);
  connect(cmdSave, &QPushButton::clicked, this, &Command_Log_Window::cmdSave_Click);
  connect(batch_, &QTimer::timeout, this, &Command_Log_Window::Batch_Timer);
}

Command_Log_Window::~Command_Log_Window() = default;

// An empty filter matches every line, because every string contains the empty string.
bool Command_Log_Window::Shown(const QString& line) const {
  return line.contains(txtFilter->text(), Qt::CaseInsensitive);
}

// Starting again from seen_ = 0 asks the ring for everything it still keeps, so lines hidden by
// the old filter come back.
void Command_Log_Window::Show_All_Kept() {
  txtLog->clear();
  seen_ = 0;
  Batch_Timer();
}

void Command_Log_Window::Batch_Timer() {
  // seen_ takes the new total before filtering, so lines the filter drops are not fetched again on
  // the next batch.
  Command_Log::Line_Ring::Lines fresh = ring_.Since(seen_);
  seen_ = fresh.total;
  fresh.lines.removeIf([this](const QString& line) { return !Shown(line); });
  // With nothing to show, the view and its scroll position stay untouched.
  if (fresh.lines.isEmpty()) return;
  // Follow the newest lines only when the user has not scrolled back to read.
  QScrollBar* scroll = txtLog->verticalScrollBar();
  const bool at_end = scroll->value() == scroll->maximum();
  const int kept_position = scroll->value();
  // The joined newlines make each line its own block, so the block limit set in the constructor
  // trims the oldest lines.
  txtLog->appendPlainText(fresh.lines.join('\n'));
  scroll->setValue(at_end ? scroll->maximum() : kept_position);
}

void Command_Log_Window::txtFilter_Change() { Show_All_Kept(); }

void Command_Log_Window::cmdClear_Click() {
  ring_.Clear();
  txtLog->clear();
}

void Command_Log_Window::cmdSave_Click() {
  std::string path = Ui().Save_File_Dialog(Save_Title, "", "Text files (*.txt);;All files (*)");
  if (path.empty()) return;
  // A name without a suffix gets .txt, e.g. "log" becomes "log.txt", while "log.csv" is kept as
  // chosen.
  if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) path += ".txt";
  // Lines captured since the last batch are part of what the user asked to keep.
  Batch_Timer();
  QString text = txtLog->toPlainText();
  // The saved file ends with a newline after its last line unless the view is empty.
  if (!text.isEmpty()) text += '\n';
  const QByteArray bytes = text.toUtf8();
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // leaves an existing file as it was.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    Ui().Message_Box("The command log could not be written to " + path + ": " + file.errorString().toStdString(),
                     Save_Title, Msg_Buttons::Ok, Msg_Icon::Warning);
}

// A minimised window still logs: only the user's close or hide ends the traffic.
void Command_Log_Window::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A repeated show event keeps the existing switch and does not rebuild the view.
  if (traffic_) return;
  traffic_ = std::make_unique<Command_Log::Traffic_Switch>();
  Show_All_Kept();
  batch_->start();
}

void Command_Log_Window::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Spontaneous hides come from the window system, such as minimising; only a hide by the program
  // or a close stops the batches and drops the switch.
  if (event->spontaneous()) return;
  batch_->stop();
  traffic_.reset();
}
