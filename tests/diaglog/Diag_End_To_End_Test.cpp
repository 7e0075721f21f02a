// The log reader against the simulator program, through the stand-in NI-488.2
// library the way the program loads a vendor's.
#include "diaglog/frmDiagRead.h"
#include "link/GpibPort.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Simulator_Process.h"

#include <QListWidget>
#include <QPlainTextEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Starts the simulator process and points the loaded library at it through QUORVEL_SIMULATOR. The
// loaded library's API is installed into GpibPort before the window is built. The window's scope
// closes before the API is reset to null, so the window is never left using a removed API.
TEST(Diag_End_To_End, ListsReadsDeletesAndReadsAgain) {
  Scripted_Ui_Scope ui;
  ui->real_time = true;
  Simulator_Process simulator({"--instrument", "7"});
  Scoped_Env endpoint("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  ASSERT_TRUE(simulator.Running() && gpib.Compatible());
  Gpib = {};
  GpibPort::Use_Api(&gpib.api);
  {
    frmDiagRead window;
    QObject::connect(&window, &frmDiagRead::End_Program, [](int) { ADD_FAILURE() << "the program ended"; });
    window.Load();
    auto* list = window.findChild<QListWidget*>("GPIBListenersList");
    // Two listeners are found, and the second is the instrument at address 25.
    ASSERT_EQ(list->count(), 2);
    EXPECT_THAT(list->item(1)->text().toStdString(), ::testing::StartsWith("GPIB Address -> 25 Tessaly,KR2270C,"));

    window.getLogCmd_Click();
    auto* log = window.findChild<QPlainTextEdit*>("logText");
    EXPECT_THAT(log->toPlainText().toStdString(), ::testing::HasSubstr("Self test passed"));
    if (const char* folder = std::getenv("QUORVEL_SCREENSHOTS")) window.grab().save(QString(folder) + "/frmDiagRead.png");

    // After the instrument's log and the screen are both cleared, a fresh read reports no entries.
    // No message box appeared at any step; on failure, the first message's text is printed.
    window.clearInstLog_Click();
    window.clrWinCmd_Click();
    window.getLogCmd_Click();
    EXPECT_EQ(log->toPlainText().toStdString(), "No Log Entries");
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().text;
  }
  GpibPort::Use_Api(nullptr);
}

}  // namespace
