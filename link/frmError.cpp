/*
 * Builds the error report dialog from an Error_Report: three tabs of read-only text boxes, each
 * enabled as the report says, with the report choosing the first one shown. The fixed size
 * constraint keeps the dialog at the size of its contents. showEvent and hideEvent pair an
 * application-wide arrow override cursor with its restore, guarded by one flag so the dialog pops
 * only a cursor it pushed, and only once.
 */
#include "link/frmError.h"

#include "link/Instrument_Errors.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>


namespace {

// Caption and name are only read while the page is built; the text is copied into the box.
struct Text_Box_Row {
  const char* caption;
  const char* name;
  std::string text;
};

// Each row becomes a caption above a read-only text box, with the label made the box's buddy. The
// widgets are created without a parent: the page's layout reparents them, and the tab widget takes
// the page once it is added.
QWidget* Tab_Page(const char* name, const std::vector<Text_Box_Row>& rows) {
  auto* page = new QWidget;
  page->setObjectName(name);
  auto* layout = new QVBoxLayout(page);
  for (const Text_Box_Row& row : rows) {
    auto* box = new QPlainTextEdit(QString::fromStdString(row.text));
    box->setObjectName(row.name);
    box->setReadOnly(true);
    box->setMinimumSize(480, 72);
    auto* label = new QLabel(row.caption);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
  }
  return page;
}

}  // namespace

frmError::frmError(const Error_Report& report, QWidget* parent) : QDialog(parent) {
  setObjectName("frmError");
  setWindowTitle("Instrument Error Report");
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  auto* tabs = new QTabWidget;
  tabs->setObjectName("tabErrors");
  tabs->addTab(Tab_Page("tabMeasErrors", {{"Synopsis", "txtMeasSynopsis", report.Meas_Synopsis},
                                          {"Corrective Action", "txtMeasAction", report.Meas_Action},
                                          {"Extra Information", "txtMeasInfo", report.Meas_Info}}),
               "Measurement Errors");
  tabs->addTab(Tab_Page("tabSysErrors", {{"Synopsis", "txtSysSynopsis", report.Sys_Synopsis},
                                         {"Corrective Action", "txtSysAction", report.Sys_Action},
                                         {"Extra Information", "txtSysInfo", report.Sys_Info}}),
               "System Errors");
  tabs->addTab(Tab_Page("tabRemoteErrors", {{"Command Error", "txtCmd", report.Command_Error},
                                            {"Execution Error", "txtExe", report.Execution_Error}}),
               "Remote Control Errors");
  // Indices 0..2 follow the order in which the tabs were added above, the order the report's
  // numbering expects.
  for (int tab = 0; tab < tabs->count(); ++tab) tabs->setTabEnabled(tab, report.Tab_Enabled(tab));
  tabs->setCurrentIndex(report.First_Tab());

  cmdOK_ = new QPushButton("OK");
  cmdOK_->setObjectName("cmdOK");
  // As default button, OK is pressed by Enter from anywhere in the dialog.
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &frmError::cmdOK_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmError::cmdOK_Click() { accept(); }

void frmError::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is set after the base class has shown the dialog, so OK holds it when the dialog
  // appears.
  cmdOK_->setFocus();
  // The report usually opens in the middle of a busy exchange; the user must see a
  // normal pointer over it.
  if (!arrow_cursor_) {
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    arrow_cursor_ = true;
  }
}

void frmError::hideEvent(QHideEvent* event) {
  // Qt keeps override cursors as a stack, so the flag makes sure only the cursor pushed in
  // showEvent is popped, even when hide events repeat.
  if (arrow_cursor_) {
    QGuiApplication::restoreOverrideCursor();
    arrow_cursor_ = false;
  }
  QDialog::hideEvent(event);
}
