/*
 * Turns every message box, dialog and error report into one flushed line, "Quorvel: title: text",
 * on the given stream. A warning or error icon, any dialog and any report set the flag Error_Shown
 * returns. Message_Box answers at once with a fixed choice for each button set.
 */
#include "app/Unattended_Ui.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Message texts break lines for a dialog; a log line reads better without.
std::string One_Line(const std::string& text) {
  // "Cannot open\r\nfile. \n" gives "Cannot open file.": CR is dropped, each newline becomes at
  // most one space, and trailing spaces are trimmed.
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string Dialog_Text(const QDialog& dialog) {
  QStringList parts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) parts << label->text();
  for (const QTextEdit* edit : dialog.findChildren<QTextEdit*>()) parts << edit->toPlainText();
  for (const QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) parts << edit->toPlainText();
  for (const QListWidget* list : dialog.findChildren<QListWidget*>())
    for (int row = 0; row < list->count(); ++row) parts << list->item(row)->text();
  // Empty texts, such as an icon-only label, are dropped so the joined line has no empty fields
  // between " | ".
  parts.removeAll(QString());
  return parts.join(" | ").toStdString();
}

}  // namespace

Unattended_Ui::Unattended_Ui(std::unique_ptr<Ui_Services> desktop, std::FILE* messages)
    : desktop_(std::move(desktop)), messages_(messages) {}

Msg_Answer Unattended_Ui::Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                                      Msg_Icon icon) {
  Write(title, text);
  if (icon == Msg_Icon::Warning || icon == Msg_Icon::Error) error_shown_ = true;
  switch (buttons) {
    case Msg_Buttons::Ok: return Msg_Answer::Ok;
    case Msg_Buttons::Yes_No:
    case Msg_Buttons::Yes_No_Cancel:
      // Yes only when the text offers to terminate the test; every other question gets No.
      return text.find("terminate the test") != std::string::npos ? Msg_Answer::Yes : Msg_Answer::No;
    case Msg_Buttons::Abort_Retry_Ignore: return Msg_Answer::Abort;
    case Msg_Buttons::Ok_Cancel:
    case Msg_Buttons::Retry_Cancel: return Msg_Answer::Cancel;
  }
  return Msg_Answer::Cancel;
}

void Unattended_Ui::Run_Dialog(QDialog& dialog) {
  Write(dialog.windowTitle().toStdString(), Dialog_Text(dialog));
  // The dialog is never executed, and showing one at all counts as a failure of the run.
  error_shown_ = true;
}

void Unattended_Ui::Report_Error(const std::string& text) {
  Write("Error", text);
  error_shown_ = true;
}

void Unattended_Ui::Write(const std::string& title, const std::string& text) {
  std::fprintf(messages_, "Quorvel: %s: %s\n", One_Line(title).c_str(), One_Line(text).c_str());
  // Flushed on every line so each message appears at once even on a buffered stream.
  std::fflush(messages_);
}
