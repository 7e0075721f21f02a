// The File menu's settings entries on the real main window, live against the
// simulated instrument: a file saved, the instrument changed, the file loaded back.
#include "tests/execution/Live_Window_Fixture.h"

#include "config/Save_Settings.h"
#include "tests/support/Panel_Controls.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <fstream>

// Fixture on the live main window: each test gets its own temporary folder, and the settings file
// path inside it is what the tests queue as the file dialog's answer.
class Settings_File_Window_Test : public Live_Window_Fixture {
 protected:
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    // QV mode 1 is set before any menu action runs, as the live panel fixture also does.
    Current_Program_Mode().Set_QV_Mode(1);
    // An invalid temporary folder would leave the path pointing nowhere, so the test stops here
    // instead of failing later on file access.
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("bench.qvs").toStdString();
    // Messages left over from start-up are dropped, so a test can expect an empty message list
    // after its own operation.
    sim->ui->messages.clear();
  }
  void TearDown() override {
    Live_Window_Fixture::TearDown();
  }

  // Reads the whole file in binary mode so the "\r\n" line endings reach the checks unchanged; a
  // file that is not there reads as an empty string.
  std::string File_Text() {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Finds the progress dialog by object name under the main window; null while no settings
  // operation has created it.
  QDialog* Progress() { return form->findChild<QDialog*>("frmLoadProgress"); }

  QTemporaryDir dir;
  std::string path;
};

// Values are forced on the instrument and read into the panel, saved, changed to -70 and 5, then
// loaded back; seeing -12.5 and 321 again proves the file, not the instrument, supplied them.
TEST_F(Settings_File_Window_Test, SavedSettingsComeBackAfterTheInstrumentChanged) {
  ASSERT_TRUE(sim->Instrument().Force_Setting("TXPWR", {"-12.5"}));
  ASSERT_TRUE(sim->Instrument().Force_Setting("PERPKTS", {"321"}));
  Settings_Sync::Request_All_Settings();
  ASSERT_EQ(Panel_Control<QLineEdit>(*form->Panel(), "PowerLevel_0")->text(), "-12.5");

  // The queued path is what the next file dialog returns; with nothing queued the dialog acts as
  // cancelled, which the cancel test relies on.
  sim->ui->file_dialog_answers.push_back(path);
  form->MenuFileSaveSettings->trigger();
  const std::string text = File_Text();
  // Each key is searched with the CRLF on both sides, so a match is a whole line and not part of
  // another.
  EXPECT_NE(text.find("\r\nPOWER= -12.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nNUMBER_OF_PACKETS= 321\r\n"), std::string::npos);
  // The range line is expected to carry whatever text the Range list shows at save time.
  EXPECT_NE(text.find("\r\nRANGE_MODE= " +
                      Panel_Control<QComboBox>(*form->Panel(), "Range")->currentText().toStdString() + "\r\n"),
            std::string::npos);

  ASSERT_TRUE(sim->Instrument().Force_Setting("TXPWR", {"-70"}));
  ASSERT_TRUE(sim->Instrument().Force_Setting("PERPKTS", {"5"}));
  Settings_Sync::Request_All_Settings();
  // The panel shows the forced -70 as "-70.0", so the later "-12.5" is a fresh read-back, not the
  // old text.
  ASSERT_EQ(Panel_Control<QLineEdit>(*form->Panel(), "PowerLevel_0")->text(), "-70.0");

  sim->ui->file_dialog_answers.push_back(path);
  form->MenuFileLoadSettings->trigger();
  // No message means the file was accepted.
  EXPECT_TRUE(sim->Message_Texts().empty());
  EXPECT_EQ(sim->Instrument().Setting("TXPWR"), "-12.5");
  EXPECT_EQ(sim->Instrument().Setting("PERPKTS"), "321");
  EXPECT_EQ(Panel_Control<QLineEdit>(*form->Panel(), "PowerLevel_0")->text(), "-12.5");
  EXPECT_EQ(Panel_Control<QLineEdit>(*form->Panel(), "PowerLevel_1")->text(), "-12.5");
  // After the load the progress dialog still exists as a child of the window, hidden, with its
  // title and label set; the panel is enabled again and the busy count back at zero.
  ASSERT_NE(Progress(), nullptr);
  EXPECT_EQ(Progress()->windowTitle(), "Load Settings");
  EXPECT_EQ(Progress()->findChild<QLabel*>("lblLoadProgress")->text(), "Loading settings from file");
  EXPECT_FALSE(Progress()->isVisible());
  EXPECT_TRUE(form->Panel()->isEnabled());
  EXPECT_EQ(sim->ui->busy_depth, 0);
}

// No dialog answer is queued, so both file dialogs count as cancelled: nothing goes on the wire,
// no message appears and no progress dialog is ever made.
TEST_F(Settings_File_Window_Test, CancelledDialogsDoNothing) {
  sim->Clear_Wire();
  form->MenuFileSaveSettings->trigger();
  form->MenuFileLoadSettings->trigger();
  EXPECT_TRUE(sim->Wire().empty());
  EXPECT_TRUE(sim->Message_Texts().empty());
  EXPECT_EQ(Progress(), nullptr);
}

TEST_F(Settings_File_Window_Test, ProgressWindowLooksRight) {
  // Drives the progress dialog directly through the panel's file work object, without a file.
  Save_Settings::Panel_File_Work work(*form->Panel());
  work.Show_Progress("Load Settings", "Loading settings from file", 65);
  // Twenty steps against a maximum of 65 leave the bar at 20, so each step adds one.
  for (int step = 0; step < 20; ++step) work.Step_Progress();
  QDialog* progress = Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->findChild<QProgressBar*>("LoadProgressBar")->value(), 20);
  const QString shots = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
  // A picture is saved only when the environment variable names a folder.
  if (!shots.isEmpty()) progress->grab().save(shots + "/load_progress.png");
  work.Hide_Progress();
}

TEST_F(Settings_File_Window_Test, StandardAndRangeAreChosenOnThePanel) {
  // As in the live panel fixture, firmware is accepted and the standard list filled, so "A" in the
  // file has an "802.11a" entry to select.
  App.Firmware_Accepted = true;
  form->Panel()->Set_Standard_List({"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"},
                                   "802.11g");
  // The file is written by hand with CRLF endings, holding a standard, a channel and the full text
  // of a range entry.
  std::ofstream(path, std::ios::binary) << "WLANSTD= A\r\nCHANNEL= 44\r\nRANGE_MODE= Auto Range High (-60 to 10 dBm)\r\n";
  sim->ui->file_dialog_answers.push_back(path);
  form->MenuFileLoadSettings->trigger();
  EXPECT_TRUE(sim->Message_Texts().empty());
  EXPECT_EQ(Panel_Control<QComboBox>(*form->Panel(), "cmbWLANstd")->currentText(), "802.11a");
  EXPECT_EQ(sim->Instrument().Setting("WLANSTD"), "A");
  EXPECT_EQ(Test_Config.Channel, 44);
  // The expected range entry is whichever one starts with "Auto Range High"; a negative index
  // fails the assertion before the comparison.
  const int high = Panel_Control<QComboBox>(*form->Panel(), "Range")->findText("Auto Range High", Qt::MatchStartsWith);
  ASSERT_GE(high, 0);
  EXPECT_EQ(Panel_Control<QComboBox>(*form->Panel(), "Range")->currentIndex(), high);
}

// A refused file changes nothing on the instrument or the panel, whatever its
// valid lines before the one that fails.
TEST_F(Settings_File_Window_Test, RefusedFileChangesNothing) {
  // The mode and channel shown before the load, to compare with after the refusal.
  const QString mode = Panel_Control<QComboBox>(*form->Panel(), "cmbTestMode")->currentText();
  const QString channel = Panel_Control<QComboBox>(*form->Panel(), "Channel_0")->currentText();
  // The first three lines are valid; the last, POWER= -45,5.5, is the one that fails.
  std::ofstream(path, std::ios::binary) << "WLANSTD= B\r\nTESTMODE= DIRECT\r\nCHANNEL= 11\r\nPOWER= -45,5.5\r\n";
  sim->Clear_Wire();
  sim->ui->file_dialog_answers.push_back(path);
  form->MenuFileLoadSettings->trigger();
  EXPECT_EQ(sim->Message_Texts(), std::vector<std::string>{"The stored settings are invalid"});
  // No setting command ("MEASCFG 1,") may appear on the wire, so even the valid lines before the
  // failing one were not sent.
  for (const std::string& message : sim->Wire()) EXPECT_EQ(message.find("MEASCFG 1,"), std::string::npos) << message;
  EXPECT_EQ(Panel_Control<QComboBox>(*form->Panel(), "cmbTestMode")->currentText(), mode);
  EXPECT_EQ(Panel_Control<QComboBox>(*form->Panel(), "Channel_0")->currentText(), channel);
}
