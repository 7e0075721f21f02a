// The configuration panel inside the real main window: its controls, its two
// layouts, the lists it builds, its list handlers against the simulated
// instrument, the covering frames and what the settings operations show on it.
#include "tests/execution/Live_Window_Fixture.h"

#include "config/Dut_Radio.h"
#include "config/KR2270CSettings.h"
#include "tests/support/Panel_Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Collects every entry text of a list in order, for matching with ElementsAre.
QStringList Entries(const QComboBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
  return texts;
}

// The user's choice of an entry, as a click in the open list makes it.
void Choose(QComboBox* list, const QString& text) {
  // findText matches the whole text, case-sensitively, by Qt's default flags; an ASSERT failing
  // here returns from this helper only, and the calling test goes on.
  const int at = list->findText(text);
  ASSERT_GE(at, 0) << text.toStdString() << " not in " << list->objectName().toStdString();
  // setCurrentIndex alone never emits activated, which Qt reserves for user actions; emitting it
  // here runs the handlers a real click would.
  list->setCurrentIndex(at);
  emit list->activated(at);
}

// rfind with position 0 only looks at the start, so this counts lines that begin with the given
// text.
int Count_Starting(const std::vector<std::string>& wire, const std::string& start) {
  return static_cast<int>(
      std::count_if(wire.begin(), wire.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

// The command texts on the wire, without the status prefix, the completion request
// and the completion polls.
std::vector<std::string> Commands(const std::vector<std::string>& wire) {
  std::vector<std::string> commands;
  // Each line is taken by value, so stripping it leaves the recorded wire unchanged.
  for (std::string line : wire) {
    // Lines starting with "*ESR?" are dropped whole.
    if (line.rfind("*ESR?", 0) == 0) continue;
    // Either status prefix is cut from the front; the loop lets one list cover both variants.
    for (const char* prefix : {"*CLS;*ESE 57;*SRE 48;", "*CLS;*ESE 57;*SRE 49;"})
      if (line.rfind(prefix, 0) == 0) line.erase(0, std::char_traits<char>::length(prefix));
    // Everything from ";*OPC" to the end goes, so "MEASCFG 1,WLANSTD,A;*OPC..." becomes "MEASCFG
    // 1,WLANSTD,A".
    if (const auto end = line.find(";*OPC"); end != std::string::npos) line.erase(end);
    commands.push_back(line);
  }
  return commands;
}

}  // namespace

// Every panel test starts the window on the Tx Testing page of the Wireless Test tab, with
// start-up messages cleared.
class Panel_Test : public Main_Window_Test {
 protected:
  void SetUp() override {
    Main_Window_Test::SetUp();
    Start();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
    ui->messages.clear();
  }
  // Finds a panel child by object name; a missing one is a non-fatal failure and comes back null,
  // so a caller must assert before dereferencing it.
  template <typename T = QWidget>
  T* Control(const QString& name) {
    T* control = Panel().findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
};

// ---- Controls ---------------------------------------------------------------------

struct Box_Case {
  const char* name;
  const char* text;
  const char* tool_tip;
};

// Each box is checked for its starting text and its tool tip; the ASSERT stops the test before a
// null box is used.
TEST_F(Panel_Test, BoxesStartWithTheirValuesAndTips) {
  const Box_Case cases[] = {{"PowerLevel_0", "-50", "Enter value in range -100 to 0"},
                            {"PowerLevel_1", "-50", "Enter value in range -100 to 0"},
                            {"txtDUTPower", "30", "Enter value in range +30dBm to -30dBm"},
                            {"Pktlength_0", "1000", "Enter value in range 60 to 1500"},
                            {"txtTxInterval", "1000", "Enter value in range 0 to 65535"},
                            {"txtIFInterval_0", "5", "Enter value in range 0 to 200"},
                            {"CapPretrig", "-0.1", "Enter value in range -5.95 to 0"},
                            {"CapWidth", "0.5", "Enter value in range 0.01 to 5.95"},
                            {"AvNum", "1", "Enter value in range 1 to 1000"}};
  // The case name is streamed into every expectation so a failure names its box.
  for (const auto& c : cases) {
    auto* box = Control<QLineEdit>(c.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), c.text) << c.name;
    EXPECT_EQ(box->toolTip(), c.tool_tip) << c.name;
  }
  EXPECT_EQ(Control("cmd11nInfo")->toolTip(), "Information on 802.11n HT Configuration");
}

// Entry lists, the starting choices and the button, group and label texts as the panel builds
// them.
TEST_F(Panel_Test, ListsAndButtonsCarryTheirTexts) {
  EXPECT_THAT(Entries(Control<QComboBox>("cmbTestMode")), ElementsAre("Network", "Direct"));
  EXPECT_EQ(Control<QComboBox>("cmbTestMode")->currentText(), "Network");
  EXPECT_THAT(Entries(Control<QComboBox>("Payload_0")), ElementsAre("ZEROS", "0101", "1010", "PN7", "RANDOM", "COUNT"));
  EXPECT_EQ(Control<QComboBox>("Payload_0")->currentText(), "0101");
  EXPECT_EQ(Control<QComboBox>("Preamble_0")->currentText(), "Short");
  EXPECT_THAT(Entries(Control<QComboBox>("cmb11nPPDUFormat")), ElementsAre("Non-HT", "HT Mixed", "HT Greenfield"));
  EXPECT_THAT(Entries(Control<QComboBox>("cmb11nPPDUType")),
              ElementsAre("20 MHz", "40 MHz", "40 MHz Upper", "40 MHz Lower", "40 MHz Duplicate"));
  EXPECT_THAT(Entries(Control<QComboBox>("cmb11nGInterval")), ElementsAre("Long", "Short"));
  EXPECT_THAT(Entries(Control<QComboBox>("Range")),
              ElementsAre("Range 1 (0 to 30 dBm)", "Range 2 (-20 to 10 dBm)", "Range 3 (-60 to -18 dBm)",
                          "Auto Range Low (-20 to 30 dBm)", "Auto Range High (-60 to 10 dBm)"));
  // Name and expected caption of each button, checked in one loop.
  const std::pair<const char*, const char*> buttons[] = {
      {"cmdRxAdvanced", "Rx Advanced Settings..."},   {"cmdTxChar", "Tx Characteristics..."},
      {"cmdTriggerSettings", "Trigger Settings..."},  {"cmdGateSettings", "Gate Settings..."},
      {"cmdAutoConfig", "Auto configure based on Tx Characteristics"},
      {"cmdTxAdvanced", "Tx Advanced Settings..."},   {"cmdPathLoss_0", "Path Loss Settings..."},
      {"cmdPathLoss_3", "Path Loss Settings..."}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(Control<QPushButton>(name)->text(), text) << name;
  EXPECT_EQ(Control<QGroupBox>("frWirelessSettings")->title(), "Wireless Settings");
  // Only the opening of the two long explanatory labels is checked.
  EXPECT_TRUE(Control<QLabel>("lblextlvlTx")->text().startsWith("External Reference Radio Selected.\n\n"));
  EXPECT_TRUE(Control<QLabel>("lblDirectNetworkSetup")->text().startsWith("'Direct' Test Mode Selected.\n\n"));
}

// ---- Simulation mode ----------------------------------------------------------------

TEST_F(Panel_Test, SimulationStandardsFillChannelAndRateLists) {
  // Choosing 802.11g sets rate 54 and channel 6 in the configuration, with fourteen channels
  // listed; the last entry, index 13, is channel 14.
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11g");
  EXPECT_EQ(Test_Config.Data_Rate, "54");
  EXPECT_EQ(Test_Config.Channel, 6);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->count(), 14);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->currentText(), "6 (2437 MHz)");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->itemText(13), "14 (2484 MHz)");
  // The 802.11g rate list holds the four DSSS rates first, then the eight OFDM rates.
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")),
              ElementsAre("1", "2", "5.5", "11", "6", "9", "12", "18", "24", "36", "48", "54"));
  // The twin rate list follows the choice made on the first.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_1")->currentText(), "54");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWindow_0")->count(), 7);  // an OFDM signal offers every window

  // Back to 802.11b the rate list shrinks to its four rates, 11 is chosen and the window list
  // drops from 7 entries to 3.
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11b");
  EXPECT_EQ(Test_Config.Data_Rate, "11");
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")), ElementsAre("1", "2", "5.5", "11"));
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->currentText(), "11");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWindow_0")->count(), 3);
  // Busy count at zero and the panel enabled: each choice closed its busy section.
  EXPECT_EQ(ui->busy_depth, 0);
  EXPECT_TRUE(Panel().isEnabled());
}

// Each list on one tab has a twin on the other (the _0 and _1 names); a choice on either updates
// the twin and, for channel and rate, the configuration.
TEST_F(Panel_Test, TwinListsKeepInStep) {
  Choose(Panel_Control<QComboBox>(Panel(), "Channel_0"), "11 (2462 MHz)");
  EXPECT_EQ(Test_Config.Channel, 11);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_1")->currentText(), "11 (2462 MHz)");
  Choose(Panel_Control<QComboBox>(Panel(), "Payload_1"), "PN7");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Payload_0")->currentText(), "PN7");
  Choose(Panel_Control<QComboBox>(Panel(), "Preamble_0"), "Long");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Preamble_1")->currentText(), "Long");
  Choose(Panel_Control<QComboBox>(Panel(), "cmbDataRate_1"), "2");
  EXPECT_EQ(Test_Config.Data_Rate, "2");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->currentText(), "2");
}

// One key case: its label, the key and modifiers sent to the closed list, and the entry expected
// afterwards.
struct List_Key_Case {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* shown;  // the closed list afterwards, starting at channel 6
};

// A closed list moves with the keys Qt's own lists take, and the move is a choice:
// the same handler runs as for a click (the twin list follows, the setting is made).
TEST_F(Panel_Test, ClosedListsMoveWithTheKeysAndChooseAsAClickDoes) {
  // Every case starts from channel 6; Down and Up move one entry, Home and End go to the ends, and
  // typed characters leave the closed list on channel 6.
  const List_Key_Case cases[] = {
      {"down", Qt::Key_Down, Qt::NoModifier, "7 (2442 MHz)"},
      {"up", Qt::Key_Up, Qt::NoModifier, "5 (2432 MHz)"},
      {"home", Qt::Key_Home, Qt::NoModifier, "1 (2412 MHz)"},
      {"end", Qt::Key_End, Qt::NoModifier, "14 (2484 MHz)"},
      {"typed digit", Qt::Key_1, Qt::NoModifier, "6 (2437 MHz)"},
      {"typed letter", Qt::Key_A, Qt::NoModifier, "6 (2437 MHz)"},
  };
  QComboBox* list = Panel_Control<QComboBox>(Panel(), "Channel_0");
  for (const auto& c : cases) {
    // Choosing channel 6 again before each key puts every case at the same start.
    Choose(list, "6 (2437 MHz)");
    list->setFocus();
    QTest::keyClick(list, c.key, c.modifiers);
    EXPECT_EQ(list->currentText(), c.shown) << c.name;
    EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_1")->currentText(), c.shown) << c.name;
    // The expected channel is the text before the first space, e.g. "7 (2442 MHz)" gives 7; this
    // shows the key ran the choice handler.
    EXPECT_EQ(Test_Config.Channel, QString(c.shown).section(' ', 0, 0).toInt()) << c.name;
  }
  // Set by code, the entry is no choice yet; Enter makes it one.
  list->setCurrentIndex(2);
  // Index 2 holds channel 3, yet the configuration still says 6, because setting the index by code
  // is not a choice.
  EXPECT_EQ(Test_Config.Channel, 6);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(Test_Config.Channel, 3);
}

// The panel starts on 802.11b, so Down moves to 802.11g and sets the code G.
TEST_F(Panel_Test, KeysChooseTheStandardAndOpenTheList) {
  QComboBox* standards = Panel_Control<QComboBox>(Panel(), "cmbWLANstd");
  standards->setFocus();
  QTest::keyClick(standards, Qt::Key_Down);
  EXPECT_EQ(standards->currentText(), "802.11g");
  EXPECT_EQ(Test_Config.WLAN_Std_Code, "G");
  // Alt+Down opens the list as Qt's own lists do; the keys then choose in it.
  QTest::keyClick(standards, Qt::Key_Down, Qt::AltModifier);
  // The assertion matters because the next key clicks go to the open popup view.
  ASSERT_TRUE(standards->view()->isVisible());
  QTest::keyClick(standards->view(), Qt::Key_Up);
  QTest::keyClick(standards->view(), Qt::Key_Return);
  // Return in the popup chooses the entry and closes the view.
  EXPECT_FALSE(standards->view()->isVisible());
  EXPECT_EQ(standards->currentText(), "802.11b");
  EXPECT_EQ(Test_Config.WLAN_Std_Code, "B");
}

// A key choice goes through the same checks as a click: during a run it is only
// marked pending.
TEST_F(Panel_Test, KeyChoicesDuringARunOnlyMarkThemPending) {
  ::Run.Test_Idle = false;
  Panel_Control<QComboBox>(Panel(), "Range")->setFocus();
  QTest::keyClick(Panel_Control<QComboBox>(Panel(), "Range"), Qt::Key_Down);
  // EXPECT, not ASSERT, so the idle flag below is always set back even when a check fails.
  EXPECT_EQ(Test_Config.Range_Index, 0);
  EXPECT_TRUE(Test_Config.Pending_Range);
  ::Run.Test_Idle = true;
}

// Tab walks the Tx Testing tab as it reads: left to right, then top to bottom.
TEST_F(Panel_Test, TabFollowsTheScreenInTxTesting) {
  // The Tx Testing page bounds the walk: it stops once focus leaves this page.
  QWidget* page = Control("pageTxTesting");
  ASSERT_NE(page, nullptr);
  form->activateWindow();
  // Focus moves by Tab only in the active window, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // The walk starts on the Tx Characteristics button.
  QWidget* focused = Panel_Control<QPushButton>(Panel(), "cmdTxChar");
  focused->setFocus();
  std::vector<QWidget*> visited;
  // At most 40 presses, so a tab chain that loops inside the page cannot hang the test.
  for (int presses = 0; presses < 40 && page->isAncestorOf(focused); ++presses) {
    visited.push_back(focused);
    QTest::keyClick(focused, Qt::Key_Tab);
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
  }
  // Position of a widget in the walk; one never reached gives visited.size(), which the assertion
  // below rules out for cmdTxAdvanced.
  const auto at = [&](QWidget* widget) { return std::find(visited.begin(), visited.end(), widget) - visited.begin(); };
  ASSERT_LT(at(Panel_Control<QPushButton>(Panel(), "cmdTxAdvanced")), static_cast<long>(visited.size()));
  // The Tx advanced button must come right after the third path loss button.
  EXPECT_EQ(at(Panel_Control<QPushButton>(Panel(), "cmdTxAdvanced")),
            at(Panel_Control<QPushButton>(Panel(), "cmdPathLoss_2")) + 1);
  for (std::size_t i = 1; i < visited.size(); ++i) {
    // Both rectangles are mapped into page coordinates, so widgets in different frames can be
    // compared.
    const QRect before(visited[i - 1]->mapTo(page, QPoint()), visited[i - 1]->size());
    const QRect after(visited[i]->mapTo(page, QPoint()), visited[i]->size());
    // Two widgets share a row when their vertical spans overlap; then the next must lie further
    // right, otherwise it must start at or below the previous one's bottom.
    const bool same_row = after.top() < before.bottom() && before.top() < after.bottom();
    EXPECT_TRUE(same_row ? after.left() > before.left() : after.top() >= before.bottom())
        << visited[i - 1]->objectName().toStdString() << " then " << visited[i]->objectName().toStdString();
  }
}

// Five list choices during a run keep the old values (rate 11, channel 6, range 0) and only raise
// each pending flag; the idle flag is set back at the end.
TEST_F(Panel_Test, ChoicesDuringARunOnlyMarkThemPending) {
  ::Run.Test_Idle = false;
  Choose(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0"), "1");
  Choose(Panel_Control<QComboBox>(Panel(), "Channel_0"), "3 (2422 MHz)");
  Choose(Panel_Control<QComboBox>(Panel(), "Range"), "Range 2 (-20 to 10 dBm)");
  Choose(Panel_Control<QComboBox>(Panel(), "Payload_0"), "PN7");
  Choose(Panel_Control<QComboBox>(Panel(), "Preamble_0"), "Long");
  EXPECT_EQ(Test_Config.Data_Rate, "11");
  EXPECT_EQ(Test_Config.Channel, 6);
  EXPECT_EQ(Test_Config.Range_Index, 0);
  // Loops over pointers to the five flag members, so each is checked on the same configuration
  // object.
  for (bool Test_Configuration::*flag :
       {&Test_Configuration::Pending_Data_Rate, &Test_Configuration::Pending_Channel,
        &Test_Configuration::Pending_Range, &Test_Configuration::Pending_Payload,
        &Test_Configuration::Pending_Preamble})
    EXPECT_TRUE(Test_Config.*flag);
  ::Run.Test_Idle = true;
}

// ---- Covering frames and the DUT settings caption --------------------------------------

struct Cover_Case {
  const char* name;
  // Index of the inner tab to show, among the SSTab1 pages.
  int inner_tab;
  const char* test_mode;
  // Written to Test_Config.Ref_Radio; the cases use 1 and 2, and only 2 brings up the external
  // radio frames.
  std::int32_t ref_radio;
  // What shows afterwards.
  bool direct_cover, ext_tx_cover, ext_rx_cover, tx_interval;
  // Unit label expected on the Rx tab; empty where the Rx check is skipped.
  const char* interval_unit;
  // Null skips the caption check.
  const char* dut_caption;
};

// Panel_Test run once per covering case.
class Cover_Test : public Panel_Test, public ::testing::WithParamInterface<Cover_Case> {};

// The radio value is set first, then the tab and the mode choice, then Config_Tabs is called so
// the covers are worked out with all three in place.
TEST_P(Cover_Test, FramesFollowModeAndRadio) {
  const Cover_Case& c = GetParam();
  Test_Config.Ref_Radio = c.ref_radio;
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(c.inner_tab);
  Choose(Panel_Control<QComboBox>(Panel(), "cmbTestMode"), c.test_mode);
  Panel().Config_Tabs();
  EXPECT_EQ(Panel_Control<QFrame>(Panel(), "frameDirectNetworkSetup")->isVisible(), c.direct_cover);
  EXPECT_EQ(Panel_Control<QFrame>(Panel(), "frameExtLvlTx")->isVisible(), c.ext_tx_cover);
  EXPECT_EQ(Panel_Control<QFrame>(Panel(), "frameExtRadioRX")->isVisible(), c.ext_rx_cover);
  // The interval boxes are checked only on the Rx tab: Network shows the Tx interval in ms, Direct
  // the IF interval in slots.
  if (c.inner_tab == TestSetupForm::Rx_Testing_Tab) {
    // isVisibleTo judges visibility relative to the panel, whatever its own ancestors show.
    EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "txtTxInterval")->isVisibleTo(&Panel()), c.tx_interval);
    EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "txtIFInterval_0")->isVisibleTo(&Panel()), !c.tx_interval);
    EXPECT_EQ(Panel_Control<QLabel>(Panel(), "lblInterval_0")->text(), c.interval_unit);
  }
  if (c.dut_caption) {
    EXPECT_EQ(Panel_Control<QGroupBox>(Panel(), "frameDUTSettings")->title(), c.dut_caption);
  }
  // The mode is stored upper-case, DIRECT or NETWORK.
  EXPECT_EQ(Test_Config.Test_Mode, std::string(c.test_mode) == "Direct" ? "DIRECT" : "NETWORK");
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Tabs, Cover_Test,
    ::testing::Values(
        Cover_Case{"NetworkSetupDirect", 0, "Direct", 1, true, false, false, false, "", nullptr},
        Cover_Case{"NetworkSetupNetwork", 0, "Network", 1, false, false, false, false, "", nullptr},
        Cover_Case{"TxNetworkInternal", 2, "Network", 1, false, false, false, false, "", "Loopback Configuration"},
        Cover_Case{"TxNetworkExternal", 2, "Network", 2, false, true, false, false, "", "Loopback Configuration"},
        Cover_Case{"TxDirectExternal", 2, "Direct", 2, false, false, false, false, "", "DUT Settings"},
        Cover_Case{"RxNetwork", 1, "Network", 1, false, false, false, true, "ms", nullptr},
        Cover_Case{"RxNetworkExternal", 1, "Network", 2, false, false, true, true, "ms", nullptr},
        Cover_Case{"RxDirect", 1, "Direct", 1, false, false, false, false, "slots", nullptr},
        Cover_Case{"RxDirectExternal", 1, "Direct", 2, false, false, true, false, "slots", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Lists built from the instrument's ranges -------------------------------------------

TEST_F(Panel_Test, RangeListNamesSixRangesWithTheirLowVariants) {
  // Fourteen table rows, only row 5 filled; that is the row read for the panel's current channel,
  // and channel 36, with no row, is refused below.
  App.Operating_Mode = 1;
  Test_Config.Range_Count = 6;
  Test_Config.Range_Table.assign(14, {});
  // Six ranges give each numbered range a Low variant; the auto entries that follow take their
  // levels from this table.
  Test_Config.Range_Table[5] = {{0, 30}, {-10, 20}, {-20, 10}, {-30, 0.5f}, {-60, -18}, {-70, -28}};
  Test_Config.Range_Index = 3;
  Panel().Setup_Ranges();
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "Range")),
              ElementsAre("Range 1 (0 to 30 dBm)", "Range 1 Low (-10 to 20 dBm)", "Range 2 (-20 to 10 dBm)",
                          "Range 2 Low (-30 to 0.5 dBm)", "Range 3 (-60 to -18 dBm)", "Range 3 Low (-70 to -28 dBm)",
                          "Auto range low (0 to 0.5 dBm)", "Auto range high (0 to -28 dBm)"));
  // The chosen range, index 3, is kept across the rebuild.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Range")->currentIndex(), 3);

  Test_Config.Range_Count = 3;
  Test_Config.Range_Table[5] = {{0, 30}, {-20, 10}, {-60, -18}};
  Panel().Setup_Ranges();
  // With three ranges the auto entries read 0 (range 1's low end) to 10 (range 2's high end), and
  // 0 to -18 (range 3's high end).
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "Range")),
              ElementsAre("Range 1 (0 to 30 dBm)", "Range 2 (-20 to 10 dBm)", "Range 3 (-60 to -18 dBm)",
                          "Auto range low (0 to 10 dBm)", "Auto range high (0 to -18 dBm)"));

  // A channel the table does not hold leaves the list as it was.
  Test_Config.Channel = 36;
  Panel().Setup_Ranges();
  // Exactly one message, with this text and title and no icon; the list keeps the five entries of
  // the previous build.
  Expect_Only_Message("Range list is not updated for this channel", "Range Setup", Msg_Icon::None);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Range")->count(), 5);
}

TEST_F(Panel_Test, RangeLevelsUseTheUsersSeparator) {
  App.Operating_Mode = 1;
  // With "," as the separator, -2.5 shows as "-2,5".
  App.Decimal_Separator = ",";
  Test_Config.Range_Count = 3;
  Test_Config.Range_Table.assign(14, {});
  // The row has two ranges while the count says three, so "Range 3" shows no levels and neither
  // does the auto high entry that needs it.
  Test_Config.Range_Table[5] = {{-2.5f, 30}, {-20, 10}};  // the third range is missing
  Panel().Setup_Ranges();
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "Range")),
              ElementsAre("Range 1 (-2,5 to 30 dBm)", "Range 2 (-20 to 10 dBm)", "Range 3",
                          "Auto range low (-2,5 to 10 dBm)", "Auto range high"));
}

// ---- Looks --------------------------------------------------------------------------------

// Every control of the measurement tabs lies inside its parent, in both layouts, so
// nothing is cut off in the docked panel. With QUORVEL_PANEL_SHOTS set to a folder,
// the tabs are also saved there as pictures.
TEST_F(Panel_Test, MeasurementTabsFitInBothLayouts) {
  // Optional folder for the pictures; empty means none are saved.
  const QString shots = qEnvironmentVariable("QUORVEL_PANEL_SHOTS");
  Test_Config.N_PPDU_Format = "NONHT";
  // Both layouts and both measurement tabs, four combinations in all.
  for (const bool n_layout : {false, true}) {
    if (n_layout)
      Panel().Switch_UI_to_n();
    else
      Panel().Switch_UI_to_bga();
    for (const int tab : {TestSetupForm::Rx_Testing_Tab, TestSetupForm::Tx_Testing_Tab}) {
      Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(tab);
      // Events are processed so layouts settle before geometry is read.
      QApplication::processEvents();
      for (QWidget* widget : Panel().findChildren<QWidget*>()) {
        // Hidden widgets, top-level ones and scroll area contents are skipped, as scrolled content
        // may be larger than its viewport.
        if (!widget->isVisible() || !widget->parentWidget() || qobject_cast<QScrollArea*>(widget->parentWidget()))
          continue;
        if (widget->parentWidget()->objectName() == "qt_scrollarea_viewport") continue;
        // geometry is in parent coordinates, so the parent's own rect is the frame it must fit in.
        const QRect inside = widget->parentWidget()->rect();
        EXPECT_TRUE(inside.contains(widget->geometry()))
            << widget->objectName().toStdString() << " of " << widget->parentWidget()->objectName().toStdString();
      }
      if (!shots.isEmpty())
        Panel().grab().save(QDir(shots).filePath(
            QString("panel_%1_%2.png").arg(n_layout ? "n" : "bga", tab == TestSetupForm::Rx_Testing_Tab ? "rx" : "tx")));
    }
  }
  // The covering frame pictures are taken only when a folder is given.
  if (shots.isEmpty()) return;
  // The covering frames over the receiver and network pages.
  Panel().Switch_UI_to_bga();
  // Radio 2 on the Rx tab brings up the external radio frame, as the covering cases show.
  Test_Config.Ref_Radio = 2;
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  Panel().Config_Tabs();
  Panel().grab().save(QDir(shots).filePath("panel_cover_rx.png"));
  Test_Config.Ref_Radio = 1;
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Network_Setup_Tab);
  // Direct on the Network Setup tab brings up the direct mode frame.
  Choose(Panel_Control<QComboBox>(Panel(), "cmbTestMode"), "Direct");
  Panel().grab().save(QDir(shots).filePath("panel_cover_network.png"));
}

// On a laptop screen (the window maximised under a title bar and a task bar) Run
// and Stop stay in sight on both measurement tabs, without scrolling the panel.
TEST_F(Panel_Test, RunButtonsStayInSightOnSmallScreens) {
  // Two laptop screen sizes; 64 pixels of height are taken off for the title and task bars.
  for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)}) {
    form->resize(screen.width(), screen.height() - 64);
    for (const int tab : {TestSetupForm::Rx_Testing_Tab, TestSetupForm::Tx_Testing_Tab}) {
      Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(tab);
      QApplication::processEvents();
      for (QPushButton* button :
           {Panel_Control<QPushButton>(Panel(), "RunTest"), Panel_Control<QPushButton>(Panel(), "RunTestCont"),
            Panel_Control<QPushButton>(Panel(), "StopTest")}) {
        ASSERT_TRUE(button->isVisible());
        // The button's rectangle, mapped into window coordinates, must lie fully inside the
        // window.
        const QRect shown(button->mapTo(form.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(form->rect().contains(shown))
            << screen.width() << "x" << screen.height() << " tab " << tab << " " << button->objectName().toStdString();
        // Not cut off by the scrolled part of the panel either.
        EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect()) << button->objectName().toStdString();
      }
    }
  }
}

// ---- Against the simulated instrument ------------------------------------------------------

class Live_Panel_Test : public Live_Window_Fixture {
 protected:
  // Live panel tests start with firmware accepted, QV mode 1, five standards with 802.11g chosen,
  // and an empty wire and message list, so each test sees only its own commands.
  void SetUp() override {
    Live_Window_Fixture::SetUp();
    App.Firmware_Accepted = true;
    Current_Program_Mode().Set_QV_Mode(1);
    Panel().Set_Standard_List({"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"}, "802.11g");
    sim->Clear_Wire();
    sim->ui->messages.clear();
  }

  TestSetupForm& Panel() { return *form->Panel(); }
  // The wire as commands, without the status prefixes and completion polls.
  std::vector<std::string> Wire() { return Commands(sim->Wire()); }
  // The position of the first command starting with `start`, or -1.
  int Position_Of(const std::string& start) {
    // One copy of the wire per call; a command sent later needs a new call.
    const auto wire = Wire();
    for (std::size_t i = 0; i < wire.size(); ++i)
      if (wire[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  }

};

// A standard choice sends the setting, reads it back, later asks for configuration changes and
// reads the ranges once for each of the 35 channels it then lists.
TEST_F(Live_Panel_Test, StandardChoiceSendsReadsBackAndRebuildsTheLists) {
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11a");
  const auto wire = Wire();
  ASSERT_GE(wire.size(), 3u);
  EXPECT_EQ(wire[0], "MEASCFG 1,WLANSTD,A");
  EXPECT_EQ(wire[1], "MEASCFG? 1,WLANSTD");
  // Greater than 1 puts the change query after the read-back; -1 for a missing query fails too.
  EXPECT_GT(Position_Of("MEASCFG? 1, CFGCHG"), 1);
  EXPECT_EQ(Count_Starting(wire, "MEASCFG? 1,RDRANGES,"), 35);
  EXPECT_EQ(Test_Config.Std_Index, 2);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->count(), 35);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->itemText(0), "36 (5180 MHz)");
  // Entry 0 is 36 at 5180 MHz while entry 24 is 184 at 4920 MHz, so the list is not in frequency
  // order.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->itemText(24), "184 (4920 MHz)");
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")),
              ElementsAre("6", "9", "12", "18", "24", "36", "48", "54"));
  // The shown rate is whatever the configuration holds after the read-back.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->currentText(),
            QString::fromStdString(Test_Config.Data_Rate));
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "Range")->itemText(0).startsWith("Range 1 ("));
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "Range")
                  ->itemText(Panel_Control<QComboBox>(Panel(), "Range")->count() - 1)
                  .startsWith("Auto range high"));
  // The non-n layout shows the power box and hides the 802.11n format list.
  EXPECT_TRUE(Panel_Control<QLineEdit>(Panel(), "PowerLevel_0")->isVisibleTo(&Panel()));
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat")->isVisibleTo(&Panel()));
  EXPECT_EQ(sim->ui->busy_depth, 0);
  EXPECT_TRUE(sim->Message_Texts().empty());
}

// Std_Index is 3 for "802.11n (5 GHz)", though it is the fifth list entry.
TEST_F(Live_Panel_Test, EightOhTwoElevenNLayoutAndItsLists) {
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11n (5 GHz)");
  EXPECT_EQ(Test_Config.Std_Index, 3);
  EXPECT_NE(Position_Of("MEASCFG 1,NCONFIG,FREQBAND,5GHZ"), -1);
  // 802.11n forces Direct and locks the mode list; Network Setup and Signal Generator are covered,
  // Rx Testing is not.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbTestMode")->currentText(), "Direct");
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmbTestMode")->isEnabled());
  EXPECT_FALSE(Panel_Control<QLineEdit>(Panel(), "PowerLevel_0")->isVisibleTo(&Panel()));
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->isVisibleTo(&Panel()));
  for (QWidget* list :
       {Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat"), Panel_Control<QComboBox>(Panel(), "cmb11nPPDUType"),
        Panel_Control<QComboBox>(Panel(), "cmb11nGInterval")})
    EXPECT_TRUE(list->isVisibleTo(&Panel())) << list->objectName().toStdString();
  EXPECT_TRUE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Network_Setup));
  EXPECT_TRUE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Signal_Generator));
  EXPECT_FALSE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Rx_Testing));
  // Twenty-four channels in 20 MHz mode.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->count(), 24);

  Choose(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat"), "Non-HT");
  EXPECT_EQ(Test_Config.N_PPDU_Format, "NONHT");
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmb11nDataRate")->isVisibleTo(&Panel()));
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmb11nMCSIndex")->isVisibleTo(&Panel()));
  // Only OFDM rates in the 5 GHz band.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmb11nDataRate")->itemText(0), "6");
  // The eight OFDM rates only.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmb11nDataRate")->count(), 8);

  // 40 MHz needs an HT format: the format goes to HT mixed first.
  sim->Clear_Wire();
  // 40 MHz needs an HT format, so HTMF is sent before the PPDU type; a missing type command gives
  // -1 and fails the comparison as well.
  Choose(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUType"), "40 MHz");
  const int format_at = Position_Of("MEASCFG 1,NCONFIG,PPDUFORMAT,HTMF");
  ASSERT_NE(format_at, -1);
  EXPECT_LT(format_at, Position_Of("MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ"));
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmb11nMCSIndex")->isVisibleTo(&Panel()));
  // 40 MHz channel entries carry a "+1" offset and the centre frequency between the pair.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Channel_0")->itemText(0), "36, +1 (5190 MHz)");
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmb11nMCSIndex")->count(), 8);

  Choose(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUType"), "40 MHz Duplicate");
  // The duplicate type leaves MCS 32 as the only entry.
  EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmb11nMCSIndex")), ElementsAre("32"));

  // Back to 802.11g the mode list, power box and uncovered Network Setup return and the MCS list
  // hides.
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11g");
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmbTestMode")->isEnabled());
  EXPECT_TRUE(Panel_Control<QLineEdit>(Panel(), "PowerLevel_0")->isVisibleTo(&Panel()));
  EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmb11nMCSIndex")->isVisibleTo(&Panel()));
  EXPECT_FALSE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Network_Setup));
  EXPECT_EQ(sim->ui->busy_depth, 0);
}

// On a full HD screen the docked panel keeps one width whatever the standard, and
// every control it shows lies inside its visible part: nothing runs under the
// result windows. Both 802.11n formats are looked at, as they show other rate lists.
TEST_F(Live_Panel_Test, PanelKeepsItsWidthAndShowsEveryControlForEachStandard) {
  // A full HD window, the size this width check is made for.
  form->resize(1920, 1080);
  auto* scroll = Panel().findChild<QScrollArea*>("TestSetupForm_Scroll");
  ASSERT_NE(scroll, nullptr);
  QWidget* viewport = scroll->viewport();
  // Holds the first width seen; every later combination must match it.
  std::optional<int> panel_width;
  // Two tabs by five standards by two formats, 20 rounds; the format is chosen only for 802.11n,
  // so the other standards are checked twice the same way.
  for (const int tab : {TestSetupForm::Tx_Testing_Tab, TestSetupForm::Rx_Testing_Tab})
    for (int standard = 0; standard < Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->count(); ++standard)
      for (const char* format : {"Non-HT", "HT Mixed"}) {
        const QString name = Panel_Control<QComboBox>(Panel(), "cmbWLANstd")->itemText(standard);
        // Names the combination in any failure inside this round.
        SCOPED_TRACE(name.toStdString() + " " + format + (tab == TestSetupForm::Tx_Testing_Tab ? " tx" : " rx"));
        Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), name);
        if (name.startsWith("802.11n")) Choose(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat"), format);
        Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(tab);
        QApplication::processEvents();
        if (!panel_width) panel_width = Panel().width();
        EXPECT_EQ(Panel().width(), *panel_width);
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
          if (!widget->isVisible()) continue;
          // Mapped into the viewport, each shown control must start at or after its left edge and
          // end before its right one; the vertical position is not checked, as the panel scrolls.
          const QRect shown(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
          EXPECT_GE(shown.left(), 0) << widget->objectName().toStdString();
          EXPECT_LE(shown.right(), viewport->rect().right()) << widget->objectName().toStdString();
        }
      }
}

// One rate change: starting rate, new rate, and whether the window lists and ranges are rebuilt.
struct Rate_Case {
  const char* name;
  const char* from;
  const char* to;
  bool rebuilds;  // window lists and ranges
};

class Live_Rate_Test : public Live_Panel_Test, public ::testing::WithParamInterface<Rate_Case> {};

// The start rate is chosen, the second window list set to index 0 and the wire cleared, so only
// the change to the new rate is recorded.
TEST_P(Live_Rate_Test, ClassChangeRebuildsWindowsAndRanges) {
  Choose(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0"), GetParam().from);
  Panel_Control<QComboBox>(Panel(), "cmbWindow_1")->setCurrentIndex(0);
  sim->Clear_Wire();
  Choose(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0"), GetParam().to);
  EXPECT_EQ(Test_Config.Data_Rate, GetParam().to);
  // The rate command is the first one sent.
  EXPECT_EQ(Wire()[0], std::string("MEASCFG 1,TXRATE,") + GetParam().to);
  // Ranges are read again only when the change crosses between DSSS and OFDM rates, e.g. 11 to 54,
  // not 6 to 54.
  EXPECT_EQ(Count_Starting(Wire(), "MEASCFG? 1,RDRANGES,") > 0, GetParam().rebuilds);
  // A rebuilt slot list is positioned afresh.
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbWindow_1")->currentIndex() != 0, GetParam().rebuilds);
  EXPECT_NE(Position_Of("MEASCFG? 1, CFGCHG"), -1);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_1")->currentText(), GetParam().to);
}

// DSSS to OFDM, OFDM to OFDM and OFDM to DSSS.
INSTANTIATE_TEST_SUITE_P(Rates, Live_Rate_Test,
                         ::testing::Values(Rate_Case{"DsssToOfdm", "11", "54", true},
                                           Rate_Case{"OfdmToOfdm", "6", "54", false},
                                           Rate_Case{"OfdmToDsss", "54", "2", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Live_Panel_Test, ListChoicesSendAndShowTheReadBack) {
  // The second range entry is chosen by its own text, whatever the instrument named it.
  Choose(Panel_Control<QComboBox>(Panel(), "Range"), Panel_Control<QComboBox>(Panel(), "Range")->itemText(1));
  EXPECT_EQ(Test_Config.Range_Index, 1);
  EXPECT_NE(Position_Of("MEASCFG 1,RANGE,"), -1);
  Choose(Panel_Control<QComboBox>(Panel(), "Payload_0"), "PN7");
  EXPECT_NE(Position_Of("MEASCFG 1,PAYLOAD,PN7"), -1);
  EXPECT_EQ(Test_Config.Packet_Payload, "PN7");
  Choose(Panel_Control<QComboBox>(Panel(), "Preamble_0"), "Long");
  EXPECT_NE(Position_Of("MEASCFG 1,PREAMBLE,Long"), -1);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Preamble_1")->currentText(), "Long");
  Choose(Panel_Control<QComboBox>(Panel(), "Channel_0"), "11 (2462 MHz)");
  EXPECT_NE(Position_Of("MEASCFG 1,CHANNELNUM,11"), -1);
  EXPECT_EQ(Test_Config.Channel, 11);

  // Wire cleared so the mode commands are found afresh.
  sim->Clear_Wire();
  Choose(Panel_Control<QComboBox>(Panel(), "cmbTestMode"), "Direct");
  EXPECT_NE(Position_Of("MEASCFG 1,TESTMODE,DIRECT"), -1);
  EXPECT_EQ(Test_Config.Test_Mode, "DIRECT");
  // Direct uncovers the signal generator tab; Network covers it again.
  EXPECT_FALSE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Signal_Generator));
  Choose(Panel_Control<QComboBox>(Panel(), "cmbTestMode"), "Network");
  EXPECT_TRUE(Panel().Tab_Covered(TestSetupForm::Covered_Tab::Signal_Generator));
  EXPECT_EQ(Test_Config.Test_Mode, "NETWORK");
}

// Read-backs land in the panel's boxes and in the main window's status bar.
TEST_F(Live_Panel_Test, GetOperationsShowInTheirBoxes) {
  // Each Get call reads one forced setting back and writes it to both twin boxes or lists and to
  // the configuration.
  ASSERT_TRUE(sim->Instrument().Force_Setting("TXPWR", {"-12.5"}));
  KR2270CSettings::Get_Power_Level();
  EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "PowerLevel_0")->text(), "-12.5");
  EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "PowerLevel_1")->text(), "-12.5");
  ASSERT_TRUE(sim->Instrument().Force_Setting("PKTLEN", {"512"}));
  KR2270CSettings::Get_Packet_Length();
  EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "Pktlength_0")->text(), "512");
  EXPECT_EQ(Panel_Control<QLineEdit>(Panel(), "Pktlength_1")->text(), "512");
  ASSERT_TRUE(sim->Instrument().Force_Setting("PAYLOAD", {"RANDOM"}));
  KR2270CSettings::Get_Payload();
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Payload_0")->currentText(), "RANDOM");
  EXPECT_EQ(Test_Config.Packet_Payload, "RANDOM");
  ASSERT_TRUE(sim->Instrument().Force_Setting("RADIOSEL", {"EXT"}));
  KR2270CSettings::Get_Ref_Radio();
  // The external radio enables status panel 5 of the main window.
  EXPECT_TRUE(form->Status_Panel(5)->isEnabled());
}

// Auto configuration is the first command; the capture, gate, trigger, DUT power and range queries
// each follow in any order.
TEST_F(Live_Panel_Test, AutoConfigurationReadsTheNewCaptureBack) {
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "cmdAutoConfig"), Qt::LeftButton);
  const auto wire = Wire();
  ASSERT_FALSE(wire.empty());
  EXPECT_EQ(wire[0], "MEASCFG 1,AUTOCFG");
  for (const char* query : {"MEASCFG? 1,PRETRG", "MEASCFG? 1,PROFCAP,POWER", "MEASCFG? 1,GATE,1", "MEASCFG? 1,GATE,2",
                            "MEASCFG? 1,TRGSRC", "MEASCFG? 1,DUTPWR", "MEASCFG? 1,RANGE"})
    EXPECT_NE(Position_Of(query), -1) << query;
}

TEST_F(Live_Panel_Test, HtInformationButtonExplainsTheFrame) {
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11n (2.4 GHz)");
  Choose(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat"), "HT Mixed");
  // Messages from the two choices are cleared, so only the information box is counted.
  sim->ui->messages.clear();
  QTest::mouseClick(Panel_Control<QPushButton>(Panel(), "cmd11nInfo"), Qt::LeftButton);
  ASSERT_EQ(sim->ui->messages.size(), 1u);
  EXPECT_EQ(sim->ui->messages[0].title, "802.11n HT Configuration");
  // The message must have exactly this shape: modulation, coding rate and data rate in Mbps,
  // separated by blank lines.
  EXPECT_THAT(sim->ui->messages[0].text, ::testing::MatchesRegex("Modulation: .+\n\nCoding Rate: .+\n\nData Rate: .+ Mbps"));
}

// Starting on Network Setup, choosing 802.11n moves to Tx Testing and the DUT frame is captioned
// DUT Settings.
TEST_F(Live_Panel_Test, EightOhTwoElevenNLeavesTheNetworkTab) {
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Network_Setup_Tab);
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11n (2.4 GHz)");
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab1")->currentIndex(), TestSetupForm::Tx_Testing_Tab);
  EXPECT_EQ(Panel_Control<QGroupBox>(Panel(), "frameDUTSettings")->title(), "DUT Settings");
}

// An external DUT radio that is connected and idle, in use while it lives.
class Idle_Dut_Radio : public Dut_Radio {
 public:
  // Registers this radio and keeps the one it replaced; the destructor puts that one back, so the
  // radio is in use only while the object lives.
  Idle_Dut_Radio() : previous_(Use_Dut_Radio(this)) {}
  ~Idle_Dut_Radio() override { Use_Dut_Radio(previous_); }
  // No copies, so no two objects put the same previous radio back.
  Idle_Dut_Radio(const Idle_Dut_Radio&) = delete;
  Idle_Dut_Radio& operator=(const Idle_Dut_Radio&) = delete;
  // Always reports idle; connecting and disconnecting do nothing.
  State Current_State() override { return State::Idle; }
  void Connect() override {}
  void Disconnect(bool) override {}

 private:
  Dut_Radio* previous_;
};

// With the external DUT radio the receiver tab uses the radio's own frame; the
// transmitter tab gets the full PPDU type list back.
TEST_F(Live_Panel_Test, DutRadioReceiverSetUp) {
  // 802.11n is chosen before the radio exists, so its setup runs without the radio.
  Choose(Panel_Control<QComboBox>(Panel(), "cmbWLANstd"), "802.11n (2.4 GHz)");
  {
    // The radio is in use until the closing brace below.
    const Idle_Dut_Radio radio;
    sim->Clear_Wire();
    // With the radio, the Rx tab shows N/A for preamble and payload, locks those controls, forces
    // HTMF, lists three PPDU types and sends the unicast and receive mode commands.
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
    EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Preamble_0")->currentText(), "N/A");
    EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Payload_0")->currentText(), "N/A");
    EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "Preamble_0")->isEnabled());
    EXPECT_FALSE(Panel_Control<QPushButton>(Panel(), "cmdRxAdvanced")->isEnabled());
    EXPECT_FALSE(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat")->isEnabled());
    EXPECT_EQ(Test_Config.N_PPDU_Format, "HTMF");
    EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUType")),
                ElementsAre("20 MHz", "40 MHz", "40 MHz Duplicate"));
    EXPECT_NE(Position_Of("MEASCFG 1,PktType,Unicast"), -1);
    EXPECT_NE(Position_Of("MEASCFG 1,MODE,RXMODE"), -1);

    // The Tx tab gives back all five types, unlocks the format list and sends transmit mode.
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
    EXPECT_THAT(Entries(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUType")),
                ElementsAre("20 MHz", "40 MHz", "40 MHz Upper", "40 MHz Lower", "40 MHz Duplicate"));
    EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "cmb11nPPDUFormat")->isEnabled());
    EXPECT_NE(Position_Of("MEASCFG 1,MODE,TXMODE"), -1);
  }

  // Without the radio the receiver lists show the instrument's values again.
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  // With the radio gone, the Rx tab is enabled again without any N/A entry and shows the
  // configured payload.
  EXPECT_TRUE(Panel_Control<QComboBox>(Panel(), "Preamble_0")->isEnabled());
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Preamble_0")->findText("N/A"), -1);
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "Payload_0")->currentText(),
            QString::fromStdString(Test_Config.Packet_Payload));
}

// A rate the instrument changed on its own may have moved other settings with it.
TEST_F(Live_Panel_Test, ReadBackOfANewRateChecksForOtherChanges) {
  // The instrument is given a new rate on its own; reading it back finds a change and asks for
  // other configuration changes.
  ASSERT_TRUE(sim->Instrument().Force_Setting("TXRATE", {"24"}));
  KR2270CSettings::Get_Data_Rate();
  EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbDataRate_0")->currentText(), "24");
  EXPECT_GE(Count_Starting(Wire(), "MEASCFG? 1, CFGCHG"), 1);
  // Wire cleared so the second read-back is counted alone.
  sim->Clear_Wire();
  KR2270CSettings::Get_Data_Rate();  // the same rate again: nothing moved
  EXPECT_EQ(Count_Starting(Wire(), "MEASCFG? 1, CFGCHG"), 0);
}
