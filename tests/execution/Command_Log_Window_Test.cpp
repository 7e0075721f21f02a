// The "Command log" window as the user meets it: opened from the Tools menu, the
// wire lines appearing while it is open, the filter, Clear and Save.

#include "execution/Command_Log_Window.h"
#include "tests/execution/Main_Window_Fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

// As the instrument session declares it: traffic is off unless a rule switches it on.
const QLoggingCategory& Wire() {
  // Being a static local, this is one object for every call. QtWarningMsg leaves debug lines
  // disabled until a rule enables them by the shared category name, which is what the window's
  // open/close checks below observe.
  static QLoggingCategory category(Command_Log::Category_Name, QtWarningMsg);
  return category;
}

QStringList Shown_Lines(Command_Log_Window& window) {
  const QString text = window.findChild<QPlainTextEdit*>("txtLog")->toPlainText();
  // QString::split on empty text gives one empty string, so an empty log is turned into an empty
  // list instead.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

// The lines as they read without their time stamps.
QStringList Messages(const QStringList& lines) {
  QStringList messages;
  // section("  ", 1) keeps everything after the first double space, so "stamp  TXPWR? 1" gives
  // "TXPWR? 1".
  for (const QString& line : lines) messages << line.section("  ", 1);
  return messages;
}

// Waits for the window's next batch; bounded, so a window that never shows the
// lines fails instead of hanging.
bool Shows(Command_Log_Window& window, int lines) {
  // qWaitFor keeps processing events, so the window's batch timer can fire. If Batch_Ms were 100,
  // the bound would be 2500 ms.
  return QTest::qWaitFor([&] { return Shown_Lines(window).size() == lines; }, 5 * Command_Log_Window::Batch_Ms + 2000);
}

}  // namespace

// The capture is shared, so it is cleared before showing the window, keeping earlier tests' lines
// out. ui is declared before window, so it is built first and destroyed last.
class Command_Log_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Command_Log::Capture().Clear();
    window.show();
  }

  Scripted_Ui_Scope ui;
  Command_Log_Window window;
};

// Uses the main window fixture, so the log window is the one the menu creates.
TEST_F(Main_Window_Test, ToolsMenuOpensTheCommandLogWithTheTrafficOnUntilItCloses) {
  Start();
  // Cleared after Start so start-up traffic is not counted.
  Command_Log::Capture().Clear();
  form->MenuToolsCommandLog->trigger();
  auto* window = form->findChild<Command_Log_Window*>("Command_Log_Window");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Command log");
  EXPECT_EQ(form->MenuToolsCommandLog->text().remove('&'), "Command log");

  qCDebug(Wire).noquote() << "TXPWR? 1";
  qCWarning(Wire).noquote() << "Time-out after 3000 ms";
  QLoggingCategory other("quorvel.other");
  qCWarning(other) << "not wire traffic";
  ASSERT_TRUE(Shows(*window, 2)) << Shown_Lines(*window).join(" | ").toStdString();
  // The debug line shows as sent, the warning gains a "warning: " prefix, and the other category's
  // line is not shown.
  EXPECT_EQ(Messages(Shown_Lines(*window)), (QStringList{"TXPWR? 1", "warning: Time-out after 3000 ms"}));

  window->close();
  // Closing switches the wire debug lines off, yet a warning logged while closed is still captured
  // and shown on reopening.
  EXPECT_FALSE(Wire().isDebugEnabled());
  qCWarning(Wire).noquote() << "kept while closed";
  form->MenuToolsCommandLog->trigger();
  EXPECT_EQ(form->findChildren<Command_Log_Window*>().size(), 1) << "the menu reopens the same window";
  EXPECT_TRUE(Wire().isDebugEnabled());
  EXPECT_EQ(Messages(Shown_Lines(*window)).last(), "warning: kept while closed");
}

TEST_F(Command_Log_Window_Test, FilterShowsMatchingLinesAndSaveWritesExactlyThose) {
  for (const char* line : {"MEASCFG 1,RANGE,2", "TXPWR? 1", "measCfg? 1,CHANNEL", "*IDN?"})
    qCDebug(Wire).noquote() << line;
  ASSERT_TRUE(Shows(window, 4));

  // Typed in mixed case, yet it matches both "MEASCFG" and "measCfg", so the filter ignores case.
  QTest::keyClicks(window.findChild<QLineEdit*>("txtFilter"), "MeasCfg");
  EXPECT_EQ(Messages(Shown_Lines(window)), (QStringList{"MEASCFG 1,RANGE,2", "measCfg? 1,CHANNEL"}));
  qCDebug(Wire).noquote() << "TXPWR? 2";
  qCDebug(Wire).noquote() << "MEASCFG? 1,PKTLEN";
  // Of the two new lines only "MEASCFG? 1,PKTLEN" matches, so 2 + 1 = 3.
  ASSERT_TRUE(Shows(window, 3)) << "lines that arrive while filtering are filtered too";

  QTemporaryDir folder;
  // The answer has no extension; the file is read back as wire.txt.
  ui->file_dialog_answers.push_back(folder.filePath("wire").toStdString());
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  QFile saved(folder.filePath("wire.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(saved.readAll()).split('\n');
  // The trailing "" means each shown line, the last included, ends with a line break.
  EXPECT_EQ(lines, Shown_Lines(window) << "") << "the shown lines, each ended";
  EXPECT_TRUE(ui->messages.empty());

  QTest::mouseClick(window.findChild<QPushButton*>("cmdClear"), Qt::LeftButton);
  window.findChild<QLineEdit*>("txtFilter")->clear();
  // Clear empties the capture itself, so removing the filter brings nothing back.
  EXPECT_TRUE(Shown_Lines(window).empty()) << "cleared lines do not come back with the filter";
}

TEST_F(Command_Log_Window_Test, HoldsOnlyTheNewestLinesOfALongRun) {
  const int extra = 10;
  for (int n = 0; n < static_cast<int>(Command_Log::Kept_Lines) + extra; ++n) qCDebug(Wire).noquote() << "line" << n;
  ASSERT_TRUE(Shows(window, static_cast<int>(Command_Log::Kept_Lines)));
  const QStringList shown = Messages(Shown_Lines(window));
  EXPECT_EQ(shown.first(), QString("line %1").arg(extra));
  EXPECT_EQ(shown.last(), QString("line %1").arg(Command_Log::Kept_Lines + extra - 1));
}

TEST_F(Command_Log_Window_Test, SaveThatCannotWriteSaysSoAndCancelWritesNothing) {
  qCDebug(Wire).noquote() << "TXPWR? 1";
  ASSERT_TRUE(Shows(window, 1));
  // An empty answer is a cancelled dialog; it must raise no message.
  ui->file_dialog_answers.push_back("");
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  EXPECT_TRUE(ui->messages.empty());

  QTemporaryDir folder;
  // The folder "missing" does not exist, so opening the file fails and exactly one warning names
  // the path.
  const std::string path = folder.filePath("missing/wire.txt").toStdString();
  ui->file_dialog_answers.push_back(path);
  QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_TRUE(ui->messages[0].text.starts_with("The command log could not be written to " + path))
      << ui->messages[0].text;
  EXPECT_EQ(ui->messages[0].title, "Save Command Log");
  EXPECT_EQ(ui->messages[0].icon, Msg_Icon::Warning);
}
