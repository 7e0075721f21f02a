// File > Results Log on the main window: the file is asked for, a file that is no
// such log is refused, and the log keeps only results of a running test.

#include "execution/Results_Log_Menu.h"
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Test_Files.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

TEST_F(Main_Window_Test, ResultsLogMenuSwitchesTheLogOnAndOff) {
  Start();
  auto* log_menu = new Results_Log_Menu(*form);
  QTemporaryDir dir;
  QAction* menu = form->findChild<QAction*>("MenuFileResultsLog");
  ASSERT_EQ(menu, log_menu->MenuFileResultsLog());
  const QList<QAction*> file_menu = form->findChild<QMenu*>("MenuFile")->actions();
  EXPECT_LT(file_menu.indexOf(menu), file_menu.indexOf(form->MenuFileExit));
  EXPECT_EQ(menu->text(), "Results &Log...");
  EXPECT_TRUE(menu->isCheckable());
  const std::string foreign = Write_Test_File(dir.filePath("notes.csv"), "Name,Value\n");
  const std::string log = dir.filePath("bench.csv").toStdString();
  ui->file_dialog_answers = {"", foreign, log};

  menu->trigger();  // cancelled
  EXPECT_FALSE(menu->isChecked());
  EXPECT_TRUE(ui->messages.empty());

  menu->trigger();
  EXPECT_FALSE(menu->isChecked());
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_THAT(ui->messages[0].text, HasSubstr("holds something other than a results log"));
  EXPECT_EQ(ui->messages[0].title, "Results Log");
  EXPECT_EQ(Read_Test_File(foreign), "Name,Value\n");

  menu->trigger();
  EXPECT_TRUE(menu->isChecked());
  EXPECT_TRUE(log_menu->Recorder().Recording());
  // The signal generator's levelling rows share the receiver feed: no test runs.
  emit form->Rx_Results().Result_Row(Rx_Result_Row{{"1", "-60.0", "", "", "", "12"}, false});
  EXPECT_EQ(log_menu->Recorder().Records(), 0);

  menu->trigger();
  EXPECT_FALSE(menu->isChecked());
  EXPECT_FALSE(log_menu->Recorder().Recording());
  EXPECT_EQ(Read_Test_File(log), Results_Log::Csv_Header());
}

}  // namespace
