#include "link/VisaPort.h"

#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace VisaPort {

Visa_Session_Record Session;
std::array<Found_Instrument, 31> Found_Instruments;

namespace {

using visa::ViStatus;

const Visa_Api* api_table = nullptr;

// What the error boxes name as the failing component.
constexpr const char* Error_Source = "VISA";

constexpr int Lan_Interface = 3;
constexpr int Visa_Gpib_Interface = 1;
constexpr int Request_Service = 64;
constexpr int Poll_Period_Ms = 20;

// The one way every operation reaches the library; a missing table or entry reads
// as a system error, so callers need no special case for "no VISA installed".
template <auto Entry, class... Args>
ViStatus Call(Args... args) {
  const auto entry = api_table ? api_table->*Entry : nullptr;
  if (!entry) return visa::VI_ERROR_SYSTEM_ERROR;
  return entry(args...);
}

std::string Describe(ViStatus status, visa::ViObject object) {
  if (!api_table) return "The VISA library is not loaded.";
  char text[256] = {};
  if (api_table->viStatusDesc && api_table->viStatusDesc(object, status, text) >= 0 && text[0] != '\0') {
    return text;
  }
  char fallback[48];
  std::snprintf(fallback, sizeof fallback, "VISA error 0x%08X", static_cast<unsigned>(status));
  return fallback;
}

// Reports a failed library call the way every operation here does; true when it failed.
bool Report_Failure(ViStatus status, visa::ViObject object) {
  if (status >= 0) return false;
  Ui().Message_Box(Describe(status, object), Error_Source, Msg_Buttons::Ok, Msg_Icon::Information);
  return true;
}

visa::ViSession Instrument() { return Session.Instrument_Session.Get(); }

bool Open(const std::string& resource, std::chrono::milliseconds open_timeout, Visa_Handle& handle,
          ViStatus& status) {
  visa::ViSession session = 0;
  status = Call<&Visa_Api::viOpen>(Session.Resource_Manager.Get(), resource.c_str(), visa::VI_NO_LOCK,
                                   static_cast<visa::ViUInt32>(open_timeout.count()), &session);
  if (status < 0) return false;
  handle = Visa_Handle(api_table, session);
  return true;
}

// Count written, 0 after a failure (already reported).
long Write_Count(const std::string& text) {
  // Commands end in a line feed; the session also marks the last byte with END.
  const std::string message = text + "\n";
  visa::ViUInt32 written = 0;
  const ViStatus status =
      Call<&Visa_Api::viWrite>(Instrument(), reinterpret_cast<const unsigned char*>(message.data()),
                               static_cast<visa::ViUInt32>(message.size()), &written);
  if (Report_Failure(status, Instrument())) return 0;
  return static_cast<long>(written);
}

bool Read_Bytes(std::vector<std::uint8_t>& bytes, int count) {
  bytes.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
  visa::ViUInt32 received = 0;
  const ViStatus status = Call<&Visa_Api::viRead>(Instrument(), bytes.data(),
                                                  static_cast<visa::ViUInt32>(bytes.size()), &received);
  if (Report_Failure(status, Instrument())) return false;
  bytes.resize(std::min<std::size_t>(received, bytes.size()));
  return true;
}

bool Read_Status_Byte(int& status_byte) {
  visa::ViUInt16 value = 0;
  if (Report_Failure(Call<&Visa_Api::viReadSTB>(Instrument(), &value), Instrument())) return false;
  status_byte = value;
  return true;
}

// VISA over GPIB reads the status byte only while the SRQ line is up: a serial poll
// releases the request, and polling an idle bus would only slow the instrument.
bool Srq_Asserted(bool& asserted) {
  visa::ViInt16 state = visa::VI_STATE_UNASSERTED;
  const visa::ViSession intfc = Session.Interface_Session.Get();
  if (Report_Failure(Call<&Visa_Api::viGetAttribute>(intfc, visa::VI_ATTR_GPIB_SRQ_STATE,
                                                     static_cast<void*>(&state)),
                     intfc)) {
    return false;
  }
  asserted = state == visa::VI_STATE_ASSERTED;
  return true;
}

}  // namespace

Visa_Handle& Visa_Handle::operator=(Visa_Handle&& other) noexcept {
  if (this != &other) {
    Close();
    api_ = other.api_;
    session_ = std::exchange(other.session_, 0);
  }
  return *this;
}

void Visa_Handle::Close() {
  const visa::ViSession session = std::exchange(session_, 0);
  if (session != 0 && api_ && api_->viClose) api_->viClose(session);
}

void Use_Api(const Visa_Api* api) {
  Visa_Close_All();
  api_table = api;
}

bool Visa_Open_Resource_Manager() {
  // Closing a resource manager closes every session it opened, so the sessions go first.
  Visa_Close_All();
  visa::ViSession manager = 0;
  ViStatus status = Call<&Visa_Api::viOpenDefaultRM>(&manager);
  visa::ViObject failed_object = 0;
  if (status >= 0) {
    Session.Resource_Manager = Visa_Handle(api_table, manager);
    if (Link.Remote_Interface == Visa_Gpib_Interface &&
        !Open("GPIB0::INTFC", Gpib_Open_Timeout, Session.Interface_Session, status)) {
      failed_object = manager;
    }
  }
  if (status < 0) {
    const std::string description = Describe(status, failed_object);
    Visa_Close_All();
    Ui().Message_Box(description + " (Error No. " + Wire::Text(static_cast<long long>(status)) + ")\n\n" +
                         "GPIB hardware or driver software may be missing.",
                     std::string("Error: ") + Error_Source, Msg_Buttons::Ok, Msg_Icon::Error);
    return false;
  }
  return Link.Remote_Interface == Visa_Gpib_Interface || Link.Remote_Interface == Lan_Interface;
}

bool Visa_Open_Instrument(int address, const std::string& host) {
  Visa_Close_Instrument();
  ViStatus status = visa::VI_ERROR_INV_RSRC_NAME;
  bool opened = false;
  if (Link.Remote_Interface == Visa_Gpib_Interface) {
    opened = Open("GPIB0::" + Wire::Text(static_cast<long long>(address)) + "::INSTR", Gpib_Open_Timeout,
                  Session.Instrument_Session, status);
  } else if (Link.Remote_Interface == Lan_Interface) {
    opened = Open("TCPIP0::" + host + "::INSTR", Lan_Open_Timeout, Session.Instrument_Session, status);
  }
  if (opened) status = Call<&Visa_Api::viClear>(Instrument());
  if (!opened || status < 0) {
    Visa_Close_Instrument();
    return false;
  }
  Session.Session_Address = address;
  return true;
}

void Visa_Close_Instrument() {
  Session.Instrument_Session.Close();
  Session.Session_Address = 0;
}

void Visa_Close_All() {
  Visa_Close_Instrument();
  Session.Interface_Session.Close();
  Session.Resource_Manager.Close();
}

bool Visa_Device_Clear() {
  return !Report_Failure(Call<&Visa_Api::viClear>(Instrument()), Instrument());
}

bool Visa_Write(const std::string& text) { return Write_Count(text) > 0; }

bool Visa_Send_Command(const std::string& text, std::chrono::seconds timeout) {
  if (Write_Count(text) <= 0) return false;
  if (!Visa_Wait_Status(32, timeout)) {
    Visa_Device_Clear();
    return false;
  }
  if (!Visa_Read_ESR()) return false;
  if (Session.Last_ESR_Code != 1) {
    Link_Hooks.Show_Instrument_Errors();
    return false;
  }
  return true;
}

bool Visa_Query(const std::string& text, std::string& reply, int read_count) {
  reply.clear();
  if (Write_Count(text) <= 0) return false;
  return Visa_Read(reply, read_count);
}

bool Visa_Read(std::string& reply, int read_count) {
  std::vector<std::uint8_t> bytes;
  reply.clear();
  if (!Read_Bytes(bytes, read_count)) return false;
  reply = Wire::Trim_Blanks(std::string(bytes.begin(), bytes.end()));
  return !reply.empty();
}

bool Visa_Read_Binary_Block(const std::string& command, std::span<float> values, int byte_count,
                            int& value_count) {
  value_count = 0;
  if (Write_Count("*CLS;*ESE 57;*SRE 48;" + command) <= 0) return false;
  // Trace blocks can take long to compute; the user's Stop ends the wait instead.
  if (!Visa_Wait_Status(16, std::chrono::seconds(10000))) {
    Visa_Device_Clear();
    return false;
  }
  std::vector<std::uint8_t> block;
  if (!Read_Bytes(block, byte_count)) return false;

  // The header is seven comma-terminated fields within the first 51 bytes.
  constexpr std::size_t Header_Limit = 51;
  std::size_t commas = 0;
  std::size_t seventh = 0;
  for (std::size_t i = 0; i < std::min(block.size(), Header_Limit) && commas < 7; ++i) {
    if (block[i] == ',' && ++commas == 7) seventh = i;
  }
  if (commas < 7) return false;
  const auto fields = Wire::Split(std::string(block.begin(), block.begin() + seventh), ',');
  const double declared = Wire::Number(fields[6]);
  if (!(declared >= 0.0)) return false;
  const auto count = static_cast<std::size_t>(std::llround(declared));
  if (values.size() < count + 1) {
    Ui().Message_Box("Array Size too small for memory copy", "Quorvel Internal Error", Msg_Buttons::Ok,
                     Msg_Icon::Warning);
    return false;
  }
  const std::size_t data = seventh + 1;
  // A block cut short must not be read past its end.
  if (block.size() < data || (block.size() - data) / 4 < count) return false;
  for (std::size_t i = 0; i < count; ++i) values[i] = Wire::Le_Float(&block[data + 4 * i]);
  value_count = static_cast<int>(count);
  return true;
}

int Visa_Scan_Instruments() {
  Found_Instruments = {};
  int hits = 0;
  for (int address = 1; address <= 30; ++address) {
    if (!Visa_Open_Instrument(address, Link.Host_Address)) continue;
    std::string reply;
    if (!Visa_Query("*IDN?", reply, 50)) continue;
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    const auto fields = Wire::Split(reply, ',');
    const auto field = [&](std::size_t i) { return i < fields.size() ? Wire::Trim_Blanks(fields[i]) : ""; };
    Found_Instruments[static_cast<std::size_t>(address)] = {Wire::Text(static_cast<long long>(address)), field(0),
                                                            field(1), field(2), field(3)};
    ++hits;
  }
  return hits > 0 ? hits : -1;
}

bool Visa_Wait_Status(int mask, std::chrono::seconds timeout) {
  Link.Abort_Requested = false;
  Busy_Cursor_Scope busy(Run.Test_Idle);
  const int awaited = mask | (Link.Remote_Interface == Lan_Interface ? Request_Service : 0);
  const std::int64_t start = Ui().Monotonic_Ms();
  const std::int64_t limit_ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  int status_byte = 0;
  for (;;) {
    if (Ui().Monotonic_Ms() - start > limit_ms) return false;
    bool poll = true;
    if (Link.Remote_Interface == Visa_Gpib_Interface && !Srq_Asserted(poll)) return false;
    if (poll && !Read_Status_Byte(status_byte)) return false;
    if ((status_byte & awaited) == awaited) return true;
    Ui().Process_Events();
    if (Link.Abort_Requested) return false;
    Ui().Sleep_Ms(Poll_Period_Ms);
  }
}

bool Visa_Read_ESR() {
  std::string reply;
  if (!Visa_Query("*ESR?", reply, 5)) return false;
  const long value = std::lround(Wire::Number(reply));
  // Checked from the lowest bit up so that the most serious error wins.
  constexpr std::pair<int, int> Codes[] = {{1, 1}, {8, 4}, {16, 3}, {32, 5}};
  Session.Last_ESR_Code = 0;
  for (const auto& [bit, code] : Codes) {
    if (value & bit) Session.Last_ESR_Code = code;
  }
  return true;
}

}  // namespace VisaPort
