#pragma once
// The external DUT radio: a three-state object over the radio's control library,
// with checked properties and readable error texts. Methods answer true or false
// and leave the reason in LastErrorMessage; only a refused property write throws.

#include "config/Dut_Radio.h"
#include "platform/Radio_Api.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// A refused property write.
class PW3391A_Error : public std::runtime_error {
 public:
  // The first number an object may define for its own errors.
  static constexpr std::uint32_t Out_Of_Range_Number = 0x80040001u;

  explicit PW3391A_Error(const std::string& description) : std::runtime_error(description) {}
  std::uint32_t Number() const { return Out_Of_Range_Number; }
  const char* Source() const { return "PW3391A Interface"; }
  std::string Description() const { return what(); }
};

enum class Radio_Property {
  WLANStandard,
  Channel,
  SecondaryChannel,
  PPDUType,
  MCSIndex,
  GuardInterval,
  TransmitMode,
  PacketLength,
  PacketCount,
  InterframeSpacing,
  Count
};

class clsPW3391AInterface {
 public:
  static constexpr std::int32_t Idle = 0;
  static constexpr std::int32_t Disconnected = 1;
  static constexpr std::int32_t Transmitting = 2;

  // Uses the library at Radio_Library_Path(), loaded at the first call that needs it
  // and tried again at the next call while it cannot be loaded.
  clsPW3391AInterface();
  // Uses `api` as it is (not owned); an entry point it lacks is a call that cannot be made.
  explicit clsPW3391AInterface(const Radio_Api& api);
  clsPW3391AInterface(clsPW3391AInterface&&) noexcept;
  clsPW3391AInterface& operator=(clsPW3391AInterface&&) noexcept;
  ~clsPW3391AInterface();

  std::int32_t State() const { return state_; }
  const std::string& LastErrorMessage() const { return last_error_; }

  std::int32_t Get(Radio_Property property) const;
  // Throw PW3391A_Error, keeping the old value, when the value is refused. Text is
  // read as a whole number, blanks around it allowed.
  void Set(Radio_Property property, std::int64_t value);
  void Set(Radio_Property property, std::string_view text);
  const std::string& MACAddress() const { return mac_address_; }
  void Set_MACAddress(std::string_view text);

  bool Connect();
  bool Disconnect(bool usb_disconnect);
  bool Configure();
  bool StartTx();
  bool StopTx();
  bool GetDLLInfo(std::string& description, std::string& part_number, std::string& version);

 private:
  struct Library;

  const Radio_Api* Api();
  bool Fail(std::string text);
  [[noreturn]] void Refuse(std::string text);

  std::unique_ptr<Library> library_;
  std::int32_t state_ = Disconnected;
  std::int32_t values_[static_cast<int>(Radio_Property::Count)];
  std::string mac_address_ = "001122334455";
  std::string last_error_;
};

// The application's radio, made on first use and kept until exit; its first use also
// installs it as the settings layer's Dut_Radio. Tests put a fresh one in place by
// assigning clsPW3391AInterface{}.
clsPW3391AInterface& Application_Radio();
