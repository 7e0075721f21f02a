// Binary and ASCII trace reads on every path, checked against the simulator's
// signal model, plus the binary block decoder on hand-made blocks.

#include "link/GPIB_utils.h"
#include "link/GPIB_utils_Internal.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "simulator/model/Signal_Model.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <locale>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::StartsWith;

namespace {

// Every expected value in these tests comes from the model under this one setup, so a read only
// matches when the simulated instrument produced its traces with the same setup.
const Signal_Model::Signal_Setup Default_Setup = Signal_Model::Setup_For_Standard('G');

// The model's values as the trace tables hold them: counted from 1.
std::vector<float> From_One(const std::vector<float>& values) {
  // Element 0 is a zero filler, so index k holds the model's value k-1; for example {4, 5} becomes
  // {0, 4, 5}, matching the 1-based trace tables.
  std::vector<float> table(values.size() + 1, 0.0f);
  std::copy(values.begin(), values.end(), table.begin() + 1);
  return table;
}

// The size is asserted first, so a length mismatch stops before any out-of-range index; the
// failing index is streamed into each message. NaN never compares equal, so a NaN in expected only
// asks for some NaN in actual.
void Expect_Same_Values(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    } else {
      EXPECT_FLOAT_EQ(actual[i], expected[i]) << i;
    }
  }
}

// A reader that ended the transfer at a line feed would stop inside a block whose values contain a
// 0x0A byte, so the binary test first makes sure the model's data has one.
bool Has_Line_Feed_Byte(const std::vector<float>& values) {
  for (float value : values) {
    // The shifts 0, 8, 16 and 24 look at all four bytes of the bit pattern, whatever the machine's
    // byte order.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      if (((bits >> shift) & 0xFF) == 0x0A) return true;
  }
  return false;
}

// Each test runs once per link path, and SetUp connects the simulator over that path before the
// body runs. values and count are the readers' out-parameters; count starts at -1 so a reader that
// never writes it is told apart from one that sets 0.
class Trace_On_Path : public ::testing::TestWithParam<Link_Path> {
 protected:
  void SetUp() override { sim.Connect(GetParam()); }
  bool Is_Gpib488() const { return GetParam() == Link_Path::Gpib488; }

  Sim_Link sim;
  std::vector<float> values;
  int count = -1;
};

// Each path becomes its own test instance, named by Path_Name so a failure shows which path broke.
INSTANTIATE_TEST_SUITE_P(Paths, Trace_On_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         [](const auto& info) { return std::string(Path_Name(info.param)); });

TEST_P(Trace_On_Path, BinaryProfileCarriesTheModelsValues) {
  const auto expected = Signal_Model::Power_Profile(Default_Setup, Signal_Model::Statistic::Mean);
  // Line feeds inside the block must not end the transfer.
  ASSERT_TRUE(Has_Line_Feed_Byte(expected));
  ASSERT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Ok);
  EXPECT_EQ(count, static_cast<int>(expected.size()));
  Expect_Same_Values(values, expected);
  // Only the last *SRE value of the preamble differs between NI-488.2 and VISA; after the
  // preamble, the same first message ends with the binary profile query.
  EXPECT_THAT(sim.Wire()[0], StartsWith(Is_Gpib488() ? "*CLS;*ESE 57;*SRE 49;" : "*CLS;*ESE 57;*SRE 48;"));
  EXPECT_THAT(sim.Wire()[0], ::testing::EndsWith("MEASCFG? 1,RDPROF,POWER,MEAN,BINARY"));
  // A clean read raises no message box.
  EXPECT_TRUE(sim.ui->messages.empty());
}

TEST_P(Trace_On_Path, NotANumberIsReportedAndStillStored) {
  sim.Instrument().Faults().nan_in_binary = true;
  auto expected = Signal_Model::Power_Profile(Default_Setup, Signal_Model::Statistic::High);
  // The fault makes the instrument put this bit pattern at the middle index, so the expected copy
  // carries it at the same place.
  expected[expected.size() / 2] = std::bit_cast<float>(0x7FC00000u);
  const Query_Result result = GPIB_utils::Read_Binary_Profile("POWER", "HIGH", values, count, 20s);
  // The values are compared on every path, so the NaN is stored even where the read as a whole is
  // reported as failed.
  Expect_Same_Values(values, expected);
  // Only the NI-488.2 reader checks for NaN: it fails the read and shows exactly one message,
  // which names the bit pattern in hex.
  if (Is_Gpib488()) {
    EXPECT_EQ(result, Query_Result::Failed);
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, "Invalid conversion value: &H7FC00000");
    EXPECT_EQ(sim.ui->messages[0].title, "Binary converter");
  } else {
    // The VISA path copies the block as it is.
    EXPECT_EQ(result, Query_Result::Ok);
  }
}

TEST_P(Trace_On_Path, BadHeaderIsRejectedOnNi4882Only) {
  sim.Instrument().Faults().bad_binary_header = true;
  const Query_Result result = GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s);
  // On refusal the NI-488.2 reader clears values and sets count to 0, while VISA takes the block
  // as it is and reports 3400 values.
  if (Is_Gpib488()) {
    EXPECT_EQ(result, Query_Result::Failed);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(values.empty());
  } else {
    EXPECT_EQ(result, Query_Result::Ok);
    EXPECT_EQ(count, 3400);
  }
}

TEST_P(Trace_On_Path, SilentInstrumentEndsTheReadWithoutValues) {
  sim.Instrument().Faults().never_reply = true;
  const auto start = sim.ui->now_ms;
  // At virtual time start + 3000 ms the scheduled action raises the global abort flag. The reader
  // must notice it while waiting, so it returns Aborted in under 5000 ms, well before its 20 s
  // limit.
  sim.ui->Schedule(start + 3000, [] { Link.Abort_Requested = true; });
  EXPECT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Aborted);
  EXPECT_LT(sim.ui->now_ms - start, 5000);
  EXPECT_EQ(count, 0);
  if (Is_Gpib488()) {
    // The flag is cleared before the second read. With no abort pending, that read waits out its
    // own limit and reports Timed_Out; this part is checked on NI-488.2 only.
    Link.Abort_Requested = false;
    EXPECT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Timed_Out);
  }
}

TEST_P(Trace_On_Path, ConstellationFillsTheTableWithAlternatingIAndQ) {
  const auto expected = Signal_Model::Constellation(Default_Setup);
  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  ASSERT_EQ(IQ_Constellation.IQ_Point_Count, static_cast<int>(expected.size() / 2));
  ASSERT_EQ(IQ_Constellation.IQ_Points.size(), expected.size() / 2 + 1);
  for (std::size_t k = 1; k <= expected.size() / 2; ++k) {
    EXPECT_FLOAT_EQ(IQ_Constellation.IQ_Points[k].I, expected[2 * k - 2]) << k;
    EXPECT_FLOAT_EQ(IQ_Constellation.IQ_Points[k].Q, expected[2 * k - 1]) << k;
  }
  EXPECT_EQ(sim.Wire()[0], std::string(Is_Gpib488() ? "*CLS;*ESE 57;*SRE 49;" : "*CLS;*ESE 57;*SRE 48;") +
                               "MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY");
}

// Block buffers are kept from read to read: a smaller constellation after the
// largest must hold its own points only.
TEST_P(Trace_On_Path, ConstellationAfterALargerOneHoldsOnlyItsOwnPoints) {
  // At this setting the test expects 32000 points, so the reused block buffers are first made as
  // large as this read needs.
  sim.Instrument().Write("MEASCFG 1,EVMCFG,EVMSYM,500\n", true);
  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  ASSERT_EQ(IQ_Constellation.IQ_Point_Count, 32000);
  // Waits on the debug file from the first read before the setup is changed again.
  GPIB_utils::Wait_For_Constellation_Debug_File();
  // After this command the test expects exactly the Default_Setup constellation, so 40 has to give
  // that setup's point count.
  sim.Instrument().Write("MEASCFG 1,EVMCFG,EVMSYM,40\n", true);
  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  const auto expected = Signal_Model::Constellation(Default_Setup);
  ASSERT_EQ(IQ_Constellation.IQ_Point_Count, static_cast<int>(expected.size() / 2));
  ASSERT_EQ(IQ_Constellation.IQ_Points.size(), expected.size() / 2 + 1);
  for (std::size_t k = 1; k <= expected.size() / 2; ++k) {
    // ASSERT stops at the first stale point instead of reporting thousands of them.
    ASSERT_FLOAT_EQ(IQ_Constellation.IQ_Points[k].I, expected[2 * k - 2]) << k;
    ASSERT_FLOAT_EQ(IQ_Constellation.IQ_Points[k].Q, expected[2 * k - 1]) << k;
  }
}

// The three readers together query the channel layout once and put exactly nine messages on the
// wire. Every table they fill is 1-based, hence From_One on each expected list.
TEST_P(Trace_On_Path, AsciiReadersFillTheirTablesFromField7On) {
  using Signal_Model::Statistic;
  GPIB_utils::Read_EVM_Channel_Profiles(20s);
  GPIB_utils::Read_EVM_Time_Profiles(20s);
  GPIB_utils::Read_Flatness_Profiles(20s);
  EXPECT_EQ(sim.channel_layout.sig_type_calls, 1);
  Expect_Same_Values(Ofdm_Traces.EVM_Chan_Mean, From_One(Signal_Model::Evm_Per_Carrier(Default_Setup, Statistic::Mean)));
  Expect_Same_Values(Ofdm_Traces.EVM_Chan_High, From_One(Signal_Model::Evm_Per_Carrier(Default_Setup, Statistic::High)));
  Expect_Same_Values(Ofdm_Traces.EVM_Chan_Low, From_One(Signal_Model::Evm_Per_Carrier(Default_Setup, Statistic::Low)));
  const auto symbols = Signal_Model::Evm_Per_Symbol(Default_Setup, Statistic::Mean);
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, static_cast<int>(symbols.size()));
  Expect_Same_Values(Ofdm_Traces.EVM_Time_Mean, From_One(symbols));
  Expect_Same_Values(Ofdm_Traces.EVM_Time_Low, From_One(Signal_Model::Evm_Per_Symbol(Default_Setup, Statistic::Low)));
  Expect_Same_Values(Ofdm_Traces.Flatness_Mean, From_One(Signal_Model::Flatness(Default_Setup, Statistic::Mean)));
  Expect_Same_Values(Ofdm_Traces.Flatness_High, From_One(Signal_Model::Flatness(Default_Setup, Statistic::High)));
  // NI-488.2 sends the query preamble, VISA the command alone.
  EXPECT_EQ(sim.Wire()[0], std::string(Is_Gpib488() ? "*CLS;*ESE 57;*SRE 49;" : "") +
                               "MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII");
  EXPECT_EQ(sim.Wire().size(), 9u);
  EXPECT_TRUE(sim.ui->messages.empty());
}

TEST_P(Trace_On_Path, AsciiCountsFollowTheChannelLayout) {
  // With counts {10, 20}, the mean table gets 20 + 1 entries and the low and high tables 10 + 1,
  // the extra entry being element 0.
  sim.channel_layout.counts = Ofdm_Trace_Counts{10, 20};
  GPIB_utils::Read_Flatness_Profiles(20s);
  EXPECT_EQ(Ofdm_Traces.Flatness_Mean.size(), 21u);
  EXPECT_EQ(Ofdm_Traces.Flatness_Low.size(), 11u);
  EXPECT_EQ(Ofdm_Traces.Flatness_High.size(), 11u);
}

TEST_P(Trace_On_Path, FailedAsciiReplyLeavesItsTraceAlone) {
  // A prior mean table is planted so the test can show that a reply that never comes leaves it as
  // it was. The high table, never read successfully, stays empty.
  Ofdm_Traces.EVM_Chan_Mean = {0.0f, 1.5f};
  sim.Instrument().Faults().never_reply = true;
  GPIB_utils::Read_EVM_Channel_Profiles(2s);
  EXPECT_THAT(Ofdm_Traces.EVM_Chan_Mean, ElementsAre(0.0f, 1.5f));
  EXPECT_TRUE(Ofdm_Traces.EVM_Chan_High.empty());
}

// A comma-as-decimal locale for the C++ streams, as a German desktop would have.
struct Comma_Numpunct : std::numpunct<char> {
  // Only the decimal point is overridden; all other numeric formatting stays as in the classic
  // locale.
  char do_decimal_point() const override { return ','; }
};

TEST(Read_IQ_Constellation, Ni4882WritesTheDebugFileWithDotsWhateverTheLocale) {
  // Qt's test mode moves the standard locations to test directories, so the debug file is not
  // written among the user's own files.
  QStandardPaths::setTestModeEnabled(true);
  // The global C++ locale gets a comma decimal point while the file is written; the previous
  // locale is put back once the file is done.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma_Numpunct));
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Removing any older file first means only this read's output can pass the checks.
  QFile::remove(QString::fromStdString(GPIB_utils::Constellation_Debug_File()));
  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  GPIB_utils::Wait_For_Constellation_Debug_File();
  std::locale::global(previous);

  QFile file(QString::fromStdString(GPIB_utils::Constellation_Debug_File()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("PROFILE,1,CONSTELLATION,RAW,TRUE,BINARY,"));
  const int points = IQ_Constellation.IQ_Point_Count;
  // Header, one line per point, and the empty rest after the last line feed. The
  // header holds binary bytes, which may include line feeds of their own.
  const qsizetype first_point = lines.size() - 1 - points;
  ASSERT_GE(first_point, 1);
  EXPECT_TRUE(lines[first_point - 1].endsWith(','));
  // The loop steps by points / 7, so a handful of points spread over the table are checked; for
  // example 280 points check k = 1, 41, 81, 121, 161, 201 and 241.
  for (int k = 1; k <= points; k += points / 7) {
    const QList<QByteArray> fields = lines[first_point + k - 1].split(',');
    ASSERT_EQ(fields.size(), 3);
    // Point lines are numbered from 0, so table point k carries the number k-1.
    EXPECT_EQ(fields[0].toInt(), k - 1);
    // QByteArray::toFloat parses with the C locale, so these matches also show that the file was
    // written with dots despite the comma locale.
    EXPECT_FLOAT_EQ(fields[1].trimmed().toFloat(), IQ_Constellation.IQ_Points[static_cast<std::size_t>(k)].I);
    EXPECT_FLOAT_EQ(fields[2].trimmed().toFloat(), IQ_Constellation.IQ_Points[static_cast<std::size_t>(k)].Q);
  }
}

// A link planted under the debug file's name is replaced by the file, and what it
// pointed to is left as it was.
TEST(Read_IQ_Constellation, DebugFileReplacesALinkInsteadOfWritingThroughIt) {
  QStandardPaths::setTestModeEnabled(true);
  // The temporary directory and the target file in it are removed when the test ends.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString target = elsewhere.filePath("victim.txt");
  {
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("untouched");
  }
  const QString debug_file = QString::fromStdString(GPIB_utils::Constellation_Debug_File());
  QFile::remove(debug_file);
  // A symbolic link with the debug file's name points at the target, so a writer that followed it
  // would overwrite "untouched".
  ASSERT_TRUE(QFile::link(target, debug_file));
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  ASSERT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  GPIB_utils::Wait_For_Constellation_Debug_File();

  // The path must now hold a regular file of its own, not the link.
  EXPECT_FALSE(QFileInfo(debug_file).isSymLink());
  QFile written(debug_file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().startsWith("PROFILE,1,CONSTELLATION,RAW,TRUE,BINARY,"));
  QFile victim(target);
  ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
  EXPECT_EQ(victim.readAll(), "untouched");
}

TEST(Read_IQ_Constellation, FailedWaitKeepsThePointsAndReturnsItsResult) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  IQ_Constellation.IQ_Point_Count = 1;
  // One known point is planted, with element 0 empty, so a failed read that cleared the table
  // would show in the count.
  IQ_Constellation.IQ_Points = {{}, {0.5f, -0.5f}};
  sim.Instrument().Faults().never_reply = true;
  // With no reply, the read waits out its 5 s limit and passes the wait's result on as its own.
  EXPECT_EQ(GPIB_utils::Read_IQ_Constellation(5s), Query_Result::Timed_Out);
  EXPECT_EQ(IQ_Constellation.IQ_Point_Count, 1);
}

// Hand-made NI-488.2 blocks: header text, values, terminator.
std::vector<std::uint8_t> Block(const std::string& header, const std::vector<std::uint32_t>& bit_patterns) {
  std::vector<std::uint8_t> block(header.begin(), header.end());
  for (std::uint32_t bits : bit_patterns)
    for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<std::uint8_t>(bits >> shift));
  block.push_back('\n');
  return block;
}

// One hand-made block and what the decoder must return for it: result is the expected return value
// and count the expected number of values, 0 for every refusal.
struct Block_Case {
  const char* name;
  std::string header;
  std::vector<std::uint32_t> bits;
  Query_Result result;
  int count;
};

class Profile_Block_Decoder : public ::testing::TestWithParam<Block_Case> {};

TEST_P(Profile_Block_Decoder, ChecksTheHeaderAgainstTheRequest) {
  Scripted_Ui_Scope ui;
  // values starts with one element and count at -1, so the decoder must overwrite both, even on
  // failure, where it must leave count 0 and values empty.
  std::vector<float> values{9.0f};
  int count = -1;
  EXPECT_EQ(GPIB_utils::detail::Decode_Profile_Block(Block(GetParam().header, GetParam().bits), "POWER", "MEAN",
                                                     values, count),
            GetParam().result);
  EXPECT_EQ(count, GetParam().count);
  ASSERT_EQ(values.size(), static_cast<std::size_t>(GetParam().count));
  // Bit patterns are compared, not floats, so the sign and payload of each value must come through
  // unchanged.
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(values[i]), GetParam().bits[i]);
  // None of these blocks, accepted or refused, shows a message.
  EXPECT_TRUE(ui->messages.empty());
}

// BlockCutShort announces 3 values but carries 1, and FewerThanEightFields ends before the value
// count. LineFeedsInData packs 0x0A bytes into the values to show they do not end the block.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Profile_Block_Decoder,
    ::testing::Values(
        Block_Case{"OneValue", "PROFILE,1,POWER,MEAN,TRUE,BINARY,1,", {0x41200000}, Query_Result::Ok, 1},
        Block_Case{"LineFeedsInData", "PROFILE,1,POWER,MEAN,FALSE,BINARY,2,", {0x0A0A0A0A, 0x3F80000A},
                   Query_Result::Ok, 2},
        Block_Case{"NoValues", "PROFILE,1,POWER,MEAN,TRUE,BINARY,0,", {}, Query_Result::Ok, 0},
        Block_Case{"ValidityNeitherTrueNorFalse", "PROFILE,1,POWER,MEAN,MAYBE,BINARY,1,", {0x41200000},
                   Query_Result::Failed, 0},
        Block_Case{"OtherTraceName", "PROFILE,1,SPECTRUM1,MEAN,TRUE,BINARY,1,", {0x41200000}, Query_Result::Failed, 0},
        Block_Case{"OtherTraceKind", "PROFILE,1,POWER,HIGH,TRUE,BINARY,1,", {0x41200000}, Query_Result::Failed, 0},
        Block_Case{"AsciiFormat", "PROFILE,1,POWER,MEAN,TRUE,ASCII,1,", {0x41200000}, Query_Result::Failed, 0},
        Block_Case{"FewerThanEightFields", "PROFILE,1,POWER,MEAN,TRUE,BINARY", {}, Query_Result::Failed, 0},
        Block_Case{"BlockCutShort", "PROFILE,1,POWER,MEAN,TRUE,BINARY,3,", {0x41200000}, Query_Result::Failed, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The table is reused from read to read: whatever an earlier, longer or shorter read
// left in it must not show through element 0 or a last point that lacks its Q.
TEST(Constellation_Block_Decoder, ReusedTableHoldsOnlyTheNewPoints) {
  // One reuse case: how many points an earlier read left in the table, the values of the new
  // block, and the points that must result.
  struct Case {
    std::size_t earlier_points;
    std::vector<std::uint32_t> bits;
    std::vector<IQ_Point> expected;  // from element 1
  };
  constexpr std::uint32_t One = 0x3F800000, Two = 0x40000000, Three = 0x40400000;
  const std::vector<Case> cases{
      {0, {One, Two, Three, One}, {{1, 2}, {3, 1}}},
      {9, {One, Two, Three, One}, {{1, 2}, {3, 1}}},
      {9, {One, Two, Three}, {{1, 2}, {3, 0}}},   // 1.5 points round to 2
      {2, {One, Two, Three, One, Two}, {{1, 2}, {3, 1}}},  // 2.5 round to 2
      {9, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.earlier_points << " points before, " << c.bits.size() << " values");
    // The table is filled with 7.0 markers, earlier_points of them plus element 0, so any stale
    // entry would show as 7.
    IQ_Constellation.IQ_Points.assign(c.earlier_points + 1, IQ_Point{7.0f, 7.0f});
    // The header announces exactly as many values as the block carries.
    const std::string header = "PROFILE,1,CONSTELLATION,RAW,TRUE,BINARY," + std::to_string(c.bits.size()) + ",";
    // The second argument equals the offset in the block where the values begin.
    ASSERT_TRUE(GPIB_utils::detail::Decode_Constellation_Block(Block(header, c.bits), header.size()));
    EXPECT_EQ(IQ_Constellation.IQ_Point_Count, static_cast<int>(c.expected.size()));
    ASSERT_EQ(IQ_Constellation.IQ_Points.size(), c.expected.size() + 1);
    // Element 0 must be zeroed even though the earlier fill left 7.0 there.
    EXPECT_EQ(IQ_Constellation.IQ_Points[0].I, 0.0f);
    EXPECT_EQ(IQ_Constellation.IQ_Points[0].Q, 0.0f);
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      EXPECT_EQ(IQ_Constellation.IQ_Points[k + 1].I, c.expected[k].I) << k;
      EXPECT_EQ(IQ_Constellation.IQ_Points[k + 1].Q, c.expected[k].Q) << k;
    }
  }
}

// The NaN check runs over the values in pieces (one by one up to an aligned store,
// then wide registers, then one by one again): a NaN anywhere, of any sign or payload,
// must be found, and infinities are values like any other.
TEST(Profile_Block_Decoder_Nan, FoundAtEveryPositionAndOnlyThere) {
  Scripted_Ui_Scope ui;
  std::vector<float> values;
  int count = -1;
  // The header's count always matches the values given, so only the NaN check can make the decode
  // fail.
  const auto decode = [&](const std::vector<std::uint32_t>& bits) {
    const std::string header = "PROFILE,1,POWER,MEAN,TRUE,BINARY," + std::to_string(bits.size()) + ",";
    return GPIB_utils::detail::Decode_Profile_Block(Block(header, bits), "POWER", "MEAN", values, count);
  };
  // Each of the three lengths is tried with a NaN at every position in turn.
  for (const std::size_t length : {std::size_t{7}, std::size_t{40}, std::size_t{101}}) {
    std::vector<std::uint32_t> bits(length);
    // With only negative infinity and the largest finite value, the block must decode as Ok before
    // any NaN is planted.
    for (std::size_t i = 0; i < length; ++i) bits[i] = i % 2 ? 0xFF800000u : 0x7F7FFFFFu;  // -inf, largest finite
    ASSERT_EQ(decode(bits), Query_Result::Ok) << length;
    // Three NaN patterns that differ in sign and payload, each of which must be caught.
    for (const std::uint32_t nan : {0x7FC00000u, 0xFFC00001u, 0x7F800001u}) {
      for (std::size_t at = 0; at < length; ++at) {
        SCOPED_TRACE(::testing::Message() << length << " values, NaN " << std::hex << nan << " at " << std::dec << at);
        std::vector<std::uint32_t> with_nan = bits;
        with_nan[at] = nan;
        // Messages are cleared for each case, so exactly one message must come from the NaN just
        // planted.
        ui->messages.clear();
        ASSERT_EQ(decode(with_nan), Query_Result::Failed);
        ASSERT_EQ(ui->messages.size(), 1u);
        // The NaN is still stored at its position with its bits intact, and count covers the whole
        // block.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(values[at]), nan);
        EXPECT_EQ(count, static_cast<int>(length));
      }
    }
  }
}

}  // namespace

namespace {

// Hands out a made-up block in place of the instrument's next reply, so that the
// readers meet blocks the simulated instrument never sends.
class Block_Substitute : public Recording_Transport {
 public:
  using Recording_Transport::Recording_Transport;
  // The recording transport reads first. Only a read that succeeded with its data ready has that
  // data replaced by the planted block, cut to max_bytes and marked as the end. The block is then
  // cleared, so any bytes past max_bytes are dropped and later reads pass through unchanged.
  Bus_Read Read(int address, std::size_t max_bytes) override {
    Bus_Read read = Recording_Transport::Read(address, max_bytes);
    if (!block.empty() && read.error == Bus_Error::None && !read.pending) {
      read.data = block.substr(0, max_bytes);
      read.end = true;
      block.clear();
    }
    return read;
  }
  // Set by a test before the read; empty means reads are not touched.
  std::string block;
};

struct Odd_Block_Case {
  const char* name;
  std::string block;
  // True when the refusal must come with exactly one message; false when it must come with none.
  bool refused_with_message;
};

// count values of four NUL bytes each; for example 4 gives 16 bytes.
std::string Le_Values(int count) { return std::string(static_cast<std::size_t>(count) * 4, '\0'); }

class Odd_Visa_Block : public ::testing::TestWithParam<Odd_Block_Case> {
 protected:
  // The stand-in's sessions belong to the transport they were opened on.
  void SetUp() override {
    Standin_Use_Transport(&substitute, Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }});
    sim.Connect(Link_Path::Visa_Lan);
  }
  void TearDown() override {
    VisaPort::Visa_Close_All();
    Standin_Use_Transport(&sim.transport,
                          Sim_Clock{[] { return Ui().Monotonic_Ms(); }, [](int ms) { Ui().Sleep_Ms(ms); }});
  }

  Sim_Link sim;
  // Declared after sim so that sim.bus exists when the substitute is built, and so that the
  // substitute is destroyed before sim.
  Block_Substitute substitute{sim.bus};
};

TEST_P(Odd_Visa_Block, IsRefusedWithoutReadingPastItsEnd) {
  substitute.block = GetParam().block;
  // values starts with three 7.0 entries, so the test shows that the reader empties them on
  // refusal.
  std::vector<float> values(3, 7.0f);
  int count = -1;
  EXPECT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Failed);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(values.empty());
  if (GetParam().refused_with_message) {
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, "Array Size too small for memory copy");
    EXPECT_EQ(sim.ui->messages[0].title, "Quorvel Internal Error");
  } else {
    EXPECT_TRUE(sim.ui->messages.empty());
  }
}

// AnnouncesTooManyValues is one above the 16384 limit; CutShort announces 5 values and carries 2;
// NoValueCount has no count field, and its value bytes follow BINARY directly.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Odd_Visa_Block,
    ::testing::Values(
        // More values than any profile the reader holds (16384).
        Odd_Block_Case{"AnnouncesTooManyValues", "PROFILE,1,POWER,MEAN,TRUE,BINARY,16385," + Le_Values(4), true},
        Odd_Block_Case{"CutShort", "PROFILE,1,POWER,MEAN,TRUE,BINARY,5," + Le_Values(2), false},
        Odd_Block_Case{"NoValueCount", "PROFILE,1,POWER,MEAN,TRUE,BINARY" + Le_Values(2), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
