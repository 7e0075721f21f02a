/*
 * Builds the numeric results page. The shipped template is read once, has its line endings made
 * CRLF and its placeholders replaced, and is kept in Tx_Cycle. Load writes a blanked copy as
 * empty.htm, and Update_Dialog writes the filled page as TxResults.htm in the user folder.
 * Navigate then points the browser at the file written.
 */
#include "execution/frmTxNumeric.h"

#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Tx_Results.h"
#include "config/TestSetupForm.h"
#include "link/Ui_Services.h"
#include "platform/Folders.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string In_User_Folder(const char* name) { return platform::User_Data_Folder() + "/" + name; }

// Truncates any old file. It returns false when the file could not be opened or written.
bool Write_File(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

// The page's background follows the configuration panel, so the results read as
// part of the same desk.
std::string Background_Colour() {
  // White is used when no form is attached. The colour becomes six hex digits, for example
  // (240,240,240) gives "F0F0F0", and eight bytes hold them plus the NUL.
  QColor colour(Qt::white);
  if (MainForm* form = Run_Controller::Attached()) colour = form->Panel()->palette().color(QPalette::Window);
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour.red(), colour.green(), colour.blue());
  return text;
}

void Replace_All(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The page is filled when its window is first made, so a page not yet made needs
// no refresh.
frmTxNumeric* Existing_Page() {
  MainForm* form = Run_Controller::Attached();
  QMdiSubWindow* window = form ? form->Existing_frmTxNumeric() : nullptr;
  return window ? qobject_cast<frmTxNumeric*>(window->widget()) : nullptr;
}

}  // namespace

namespace KR2270CTests {

void Load_Tx_Numeric_Template() {
  std::ifstream file(platform::Shipped_File("txnum.txt"), std::ios::binary);
  std::string page;
  for (std::string line; std::getline(file, line);) {
    // Stripping a trailing CR before appending CRLF gives CRLF endings from both LF and CRLF
    // files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    page += line + "\r\n";
  }
  if (!page.empty()) {
    Replace_All(page, "BKCOLOUR", Background_Colour());
    Replace_All(page, "802.11g OFDM", "802.11g/a OFDM");
  }
  // A missing template is stored as empty too, so Update_Dialog later shows its "could not be
  // read" message.
  Tx_Cycle.Tx_Numeric_Template = page;
  if (frmTxNumeric* page = Existing_Page()) page->Load();
}

std::string Blank_Tx_Numeric_Page() {
  if (Tx_Cycle.Tx_Numeric_Template.empty()) return "";
  const std::string path = In_User_Folder("empty.htm");
  // Returns an empty path when there is no template or the write fails, and Load then shows
  // nothing new.
  return Write_File(path, Blank_Tx_Numeric_Text(Tx_Cycle.Tx_Numeric_Template)) ? path : "";
}

std::string Write_Tx_Numeric_Page(const std::string& page) {
  const std::string path = In_User_Folder("TxResults.htm");
  return Write_File(path, page + "\r\n") ? path : "";
}

}  // namespace KR2270CTests

frmTxNumeric::frmTxNumeric(QWidget* parent) : QWidget(parent), wb(new QTextBrowser(this)) {
  setObjectName("frmTxNumeric_Page");
  setWindowTitle("Tx Tests Numerical Results");
  wb->setObjectName("wb");
  // Clicked links are not followed inside the view.
  wb->setOpenLinks(false);
  wb->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(wb);
}

void frmTxNumeric::Load() {
  const std::string path = KR2270CTests::Blank_Tx_Numeric_Page();
  if (!path.empty()) Navigate(path);
}

void frmTxNumeric::Update_Dialog() {
  const std::string& page_template = Tx_Cycle.Tx_Numeric_Template;
  if (page_template.empty()) {
    wb->setHtml("<p>The numeric results template <b>txnum.txt</b> could not be read from the program folder.</p>");
    return;
  }
  const std::string path = KR2270CTests::Write_Tx_Numeric_Page(KR2270CTests::Tx_Numeric_Page(page_template));
  if (path.empty()) {
    wb->setHtml("<p>The numeric results page could not be written to the user data folder.</p>");
    return;
  }
  Navigate(path);
  // Pending events, including the repaint for the new source, run before the method returns.
  Ui().Process_Events();
}

void frmTxNumeric::Navigate(const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  // Each cycle rewrites the same file, so the same URL is reloaded to read the new content.
  if (wb->source() == url)
    wb->reload();
  else
    wb->setSource(url);
}

void Install_frmTxNumeric(QMdiSubWindow* window) {
  window->setWindowTitle("Tx Tests Numerical Results");
  // The page has no parent until setWidget hands it to the window.
  auto* page = new frmTxNumeric;
  // The window gives its placeholder up to no parent rather than deleting it.
  QWidget* placeholder = window->widget();
  window->setWidget(page);
  delete placeholder;
  page->Load();
}
