/*
 * Drives the instrument over VISA through a table of library entry points set by Use_Api. Every
 * library call goes through Call, which records its status. Every failure that should reach the
 * user goes through Report_Failure, which passes link-ending errors to the link-loss record and
 * shows one information box for the rest. The Session record owns the resource manager, a GPIB
 * interface session opened only for VISA over GPIB, and the instrument session. The manager must
 * be opened before an instrument, and opening it or changing the table first closes all three.
 */
#include "link/VisaPort.h"

#include "link/Instrument_Session.h"
#include "link/Link_Loss.h"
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
// Filled by Visa_Scan_Instruments by GPIB address, so entries 1 to 30 are used and entry 0 stays
// empty.
std::array<Found_Instrument, 31> Found_Instruments;

namespace {

using visa::ViStatus;

// Null until Use_Api; while null, each Call fails with VI_ERROR_SYSTEM_ERROR and Describe says the
// library is not loaded.
const Visa_Api* api_table = nullptr;
// Overwritten by every Call, successes included, and read by Last_Status and Describe_Last_Status.
ViStatus last_status = visa::VI_SUCCESS;

// What the error boxes name as the failing component.
constexpr const char* Error_Source = "VISA";

// The one way every operation reaches the library; a missing table or entry reads
// as a system error, so callers need no special case for "no VISA installed".
template <auto Entry, class... Args>
ViStatus Call(Args... args) {
  const auto entry = api_table ? api_table->*Entry : nullptr;
  last_status = entry ? entry(args...) : visa::VI_ERROR_SYSTEM_ERROR;
  return last_status;
}

std::string Describe(ViStatus status, visa::ViObject object) {
  if (!api_table) return "The VISA library is not loaded.";
  char text[256] = {};
  // The library's own text is used only when viStatusDesc exists, succeeds and writes something.
  if (api_table->viStatusDesc && api_table->viStatusDesc(object, status, text) >= 0 && text[0] != '\0') {
    return text;
  }
  char fallback[48];
  // E.g. status -1 gives "VISA error 0xFFFFFFFF": the status's bits printed as eight hex digits.
  std::snprintf(fallback, sizeof fallback, "VISA error 0x%08X", static_cast<unsigned>(status));
  return fallback;
}

// Reports a failed library call the way every operation here does; true when it failed.
bool Report_Failure(ViStatus status, visa::ViObject object) {
  if (status >= 0) return false;
  // The user hears of a lost instrument once, not once per failed call.
  if (Visa_Failure_Loses_Link(status, Describe(status, object))) return true;
  Ui().Message_Box(Describe(status, object), Error_Source, Msg_Buttons::Ok, Msg_Icon::Information);
  return true;
}

visa::ViSession Instrument() { return Session.Instrument_Session.Get(); }

// On failure `handle` keeps its old session and `status` holds the error; on success the
// assignment closes whatever session `handle` held.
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
  // A write that succeeds with nothing written also gives 0, so Visa_Write treats it as failed.
  if (Report_Failure(status, Instrument())) return 0;
  return static_cast<long>(written);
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
    // The GPIB0::INTFC session is opened only for VISA over GPIB; Visa_Srq_Asserted reads the bus
    // SRQ state through it.
    if (Link.Remote_Interface == Remote_Interface::Visa_Gpib &&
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
  // The manager opened, but the result is true only when the selected path is a VISA one.
  return Is_Visa(Link.Remote_Interface);
}

bool Visa_Open_Instrument(int address, const std::string& host) {
  Visa_Close_Instrument();
  ViStatus status = visa::VI_ERROR_INV_RSRC_NAME;
  bool opened = false;
  if (Is_Visa(Link.Remote_Interface)) {
    const auto open_timeout =
        Link.Remote_Interface == Remote_Interface::Visa_Lan ? Lan_Open_Timeout : Gpib_Open_Timeout;
    opened = Open(Instrument_Resource(Link.Remote_Interface, address, host), open_timeout, Session.Instrument_Session,
                  status);
  }
  // A device clear follows the open; if either fails the session is closed and false returned,
  // with no message box.
  if (opened) status = Call<&Visa_Api::viClear>(Instrument());
  if (!opened || status < 0) {
    Visa_Close_Instrument();
    return false;
  }
  // Set only after a successful open and clear; Visa_Close_Instrument sets it back to 0.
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

// As Gpib_Receive_Bytes: a buffer handed in again is not cleared first.
bool Visa_Read_Bytes(std::vector<std::uint8_t>& bytes, int count) {
  bytes.resize(static_cast<std::size_t>(std::max(count, 0)));
  visa::ViUInt32 received = 0;
  const ViStatus status = Call<&Visa_Api::viRead>(Instrument(), bytes.data(),
                                                  static_cast<visa::ViUInt32>(bytes.size()), &received);
  if (Report_Failure(status, Instrument())) return false;
  bytes.resize(std::min<std::size_t>(received, bytes.size()));
  return true;
}

bool Visa_Read_Status_Byte(int& status_byte) {
  visa::ViUInt16 value = 0;
  if (Report_Failure(Call<&Visa_Api::viReadSTB>(Instrument(), &value), Instrument())) return false;
  status_byte = value;
  return true;
}

bool Visa_Srq_Asserted(bool& asserted) {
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


visa::ViStatus Last_Status() { return last_status; }

std::string Describe_Last_Status() { return Describe(last_status, Instrument()); }

std::string Instrument_Resource(Remote_Interface kind, int address, const std::string& host) {
  // E.g. host "<host>" gives "TCPIP0::<host>::INSTR" and address 7 gives "GPIB0::7::INSTR"; every
  // kind but Visa_Lan gets the GPIB form.
  if (kind == Remote_Interface::Visa_Lan) return "TCPIP0::" + host + "::INSTR";
  return "GPIB0::" + Wire::Text(static_cast<long long>(address)) + "::INSTR";
}

bool Visa_Read(std::string& reply, int read_count) {
  std::vector<std::uint8_t> bytes;
  reply.clear();
  if (!Visa_Read_Bytes(bytes, read_count)) return false;
  // A reply that is empty after Wire::Trim_Blanks returns false, like a failed read.
  reply = Wire::Trim_Blanks(std::string(bytes.begin(), bytes.end()));
  return !reply.empty();
}

int Visa_Scan_Instruments() {
  Found_Instruments = {};
  int hits = 0;
  for (int address = 1; address <= 30; ++address) {
    if (!Visa_Open_Instrument(address, Link.Host_Address)) continue;
    Instrument_Session* session = Link_Session_At(0, address);
    std::string reply;
    // Addresses that do not open, or fail the "*IDN?" exchange read with a count of 50, are
    // skipped.
    if (!session || !session->Write("*IDN?") || !session->Read(reply, 50)) continue;
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    const auto fields = Wire::Split(reply, ',');
    // Missing fields become empty; e.g. a reply "A,B" fills only the first two fields after the
    // address.
    const auto field = [&](std::size_t i) { return i < fields.size() ? Wire::Trim_Blanks(fields[i]) : ""; };
    Found_Instruments[static_cast<std::size_t>(address)] = {Wire::Text(static_cast<long long>(address)), field(0),
                                                            field(1), field(2), field(3)};
    ++hits;
  }
  // -1 rather than 0 when no address answered.
  return hits > 0 ? hits : -1;
}

}  // namespace VisaPort
