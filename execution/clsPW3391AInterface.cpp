/*
 * Wraps the radio's control library behind a three-state object. Property values live in values_,
 * checked against Rules when set, and reach the radio only when Configure sends them in a fixed
 * order. Connect moves Disconnected to Idle, StartTx moves Idle to Transmitting for continuous
 * mode, and StopTx or Disconnect move it back. The library is resolved lazily through Library::Api
 * at each call. Failures store their text and return false, while refused property writes throw.
 * Application_Radio keeps one instance and hands an adapter to the settings layer.
 */
#include "execution/clsPW3391AInterface.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace {

// The initial value seeds values_ at construction; low and high are the inclusive bounds Set
// checks.
struct Property_Rule {
  const char* name;  // as the error texts call it
  std::int32_t initial;
  std::int64_t low;
  std::int64_t high;
};

// Set treats a rule whose low bound is Short_Low as having no range worth quoting.
constexpr std::int64_t Short_Low = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t Short_High = std::numeric_limits<std::int16_t>::max();

// Channel and MCS index take any value the 16-bit library argument can carry.
constexpr std::array<Property_Rule, static_cast<std::size_t>(Radio_Property::Count)> Rules{{
    {"WLAN Standard", 4, 4, 5},
    {"Channel", 7, Short_Low, Short_High},
    {"Secondary Channel", 0, -1, 1},
    {"PPDU Type", 1, 1, 5},
    {"MCS Index", 7, Short_Low, Short_High},
    {"Guard Interval", 1, 1, 2},
    {"Transmit Mode", 3, 2, 3},
    {"Packet Length", 1200, 50, 1772},
    {"Packet Count", 1000, 1, 10000},
    {"Inter Frame Spacing", 100, 100, 1000},
}};

// Indexes by enum order, so Rules must list properties in the order of Radio_Property; Count is
// not a property.
const Property_Rule& Rule(Radio_Property property) { return Rules[static_cast<std::size_t>(property)]; }

constexpr const char* Not_Connected = "PW3391A is not connected.  Call the Connect method to initialise the connection.";

std::string Not_Installed(const char* failed) {
  return std::string(failed) + ". Ensure the PW3391A control package is correctly installed";
}

// Trims blanks at both ends and allows one leading '+'; from_chars itself takes a leading '-'. For
// example, " +42 " gives 42. "4x", "", "+" and "++4" give nothing, and so does a number beyond the
// 64-bit range.
std::optional<std::int64_t> Whole_Number(std::string_view text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The library's texts are single-byte characters, ended by a NUL or by the buffer.
std::string Library_Text(const Radio_Info_Text& buffer) {
  // Reading stops at the first NUL, or at the buffer end when there is none. Bytes are read as
  // Latin-1 and converted to a std::string through QString.
  const auto end = std::find(std::begin(buffer), std::end(buffer), '\0');
  return QString::fromLatin1(buffer, static_cast<qsizetype>(end - std::begin(buffer))).toStdString();
}

}  // namespace

// A fixed API wins. Otherwise the library is loaded on first need and loaded again at each call
// while loading keeps failing.
struct clsPW3391AInterface::Library {
  const Radio_Api* fixed = nullptr;
  Loaded_Radio_Library loaded;

  const Radio_Api* Api() {
    if (fixed) return fixed;
    if (!loaded.library) loaded = Load_Radio_Library_From(Radio_Library_Path());
    return loaded.library ? &loaded.api : nullptr;
  }
};

clsPW3391AInterface::clsPW3391AInterface() : library_(std::make_unique<Library>()) {
  // Every property starts at its rule's initial value, for example Packet Length 1200.
  for (std::size_t i = 0; i < Rules.size(); ++i) values_[i] = Rules[i].initial;
}

// Delegates so values are seeded first. With a fixed API, no library is ever loaded.
clsPW3391AInterface::clsPW3391AInterface(const Radio_Api& api) : clsPW3391AInterface() { library_->fixed = &api; }

clsPW3391AInterface::clsPW3391AInterface(clsPW3391AInterface&&) noexcept = default;
clsPW3391AInterface& clsPW3391AInterface::operator=(clsPW3391AInterface&&) noexcept = default;
clsPW3391AInterface::~clsPW3391AInterface() = default;

const Radio_Api* clsPW3391AInterface::Api() { return library_->Api(); }

// Returns false so that failing methods can end with `return Fail(...)`.
bool clsPW3391AInterface::Fail(std::string text) {
  last_error_ = std::move(text);
  return false;
}

// The stored message equals the exception text, so LastErrorMessage also explains a throw.
void clsPW3391AInterface::Refuse(std::string text) {
  last_error_ = std::move(text);
  throw PW3391A_Error(last_error_);
}

std::int32_t clsPW3391AInterface::Get(Radio_Property property) const {
  return values_[static_cast<std::size_t>(property)];
}

// The check comes before the store, so a refused value leaves the old one, and a value within the
// rule always fits 32 bits. For example, Packet Length 49 throws with "Valid range is 50 to 1772",
// while Channel 40000 throws "is invalid".
void clsPW3391AInterface::Set(Radio_Property property, std::int64_t value) {
  const Property_Rule& rule = Rule(property);
  if (value < rule.low || value > rule.high) {
    // Properties open to any 16-bit value have no range to quote.
    if (rule.low == Short_Low) Refuse(std::string("Value for ") + rule.name + " is invalid.");
    Refuse(std::string("Value for ") + rule.name + " is out of range.  Valid range is " + std::to_string(rule.low) +
           " to " + std::to_string(rule.high));
  }
  values_[static_cast<std::size_t>(property)] = static_cast<std::int32_t>(value);
}

// Text that is not a whole number is refused here; a parsed number then goes through the range
// check. For example, " 1500 " sets Packet Length to 1500.
void clsPW3391AInterface::Set(Radio_Property property, std::string_view text) {
  const std::optional<std::int64_t> value = Whole_Number(text);
  if (!value) Refuse(std::string("Value for ") + Rule(property).name + " is invalid.");
  Set(property, *value);
}

// The address must be exactly 12 hex digits without separators. Length is checked before the
// digits, and the text is kept as given, with case unchanged.
void clsPW3391AInterface::Set_MACAddress(std::string_view text) {
  if (text.size() != 12) Refuse("MAC address must have 12 characters.");
  if (!std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; }))
    Refuse("MAC address is invalid.");
  mac_address_ = std::string(text);
}

// Connecting is allowed only from Disconnected. A zero from the library call counts as failure and
// leaves the state unchanged.
bool clsPW3391AInterface::Connect() {
  if (state_ != Disconnected) return Fail("PW3391A is already connected");
  const Radio_Api* api = Api();
  if (!api || !api->DUT_Open) return Fail(Not_Installed("Failed to connect to PW3391A"));
  if (api->DUT_Open() == 0) return Fail("Failed to connect to PW3391A");
  state_ = Idle;
  return true;
}

// With usb_disconnect set, the state becomes Disconnected even when closing failed or no library
// could be found. Without it, a failed close keeps the old state.
bool clsPW3391AInterface::Disconnect(bool usb_disconnect) {
  if (state_ == Disconnected) return Fail("PW3391A is already disconnected");
  // An unplugged radio is gone whatever it was doing; only a radio still plugged in
  // has to stop first.
  if (state_ == Transmitting && !usb_disconnect) return Fail("PW3391A is transmitting. Call StopTx before Disconnect.");
  const Radio_Api* api = Api();
  const bool callable = api && api->DUT_Close;
  const bool closed = callable && api->DUT_Close() != 0;
  if (!closed && !usb_disconnect)
    return Fail(callable ? "Failed to disconnect from PW3391A" : Not_Installed("Failed to disconnect from PW3391A"));
  state_ = Disconnected;
  return true;
}

// Only an Idle radio is configured. The steps run in order, with the MAC filter between the two
// groups, so the interval and transmit mode are set last. The first failure stops the run, and
// settings already sent stay on the radio.
bool clsPW3391AInterface::Configure() {
  if (state_ == Transmitting) return Fail("PW3391A is transmitting.  Call StopTx before Configure.");
  if (state_ == Disconnected) return Fail(Not_Connected);
  const Radio_Api* api = Api();
  if (!api) return Fail(Not_Installed("Failed to configure the PW3391A"));

  struct Step {
    Radio_Api::Set entry;
    Radio_Property property;
    bool wanted;
    const char* refused;
  };
  const auto value = [this](Radio_Property property) { return Get(property); };
  // The secondary channel is sent only when the PPDU type is not 1, and the packet count only in
  // transmit mode 3.
  const Step steps_before_mac[] = {
      {api->DUT_Set_WLAN_Std, Radio_Property::WLANStandard, true, "Failed to set the WLAN standard"},
      {api->DUT_Set_Channel, Radio_Property::Channel, true, "Failed to set the channel"},
      {api->DUT_Set_NSecondaryChannel, Radio_Property::SecondaryChannel, value(Radio_Property::PPDUType) != 1,
       "Failed to set the secondary channel"},
      {api->DUT_Set_NPPDUType, Radio_Property::PPDUType, true, "Failed to set the PPDU type"},
      {api->DUT_Set_NMCSIndex, Radio_Property::MCSIndex, true, "Failed to set the MCS index"},
      {api->DUT_Set_NGuardInterval, Radio_Property::GuardInterval, true, "Failed to set the guard interval"},
      {api->DUT_Set_Packet_Count, Radio_Property::PacketCount, value(Radio_Property::TransmitMode) == 3,
       "Failed to set the number of packets"},
      {api->DUT_Set_Packet_Length, Radio_Property::PacketLength, true, "Failed to set the packet length"},
  };
  const Step steps_after_mac[] = {
      {api->DUT_Set_Packet_Interval, Radio_Property::InterframeSpacing, true, "Failed to set the packet interval"},
      {api->DUT_Set_Tx_Mode, Radio_Property::TransmitMode, true, "Failed to set the transmit mode"},
  };
  // A skipped step never looks at its entry point. Values are cast to short, and the ranges in
  // Rules keep each of them inside 16 bits.
  const auto send = [&](const Step& step) -> bool {
    if (!step.wanted) return true;
    if (!step.entry) return Fail(Not_Installed("Failed to configure the PW3391A"));
    if (step.entry(static_cast<short>(value(step.property))) == 0) return Fail(step.refused);
    return true;
  };

  for (const Step& step : steps_before_mac)
    if (!send(step)) return false;
  if (!api->DUT_Set_Tx_MAC_Filter) return Fail(Not_Installed("Failed to configure the PW3391A"));
  if (api->DUT_Set_Tx_MAC_Filter(mac_address_.c_str()) == 0) return Fail("Failed to set the tx MAC filter");
  for (const Step& step : steps_after_mac)
    if (!send(step)) return false;
  return true;
}

// Mode 2 is continuous; any other mode is a counted burst.
bool clsPW3391AInterface::StartTx() {
  if (state_ == Disconnected) return Fail(Not_Connected);
  if (state_ == Transmitting) return Fail("PW3391A is already transmitting.");
  const Radio_Api* api = Api();
  // A start that cannot be made leaves the radio as it was: marking it as
  // transmitting would need a StopTx that cannot be made either.
  if (!api || !api->DUT_Start_Tx) return Fail(Not_Installed("Failed to start packet transmission"));
  const bool continuous = Get(Radio_Property::TransmitMode) == 2;
  // The call returns only once a counted burst has been handed over.
  if (!continuous) state_ = Transmitting;
  const bool started = api->DUT_Start_Tx() != 0;
  // A continuous start that succeeds stays Transmitting. A burst that has finished, or any failed
  // start, returns to Idle.
  state_ = started && continuous ? Transmitting : Idle;
  // Fail runs only when the start failed, because of the short-circuit.
  return started || Fail("Failed to start packet transmission");
}

bool clsPW3391AInterface::StopTx() {
  // A counted burst may have ended on its own, so its stop is always allowed.
  if (state_ != Transmitting && Get(Radio_Property::TransmitMode) != 3) return Fail("PW3391A is not transmitting.");
  const Radio_Api* api = Api();
  if (!api || !api->DUT_Stop_Tx) return Fail(Not_Installed("Failed to stop packet transmission"));
  if (api->DUT_Stop_Tx() == 0) return Fail("Failed to stop packet transmission");
  // Stopping never connects a radio that was not.
  if (state_ == Transmitting) state_ = Idle;
  return true;
}

// The buffers are zero-filled, so a text the library leaves untouched reads as empty. The outputs
// are written only when the call succeeds.
bool clsPW3391AInterface::GetDLLInfo(std::string& description, std::string& part_number, std::string& version) {
  const Radio_Api* api = Api();
  if (!api || !api->DLL_Info) return Fail(Not_Installed("Failed to obtain DLL information"));
  Radio_Info_Text texts[3] = {};
  if (api->DLL_Info(&texts[0], &texts[1], &texts[2]) == 0) return Fail("Failed to obtain DLL information");
  description = Library_Text(texts[0]);
  part_number = Library_Text(texts[1]);
  version = Library_Text(texts[2]);
  return true;
}

namespace {

// The settings layer's view of the application's radio.
class Application_Dut_Radio final : public Dut_Radio {
 public:
  // Holds a reference, so the radio must outlive this adapter; Application_Radio's statics are
  // built in that order.
  explicit Application_Dut_Radio(clsPW3391AInterface& radio) : radio_(radio) {}
  // Any state other than Idle or Transmitting is reported as Disconnected.
  State Current_State() override {
    switch (radio_.State()) {
      case clsPW3391AInterface::Idle:
        return State::Idle;
      case clsPW3391AInterface::Transmitting:
        return State::Transmitting;
      default:
        return State::Disconnected;
    }
  }
  // The bool results are dropped; the reason stays in LastErrorMessage. The reset flag is passed
  // on as usb_disconnect.
  void Connect() override { radio_.Connect(); }
  void Disconnect(bool reset) override { radio_.Disconnect(reset); }

 private:
  clsPW3391AInterface& radio_;
};

}  // namespace

// The function-local statics are built once, on the first call: the radio, then its adapter, then
// one Use_Dut_Radio call. That call's result is held only so that it is made just once.
clsPW3391AInterface& Application_Radio() {
  static clsPW3391AInterface radio;
  static Application_Dut_Radio as_dut_radio(radio);
  [[maybe_unused]] static Dut_Radio* const replaced = Use_Dut_Radio(&as_dut_radio);
  return radio;
}
