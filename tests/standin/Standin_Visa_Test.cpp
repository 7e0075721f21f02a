// The stand-in VISA entry points over an in-process bus, and the resource names they take.

#include "simulator/standin/Visa_Resource.h"
#include "tests/standin/Standin_Fixture.h"

#include <optional>

namespace {

using namespace visa;

class Standin_Visa_Test : public Standin_Fixture {
 protected:
  Standin_Visa_Test() { EXPECT_EQ(api.viOpenDefaultRM(&rm), VI_SUCCESS); }

  // Open seeds the handle with 123 so that a failed open is seen to reset it;
  // OpenFailsWhereNoInstrumentAnswers expects 0 after a not-found answer. The resource name goes
  // into the failure message, so a loop over names shows which one failed.
  ViSession Open(const char* resource, ViStatus expected = VI_SUCCESS) {
    ViSession session = 123;
    EXPECT_EQ(api.viOpen(rm, resource, VI_NO_LOCK, 2000, &session), expected) << resource;
    return session;
  }
  // Write returns the status rather than asserting it, so tests can expect errors. The written
  // count is checked only on success, where every byte of `text` must have gone out.
  ViStatus Write(ViSession session, const std::string& text) {
    ViUInt32 written = 0;
    ViStatus status =
        api.viWrite(session, reinterpret_cast<const unsigned char*>(text.data()), static_cast<ViUInt32>(text.size()), &written);
    if (status == VI_SUCCESS) {
      EXPECT_EQ(written, text.size());
    }
    return status;
  }
  // Read fills a buffer of `count` zero bytes, then shrinks it to the bytes received. A timeout
  // therefore yields "", and a short read carries no trailing zeros.
  std::string Read(ViSession session, ViUInt32 count, ViStatus expected) {
    std::string buffer(count, '\0');
    ViUInt32 received = 0;
    EXPECT_EQ(api.viRead(session, reinterpret_cast<unsigned char*>(buffer.data()), count, &received), expected);
    buffer.resize(received);
    return buffer;
  }

  Visa_Api api = Standin_Visa_Api();
  ViSession rm = 0;
};

// With an 8-byte buffer the reply is cut: the first read answers VI_SUCCESS_MAX_CNT with 8 bytes.
// The next read, with room for 4095, answers VI_SUCCESS with the rest, and the two pieces must
// join to the whole reply.
TEST_F(Standin_Visa_Test, QueryEndsWithSuccessAtEndAndMaxCountBeforeIt) {
  ViSession session = Open("GPIB0::25::INSTR");
  ASSERT_EQ(Write(session, "*IDN?\n"), VI_SUCCESS);
  std::string first = Read(session, 8, VI_SUCCESS_MAX_CNT);
  EXPECT_EQ(first, Idn_Reply().substr(0, 8));
  EXPECT_EQ(first + Read(session, 4095, VI_SUCCESS), Idn_Reply());
}

TEST_F(Standin_Visa_Test, BinaryBlockIsNotCutAtLineFeeds) {
  ViSession session = Open("GPIB0::25::INSTR");
  ASSERT_EQ(Write(session, Power_Trace_Query()), VI_SUCCESS);
  std::string block = Read(session, 1 << 20, VI_SUCCESS);
  // find returns npos when there is no line feed, and npos is never below size - 1. So this holds
  // only if a 0x0A byte lies before the last byte, where a line-based read would have stopped
  // early.
  ASSERT_LT(block.find('\n'), block.size() - 1) << "the block must hold a 0x0A byte for this test to mean anything";
  EXPECT_EQ(block.size(), Binary_Block_Length(block));
}

// No query was written, so the read can only wait. The fixture's `ui` clock must have moved by at
// least Io_Timeout_Ms between the start of the read and its VI_ERROR_TMO answer.
TEST_F(Standin_Visa_Test, ReadWithoutReplyTimesOut) {
  ViSession session = Open("GPIB0::25::INSTR");
  std::int64_t started = ui->now_ms;
  EXPECT_EQ(Read(session, 100, VI_ERROR_TMO), "");
  EXPECT_GE(ui->now_ms - started, Io_Timeout_Ms);
}

TEST_F(Standin_Visa_Test, LanSessionReachesTheLanInstrumentWhateverTheHost) {
  // The instrument attached at 7 is made the LAN one. Each host form, dotted, named, and bracketed
  // IPv6 in lower case, must reach it, so the host part does not pick the instrument.
  Attach(7, "KR2270B");
  bus.Set_Lan_Instrument_Address(7);
  for (const char* resource : {"TCPIP0::10.20.30.40::INSTR", "TCPIP0::lab-kr2270.example.com::INSTR",
                               "tcpip0::[2001:db8::1]::instr"}) {
    ViSession session = Open(resource);
    ASSERT_EQ(Write(session, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(Read(session, 4095, VI_SUCCESS), Idn_Reply("KR2270B")) << resource;
  }
}

TEST_F(Standin_Visa_Test, LanSessionFollowsTheInstrumentToANewGpibAddress) {
  ViSession session = Open("TCPIP0::10.20.30.40::INSTR");
  // The GPIB address is changed through the LAN session itself, and the next query through the
  // same session must still be answered.
  ASSERT_EQ(Write(session, "SYSCFG GPIBADDR,12\n"), VI_SUCCESS);
  ASSERT_EQ(Write(session, "*IDN?\n"), VI_SUCCESS);
  EXPECT_EQ(Read(session, 4095, VI_SUCCESS), Idn_Reply());
}

TEST_F(Standin_Visa_Test, OpenFailsWhereNoInstrumentAnswers) {
  ViSession session = Open("GPIB0::7::INSTR", VI_ERROR_RSRC_NFOUND);
  EXPECT_EQ(session, 0u);
  // Moving the LAN instrument to 9, where nothing is attached, makes a LAN open fail too.
  bus.Set_Lan_Instrument_Address(9);
  Open("TCPIP0::192.168.1.20::INSTR", VI_ERROR_RSRC_NFOUND);
  ViSession locked = 0;
  // A lock mode of 1 instead of VI_NO_LOCK is refused with this status, even at an address that
  // answers.
  EXPECT_EQ(api.viOpen(rm, "GPIB0::25::INSTR", 1, 2000, &locked), static_cast<ViStatus>(0xBFFF0013))
      << "locks are not offered";
}

TEST_F(Standin_Visa_Test, SrqStateFollowsTheLineAndSerialPollReleasesIt) {
  ViSession interface = Open("GPIB0::INTFC");
  ViSession session = Open("GPIB0::25::INSTR");
  ViInt16 state = -1;
  ASSERT_EQ(api.viGetAttribute(interface, VI_ATTR_GPIB_SRQ_STATE, &state), VI_SUCCESS);
  EXPECT_EQ(state, VI_STATE_UNASSERTED);

  // Enabling the service request together with a query must assert the line seen from the
  // interface session. viReadSTB on the instrument session must then report the bits checked below
  // and release the line.
  ASSERT_EQ(Write(session, "*SRE 16;*IDN?\n"), VI_SUCCESS);
  ASSERT_EQ(api.viGetAttribute(interface, VI_ATTR_GPIB_SRQ_STATE, &state), VI_SUCCESS);
  EXPECT_EQ(state, VI_STATE_ASSERTED);
  ViUInt16 status_byte = 0;
  ASSERT_EQ(api.viReadSTB(session, &status_byte), VI_SUCCESS);
  EXPECT_EQ(status_byte & 0x50, 0x50);
  api.viGetAttribute(interface, VI_ATTR_GPIB_SRQ_STATE, &state);
  EXPECT_EQ(state, VI_STATE_UNASSERTED);

  // The SRQ attribute is read only through the interface session, and the interface session takes
  // no message writes.
  EXPECT_EQ(api.viGetAttribute(session, VI_ATTR_GPIB_SRQ_STATE, &state), VI_ERROR_NSUP_ATTR);
  EXPECT_EQ(Write(interface, "*IDN?\n"), static_cast<ViStatus>(0xBFFF0067)) << "no message I/O on the interface";
}

TEST_F(Standin_Visa_Test, HandlesAreOwnedOnceAndNeverReusedWhileStale) {
  ViSession first = Open("GPIB0::25::INSTR");
  // A closed handle stays dead: closing it again and writing through it both answer
  // VI_ERROR_INV_OBJECT. The handle returned by the next open differs from it.
  EXPECT_EQ(api.viClose(first), VI_SUCCESS);
  EXPECT_EQ(api.viClose(first), VI_ERROR_INV_OBJECT) << "a second close finds nothing";
  ViSession second = Open("GPIB0::25::INSTR");
  EXPECT_NE(second, first);
  EXPECT_EQ(Write(first, "*CLS\n"), VI_ERROR_INV_OBJECT);

  // Closing the resource manager closes what it opened, and nothing of another one.
  ViSession other_rm = 0;
  ASSERT_EQ(api.viOpenDefaultRM(&other_rm), VI_SUCCESS);
  ViSession kept = 0;
  ASSERT_EQ(api.viOpen(other_rm, "GPIB0::25::INSTR", VI_NO_LOCK, 0, &kept), VI_SUCCESS);
  // Closing `rm` invalidates `second`, opened through it. `kept`, opened through `other_rm`, still
  // writes, and a second close of `rm` finds nothing.
  EXPECT_EQ(api.viClose(rm), VI_SUCCESS);
  EXPECT_EQ(Write(second, "*CLS\n"), VI_ERROR_INV_OBJECT);
  EXPECT_EQ(Write(kept, "*CLS\n"), VI_SUCCESS);
  EXPECT_EQ(api.viClose(rm), VI_ERROR_INV_OBJECT);
}

TEST_F(Standin_Visa_Test, TransportErrorsMapOntoVisaStatus) {
  ViSession session = Open("GPIB0::25::INSTR");
  // A bus fault on the instrument maps to VI_ERROR_IO. After Detach, write and clear both answer
  // the status that the message calls no listeners.
  bus.At(25)->Faults().bus_error = true;
  EXPECT_EQ(Write(session, "*CLS\n"), VI_ERROR_IO);
  bus.Detach(25);
  EXPECT_EQ(Write(session, "*CLS\n"), static_cast<ViStatus>(0xBFFF005F)) << "no listeners";
  EXPECT_EQ(api.viClear(session), static_cast<ViStatus>(0xBFFF005F));
}

TEST_F(Standin_Visa_Test, EveryStatusHasADescription) {
  char text[256];
  for (ViStatus status : {VI_SUCCESS, VI_SUCCESS_MAX_CNT, VI_ERROR_TMO, VI_ERROR_RSRC_NFOUND, VI_ERROR_INV_RSRC_NAME,
                          VI_ERROR_INV_OBJECT, VI_ERROR_CONN_LOST, VI_ERROR_IO, VI_ERROR_NSUP_ATTR,
                          VI_ERROR_SYSTEM_ERROR}) {
    // Each listed status must give a description longer than 10 characters.
    EXPECT_EQ(api.viStatusDesc(rm, status, text), VI_SUCCESS);
    EXPECT_GT(std::string(text).size(), 10u);
  }
  // An unknown code answers a warning and writes a fallback text with the code as eight hex
  // digits, 0x12345 giving 0x00012345.
  EXPECT_EQ(api.viStatusDesc(rm, 0x12345, text), 0x3FFF0085) << "unknown status warns";
  EXPECT_EQ(std::string(text), "Unknown status code 0x00012345.");
}

TEST_F(Standin_Visa_Test, WithoutSimulatorLinkNoResourceManagerOpens) {
  // With a null transport, viOpenDefaultRM fails and zeroes the handle, which was seeded with 77
  // so the reset shows. The fixture's `rm` no longer closes either.
  Standin_Use_Transport(nullptr);
  ViSession manager = 77;
  EXPECT_EQ(api.viOpenDefaultRM(&manager), VI_ERROR_SYSTEM_ERROR);
  EXPECT_EQ(manager, 0u);
  EXPECT_EQ(api.viClose(rm), VI_ERROR_INV_OBJECT) << "switching transport dropped the old sessions";
}

// One row of the name table. Rows without a kind check only the status; accepted rows also check
// kind, address and host, which default to 0 and "".
struct Resource_Case {
  const char* text;
  ViStatus status;
  std::optional<Visa_Resource::Kind> kind = std::nullopt;
  int address = 0;
  const char* host = "";
};

TEST(Visa_Resource_Test, NamesAreCheckedStrictly) {
  using Kind = Visa_Resource::Kind;
  // Case is ignored. GPIB addresses 0 to 30 pass, while 31, a leading zero and a sign fail. An
  // interface number other than 0 is not-found rather than invalid. Missing or extra parts,
  // blanks, bad host characters, unbalanced or non-IPv6 brackets, and other resource classes are
  // invalid.
  const Resource_Case cases[] = {
      {"GPIB0::25::INSTR", VI_SUCCESS, Kind::Gpib_Instrument, 25},
      {"gpib0::0::instr", VI_SUCCESS, Kind::Gpib_Instrument, 0},
      {"GPIB0::30::INSTR", VI_SUCCESS, Kind::Gpib_Instrument, 30},
      {"GPIB0::INTFC", VI_SUCCESS, Kind::Gpib_Interface},
      {"TCPIP0::192.168.0.10::INSTR", VI_SUCCESS, Kind::Lan_Instrument, 0, "192.168.0.10"},
      {"TCPIP0::kr2270-lab.example.com::INSTR", VI_SUCCESS, Kind::Lan_Instrument, 0, "kr2270-lab.example.com"},
      {"TCPIP0::[fe80::1]::INSTR", VI_SUCCESS, Kind::Lan_Instrument, 0, "[fe80::1]"},
      {"GPIB1::25::INSTR", VI_ERROR_RSRC_NFOUND},
      {"TCPIP2::host::INSTR", VI_ERROR_RSRC_NFOUND},
      {"GPIB0::31::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::025::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::-1::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::25", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::25::INSTR ", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::25::2::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"GPIB::25::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"GPIB0::INTFC::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::host name::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::-host::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::host;rm -rf::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::127.0.0.1::5025::SOCKET", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::host::inst0::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::[::1::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"TCPIP0::[not-ipv6]::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"USB0::0x0957::0x1234::MY123::INSTR", VI_ERROR_INV_RSRC_NAME},
      {"", VI_ERROR_INV_RSRC_NAME},
  };
  for (const Resource_Case& c : cases) {
    // SCOPED_TRACE adds the name to every failure raised in this iteration.
    SCOPED_TRACE(c.text);
    Visa_Resource resource;
    ASSERT_EQ(Parse_Visa_Resource(c.text, &resource), c.status);
    if (!c.kind) continue;
    EXPECT_EQ(resource.kind, *c.kind);
    EXPECT_EQ(resource.address, c.address);
    EXPECT_EQ(resource.host, c.host);
  }
  // A 300-character host is rejected, here with a null output pointer.
  EXPECT_EQ(Parse_Visa_Resource("TCPIP0::" + std::string(300, 'a') + "::INSTR", nullptr), VI_ERROR_INV_RSRC_NAME);
}

}  // namespace
