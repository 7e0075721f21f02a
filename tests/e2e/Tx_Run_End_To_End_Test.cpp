// Continuous transmitter runs on the real main window against the simulator program,
// connected the way a user connects: the stand-in libraries found by the start-up
// detection, the GPIB Connect button pressed, "Run Continuous" then "Stop".

#include "tests/e2e/Live_Main_Window.h"
// For the reset of the transmitter records only; the link here is the loaded libraries.
#include "tests/execution/Tx_Fixture.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "tests/support/Panel_Controls.h"
#include "views/PowProfile.h"
#include "views/Spectral_Profiles.h"

#include <chrono>
#include <fstream>
#include <optional>

namespace {

// Resident set size of this process, in bytes (0 when it cannot be read).
long Resident_Bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * 4096;
}

class Tx_Run_End_To_End : public Live_Main_Window_Test {
 protected:
  void SetUp() override {
    Reset_Tx_Records();
    Live_Main_Window_Test::SetUp();
  }
  void TearDown() override {
    Live_Main_Window_Test::TearDown();
    Reset_Tx_Records();
  }

  // Start-up, Connect on the GPIB path, then the Tx Testing tab.
  void Connect_And_Show_Tx_Tab() {
    ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
    ASSERT_EQ(App.Operating_Mode, 1);
    ASSERT_NO_FATAL_FAILURE(Choose_Direct_And_Show_Tx_Tab());
    // Counts the cycles that got to their end.
    QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Cycle_Finished, form.get(), [this] {
      ++cycles;
      last_peak = Tx_Results.Peak_Power[1];
      if (on_cycle) on_cycle(cycles);
    });
  }

  void Press_Stop_Soon() {
    ui->Schedule(ui->Monotonic_Ms(), [this] { Panel_Control<QPushButton>(Panel(), "StopTest")->click(); });
  }

  void Expect_Run_Ended() {
    EXPECT_TRUE(::Run.Test_Idle);
    EXPECT_EQ(Run_Fields.Run_State[2], 1);
    EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTest")->isEnabled());
    EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());
    EXPECT_FALSE(Panel_Control<QPushButton>(Panel(), "StopTest")->isEnabled());
    EXPECT_TRUE(Panel_Control<QTabWidget>(Panel(), "SSTab1")->isEnabled());
    EXPECT_EQ(ui->busy_depth, 0);
  }

  int cycles = 0;
  std::string last_peak;
  std::function<void(int)> on_cycle;
};

TEST_F(Tx_Run_End_To_End, ContinuousRunStopsOnStopAndKeepsTheLastCycleShown) {
  ASSERT_TRUE(simulator.Running());
  ASSERT_NO_FATAL_FAILURE(Connect_And_Show_Tx_Tab());
  long resident_at_20 = 0, resident_at_60 = 0;
  on_cycle = [&](int cycle) {
    if (cycle == 20) resident_at_20 = Resident_Bytes();
    if (cycle == 60) {
      resident_at_60 = Resident_Bytes();
      Press_Stop_Soon();
    }
  };
  // The limit is only the way out of a run that never stops; how fast the cycles
  // go depends on the machine's load and is the benchmarks' business.
  Run_Continuous(120000);

  ASSERT_FALSE(stopped_by_limit) << "only " << cycles << " cycles in 120 s";
  // Stop may catch one more cycle on its way in.
  EXPECT_GE(cycles, 60);
  EXPECT_LE(cycles, 61);
  Expect_Run_Ended();
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
  EXPECT_TRUE(ui->messages.empty()) << ::testing::PrintToString(Message_Texts());
  EXPECT_EQ(reports_shown, 0);

  // The last cycle's results stay on show.
  EXPECT_FALSE(Tx_Results.Peak_Power[1].empty());
  EXPECT_EQ(Tx_Results.Peak_Power[1], last_peak);
  auto* profile = Window(0)->findChild<PowProfile*>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->Traces[0].Point_Count, 3400);
  EXPECT_EQ(profile->Gate_Results[0].Peak, Tx_Results.Peak_Power[1]);

  // Forty more cycles leave the process about the size it was.
  ASSERT_GT(resident_at_20, 0);
  EXPECT_LT(resident_at_60 - resident_at_20, 4L * 1024 * 1024) << resident_at_20 << " -> " << resident_at_60;
}

// Pixels of the mask's colour in the gate 1 spectrum as drawn on screen.
int Mask_Pixels(QMdiSubWindow* window) {
  auto* spectral = window->findChild<Spectral_Profiles*>();
  if (!spectral) return -1;
  spectral->Show_Graph(1);
  const QImage image = spectral->Graph(1)->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == QColor(128, 0, 128);
  return count;
}

// Every standard measured after every other: the mask the instrument selects is one
// the window can draw, whichever standard came before.
TEST_F(Tx_Run_End_To_End, EachStandardDrawsItsMaskAfterEachOther) {
  ASSERT_NO_FATAL_FAILURE(Connect_And_Show_Tx_Tab());
  QComboBox* standard = Panel_Control<QComboBox>(Panel(), "cmbWLANstd");
  auto choose = [&](int index) {
    standard->setCurrentIndex(index);
    emit standard->activated(index);
  };
  for (int from = 0; from < standard->count(); ++from)
    for (int to = 0; to < standard->count(); ++to) {
      if (from == to) continue;
      SCOPED_TRACE(standard->itemText(from).toStdString() + " -> " + standard->itemText(to).toStdString());
      choose(from);
      choose(to);
      ui->messages.clear();
      Panel_Control<QPushButton>(Panel(), "RunTest")->click();
      EXPECT_TRUE(ui->messages.empty()) << ::testing::PrintToString(Message_Texts());
      // A low window puts the tables beside the graph: a narrower mask, still drawn.
      EXPECT_GT(Mask_Pixels(Window(static_cast<int>(Window_Type::Spectral))), 20);
    }
}


// The keys arrive as the window system delivers them, at the window, whichever
// panel control holds the focus: Shift+F5 starts a continuous run and Esc stops it.
TEST_F(Tx_Run_End_To_End, RunKeysWorkWithTheFocusOnEachKindOfPanelControl) {
  ASSERT_NO_FATAL_FAILURE(Connect_And_Show_Tx_Tab());
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  TestSetupForm& panel = Panel();
  const std::pair<const char*, QWidget*> cases[] = {
      {"list", Panel_Control<QComboBox>(panel, "cmbWLANstd")},
      {"edit box", panel.findChild<QLineEdit*>("CapPretrig")},
      {"button", panel.findChild<QPushButton*>("cmdTxAdvanced")},
      {"tab bar", Panel_Control<QTabWidget>(panel, "SSTab1")->tabBar()},
      {"check box", Panel_Control<QCheckBox>(panel, "chkDisableGraph")},
      {"run button", Panel_Control<QPushButton>(panel, "RunTestCont")},
      {"window list", Panel_Control<QComboBox>(panel, "cmbWindow_0")},
      {"averaging box", panel.findChild<QLineEdit*>("AvNum")},
      {"mode tab bar", Panel_Control<QTabWidget>(panel, "SSTab4")->tabBar()},
      {"panel", panel.findChild<QWidget*>("TestSetupForm_Scroll")},
  };
  QWindow* window = form->windowHandle();
  int runs = 0;
  for (const auto& [kind, control] : cases) {
    SCOPED_TRACE(kind);
    ASSERT_NE(control, nullptr);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control);
    cycles = 0;
    stopped_by_limit = false;
    bool stopping_seen = false;
    on_cycle = [&](int cycle) {
      if (cycle == 2) {
        QTest::keyClick(window, Qt::Key_Escape);
        stopping_seen = Link.Abort_Requested;
      }
    };
    // A limit left over from an earlier case must not stop this one.
    const int run = ++runs;
    ui->Schedule(ui->Monotonic_Ms() + 8000, [this, run, &runs] {
      if (run != runs || ::Run.Test_Idle) return;
      stopped_by_limit = true;
      Panel_Control<QPushButton>(Panel(), "StopTest")->click();
    });
    QTest::keyClick(window, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_GE(cycles, 2);
    EXPECT_TRUE(stopping_seen);
    EXPECT_FALSE(stopped_by_limit);
    Expect_Run_Ended();
    on_cycle = nullptr;
  }
}

}  // namespace
