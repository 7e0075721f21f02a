// The exchanges only the companion programs use: firmware blocks with their binary
// data, and the diagnostic log's freeze, size, block reads and clearing.
#include "Sim_Bench.h"

#include "simulator/model/Sim_Companion_Faults.h"
#include "simulator/model/Sim_Diag_Log.h"
#include "simulator/model/Sim_Firmware.h"

namespace {

// Builds one bootdata message: name, total length, block count, block number, data size and
// checksum, then the raw data and a line feed. A negative checksum means the correct one is
// computed; any other value is used as given, which forces a mismatch.
std::string Block(const std::string& name, std::size_t length, long blocks, long block, const std::string& data,
                  long checksum = -1) {
  if (checksum < 0) checksum = static_cast<long>(Firmware_Receiver::Checksum(data));
  return "bootdata " + name + "," + std::to_string(length) + "," + std::to_string(blocks) + "," +
         std::to_string(block) + "," + std::to_string(data.size()) + "," + std::to_string(checksum) + "," + data + "\n";
}

void Write_Block(Sim_Bench& bench, const std::string& block) {
  // A fatal ASSERT here returns only from this helper, so the calling test carries on after a
  // failed write.
  ASSERT_EQ(bench.bus.Write(Sim_Bench::Address, block, true), Bus_Error::None);
}

TEST(Firmware_Receiver, TakesBinaryBlocksWithLineFeedsInsideAndKeepsTheFile) {
  Sim_Bench bench;
  // The data is all line feeds, plus one 0xFF and one NUL, so the receiver must take the data by
  // its declared size rather than stop at a line end. The 8195 bytes are sent as 8192 and then 3.
  std::string data(8192 + 3, '\n');
  data[5] = '\xFF';
  data[8193] = '\0';
  Write_Block(bench, Block("fw.bin", data.size(), 2, 1, data.substr(0, 8192)));
  EXPECT_EQ(bench.instrument.Firmware().State(), Boot_State::Receiving);
  EXPECT_EQ(bench.Query("*OPC?"), "1");
  Write_Block(bench, Block("fw.bin", data.size(), 2, 2, data.substr(8192)));
  EXPECT_EQ(bench.Query("*OPC?"), "1");
  EXPECT_EQ(bench.instrument.Firmware().State(), Boot_State::Loaded);
  EXPECT_EQ(bench.instrument.Firmware().Files().at("fw.bin"), data);
  // The record keeps the header up to the comma before the data, not the binary bytes.
  EXPECT_EQ(bench.instrument.Received().front(),
            "bootdata fw.bin,8195,2,1,8192," + std::to_string(Firmware_Receiver::Checksum(data.substr(0, 8192))) + ",");
}

struct Refusal_Case {
  const char* name;
  std::string block;
  std::string reason;
};

class Refused_Block : public ::testing::TestWithParam<Refusal_Case> {};

// A refused block leaves the instrument mute: *OPC? gets no reply until a device clear, and
// nothing is kept as a file.
TEST_P(Refused_Block, SilencesTheInstrumentUntilADeviceClear) {
  Sim_Bench bench;
  Write_Block(bench, GetParam().block);
  EXPECT_EQ(bench.instrument.Firmware().State(), Boot_State::Refused);
  EXPECT_EQ(bench.instrument.Firmware().Refusal(), GetParam().reason);
  bench.Send("*OPC?");
  EXPECT_TRUE(bench.Nothing_To_Read());
  ASSERT_EQ(bench.bus.Device_Clear(Sim_Bench::Address), Bus_Error::None);
  EXPECT_EQ(bench.Query("*OPC?"), "1");
  EXPECT_TRUE(bench.instrument.Firmware().Files().empty());
}

// Each case breaks one rule. A checksum of 7 does not match "ab". A transfer must start at block
// 1. 9000 bytes at 8192 per block need 2 blocks, not 3. A first block must carry 8192 bytes, not
// 100. A malformed number such as 2x, or too few fields, is refused as a header fault.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Refused_Block,
    ::testing::Values(Refusal_Case{"BadChecksum", Block("a.bin", 2, 1, 1, "ab", 7), "checksum"},
                      Refusal_Case{"NotBlockOne", Block("a.bin", 9000, 2, 2, std::string(808, 'x')), "file"},
                      Refusal_Case{"WrongBlockCount", Block("a.bin", 9000, 3, 1, std::string(8192, 'x')),
                                   "block count"},
                      Refusal_Case{"ShortBlock", Block("a.bin", 9000, 2, 1, std::string(100, 'x')), "byte count"},
                      Refusal_Case{"BadNumber", "bootdata a.bin,2x,1,1,2,195,ab\n", "header"},
                      Refusal_Case{"MissingFields", "bootdata a.bin,2,1\n", "header"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Firmware_Receiver, InjectedRefusalHitsTheChosenBlock) {
  Sim_Bench bench;
  // With 2 as the first value, block 1 is accepted, and block 2 is refused even though it is
  // valid.
  Apply_Companion_Faults(bench.instrument, Companion_Faults{2, false});
  const std::string data(9000, 'z');
  Write_Block(bench, Block("a.bin", 9000, 2, 1, data.substr(0, 8192)));
  EXPECT_EQ(bench.instrument.Firmware().State(), Boot_State::Receiving);
  Write_Block(bench, Block("a.bin", 9000, 2, 2, data.substr(8192)));
  EXPECT_EQ(bench.instrument.Firmware().State(), Boot_State::Refused);
}

TEST(Diag_Log, FreezeReadsBackAsOperationCompleteAndARequestPerReason) {
  Sim_Bench bench;
  // *ESE 49 enables operation complete, execution error and command error; *SRE 48 enables the
  // message-available and event-summary bits. FREEZE followed by *OPC sets operation complete, so
  // the poll shows 0x60: request service plus event summary.
  bench.Send("*CLS;*ESE 49;*SRE 48;DIAG FREEZE;*OPC");
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x60);
  bench.Send("*ESR?");
  // The reply is a new reason for service even while the event is summarised.
  EXPECT_TRUE(bench.Srq());
  // The queued reply sets message available, so 0x50 is present alongside any other bits.
  EXPECT_EQ(bench.Poll() & 0x50, 0x50);
  EXPECT_EQ(bench.Reply(), "1");
  EXPECT_TRUE(bench.instrument.Diagnostics_Log().Frozen());
}

TEST(Diag_Log, SizeAndBlocksOfTheLog) {
  Sim_Bench bench;
  std::string log(8213, 'a');
  log[8212] = 'b';
  bench.instrument.Diagnostics_Log().Set_Text(log);
  const std::string size = bench.Query("DIAG LOGSIZE");
  EXPECT_EQ(size, "DIAG LOGSIZE,00008213");
  // The 8 zero-padded digits start right after "DIAG LOGSIZE,", 13 characters in.
  EXPECT_EQ(size.substr(13, 8), "00008213");
  // Blocks hold 8212 bytes, so the 8213-byte log reads as 8212 bytes and then 1. Each reply gives
  // the block number, the byte count, a colon and the bytes.
  EXPECT_EQ(bench.Query("DIAG READ,0"), "DIAG READ,0,8212:" + log.substr(0, 8212));
  EXPECT_EQ(bench.Query("DIAG READ,1"), "DIAG READ,1,1:b");
  bench.Send("*CLS;DIAG READ,2");
  // Block 2 lies past the end of the log; 16 is the execution-error bit.
  EXPECT_EQ(bench.Query("*ESR?"), "16") << "no such block";
  bench.Send("DIAG CLEAR");
  EXPECT_EQ(bench.Query("DIAG LOGSIZE"), "DIAG LOGSIZE,00000000");
}

TEST(Diag_Log, FreezeFaultRaisesAnExecutionError) {
  Sim_Bench bench;
  Apply_Companion_Faults(bench.instrument, Companion_Faults{0, true});
  bench.Send("*CLS;DIAG FREEZE;*OPC");
  // 17 is execution error (16) plus operation complete (1): the *OPC still completes while the
  // freeze fails.
  EXPECT_EQ(bench.Query("*ESR?"), "17");
  EXPECT_FALSE(bench.instrument.Diagnostics_Log().Frozen());
}

}  // namespace
