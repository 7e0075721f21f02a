/*
 * Builds the log reader's two small windows and the help text they show. Diag_Help_Text reads the
 * help file, splits it with Diag_Protocol::Help_Fields and joins the fields. Show_About and
 * Show_Diag_Help each make a dialog through Small_Window, add an OK button that accepts it, show
 * it without blocking and keep it on screen.
 */
#include "diaglog/Diag_Help.h"

#include "diaglog/Diag_Protocol.h"
#include "link/Screen_Fit.h"
#include "platform/Folders.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const char* const Help_File = "DiagHelp.txt";

QDialog* Small_Window(QWidget* parent, const char* name, const char* title) {
  auto* window = new QDialog(parent);
  window->setObjectName(name);
  window->setWindowTitle(title);
  // The dialog deletes itself once it is closed, so the pointer that the Show_ functions return is
  // only good while the window is open.
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

void Add_Close_Button(QDialog* window, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, window);
  QObject::connect(buttons, &QDialogButtonBox::accepted, window, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace

std::string Diag_Help_Text() {
  QFile file(Help_File);
  // A bare name is looked for relative to the current folder, and the shipped copy is tried only
  // when it is not there.
  if (!file.exists()) file.setFileName(QString::fromStdString(platform::Shipped_File(Help_File)));
  if (!file.open(QIODevice::ReadOnly)) {
    // The message becomes the help text, so the help window still opens and says what went wrong.
    return "The help file " + std::string(Help_File) + " was not found next to the program.";
  }
  std::string text;
  // Every field gets a leading line break, so fields "A" and "B" give "\nA\nB" and the text starts
  // with an empty line.
  for (const std::string& field : Diag_Protocol::Help_Fields(file.readAll().toStdString())) text += "\n" + field;
  return text;
}

QDialog* Show_About(QWidget* parent) {
  QDialog* window = Small_Window(parent, "frmAbout", "About");
  auto* layout = new QVBoxLayout(window);
  auto* text = new QLabel(
      "<b>KR2270x Diagnostics</b><br>Diag Log Reader, version 2.2<br><br>"
      "Reads the diagnostic log of a KR2270C over GPIB,<br>saves it to a text file and deletes it on the instrument.",
      window);
  text->setObjectName("lblAbout");
  layout->addWidget(text);
  Add_Close_Button(window, layout);
  window->show();
  Keep_On_Screen(window);
  return window;
}

QDialog* Show_Diag_Help(QWidget* parent) {
  QDialog* window = Small_Window(parent, "frmDiagHelp", "Diag Log Help");
  auto* layout = new QVBoxLayout(window);
  auto* text = new QPlainTextEdit(window);
  text->setObjectName("txtHelp");
  text->setReadOnly(true);
  text->setPlainText(QString::fromStdString(Diag_Help_Text()));
  layout->addWidget(text);
  Add_Close_Button(window, layout);
  window->resize(560, 420);
  window->show();
  Keep_On_Screen(window);
  return window;
}
