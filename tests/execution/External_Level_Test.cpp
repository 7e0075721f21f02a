// "Set DUT Rx Level" on the main window against the simulated instrument, on the
// virtual clock: what each entry of the two boxes sends, the levelling wait and
// its time-out, and the row the results table gains.
#include "tests/execution/Live_Window_Fixture.h"

#include "config/Settings_Sync.h"
#include "config/frmRxAdvanced.h"
#include "execution/FixedLevelPERResult.h"
#include "execution/Rx_Tests.h"
#include "tests/support/Panel_Controls.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAreArray;

using Sent = std::vector<std::string>;

struct Level_Case {
  const char* name;
  const char* level;          // typed into the DUT Rx level box
  const char* dut_power;      // typed into the DUT transmitter power box
  bool never_settles;         // the instrument's fault
  std::vector<std::string> message;  // text and title, none when empty
  const char* level_box_after;
  Sent sent;                         // commands and queries, framing left out
  std::vector<std::string> row;      // the row added, none when empty
  bool marked;                       // its level cell red and bold
};

void PrintTo(const Level_Case& c, std::ostream* out) { *out << c.name; }

// The levelling's commands after the two powers: each status read a second apart.
Sent Levelling(Sent sent, int status_reads) {
  sent.push_back("MEASCFG 1,EXTLEVEL");
  sent.insert(sent.end(), static_cast<std::size_t>(status_reads), "*INS?");
  return sent;
}

// Levelled at once, then the status read that marks the row.
Sent Levelled(Sent sent) { return Levelling(std::move(sent), 2); }

const Level_Case Level_Cases[] = {
    {"Levelled", "-50", "5", false, {}, "-50",
     Levelled({"MEASCFG 1,DUTPWR,5", "MEASCFG? 1,DUTPWR", "MEASCFG 1,TXPWR,-50"}),
     {"1", "-50.0", "", "", "", "1000"}, false},
    {"AboveTheLevelledRange", "-5.5", "5", false, {}, "-5.5",
     Levelled({"MEASCFG 1,DUTPWR,5", "MEASCFG? 1,DUTPWR", "MEASCFG 1,TXPWR,-5.5"}),
     {"1", "-5.5", "", "", "", "1000"}, true},
    {"EmptyDutPowerStillLevels", "-50", "", false, {"No value entered.", "DUT Transmitter Power"}, "-50",
     Levelled({"MEASCFG 1,TXPWR,-50"}), {"1", "-50.0", "", "", "", "1000"}, false},
    {"DutPowerOutOfRange", "-50", "31", false,
     {"Value must be between -30 and +30 inclusive.", "DUT Transmitter Power"}, "-50", {}, {}, false},
    {"EmptyLevel", "", "5", false, {"No value entered.", "DUT Rx Level"}, "-50", {}, {}, false},
    {"LevelBelowRange", "-111", "5", false, {"Value must be between -110 and 0 inclusive.", "DUT Rx Level"}, "-50",
     {}, {}, false},
    {"LevelAboveRange", "0.1", "5", false, {"Value must be between -110 and 0 inclusive.", "DUT Rx Level"}, "-50",
     {}, {}, false},
    // Sent as typed, the text after ";" would be a command of its own.
    {"LevelWithACommandAfterIt", "-50;*RST", "5", false,
     {"Value must be between -110 and 0 inclusive.", "DUT Rx Level"}, "-50", {}, {}, false},
    {"LevelWithALineEnd", "-50\n*RST", "5", false, {"Value must be between -110 and 0 inclusive.", "DUT Rx Level"},
     "-50", {}, {}, false},
    {"NeverSettles", "-60", "5", true, {"Unable to externally level signal.", "External Level"}, "-60",
     Levelling({"MEASCFG 1,DUTPWR,5", "MEASCFG? 1,DUTPWR", "MEASCFG 1,TXPWR,-60"}, 30), {}, false},
};

class External_Level_Fixture : public Live_Window_Fixture {
 protected:
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    Rx_State = Rx_Test_State{};
    Current_Program_Mode().Set_QV_Mode(1);
    sim->ui->messages.clear();
  }

  QLineEdit* Box(const char* name) { return form->Panel()->findChild<QLineEdit*>(name); }


  QTableWidget* Grid() {
    return qobject_cast<FixedLevelPERResult*>(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->widget())
        ->PERGrid;
  }
};

class External_Level_Test : public External_Level_Fixture, public ::testing::WithParamInterface<Level_Case> {};

TEST_P(External_Level_Test, SendsOnlyACheckedLevelAndLogsWhatWasLevelled) {
  const Level_Case& c = GetParam();
  sim->Instrument().Faults().level_never_settles = c.never_settles;
  Box("txtDUTPower")->setText(c.dut_power);
  Box("txtDUTrxLevel")->setText(c.level);
  sim->Clear_Wire();

  form->Panel()->findChild<QPushButton*>("cmdSetExtLevel")->click();

  std::vector<std::string> shown;
  for (const Recorded_Message& message : sim->ui->messages) shown = {message.text, message.title};
  EXPECT_EQ(sim->ui->messages.size(), c.message.empty() ? 0u : 1u);
  EXPECT_EQ(shown, c.message);
  EXPECT_EQ(Box("txtDUTrxLevel")->text().toStdString(), c.level_box_after);
  EXPECT_THAT(Commands_And_Queries(sim->Wire()), ElementsAreArray(c.sent));
  EXPECT_TRUE(form->Panel()->findChild<QPushButton*>("cmdSetExtLevel")->isEnabled());

  QTableWidget* grid = Grid();
  ASSERT_EQ(grid->rowCount(), c.row.empty() ? 1 : 2) << "rows plus the trailing empty one";
  if (c.row.empty()) return;
  std::vector<std::string> cells;
  for (int column = 0; column < grid->columnCount(); ++column)
    cells.push_back(grid->item(0, column) ? grid->item(0, column)->text().toStdString() : "");
  EXPECT_EQ(cells, c.row);
  const QTableWidgetItem* level = grid->item(0, 1);
  EXPECT_EQ(level->foreground().color(), c.marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
  EXPECT_EQ(level->font().bold(), c.marked);
}

INSTANTIATE_TEST_SUITE_P(Entries, External_Level_Test, ::testing::ValuesIn(Level_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(External_Level_Fixture, EachLevellingAddsTheNextNumberedRow) {
  Box("txtDUTPower")->setText("5");
  for (const char* level : {"-50", "-70"}) {
    Box("txtDUTrxLevel")->setText(level);
    form->Panel()->findChild<QPushButton*>("cmdSetExtLevel")->click();
  }
  QTableWidget* grid = Grid();
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(0, 0)->text(), "1");
  EXPECT_EQ(grid->item(1, 0)->text(), "2");
  EXPECT_EQ(grid->item(1, 1)->text(), "-70.0");
  EXPECT_TRUE(sim->ui->messages.empty());
}

// Choosing a reference radio (OK of the Rx advanced settings) and reading every
// setting back both bring the panel to the radio in force and start the levelled
// rows over, numbered from 1 again.
TEST_F(External_Level_Fixture, ReferenceRadioUpdateStartsTheLevelledRowsOver) {
  struct Update_Case {
    const char* name;
    int option;  // chosen in the Rx advanced settings; none: every setting read back
    bool external;
  };
  const Update_Case updates[] = {
      {"ExternalChosen", 1, true}, {"SettingsReadBack", -1, true}, {"InternalChosen", 0, false}};
  TestSetupForm& panel = *form->Panel();
  Box("txtDUTPower")->setText("5");
  for (const Update_Case& c : updates) {
    SCOPED_TRACE(c.name);
    // Numbered on from the last case's row, or from the start.
    for (const char* level : {"-50", "-70"}) {
      Box("txtDUTrxLevel")->setText(level);
      panel.findChild<QPushButton*>("cmdSetExtLevel")->click();
    }
    ASSERT_GE(Grid()->rowCount(), 3);

    if (c.option < 0) {
      Settings_Sync::Request_All_Settings();
    } else {
      frmRxAdvanced dialog(&panel);
      dialog.optRefRadio[static_cast<std::size_t>(c.option)]->click();
      dialog.cmdOK->click();
    }
    EXPECT_EQ(Grid()->rowCount(), 1) << "only the trailing empty row";
    EXPECT_TRUE(!Grid()->item(0, 0) || Grid()->item(0, 0)->text().isEmpty());
    EXPECT_EQ(Panel_Control(panel, "frameExtRadioRX")->isHidden(), !c.external);
    EXPECT_EQ(Panel_Control(panel, "frameextlevnetwork")->isHidden(), !c.external);
    EXPECT_EQ(Panel_Control(panel, "PowerLevel_0")->isEnabled(), !c.external);
    EXPECT_EQ(Panel_Control(panel, "RunTest")->isEnabled(), !c.external) << "the Tx Testing tab is in view";
    EXPECT_FALSE(Panel_Control(panel, "StopTest")->isEnabled());

    Box("txtDUTrxLevel")->setText("-60");
    panel.findChild<QPushButton*>("cmdSetExtLevel")->click();
    ASSERT_EQ(Grid()->rowCount(), 2);
    EXPECT_EQ(Grid()->item(0, 0)->text(), "1");
  }
  EXPECT_TRUE(sim->ui->messages.empty());
}

}  // namespace
