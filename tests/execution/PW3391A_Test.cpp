// The external DUT radio object over the stand-in radio (in-process, its call log
// showing what reached the radio) and over real libraries that are missing or
// incomplete; and the engineering panel that drives one by hand.
#include "execution/Engineering.h"
#include "execution/clsPW3391AInterface.h"
#include "simulator/standin/Standin_Radio.h"
#include "tests/support/Simulator_Process.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using P = Radio_Property;

// Names each parameterised row after its case's name field, so gtest reports rows such as
// Property_Write/Table.LengthAtTop. The names must be valid identifiers and unique within a suite.
const auto Row_Name = [](const auto& info) { return std::string(info.param.name); };

// Builds the Standin_Radio_Api table on the first call only, as a function-local static, and hands
// out that same reference afterwards. Every radio and panel built over it in this file shares one
// table.
const Radio_Api& Standin() {
  static const Radio_Api api = Standin_Radio_Api();
  return api;
}

// Fixture for tests that drive one clsPW3391AInterface over the Standin table. The radio member is
// built with the fixture, before SetUp runs, so the reset also wipes from the log any call its
// constructor made.
class Radio_Test : public ::testing::Test {
 protected:
  // The Standin radio's log and refusals outlive a single test, so they are cleared here. Without
  // this, a refusal armed in one case would leak into the next.
  void SetUp() override { Standin_Radio_Reset(); }
  // What reached the radio since the last call.
  std::vector<std::string> Calls_Since(std::size_t* mark) {
    // A reference to the shared log, which keeps growing as the radio is called.
    const auto& calls = Standin_Radio_Calls();
    // Copies from *mark to the end, so *mark must never exceed calls.size(). That holds while the
    // log is cleared only in SetUp. Example: with mark 0 and three logged calls, all three are
    // returned and mark becomes 3; after two more calls, the next use returns only those two.
    std::vector<std::string> recent(calls.begin() + static_cast<std::ptrdiff_t>(*mark), calls.end());
    *mark = calls.size();
    return recent;
  }
  // Each test gets its own radio, which starts in state 1 (disconnected, as
  // StartsDisconnectedWithTheMakersDefaults checks).
  clsPW3391AInterface radio{Standin()};
};

// --- Properties -------------------------------------------------------------

// A text written to one property; no property means the MAC address.
struct Written {
  // An empty optional routes the write to Set_MACAddress instead of Set.
  std::optional<P> property;
  // Passed exactly as written, so surrounding spaces and the empty string reach the parser.
  const char* text;
};

struct Property_Case {
  const char* name;
  Written write;
  // Otherwise, the exact Description and LastErrorMessage the refusal must carry.
  const char* refusal;  // nullptr: accepted
};

class Property_Write : public Radio_Test, public ::testing::WithParamInterface<Property_Case> {};

// A refused write must leave every property and the MAC address as they were. Accepted writes are
// only checked for not throwing.
TEST_P(Property_Write, AcceptsOrRaisesTheNumberedErrorAndKeepsTheValue) {
  // A second untouched radio over the same table. Since this test has not yet written to radio,
  // its values are the ones radio held before the write.
  const clsPW3391AInterface before{Standin()};
  try {
    const Written& write = GetParam().write;
    if (write.property)
      radio.Set(*write.property, std::string_view(write.text));
    else
      radio.Set_MACAddress(write.text);
    // Reached only when nothing was thrown; the streamed word labels the failure when the row
    // expected a refusal.
    EXPECT_EQ(GetParam().refusal, nullptr) << "accepted";
  } catch (const PW3391A_Error& error) {
    // Stops the row at once when a write that should pass was refused, showing the error's text.
    ASSERT_NE(GetParam().refusal, nullptr) << error.what();
    // Every refusal carries this same number and source; only the description varies from row to
    // row.
    EXPECT_EQ(error.Number(), 0x80040001u);
    EXPECT_STREQ(error.Source(), "PW3391A Interface");
    EXPECT_EQ(error.Description(), GetParam().refusal);
    // The radio also keeps the refusal text, so LastErrorMessage must match it.
    EXPECT_EQ(radio.LastErrorMessage(), GetParam().refusal);
    // Walks each property index below P::Count and compares the two radios one property at a time.
    for (int p = 0; p < static_cast<int>(P::Count); ++p)
      EXPECT_EQ(radio.Get(static_cast<P>(p)), before.Get(static_cast<P>(p)));
    EXPECT_EQ(radio.MACAddress(), before.MACAddress());
  }
}

// Builds a Written for an ordinary property; Write_Mac leaves the property empty to select the MAC
// address.
Written Write(P property, const char* text) { return {property, text}; }
Written Write_Mac(const char* text) { return {std::nullopt, text}; }

// The rows test range edges (1772 accepted, while 1773 and 49 are refused) and show that spaces
// around a number are accepted (" -1 "). Text that is not a whole number ("12a", "") is reported
// as invalid, not out of range. Channel has no range but must fit the library's argument. The MAC
// address must be twelve hex digits, and lower case is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, Property_Write,
    ::testing::Values(
        Property_Case{"LengthAtTop", Write(P::PacketLength, "1772"), nullptr},
        Property_Case{"LengthAboveTop", Write(P::PacketLength, "1773"),
                      "Value for Packet Length is out of range.  Valid range is 50 to 1772"},
        Property_Case{"LengthBelowBottom", Write(P::PacketLength, "49"),
                      "Value for Packet Length is out of range.  Valid range is 50 to 1772"},
        Property_Case{"StandardThree", Write(P::WLANStandard, "3"),
                      "Value for WLAN Standard is out of range.  Valid range is 4 to 5"},
        Property_Case{"SecondaryMinusTwo", Write(P::SecondaryChannel, "-2"),
                      "Value for Secondary Channel is out of range.  Valid range is -1 to 1"},
        Property_Case{"SecondaryMinusOne", Write(P::SecondaryChannel, " -1 "), nullptr},
        Property_Case{"PpduSix", Write(P::PPDUType, "6"), "Value for PPDU Type is out of range.  Valid range is 1 to 5"},
        Property_Case{"GuardZero", Write(P::GuardInterval, "0"),
                      "Value for Guard Interval is out of range.  Valid range is 1 to 2"},
        Property_Case{"ModeOne", Write(P::TransmitMode, "1"),
                      "Value for Transmit Mode is out of range.  Valid range is 2 to 3"},
        Property_Case{"CountTooMany", Write(P::PacketCount, "10001"),
                      "Value for Packet Count is out of range.  Valid range is 1 to 10000"},
        Property_Case{"SpacingTooShort", Write(P::InterframeSpacing, "99"),
                      "Value for Inter Frame Spacing is out of range.  Valid range is 100 to 1000"},
        Property_Case{"CountNotANumber", Write(P::PacketCount, "12a"), "Value for Packet Count is invalid."},
        Property_Case{"LengthEmpty", Write(P::PacketLength, ""), "Value for Packet Length is invalid."},
        Property_Case{"ChannelAny", Write(P::Channel, "-4"), nullptr},
        // Beyond what the library's 16-bit argument can carry.
        Property_Case{"ChannelTooWide", Write(P::Channel, "70000"), "Value for Channel is invalid."},
        Property_Case{"McsThirtyTwo", Write(P::MCSIndex, "32"), nullptr},
        Property_Case{"MacLowerCase", Write_Mac("00aabbccddef"), nullptr},
        Property_Case{"MacShort", Write_Mac("00112233445"), "MAC address must have 12 characters."},
        Property_Case{"MacWithG", Write_Mac("00112233445G"), "MAC address is invalid."}),
    Row_Name);

TEST_F(Radio_Test, StartsDisconnectedWithTheMakersDefaults) {
  // State 1 is the disconnected state; Connect must be called before any method that reaches the
  // radio.
  EXPECT_EQ(radio.State(), 1);
  EXPECT_EQ(radio.Get(P::WLANStandard), 4);
  EXPECT_EQ(radio.Get(P::Channel), 7);
  EXPECT_EQ(radio.Get(P::PPDUType), 1);
  EXPECT_EQ(radio.Get(P::TransmitMode), 3);
  EXPECT_EQ(radio.Get(P::PacketLength), 1200);
  EXPECT_EQ(radio.Get(P::PacketCount), 1000);
  EXPECT_EQ(radio.Get(P::InterframeSpacing), 100);
  EXPECT_EQ(radio.MACAddress(), "001122334455");
  // A new radio has no error text until a call fails.
  EXPECT_EQ(radio.LastErrorMessage(), "");
}

// --- Methods in each state ----------------------------------------------------

enum class Method { Connect, Disconnect, Unplug, Configure, StartTx, StopTx };

// One row sets up a state, calls one method, then checks the result, the state, the message and
// the exact library calls that method made.
struct Method_Case {
  const char* name;
  int state;       // brought about before the call: 1, 0, or 2 (continuous)
  int mode;        // TransmitMode at the call
  Method method;
  const char* refused;  // the library call that answers 0, or ""
  bool result;
  int state_after;
  const char* message;  // LastErrorMessage after a failure
  // Only the calls made by the method under test; calls made while setting up are dropped by the
  // mark.
  std::vector<std::string> calls;
};

class Method_In_State : public Radio_Test, public ::testing::WithParamInterface<Method_Case> {};

TEST_P(Method_In_State, CallsTheLibraryOnlyWhereAllowed) {
  const Method_Case& c = GetParam();
  // Both state 0 and state 2 need a successful connection first.
  if (c.state != 1) {
    ASSERT_TRUE(radio.Connect());
  }
  // The library transmits in the mode it was configured with.
  if (c.state == 2) {
    // Configuring in mode 2 makes StartTx leave the radio in state 2 (see StartContinuous); in
    // mode 3 the burst ends and the state returns to 0.
    radio.Set(P::TransmitMode, 2);
    ASSERT_TRUE(radio.Configure());
    ASSERT_TRUE(radio.StartTx());
  }
  // The row's mode is set only after the transmission has started. This lets, for example,
  // StopWhenIdleContinuous check mode 2 while the radio is in state 0.
  radio.Set(P::TransmitMode, c.mode);
  if (c.state == 0) {
    // State-0 rows configure after the mode is set, so the library was given the row's mode.
    ASSERT_TRUE(radio.Configure());
  }
  // Armed only after setup so the setup calls still succeed; an empty text means nothing is
  // refused.
  if (*c.refused) Standin_Radio_Refuse(c.refused);
  std::size_t mark = 0;
  // The first use moves the mark to the end of the log, discarding the setup calls.
  Calls_Since(&mark);

  bool result = false;
  switch (c.method) {
    case Method::Connect: result = radio.Connect(); break;
    // Disconnect(false) is the ordinary disconnect; Disconnect(true) is the unplug case, which
    // ends in state 1 even when the close is refused.
    case Method::Disconnect: result = radio.Disconnect(false); break;
    case Method::Unplug: result = radio.Disconnect(true); break;
    case Method::Configure: result = radio.Configure(); break;
    case Method::StartTx: result = radio.StartTx(); break;
    case Method::StopTx: result = radio.StopTx(); break;
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(radio.State(), c.state_after);
  EXPECT_EQ(radio.LastErrorMessage(), c.message);
  EXPECT_THAT(Calls_Since(&mark), ElementsAreArray(c.calls));
}

// Shared text for every method that needs a connection and is called in state 1; note the two
// spaces after the full stop.
const char* const Not_Connected = "PW3391A is not connected.  Call the Connect method to initialise the connection.";

// Points to note in the rows: the packet count is sent only for a counted burst (mode 3), and with
// PPDU type 1 no secondary channel is sent. A counted StartTx returns to state 0 and logs "1000
// sent", while a continuous one stays in state 2. A refused call leaves the state unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, Method_In_State,
    ::testing::Values(
        Method_Case{"ConnectWhenDisconnected", 1, 3, Method::Connect, "", true, 0, "", {"DUT_Open"}},
        Method_Case{"ConnectRefused", 1, 3, Method::Connect, "DUT_Open", false, 1, "Failed to connect to PW3391A",
                    {"DUT_Open"}},
        Method_Case{"ConnectWhenIdle", 0, 3, Method::Connect, "", false, 0, "PW3391A is already connected", {}},
        Method_Case{"ConnectWhenTransmitting", 2, 2, Method::Connect, "", false, 2, "PW3391A is already connected", {}},
        Method_Case{"DisconnectWhenIdle", 0, 3, Method::Disconnect, "", true, 1, "", {"DUT_Close"}},
        Method_Case{"DisconnectRefused", 0, 3, Method::Disconnect, "DUT_Close", false, 0,
                    "Failed to disconnect from PW3391A", {"DUT_Close"}},
        Method_Case{"DisconnectWhenDisconnected", 1, 3, Method::Disconnect, "", false, 1,
                    "PW3391A is already disconnected", {}},
        Method_Case{"DisconnectWhenTransmitting", 2, 2, Method::Disconnect, "", false, 2,
                    "PW3391A is transmitting. Call StopTx before Disconnect.", {}},
        // An unplugged radio is disconnected whatever the library says, even mid-transmission.
        Method_Case{"UnplugWhenCloseRefused", 0, 3, Method::Unplug, "DUT_Close", true, 1, "", {"DUT_Close"}},
        Method_Case{"UnplugWhenTransmitting", 2, 2, Method::Unplug, "", true, 1, "", {"DUT_Close"}},
        Method_Case{"ConfigureWhenDisconnected", 1, 3, Method::Configure, "", false, 1, Not_Connected, {}},
        Method_Case{"ConfigureWhenTransmitting", 2, 2, Method::Configure, "", false, 2,
                    "PW3391A is transmitting.  Call StopTx before Configure.", {}},
        Method_Case{"ConfigureCountedBurst", 0, 3, Method::Configure, "", true, 0, "",
                    {"DUT_Set_WLAN_Std(4)", "DUT_Set_Channel(7)", "DUT_Set_NPPDUType(1)", "DUT_Set_NMCSIndex(7)",
                     "DUT_Set_NGuardInterval(1)", "DUT_Set_Packet_Count(1000)", "DUT_Set_Packet_Length(1200)",
                     "DUT_Set_Tx_MAC_Filter(001122334455)", "DUT_Set_Packet_Interval(100)", "DUT_Set_Tx_Mode(3)"}},
        Method_Case{"ConfigureContinuous", 0, 2, Method::Configure, "", true, 0, "",
                    {"DUT_Set_WLAN_Std(4)", "DUT_Set_Channel(7)", "DUT_Set_NPPDUType(1)", "DUT_Set_NMCSIndex(7)",
                     "DUT_Set_NGuardInterval(1)", "DUT_Set_Packet_Length(1200)",
                     "DUT_Set_Tx_MAC_Filter(001122334455)", "DUT_Set_Packet_Interval(100)", "DUT_Set_Tx_Mode(2)"}},
        Method_Case{"StartWhenDisconnected", 1, 3, Method::StartTx, "", false, 1, Not_Connected, {}},
        Method_Case{"StartWhenTransmitting", 2, 2, Method::StartTx, "", false, 2, "PW3391A is already transmitting.",
                    {}},
        Method_Case{"StartCountedBurst", 0, 3, Method::StartTx, "", true, 0, "", {"DUT_Start_Tx: 1000 sent"}},
        Method_Case{"StartContinuous", 0, 2, Method::StartTx, "", true, 2, "", {"DUT_Start_Tx"}},
        Method_Case{"StartRefused", 0, 3, Method::StartTx, "DUT_Start_Tx", false, 0,
                    "Failed to start packet transmission", {"DUT_Start_Tx"}},
        Method_Case{"StopWhenTransmitting", 2, 2, Method::StopTx, "", true, 0, "", {"DUT_Stop_Tx"}},
        // A counted burst may have ended on its own: the stop still goes to the radio.
        Method_Case{"StopAfterCountedBurst", 0, 3, Method::StopTx, "", true, 0, "", {"DUT_Stop_Tx"}},
        Method_Case{"StopWhenIdleContinuous", 0, 2, Method::StopTx, "", false, 0, "PW3391A is not transmitting.", {}},
        Method_Case{"StopRefused", 2, 2, Method::StopTx, "DUT_Stop_Tx", false, 2, "Failed to stop packet transmission",
                    {"DUT_Stop_Tx"}},
        // A stop never makes a radio that was not connected look connected.
        Method_Case{"StopWhenDisconnected", 1, 3, Method::StopTx, "", false, 1, "Failed to stop packet transmission",
                    {"DUT_Stop_Tx"}}),
    Row_Name);

// With PPDU type 5, Configure adds the secondary channel between the channel and the PPDU type.
// Only the first four calls are checked.
TEST_F(Radio_Test, FortyMegahertzSendsTheSecondaryChannelBeforeThePpduType) {
  ASSERT_TRUE(radio.Connect());
  radio.Set(P::PPDUType, 5);
  radio.Set(P::SecondaryChannel, -1);
  std::size_t mark = 0;
  Calls_Since(&mark);
  ASSERT_TRUE(radio.Configure());
  const auto calls = Calls_Since(&mark);
  // Guarantees that the four-element slice below stays inside the vector.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 4),
              ElementsAre("DUT_Set_WLAN_Std(4)", "DUT_Set_Channel(7)", "DUT_Set_NSecondaryChannel(-1)",
                          "DUT_Set_NPPDUType(5)"));
}

struct Configure_Step {
  const char* call;
  const char* refusal;
};

class Configure_Refusal : public Radio_Test, public ::testing::WithParamInterface<Configure_Step> {};

// Refusing any one step makes Configure return false with that step's own text, send nothing after
// it, and leave the radio connected in state 0.
TEST_P(Configure_Refusal, StopsAtTheRefusedStepWithItsText) {
  ASSERT_TRUE(radio.Connect());
  radio.Set(P::PPDUType, 2);  // every step is sent
  // From now on, the named library call answers 0.
  Standin_Radio_Refuse(GetParam().call);
  std::size_t mark = 0;
  Calls_Since(&mark);
  EXPECT_FALSE(radio.Configure());
  EXPECT_EQ(radio.LastErrorMessage(), GetParam().refusal);
  const auto calls = Calls_Since(&mark);
  ASSERT_FALSE(calls.empty());
  // Strips the argument list, so a logged "DUT_Set_Channel(7)" compares equal to
  // "DUT_Set_Channel". The last logged call must be the refused one.
  EXPECT_EQ(calls.back().substr(0, calls.back().find('(')), GetParam().call);
  EXPECT_EQ(radio.State(), 0);
}

// The eleven steps are listed in the order Configure sends them; each row is named after its call.
INSTANTIATE_TEST_SUITE_P(
    Table, Configure_Refusal,
    ::testing::Values(Configure_Step{"DUT_Set_WLAN_Std", "Failed to set the WLAN standard"},
                      Configure_Step{"DUT_Set_Channel", "Failed to set the channel"},
                      Configure_Step{"DUT_Set_NSecondaryChannel", "Failed to set the secondary channel"},
                      Configure_Step{"DUT_Set_NPPDUType", "Failed to set the PPDU type"},
                      Configure_Step{"DUT_Set_NMCSIndex", "Failed to set the MCS index"},
                      Configure_Step{"DUT_Set_NGuardInterval", "Failed to set the guard interval"},
                      Configure_Step{"DUT_Set_Packet_Count", "Failed to set the number of packets"},
                      Configure_Step{"DUT_Set_Packet_Length", "Failed to set the packet length"},
                      Configure_Step{"DUT_Set_Tx_MAC_Filter", "Failed to set the tx MAC filter"},
                      Configure_Step{"DUT_Set_Packet_Interval", "Failed to set the packet interval"},
                      Configure_Step{"DUT_Set_Tx_Mode", "Failed to set the transmit mode"}),
    [](const auto& info) { return std::string(info.param.call); });

TEST_F(Radio_Test, LibraryTextsAreCutAtTheirBufferWithoutRunningPastIt) {
  std::string description, part, version;
  // Fills all three strings from the library's fixed-size buffers.
  ASSERT_TRUE(radio.GetDLLInfo(description, part, version));
  // The stand-in's description is longer than a buffer holds.
  EXPECT_EQ(description, std::string("PW3391A Control Library (simulated)").substr(0, 32));
  EXPECT_EQ(part, "KR2270X-PW3391A-SIM");
  EXPECT_EQ(version, "1.0.0");

  // A library that fills every byte and leaves no NUL.
  Radio_Api full{};
  // A lambda with no captures converts to the plain function pointer the table holds.
  full.DLL_Info = [](Radio_Info_Text* a, Radio_Info_Text* b, Radio_Info_Text* c) -> short {
    // Fills each buffer completely with one byte, leaving no terminator anywhere inside it.
    for (Radio_Info_Text* text : {a, b, c}) std::memset(*text, '\xE9', Radio_Info_Size);
    return 1;
  };
  clsPW3391AInterface filled{full};
  ASSERT_TRUE(filled.GetDLLInfo(description, part, version));
  // The version must come back as exactly Radio_Info_Size copies of that character, so reading
  // stops at the buffer's end.
  EXPECT_EQ(QString::fromStdString(version), QString(static_cast<qsizetype>(Radio_Info_Size), QChar(0xE9)));
}

// --- Libraries that cannot serve ------------------------------------------------

struct Missing_Library : ::testing::Test {
  // Sets the variable for the fixture's lifetime, so each default-built radio tries to load from a
  // path that does not exist.
  Scoped_Env library{"QUORVEL_RADIO_LIBRARY", "/nonexistent/folder/libPW3391A_Control.so"};
};

TEST_F(Missing_Library, EveryMethodSaysThePackageIsMissingAndTheStateStays) {
  // Built without a table, so it loads the library named by the variable.
  clsPW3391AInterface radio;
  std::string a, b, c;
  // Every failure here carries the same installation hint after the method's own text.
  const auto ensure = [](const char* what) {
    return std::string(what) + ". Ensure the PW3391A control package is correctly installed";
  };
  EXPECT_FALSE(radio.Connect());
  EXPECT_EQ(radio.LastErrorMessage(), ensure("Failed to connect to PW3391A"));
  EXPECT_FALSE(radio.GetDLLInfo(a, b, c));
  EXPECT_EQ(radio.LastErrorMessage(), ensure("Failed to obtain DLL information"));
  EXPECT_FALSE(radio.StopTx());  // counted burst mode: allowed in any state
  EXPECT_EQ(radio.LastErrorMessage(), ensure("Failed to stop packet transmission"));
  // None of the failed calls moved the radio out of state 1.
  EXPECT_EQ(radio.State(), 1);
}

TEST(Radio_Library_Path, IsAlwaysAFullPath) {
  {
    // A relative path is made absolute: it starts with '/' and still ends with the given relative
    // part.
    Scoped_Env library{"QUORVEL_RADIO_LIBRARY", "relative/libradio.so"};
    EXPECT_EQ(Radio_Library_Path().front(), '/');
    EXPECT_THAT(Radio_Library_Path(), ::testing::EndsWith("/relative/libradio.so"));
  }
  // With the variable empty, the library file is looked for in the program folder.
  Scoped_Env library{"QUORVEL_RADIO_LIBRARY", ""};
  Scoped_Env folder{"QUORVEL_PROGRAM_DIR", "/opt/quorvel/bin"};
  EXPECT_EQ(Radio_Library_Path(), "/opt/quorvel/bin/libPW3391A_Control.so");
  // The driver path is also built under the program folder.
  EXPECT_EQ(Radio_Driver_Path(), "/opt/quorvel/bin/Driver/bcmwlhigh5.sys");
}

// Loads a library that provides only some of the calls. Connect and Disconnect work, while calls
// that cannot be made report the installation hint.
TEST(Partial_Library, CallsItLacksFailWithoutStrandingTheRadio) {
  Scoped_Env library{"QUORVEL_RADIO_LIBRARY", QUORVEL_PARTIAL_RADIO_LIBRARY};
  clsPW3391AInterface radio;
  const std::string ensure = ". Ensure the PW3391A control package is correctly installed";
  // Opening needs only the calls this library has, so Connect succeeds.
  ASSERT_TRUE(radio.Connect());
  EXPECT_FALSE(radio.Configure());  // no transmit mode call
  EXPECT_EQ(radio.LastErrorMessage(), "Failed to configure the PW3391A" + ensure);
  // A counted burst whose start cannot be made at all is not left transmitting.
  EXPECT_FALSE(radio.StartTx());
  EXPECT_EQ(radio.LastErrorMessage(), "Failed to start packet transmission" + ensure);
  // The radio stays in state 0 rather than 2.
  EXPECT_EQ(radio.State(), 0);
  EXPECT_FALSE(radio.StopTx());
  EXPECT_EQ(radio.LastErrorMessage(), "Failed to stop packet transmission" + ensure);
  // Closing still works, and the radio returns to state 1.
  EXPECT_TRUE(radio.Disconnect(false));
  EXPECT_EQ(radio.State(), 1);
}

// --- The engineering panel ---------------------------------------------------------

QString Text_Of(Engineering& panel, const char* label) { return panel.findChild<QLabel*>(label)->text(); }

TEST(Engineering_Panel, WithoutThePackageShowsNotFoundAndTheConnectFailure) {
  Scoped_Env library{"QUORVEL_RADIO_LIBRARY", "/nonexistent/folder/libPW3391A_Control.so"};
  // Built without a table, so the panel loads the library named by the variable.
  Engineering panel;
  EXPECT_EQ(panel.windowTitle(), "Quorvel Engineering Panel");
  EXPECT_TRUE(panel.RelLabel->text().startsWith("Quorvel Version: "));
  EXPECT_EQ(panel.tabMain->currentIndex(), 0);
  // Both version labels show the same text when the library cannot be loaded.
  EXPECT_EQ(Text_Of(panel, "lblDLLVersion"), "NOT FOUND");
  EXPECT_EQ(Text_Of(panel, "lblBCDVersion"), "NOT FOUND");
  EXPECT_EQ(Text_Of(panel, "lblConnectState"), "Disconnected");

  // Each refusal is added to the error list as "<method>: <message>" followed by a newline.
  panel.findChild<QPushButton*>("cmdConnect")->click();
  EXPECT_EQ(panel.txtErrMessages->toPlainText(),
            "Connect: Failed to connect to PW3391A. Ensure the PW3391A control package is correctly installed\n");
  panel.findChild<QPushButton*>("cmdClearErrorMessages")->click();
  EXPECT_EQ(panel.txtErrMessages->toPlainText(), "");
}

TEST(Engineering_Panel, ButtonsDriveItsOwnRadioAndListTheRefusals) {
  Standin_Radio_Reset();
  // The panel drives its own radio over the shared Standin table, whose log was cleared just
  // above.
  Engineering panel(Standin(), nullptr);
  const auto press = [&](const char* name) { panel.findChild<QPushButton*>(name)->click(); };
  press("cmdConnect");
  EXPECT_EQ(Text_Of(panel, "lblConnectState"), "Connected");
  press("cmdConfigure");
  press("cmdStartTx");  // a counted burst: over when the call returns
  EXPECT_EQ(Text_Of(panel, "lblConnectState"), "Connected");
  // A second Connect is refused and listed; the Disconnect that follows closes the radio.
  press("cmdConnect");
  press("cmdDisconnect");
  // Already disconnected, so the stop still reaches the library but is refused (compare
  // StopWhenDisconnected).
  press("cmdStopTx");
  EXPECT_EQ(Text_Of(panel, "lblConnectState"), "Disconnected");
  // Only the refusals are listed; the calls that succeeded add nothing.
  EXPECT_EQ(panel.txtErrMessages->toPlainText(),
            "Connect: PW3391A is already connected\nStopTx: Failed to stop packet transmission\n");
  // Open, the ten settings of a counted burst, the burst, close; the refused stop too.
  const auto& calls = Standin_Radio_Calls();
  // Fourteen = one open + ten counted-burst settings + the burst + the close + the refused stop.
  ASSERT_EQ(calls.size(), 14u);
  EXPECT_EQ(calls.front(), "DUT_Open");
  EXPECT_THAT(std::vector(calls.end() - 3, calls.end()), ElementsAre("DUT_Start_Tx: 1000 sent", "DUT_Close", "DUT_Stop_Tx"));
}

TEST(Engineering_Panel, AlwaysOnTopKeepsThePlaceAndTheOtherPageIsEmpty) {
  Standin_Radio_Reset();
  Engineering panel(Standin(), nullptr);
  panel.show();
  // The panel is moved before its geometry is recorded, so the check below covers a position that
  // is not the default.
  panel.move(40, 50);
  const QRect before = panel.geometry();
  // Toggling WindowStaysOnTopHint goes through setWindowFlags, which in Qt hides the widget. The
  // panel must show itself again, in the same place and at the same size.
  panel.Aot->click();
  EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.geometry(), before);
  panel.Aot->click();
  EXPECT_FALSE(panel.windowFlags() & Qt::WindowStaysOnTopHint);

  // The second page holds nothing but a single label.
  panel.tabMain->setCurrentIndex(1);
  const auto labels = panel.tabMain->widget(1)->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), "Under Construction");
}

}  // namespace
