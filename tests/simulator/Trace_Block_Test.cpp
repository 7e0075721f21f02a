// Trace replies on the wire: the binary block layout the controller decodes (values
// right after the comma ending field 6), partial reads, ASCII traces and the faults.
#include "Sim_Bench.h"

#include "simulator/model/Signal_Model.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

struct Block {
  std::vector<std::string> header;  // the seven header fields
  std::vector<float> values;
  // Counts what follows the seventh comma, minus the final byte. It therefore equals 4 × N when
  // the block ends in a single line feed.
  std::size_t body_bytes = 0;
  bool ends_with_line_feed = false;
};

// Decodes as the controller does: seven comma-terminated fields, then 4 × N bytes.
Block Decode(const std::string& reply) {
  // With fewer than seven commas the partial header is returned with no values. Field 6 must be a
  // decimal count, since std::stoul throws otherwise.
  Block block;
  std::size_t at = 0;
  for (int field = 0; field < 7; ++field) {
    const std::size_t comma = reply.find(',', at);
    if (comma == std::string::npos) return block;
    block.header.push_back(reply.substr(at, comma - at));
    at = comma + 1;
  }
  const std::size_t count = std::stoul(block.header[6]);
  block.body_bytes = reply.size() - at - 1;
  // Values are bounded by both the count and the bytes present, so a short reply yields fewer
  // values instead of reading past the end.
  for (std::size_t i = 0; i < count && at + 4 * i + 4 <= reply.size(); ++i) {
    std::uint32_t bits = 0;
    // Bytes are assembled little-endian: 00 00 80 3F gives 0x3F800000, which std::bit_cast turns
    // into 1.0f.
    for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(reply[at + 4 * i + b])) << (8 * b);
    block.values.push_back(std::bit_cast<float>(bits));
  }
  block.ends_with_line_feed = !reply.empty() && reply.back() == '\n';
  return block;
}

// Unlike Sim_Bench::Reply, this keeps the final line feed and does not check it, so Decode sees
// the raw bytes.
std::string Raw_Reply(Sim_Bench& bench, const std::string& query) {
  bench.Send(query);
  const Bus_Read read = bench.bus.Read(Sim_Bench::Address, 1 << 20);
  EXPECT_TRUE(read.end);
  return read.data;
}

struct Trace_Case {
  const char* name;
  const char* kind;
  std::size_t count;
};

class Binary_Trace : public ::testing::TestWithParam<Trace_Case> {};

TEST_P(Binary_Trace, HeaderThenLittleEndianFloatsThenLineFeed) {
  Sim_Bench bench;
  const Trace_Case& trace = GetParam();
  const std::string reply = Raw_Reply(bench, std::string("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,RDPROF,") + trace.name +
                                                 "," + trace.kind + ",BINARY");
  const Block block = Decode(reply);

  ASSERT_EQ(block.header.size(), 7u);
  // Field 4 is TRUE for a normal block, and field 6 is the value count that sets the body length.
  EXPECT_EQ(block.header, (std::vector<std::string>{"PROFILE", "1", trace.name, trace.kind, "TRUE", "BINARY",
                                                    std::to_string(trace.count)}));
  EXPECT_EQ(block.body_bytes, 4 * trace.count);
  EXPECT_TRUE(block.ends_with_line_feed);
  ASSERT_EQ(block.values.size(), trace.count);
  for (float value : block.values) ASSERT_TRUE(std::isfinite(value));
  EXPECT_LE(reply.size(), 65536u) << "the controller reads profile blocks into 64 KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Traces, Binary_Trace,
    ::testing::Values(Trace_Case{"POWER", "MEAN", 3400}, Trace_Case{"POWER", "HIGH", 3400},
                      Trace_Case{"POWER", "LOW", 3400}, Trace_Case{"SPECTRUM1", "MEAN", 1401},
                      Trace_Case{"SPECTRUM2", "MEAN", 1401}, Trace_Case{"CCDF1", "MEAN", 1200},
                      Trace_Case{"CCDF2", "MEAN", 1200}, Trace_Case{"EVMCHAN", "MEAN", 64},
                      Trace_Case{"EVMTIME", "HIGH", 40}, Trace_Case{"FLATNESS", "LOW", 64}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.kind; });

TEST(Trace_Block, ConstellationIsLargerThanAProfileBlockAndAlternatesIQ) {
  Sim_Bench bench;
  const Block block = Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY"));
  // The raw constellation gives every bin as an I, Q pair: 40 × 64 × 2 = 5120 floats.
  ASSERT_EQ(block.values.size(), 40u * 64u * 2u) << "every FFT bin of 40 symbols";
  // Bin 0 of each symbol is unoccupied, bin 11 a BPSK pilot on the I axis.
  EXPECT_EQ(block.values[0], 0.0f);
  EXPECT_EQ(block.values[1], 0.0f);
  EXPECT_NEAR(std::abs(block.values[2 * 11]), 1.0f, 0.2f);
  EXPECT_NEAR(block.values[2 * 11 + 1], 0.0f, 0.2f);
}

TEST(Trace_Block, LineFeedBytesInsideTheDataDoNotEndTheReply) {
  Sim_Bench bench;
  const std::string reply = Raw_Reply(bench, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY");
  const std::size_t first_line_feed = reply.find('\n');
  // The check only means something when a 0x0A byte occurs before the last byte. Decode then
  // relies on the count in field 6, not on line ends, and gets all 3400 values in 13600 = 4 × 3400
  // bytes.
  ASSERT_LT(first_line_feed, reply.size() - 1) << "precondition: the data hold a 0x0A byte";
  const Block block = Decode(reply);
  EXPECT_EQ(block.values.size(), 3400u);
  EXPECT_EQ(block.body_bytes, 13600u);
}

TEST(Trace_Block, ValuesAreTheSignalModelsInLittleEndianOrder) {
  Sim_Bench bench;
  // The bench's power-on signal must match Setup_For_Standard('G'). memcmp compares bytes, so the
  // values must match bit for bit.
  const std::vector<float> expected =
      Signal_Model::Power_Profile(Signal_Model::Setup_For_Standard('G'), Signal_Model::Statistic::Mean);
  const Block block = Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY"));
  ASSERT_EQ(block.values.size(), expected.size());
  EXPECT_EQ(std::memcmp(block.values.data(), expected.data(), expected.size() * sizeof(float)), 0);
}

TEST(Trace_Block, PartialReadsCarryEndOnlyOnTheLastByte) {
  Sim_Bench bench;
  const std::string whole = Raw_Reply(bench, "MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY");
  // The reference read above consumed its reply, so the same query is sent again and read in
  // 1000-byte Read_Now pieces.
  bench.Send("*SRE 0;MEASCFG? 1,RDPROF,SPECTRUM1,MEAN,BINARY");

  std::string joined;
  while (true) {
    const Bus_Read read = bench.bus.Read_Now(Sim_Bench::Address, 1000);
    ASSERT_FALSE(read.pending);
    joined += read.data;
    if (read.end) break;
    // A spectrum block is 1401 × 4 = 5604 data bytes plus the header, so several full pieces
    // arrive before the one that carries end.
    ASSERT_EQ(read.data.size(), 1000u);
    ASSERT_EQ(bench.Poll() & 0x10, 0x10) << "message available until the last byte is read";
  }
  EXPECT_EQ(joined, whole);
  EXPECT_EQ(bench.Poll() & 0x10, 0);
  EXPECT_TRUE(bench.Nothing_To_Read());
}

TEST(Trace_Block, AsciiTraceHasOneFieldPerSubCarrierWithNullBinsAtZero) {
  Sim_Bench bench;
  const std::vector<std::string> fields = Fields(bench.Query("MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII"));
  ASSERT_EQ(fields.size(), 7u + 64u);
  EXPECT_EQ(std::vector(fields.begin(), fields.begin() + 7),
            (std::vector<std::string>{"PROFILE", "1", "EVMCHAN", "MEAN", "TRUE", "ASCII", "64"}));
  // Value j (from 1) belongs to bin j - 1; 802.11a/g occupies bins 6..58 except DC at 32.
  int occupied = 0;
  for (int bin = 0; bin < 64; ++bin) {
    const double value = std::stod(fields[7 + bin]);
    // Bins 6 to 58 inclusive are 53 bins; leaving out 32 gives the 52 counted below.
    const bool expected = bin >= 6 && bin <= 58 && bin != 32;
    EXPECT_EQ(value > 0, expected) << "bin " << bin;
    occupied += value > 0;
  }
  EXPECT_EQ(occupied, 52);
}

TEST(Trace_Block, SignalFollowsTheStandardSetting) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,WLANSTD,N");
  const std::vector<std::string> ht = Fields(bench.Query("MEASCFG? 1,RDPROF,FLATNESS,MEAN,ASCII"));
  int occupied = 0;
  // Flatness is zero on empty bins, so the nonzero fields count the occupied carriers.
  for (std::size_t i = 7; i < ht.size(); ++i) occupied += std::stod(ht[i]) != 0.0;
  EXPECT_EQ(occupied, 56) << "HT 20 MHz";

  bench.Send("MEASCFG 1,WLANSTD,B");
  // For standard B, the per-carrier trace is refused in its header with FALSE and no values, while
  // the constellation shrinks to 4000 floats.
  EXPECT_EQ(bench.Query("MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII"), "PROFILE,1,EVMCHAN,MEAN,FALSE,ASCII,0");
  EXPECT_EQ(Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,CONSTELLATION,RAW,BINARY")).values.size(), 4000u);
}

// Traces asked for again and again must still follow every change of the signal,
// and a faulted block must not spoil the next one.
TEST(Trace_Block, RepeatedRequestsFollowTheStandardAndForgetFaults) {
  Sim_Bench bench;
  // Each call sets the standard and the NaN fault before reading, so both take effect on that very
  // request.
  const auto power_high = [&](char standard, bool nan_fault) {
    bench.Send(std::string("MEASCFG 1,WLANSTD,") + standard);
    bench.instrument.Faults().nan_in_binary = nan_fault;
    return Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,POWER,HIGH,BINARY")).values;
  };
  const auto differing = [](const std::vector<float>& a, const std::vector<float>& b) {
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      count += std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]);
    return count;
  };
  const std::vector<float> g = power_high('G', false);
  const std::vector<float> b = power_high('B', false);
  ASSERT_EQ(g.size(), b.size());
  EXPECT_GT(differing(g, b), 100) << "a DSSS burst is longer than an OFDM one";
  // With the fault on, exactly one value changes. The next clean reads for G and B must match the
  // first ones again, so neither the fault nor the switch to B leaves anything behind.
  EXPECT_EQ(differing(power_high('G', true), g), 1);
  EXPECT_EQ(differing(power_high('G', false), g), 0);
  EXPECT_EQ(differing(power_high('B', false), b), 0);
}

struct Bad_Request {
  const char* name;
  const char* query;
  // 16 is the execution error bit, raised for names, kinds or formats the instrument does not
  // know; 32 is the command error bit, raised for a wrong argument count.
  int esr;
};

class Refused_Trace : public ::testing::TestWithParam<Bad_Request> {};

TEST_P(Refused_Trace, GivesNoReplyAndAnErrorBit) {
  Sim_Bench bench;
  bench.Send(GetParam().query);
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Query("*ESR?"), std::to_string(GetParam().esr));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Refused_Trace,
    ::testing::Values(Bad_Request{"UnknownName", "MEASCFG? 1,RDPROF,NOISE,MEAN,BINARY", 16},
                      Bad_Request{"KindOfAnotherTrace", "MEASCFG? 1,RDPROF,CONSTELLATION,MEAN,BINARY", 16},
                      Bad_Request{"UnknownFormat", "MEASCFG? 1,RDPROF,POWER,MEAN,HEX", 16},
                      Bad_Request{"FormatMissing", "MEASCFG? 1,RDPROF,POWER,MEAN", 32},
                      Bad_Request{"ExtraArgument", "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY,1", 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trace_Faults, NanFaultPutsOneQuietNanInEachBinaryBlock) {
  Sim_Bench bench;
  bench.instrument.Faults().nan_in_binary = true;
  const Block block = Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,POWER,MEAN,BINARY"));
  int nans = 0;
  for (float value : block.values) {
    if (std::isnan(value)) {
      ++nans;
      // 0x7FC00000 is the IEEE 754 quiet NaN with an empty payload. Field 4 stays TRUE, so the
      // header gives no sign of it.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(value), 0x7FC00000u);
    }
  }
  EXPECT_EQ(nans, 1);
  EXPECT_EQ(block.header[4], "TRUE");
}

TEST(Trace_Faults, BadHeaderFaultSpoilsFieldFourOfBinaryBlocksOnly) {
  Sim_Bench bench;
  bench.instrument.Faults().bad_binary_header = true;
  // .at(4) throws if the header is shorter, which fails the test instead of reading out of range.
  const std::string field4 = Decode(Raw_Reply(bench, "MEASCFG? 1,RDPROF,CCDF1,MEAN,BINARY")).header.at(4);
  EXPECT_NE(field4, "TRUE");
  EXPECT_NE(field4, "FALSE");
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,RDPROF,FLATNESS,MEAN,ASCII")).at(4), "TRUE");
}

}  // namespace
