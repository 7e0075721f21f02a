/*
 * Implements the desktop services with Qt widgets, each parented to the application's active
 * window. Message boxes and their answers go through the three enum mappings below. Both file
 * dialogs share Run_File_Dialog, which keeps the saved name's suffix in step with the chosen
 * filter. The clock is a timer started when the object is built, and the progress window is
 * created on the first Show_Progress, updated by later calls and destroyed by Hide_Progress.
 */
#include "link/Qt_Ui_Services.h"

#include <QDialog>

#include "link/File_Dialog_Paths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace {

// Any value outside the listed ones falls through to a plain Ok button.
QMessageBox::StandardButtons Standard_Buttons(Msg_Buttons buttons) {
  switch (buttons) {
    case Msg_Buttons::Ok: return QMessageBox::Ok;
    case Msg_Buttons::Ok_Cancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Msg_Buttons::Yes_No: return QMessageBox::Yes | QMessageBox::No;
    case Msg_Buttons::Yes_No_Cancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Msg_Buttons::Retry_Cancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Msg_Buttons::Abort_Retry_Ignore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon Standard_Icon(Msg_Icon icon) {
  switch (icon) {
    case Msg_Icon::None: return QMessageBox::NoIcon;
    case Msg_Icon::Information: return QMessageBox::Information;
    case Msg_Icon::Warning: return QMessageBox::Warning;
    case Msg_Icon::Error: return QMessageBox::Critical;
    case Msg_Icon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// QMessageBox::Ok and any code not listed come back as Msg_Answer::Ok.
Msg_Answer Answer_Of(int button) {
  switch (button) {
    case QMessageBox::Cancel: return Msg_Answer::Cancel;
    case QMessageBox::Yes: return Msg_Answer::Yes;
    case QMessageBox::No: return Msg_Answer::No;
    case QMessageBox::Retry: return Msg_Answer::Retry;
    case QMessageBox::Abort: return Msg_Answer::Abort;
    case QMessageBox::Ignore: return Msg_Answer::Ignore;
    default: return Msg_Answer::Ok;
  }
}

// Returns the chosen path, or an empty string when the dialog is cancelled or returns no file.
std::string Run_File_Dialog(QFileDialog::AcceptMode mode, const std::string& title, const std::string& directory,
                            const std::string& filter) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), QString::fromStdString(directory),
                     QString::fromStdString(filter));
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) {
    // An open dialog accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    // The dialog adds the suffix itself before it asks about overwriting, so the
    // question is about the file that will really be written.
    const auto follow_type = [&dialog](const QString& type) {
      dialog.setDefaultSuffix(File_Dialog_Paths::Filter_Extension(type));
    };
    // Set once at the start, because filterSelected fires only when the user changes the filter.
    follow_type(dialog.selectedNameFilter());
    // The dialog is also the context object, so the connection ends with the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow_type);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // Only the first selected file is used.
  QString path = dialog.selectedFiles().constFirst();
  // A platform dialog may not honour the default suffix.
  if (mode == QFileDialog::AcceptSave) path = File_Dialog_Paths::With_Extension(path, dialog.selectedNameFilter());
  return path.toStdString();
}

}  // namespace

// Monotonic_Ms counts from here, so its values start near 0 when the services are built.
Qt_Ui_Services::Qt_Ui_Services() { clock_.start(); }

Msg_Answer Qt_Ui_Services::Message_Box(const std::string& text, const std::string& title,
                                       Msg_Buttons buttons, Msg_Icon icon) {
  QMessageBox box(Standard_Icon(icon), QString::fromStdString(title), QString::fromStdString(text),
                  Standard_Buttons(buttons), QApplication::activeWindow());
  return Answer_Of(box.exec());
}

void Qt_Ui_Services::Push_Busy_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void Qt_Ui_Services::Pop_Busy_Cursor() { QApplication::restoreOverrideCursor(); }

void Qt_Ui_Services::Process_Events() { QApplication::processEvents(); }

void Qt_Ui_Services::Sleep_Ms(int milliseconds) {
  // Zero and negative delays return at once.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

std::int64_t Qt_Ui_Services::Monotonic_Ms() { return clock_.elapsed(); }

std::string Qt_Ui_Services::Open_File_Dialog(const std::string& title, const std::string& directory,
                                             const std::string& filter) {
  return Run_File_Dialog(QFileDialog::AcceptOpen, title, directory, filter);
}

std::string Qt_Ui_Services::Save_File_Dialog(const std::string& title, const std::string& directory,
                                             const std::string& filter) {
  return Run_File_Dialog(QFileDialog::AcceptSave, title, directory, filter);
}

bool Qt_Ui_Services::Print_Dialog(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool Qt_Ui_Services::Start_Program(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const auto& argument : arguments) args << QString::fromStdString(argument);
  // The started program is not tied to this process; false only when it could not be started.
  return QProcess::startDetached(QString::fromStdString(program), args);
}

bool Qt_Ui_Services::Open_Address(const std::string& address) {
  // fromUserInput accepts a full URL, a bare host name or a local file path.
  return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(address)));
}

void Qt_Ui_Services::Run_Dialog(QDialog& dialog) { dialog.exec(); }

void Qt_Ui_Services::Show_Progress(const std::string& caption, const std::string& text, int done, int total) {
  // Created on the first call and reused until Hide_Progress; later calls only update title,
  // label, range and value.
  if (!progress_) {
    progress_ = std::make_unique<QProgressDialog>(QApplication::activeWindow());
    // The exchange it covers must not be joined by a second click anywhere.
    progress_->setWindowModality(Qt::ApplicationModal);
    // A quick exchange ends before anything flashes up.
    progress_->setMinimumDuration(1000);
    // With both off, reaching the maximum neither resets nor hides the window; only Hide_Progress
    // removes it.
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
  }
  progress_->setWindowTitle(QString::fromStdString(caption));
  progress_->setLabelText(QString::fromStdString(text));
  progress_->setMaximum(total);
  progress_->setValue(done);
}

// Destroying the window means the next Show_Progress builds a fresh one whose Cancel state is
// clear.
void Qt_Ui_Services::Hide_Progress() { progress_.reset(); }

// False whenever no progress window exists.
bool Qt_Ui_Services::Progress_Cancelled() { return progress_ && progress_->wasCanceled(); }
