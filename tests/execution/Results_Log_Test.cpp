// The results log as a file: what each line holds, that lines are whole and keep
// their columns, and that a file which is not such a log is left alone.

#include "config/Globals.h"
#include "execution/Result_Record.h"
#include "execution/Results_Log.h"
#include "execution/Tx_Results.h"
#include "tests/support/Test_Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each test starts with empty transmitter results and readouts, and its own temporary directory,
// removed with its files when the test object goes. TearDown also resets App, since several tests
// switch the decimal separator to ",".
class Results_Log_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Tx_Results = Tx_Result_Record{};
    Tx_Readouts = Tx_Readout_Record{};
  }
  void TearDown() override {
    App = App_State{};
    Tx_Results = Tx_Result_Record{};
    Tx_Readouts = Tx_Readout_Record{};
  }
  std::string Path(const char* name) { return dir.filePath(name).toStdString(); }

  QTemporaryDir dir;
};

// With "," as the separator, Plain turns a shown number into one with a point and keeps words such
// as "Inv" and "PASS". It turns "-", "n/a" and "" into an empty cell.
TEST_F(Results_Log_Test, ShownResultsBecomePlainNumbersUnderACommaLocale) {
  App.Decimal_Separator = ",";
  const std::pair<const char*, const char*> cases[] = {
      {"-12,34", "-12.34"}, {"7", "7"}, {"Inv", "Inv"}, {"PASS", "PASS"}, {"-", ""}, {"n/a", ""}, {"", ""}};
  for (const auto& [shown, plain] : cases) EXPECT_EQ(Result_Records::Plain(shown), plain) << shown;
}

// Tx_Record reads the global results; index 1 of each array is gate 1 and index 2 is gate 2. So
// Peak_Power[1] "-10,25" becomes "Gate 1 peak power" with "-10.25", and the "-" in Rise_Time[2]
// becomes an empty value.
TEST_F(Results_Log_Test, TransmitterRecordCarriesValuesAndVerdicts) {
  App.Decimal_Separator = ",";
  Tx_Results.Peak_Power[1] = "-10,25";
  Tx_Results.Rise_Time[2] = "-";
  Tx_Results.Mask_Result = {"", "PASS", "FAIL"};
  Tx_Readouts.Flatness_Verdict = "n/a";
  const Result_Record record = Result_Records::Tx_Record(4);

  EXPECT_EQ(record.Test, "tx");
  EXPECT_EQ(record.Cycle, 4);
  EXPECT_EQ(record.Value_Of("Gate 1 peak power"), "-10.25");
  EXPECT_EQ(record.Value_Of("Gate 2 rise time"), "");
  EXPECT_EQ(record.Value_Of("Gate 2 spectral mask"), "FAIL");
  EXPECT_FALSE(record.Passed());
  Tx_Results.Mask_Result[2] = "PASS";
  EXPECT_TRUE(Result_Records::Tx_Record(5).Passed()) << "a verdict not given (n/a) does not fail";
  Tx_Results.Mask_Result[2] = "Inv";
  EXPECT_FALSE(Result_Records::Tx_Record(6).Passed()) << "an invalid verdict did not pass";
}

// Two passes over one path, each with a fresh Results_Log appending a transmitter and a receiver
// record. The file ends with one header and four records: five lines.
TEST_F(Results_Log_Test, CsvKeepsOneHeaderAcrossRunsAndOneColumnPerCell) {
  Tx_Results.Peak_Power[1] = "-3.5";
  Tx_Results.Mask_Result[1] = "PASS";
  const std::string path = Path("log.csv");
  for (int run = 0; run < 2; ++run) {
    Results_Log log;
    ASSERT_EQ(log.Open(path), "");
    EXPECT_EQ(log.Append(Result_Records::Tx_Record(1)), "");
    Rx_Result_Row row{{"1", "-65.0", "12.5", "100", "88", "420 [8000]"}, false};
    EXPECT_EQ(log.Append(Result_Records::Rx_Record(row, "per", 2)), "");
  }
  const std::string text = Read_Test_File(path);
  EXPECT_THAT(text, StartsWith(Results_Log::Csv_Header()));
  // Searching from offset 1 skips a "Time," at the very start, so any other match means the header
  // was written again.
  EXPECT_EQ(text.find("Time,", 1), std::string::npos) << "the header is written once";
  // Cells are counted as commas plus one, which holds only while no value carries a quoted comma;
  // every line must match the header's count.
  const auto cells = [](const std::string& line) { return std::count(line.begin(), line.end(), ',') + 1; };
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 5u);
  for (const std::string& line : all) EXPECT_EQ(cells(line), cells(all[0])) << line;
  EXPECT_THAT(all[1], HasSubstr(",tx,1,"));
  EXPECT_THAT(all[1], HasSubstr(",-3.5,"));
  EXPECT_THAT(all[2], HasSubstr(",per,2,"));
  // The receiver row's "420 [8000]" is logged as "420".
  EXPECT_THAT(all[2], HasSubstr(",-65.0,12.5,100,88,420,"));
  EXPECT_THAT(all[2], testing::EndsWith(",yes"));
}

TEST_F(Results_Log_Test, CsvCellsWithSeparatorsAreQuoted) {
  // The value holds a comma and quotes, so it is wrapped in quotes with each inner quote doubled:
  // A,"B" becomes "A,""B""".
  Result_Record record{"t", "tx", 1, {{"Test mode", "", "A,\"B\""}}, {}, {}};
  EXPECT_THAT(Results_Log::Csv_Line(record), HasSubstr(",\"A,\"\"B\"\"\","));
}

TEST_F(Results_Log_Test, JsonLinesKeepNumbersWordsAndGaps) {
  Tx_Results.Peak_Power[1] = "-3.5";
  Tx_Results.Avg_Power[1] = "Inv";
  Tx_Results.Mask_Result[1] = "FAIL";
  const std::string path = Path("log.jsonl");
  Results_Log log;
  ASSERT_EQ(log.Open(path), "");
  ASSERT_EQ(log.Append(Result_Records::Tx_Record(1)), "");
  const std::string text = Read_Test_File(path);
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
  // The default of true makes the check fail if "passed" is missing, not only if it is true.
  EXPECT_FALSE(record["passed"].toBool(true));
  std::map<QString, QJsonValue> values;
  // Values are keyed by name and unit joined by a space. A set number stays a JSON number, "Inv" a
  // string, and the unset gate 2 peak power a null.
  for (const auto value : record["values"].toArray())
    values[value.toObject()["name"].toString() + " " + value.toObject()["unit"].toString()] = value.toObject()["value"];
  EXPECT_EQ(values["Gate 1 peak power dBm"], QJsonValue(-3.5));
  EXPECT_EQ(values["Gate 1 average power dBm"], QJsonValue("Inv"));
  EXPECT_TRUE(values["Gate 2 peak power dBm"].isNull());
}

TEST_F(Results_Log_Test, FilesThatAreNoSuchLogAreRefusedUntouched) {
  const std::string foreign = Write_Test_File(dir.filePath("notes.csv"), "Name,Value\nx,1\n");
  Results_Log log;
  EXPECT_THAT(log.Open(foreign), HasSubstr("holds something other than a results log"));
  EXPECT_FALSE(log.Is_Open());
  EXPECT_EQ(Read_Test_File(foreign), "Name,Value\nx,1\n");
  // A path in a missing folder fails at open with "cannot be written". /dev/full opens but rejects
  // writes, so it fails with "could not be written". Neither leaves the log open.
  EXPECT_THAT(log.Open(Path("missing/folder/log.csv")), HasSubstr("cannot be written"));
  EXPECT_THAT(log.Open("/dev/full"), HasSubstr("could not be written"));
  EXPECT_FALSE(log.Is_Open());
}

}  // namespace
