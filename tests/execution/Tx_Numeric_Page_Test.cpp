// The numeric results page: placeholders filled for OFDM, DSSS and ACK runs, the
// blank page, the shipped template, and a numeric-only run on the main window.
#include "tests/execution/Tx_Fixture.h"

#include "execution/frmTxNumeric.h"
#include "platform/Folders.h"
#include "tests/support/Panel_Controls.h"

#include <QFile>
#include <QTextBrowser>

#include <fstream>
#include <sstream>

namespace {

// Every placeholder the page fills, each on a line of its own.
std::vector<std::string> Placeholders() {
  // The fixed rows, followed by 64 spectral mask names built below (two kinds, two gates, eight
  // segments, a value and a colour each).
  std::vector<std::string> names{"STARTPWR1", "STOPPWR1", "PEAKPWR1", "AVGPWR1", "CFPWR1", "RISPWR1", "FALLPWR1",
                                 "STARTPWR2", "STOPPWR2", "PEAKPWR2", "AVGPWR2", "CFPWR2", "RISPWR2", "FALLPWR2",
                                 "CCDF1", "CCDF2", "MINEVMP", "AVGEVMP", "MAXEVMP", "MINEVMdB", "AVGEVMdB",
                                 "MAXEVMdB", "IQOFFOFDM", "IQOFFDSSS", "PHASEERR", "MAGERR", "FTOFDMHZ",
                                 "FTOFDMPPM", "FTDSSSHZ", "FTDSSSPPM", "CLKERROFDMHZ", "CLKERRDSSSHZ",
                                 "CLKERROFDMPPM", "CLKERRDSSSPPM", "G1OB", "G2OB", "G1CS", "G2CS", "G1-SFCOL",
                                 "G2-SFCOL", "G1SF", "G2SF", "G1SD", "G2SD", "SM-G1PFCOL", "SM-G2PFCOL", "SMG1PF",
                                 "SMG2PF"};
  for (const char* kind : {"PS", "FS"})
    for (const char* gate : {"1", "2"})
      for (const char* segment : {"L4", "L3", "L2", "L1", "U1", "U2", "U3", "U4"}) {
        // For example kind "PS", gate "1" and segment "L4" give the value name "PSG1L4" and its
        // colour name "PS-G1L4COL".
        names.push_back(std::string(kind) + "G" + gate + segment);
        names.push_back(std::string(kind) + "-G" + gate + segment + "COL");
      }
  return names;
}

// Builds a template with each placeholder bracketed on its own line, so after filling, line k
// holds the value of name k. Stripping the first and last characters removes the brackets, so
// "[12.35 dBm]" becomes "12.35 dBm". This relies on the fill keeping the brackets and line order
// and on no value holding a newline. A non-empty page_text is parsed in place of a freshly filled
// page.
std::map<std::string, std::string> Filled(const std::string& page_text) {
  const auto names = Placeholders();
  std::string page_template;
  for (const std::string& name : names) page_template += "[" + name + "]\n";
  const std::string page = page_text.empty() ? KR2270CTests::Tx_Numeric_Page(page_template) : page_text;
  std::map<std::string, std::string> values;
  std::istringstream lines(page);
  std::string line;
  for (const std::string& name : names) {
    std::getline(lines, line);
    values[name] = line.substr(1, line.size() - 2);
  }
  return values;
}

// Splits the reply at commas and hands the fields to Decode_Tx_Result_Group. Each call returns the
// index of the next unread field, and the loop stops once that reaches the end. An empty reply
// still gives one empty field, so at least one call is made.
void Decode(const std::string& reply) {
  std::vector<std::string> fields;
  for (const QString& field : QString::fromStdString(reply).split(',')) fields.push_back(field.toStdString());
  std::int32_t index = 0;
  do index = KR2270CTests::Decode_Tx_Result_Group(fields, index);
  while (index < static_cast<std::int32_t>(fields.size()));
}

class Tx_Numeric_Page : public ::testing::Test {
 protected:
  // The expected times match a gate edge plus the pretrigger: 0.05 + 0.1 gives STARTPWR1 "0.15
  // ms", and 0.45 + 0.1 gives STOPPWR2 "0.55 ms".
  void SetUp() override {
    Reset_Process_Records();
    Reset_Tx_Records();
    Test_Config.Capture_Pretrigger = 0.1f;
    Test_Config.Gate1_Start = 0.05f;
    Test_Config.Gate1_Stop = 0.25f;
    Test_Config.Gate2_Start = 0.3f;
    Test_Config.Gate2_Stop = 0.45f;
  }
  void TearDown() override {
    Reset_Process_Records();
    Reset_Tx_Records();
  }
  // Std_Index follows the standard code: "B" gives 0, "A" gives 2, and any other code, such as
  // "G", gives 1.
  void Use(const char* std_code, const char* rate) {
    Test_Config.WLAN_Std_Code = std_code;
    Test_Config.Std_Index = std::string(std_code) == "B" ? 0 : std::string(std_code) == "A" ? 2 : 1;
    Test_Config.Data_Rate = rate;
  }
  Scripted_Ui_Scope ui;
};

// An OFDM run fills the OFDM rows and shows "n/a" on the DSSS ones. Colours seen here: green for
// PASS, red for a failed mask, purple where a result is "n/a".
TEST_F(Tx_Numeric_Page, OfdmDataRunFillsTheOfdmRows) {
  Use("G", "54");
  ::Run.Test_Idle = false;
  Decode(Ofdm_Meas_Reply());
  auto v = Filled("");
  EXPECT_EQ(v["STARTPWR1"], "0.15 ms");
  EXPECT_EQ(v["STOPPWR2"], "0.55 ms");
  EXPECT_EQ(v["PEAKPWR1"], "12.35 dBm");
  EXPECT_EQ(v["AVGPWR2"], "4.90 dBm");
  EXPECT_EQ(v["CFPWR1"], "7.25 dB");
  EXPECT_EQ(v["RISPWR1"], "1.20 us");
  EXPECT_EQ(v["FALLPWR2"], "2.20 us");
  EXPECT_EQ(v["CCDF2"], "0.75 dB");
  EXPECT_EQ(v["AVGEVMP"], "2.50 %");
  EXPECT_EQ(v["MINEVMdB"], "-38.42 dB");
  EXPECT_EQ(v["FTOFDMHZ"], "12.35 kHz");
  EXPECT_EQ(v["FTOFDMPPM"], "5.05 ppm");
  EXPECT_EQ(v["FTDSSSHZ"], "n/a");
  EXPECT_EQ(v["CLKERROFDMHZ"], "-1.23 Hz");
  EXPECT_EQ(v["CLKERRDSSSPPM"], "n/a");
  EXPECT_EQ(v["IQOFFOFDM"], "-45.68 dB");
  EXPECT_EQ(v["IQOFFDSSS"], "n/a");
  EXPECT_EQ(v["PHASEERR"], "n/a");
  EXPECT_EQ(v["SMG1PF"], "PASS");
  EXPECT_EQ(v["SM-G1PFCOL"], "#008000");
  EXPECT_EQ(v["SM-G2PFCOL"], "#FF0000");
  EXPECT_EQ(v["G1SF"], "PASS");
  EXPECT_EQ(v["G1-SFCOL"], "#008000");
  EXPECT_EQ(v["G2-SFCOL"], "#800080");
  EXPECT_EQ(v["G2SF"], "n/a");
  EXPECT_EQ(v["G1OB"], "16.6 MHz");
  EXPECT_EQ(v["G1SD"], "-3.46 dBm/MHz");
  EXPECT_EQ(v["G1CS"], "-");  // not measured for OFDM
  EXPECT_EQ(v["PSG1L2"], "-30.1");
  EXPECT_EQ(v["PSG1L4"], "-");
  EXPECT_EQ(v["PS-G1L4COL"], "#008000");
  EXPECT_EQ(v["FS-G2U4COL"], "#800080");
}

TEST_F(Tx_Numeric_Page, DsssDataRunFillsTheDsssRows) {
  Use("B", "11");
  ::Run.Test_Idle = false;
  // Preset to "-" to show that a DSSS run still shows "n/a" for crest factor and CCDF, whatever
  // the stored value.
  Tx_Results.Crest_Factor = {"", "-", "-"};
  std::string reply = Dsss_Meas_Reply();
  // Gate 2 without rise and fall times or carrier suppression, gate 1 failing its mask.
  auto swap = [&reply](const std::string& from, const std::string& to) { reply.replace(reply.find(from), from.size(), to); };
  // Gate 2's rise and fall flagged invalid with zeros, giving RISPWR2 "Inv".
  swap("TRUE,0.0000021,0.0000031", "FALSE,0,0");
  // Gate 2's carrier suppression flagged invalid, giving G2CS "-".
  swap("CS,1,TRUE,-30.04,TRUE,-29.1", "CS,1,TRUE,-30.04,FALSE,0");
  swap("PASS,TRUE,FAIL", "FAIL,TRUE,PASS");
  Decode(reply);
  auto v = Filled("");
  EXPECT_EQ(v["CFPWR1"], "n/a");
  EXPECT_EQ(v["CCDF1"], "n/a");
  EXPECT_EQ(v["RISPWR2"], "Inv");
  EXPECT_EQ(v["CLKERRDSSSHZ"], "3.50 Hz");
  EXPECT_EQ(v["CLKERRDSSSPPM"], "0.14 ppm");
  EXPECT_EQ(v["CLKERROFDMHZ"], "n/a");
  EXPECT_EQ(v["PHASEERR"], "0.75 \u00B0");
  EXPECT_EQ(v["MAGERR"], "2.25 %");
  EXPECT_EQ(v["IQOFFDSSS"], "-40.50 dB");
  EXPECT_EQ(v["IQOFFOFDM"], "n/a");
  EXPECT_EQ(v["FTDSSSHZ"], "-2.00 kHz");
  EXPECT_EQ(v["FTOFDMHZ"], "n/a");
  EXPECT_EQ(v["G1CS"], "-30.0 dB");
  EXPECT_EQ(v["G2CS"], "-");  // gate 2 flagged invalid
  EXPECT_EQ(v["SMG1PF"], "FAIL");
  EXPECT_EQ(v["SM-G1PFCOL"], "#FF0000");
  EXPECT_EQ(v["SM-G2PFCOL"], "#800080");
  EXPECT_EQ(v["G1SF"], "n/a");
}

// The frame type is changed after decoding, so the ACK blanking happens when the page is filled,
// not when the reply is decoded. For OFDM every EVM, offset and spectral value becomes "-" while
// the powers and colours stay. Switching to B over the same decoded data keeps the spectral values
// and still blanks EVM.
TEST_F(Tx_Numeric_Page, AckRunBlanksWhatAckFramesDoNotGive) {
  Use("G", "54");
  ::Run.Test_Idle = false;
  Decode(Ofdm_Meas_Reply());
  Test_Config.Frame_Type = "ACK";
  auto ofdm = Filled("");
  for (const char* name : {"AVGEVMP", "MAXEVMdB", "IQOFFOFDM", "IQOFFDSSS", "PHASEERR", "MAGERR", "FTOFDMHZ",
                           "FTDSSSPPM", "CLKERROFDMHZ", "CLKERRDSSSPPM", "PSG1L2", "FSG2U4", "G1OB", "G2CS",
                           "G1-SFCOL", "G1SF", "G2SF", "G1SD", "SM-G2PFCOL", "SMG1PF"})
    EXPECT_EQ(ofdm[name], "-") << name;
  EXPECT_EQ(ofdm["PEAKPWR1"], "12.35 dBm");
  EXPECT_EQ(ofdm["PS-G1L2COL"], "#008000");

  // DSSS bursts of ACK frames keep their spectral results.
  Use("B", "11");
  auto dsss = Filled("");
  EXPECT_EQ(dsss["AVGEVMP"], "-");
  EXPECT_EQ(dsss["PSG1L2"], "-30.1");
  EXPECT_EQ(dsss["SMG1PF"], "PASS");
}

TEST_F(Tx_Numeric_Page, Ofdm80211aUsesTheOfdmRows) {
  Use("A", "54");
  ::Run.Test_Idle = false;
  Decode(Ofdm_Meas_Reply());
  auto v = Filled("");
  EXPECT_EQ(v["CFPWR1"], "7.25 dB");
  EXPECT_EQ(v["CCDF1"], "0.50 dB");
  EXPECT_EQ(v["CLKERROFDMHZ"], "-1.23 Hz");
  EXPECT_EQ(v["CLKERRDSSSHZ"], "n/a");
  EXPECT_EQ(v["FTOFDMPPM"], "5.05 ppm");
}

// Nothing is decoded, so the values are the reset defaults plus these two. Index 1 feeds the
// gate-1 row: peak power keeps its unit even on "Inv", while rise time does not.
TEST_F(Tx_Numeric_Page, UnmeasuredValuesStandWithoutUnits) {
  Use("G", "54");
  Tx_Results.Peak_Power[1] = "Inv";
  Tx_Results.Rise_Time[1] = "Inv";
  auto v = Filled("");
  EXPECT_EQ(v["PEAKPWR1"], "Inv dBm");  // the power rows always carry their unit
  EXPECT_EQ(v["RISPWR1"], "Inv");
  EXPECT_EQ(v["CCDF1"], "n/a");
  EXPECT_EQ(v["G1OB"], "-");
}

// The blank page also gets the eight FP placeholders, which are not in the list. Every non-colour
// value must become "-" or "n/a", and G2SF is replaced. Colour placeholders are skipped by the
// "COL" check because they stay unreplaced, as the last two checks show.
TEST_F(Tx_Numeric_Page, BlankPageDashesEveryResultAndKeepsColours) {
  std::string page_template;
  for (const std::string& name : Placeholders()) page_template += "[" + name + "]\n";
  for (const char* name : {"FPFREQ1", "FPMIN1", "FPAVG1", "FPMAX1", "FPFREQ2", "FPMIN2", "FPAVG2", "FPMAX2"})
    page_template += std::string("[") + name + "]\n";
  const std::string blank = KR2270CTests::Blank_Tx_Numeric_Text(page_template);
  std::istringstream lines(blank);
  for (std::string line; std::getline(lines, line);) {
    const std::string value = line.substr(1, line.size() - 2);
    if (value.find("COL") != std::string::npos) continue;
    EXPECT_TRUE(value == "-" || value == "n/a") << line;
  }
  EXPECT_EQ(blank.find("[G2SF]"), std::string::npos);
  EXPECT_NE(blank.find("[n/a]"), std::string::npos);
  EXPECT_NE(blank.find("[PS-G1L4COL]"), std::string::npos);
  EXPECT_NE(blank.find("[SM-G2PFCOL]"), std::string::npos);
}

TEST_F(Tx_Numeric_Page, ShippedTemplateHasEveryPlaceholderAndNoneSurvives) {
  // Points the program folder at the shipped files so the real template is loaded. It must have
  // CRLF line endings, no BKCOLOUR, and every placeholder, and filling must leave none of their
  // names behind.
  qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
  KR2270CTests::Load_Tx_Numeric_Template();
  const std::string& page_template = Tx_Cycle.Tx_Numeric_Template;
  ASSERT_FALSE(page_template.empty());
  EXPECT_EQ(page_template.find("BKCOLOUR"), std::string::npos);
  EXPECT_NE(page_template.find("\r\n"), std::string::npos);
  for (const std::string& name : Placeholders())
    EXPECT_NE(page_template.find(name), std::string::npos) << name;
  Use("G", "54");
  const std::string page = KR2270CTests::Tx_Numeric_Page(page_template);
  for (const std::string& name : Placeholders()) EXPECT_EQ(page.find(name), std::string::npos) << name;
  EXPECT_NE(page.find("802.11g/a/n OFDM"), std::string::npos);
  EXPECT_NE(page.find("802.11 b/g/n DSSS"), std::string::npos);
}

TEST_F(Tx_Numeric_Page, MissingTemplateSaysSoOnThePage) {
  // With no template file the blank page is an empty string, and the dialog instead shows text
  // naming txnum.txt.
  qputenv("QUORVEL_PROGRAM_DIR", "/nonexistent-quorvel-folder");
  KR2270CTests::Load_Tx_Numeric_Template();
  EXPECT_TRUE(Tx_Cycle.Tx_Numeric_Template.empty());
  EXPECT_EQ(KR2270CTests::Blank_Tx_Numeric_Page(), "");
  frmTxNumeric page;
  page.Update_Dialog();
  EXPECT_TRUE(page.wb->toPlainText().contains("txnum.txt"));
}

}  // namespace

// ---- On the main window ----

class Tx_Numeric_Run : public Tx_Live_Test {};

// A continuous numeric-only OFDM run with graphs disabled. Each queued reply carries the cycle
// number as its peak power, so the page shows which cycle it came from.
TEST_F(Tx_Numeric_Run, ContinuousNumericOnlyRunShowsTheLastCycleAfterStop) {
  Test_Config.WLAN_Std_Code = "G";
  Test_Config.Std_Index = 1;
  Test_Config.Data_Rate = "54";
  Panel().Fill_Channel_And_Window_Lists(true);
  Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->setChecked(true);
  Run_Controller::chkDisableGraph_Click();
  script.replies["MEAS"] = Ofdm_Meas_Reply();
  // The peak power climbs by one each cycle.
  for (int cycle = 1; cycle <= 1000; ++cycle) {
    std::string reply = Ofdm_Meas_Reply();
    // Replaces the six characters "12.345", so cycle 37 reports a peak power of 37, shown as
    // "37.00 dBm".
    reply.replace(reply.find("12.345"), 6, std::to_string(cycle));
    script.replies_in_turn["MEAS"].push_back(reply);
  }
  Run_Continuous_Until(40000);

  const int cycles = static_cast<int>(Meas_Queries_All().size());
  EXPECT_GE(cycles, 50);
  // Numeric-only OFDM asks for every group, the same query Plan_Meas_Query gives for its
  // OfdmNumericOnly case.
  EXPECT_EQ(Meas_Queries_All().front(), "MEASCFG? 1,MEAS,PP,AP,CP,TT,PD,SM,OB,SD,MS,EV,FT,SC,CL,SF,FE");
  // With graphs disabled, no trace is ever read.
  EXPECT_TRUE(Trace_Reads().empty());
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(form->Status_Panel(7)->text(), "No Tests Running");
  EXPECT_TRUE(Ui_Script().messages.empty());

  auto* page = qobject_cast<frmTxNumeric*>(form->frmTxNumeric()->widget());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(form->frmTxNumeric()->isVisible());
  // Stop may come after the last decode but before its page: then the page holds the cycle before.
  const QString shown = page->wb->toPlainText();
  // The last decoded peak power, for example "57.00" read as 57; the page must show that cycle or
  // the one before.
  const int decoded = std::stoi(Tx_Results.Peak_Power[1]);
  EXPECT_GE(decoded, 50);
  const QString last = QString::number(decoded) + ".00 dBm";
  const QString before = QString::number(decoded - 1) + ".00 dBm";
  EXPECT_TRUE(shown.contains(last) || shown.contains(before)) << shown.toStdString();
  std::ifstream written(platform::User_Data_Folder() + "/TxResults.htm");
  std::stringstream text;
  text << written.rdbuf();
  const QString file = QString::fromStdString(text.str());
  // The written TxResults.htm must hold the same cycle as the page on screen.
  EXPECT_EQ(file.contains(last), shown.contains(last));
  EXPECT_EQ(file.contains(before), shown.contains(before));

  form->frmTxNumeric()->resize(900, 1000);
  EXPECT_TRUE(form->frmTxNumeric()->grab().save("/tmp/quorvel_tx_numeric_ofdm.png"));
}

// A single DSSS run, checked by gate 1's carrier suppression value on the page.
TEST_F(Tx_Numeric_Run, DsssPagePicture) {
  Panel_Control<QCheckBox>(Panel(), "chkDisableGraph")->setChecked(true);
  Run_Controller::chkDisableGraph_Click();
  script.replies["MEAS"] = Dsss_Meas_Reply();
  Run_Once();
  auto* page = qobject_cast<frmTxNumeric*>(form->frmTxNumeric()->widget());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->wb->toPlainText().contains("-30.0 dB"));
  form->frmTxNumeric()->resize(900, 1000);
  EXPECT_TRUE(form->frmTxNumeric()->grab().save("/tmp/quorvel_tx_numeric_dsss.png"));
}
