// The VISA half of the stand-ins: resource managers and message-based sessions on
// GPIB board 0 and on the LAN instrument, kept in one table that owns every handle.

#include "simulator/standin/Standin.h"
#include "simulator/standin/Standin_Core.h"
#include "simulator/standin/Standin_Entry_Points.h"
#include "simulator/standin/Visa_Resource.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace standin_visa {

namespace {

// Completion codes beyond the few the program's own table names.
constexpr ViStatus VI_WARN_NULL_OBJECT = 0x3FFF0082;
constexpr ViStatus VI_WARN_UNKNOWN_STATUS = 0x3FFF0085;
constexpr ViStatus VI_ERROR_INV_ACC_MODE = static_cast<ViStatus>(0xBFFF0013);
constexpr ViStatus VI_ERROR_ALLOC = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus VI_ERROR_NSUP_OPER = static_cast<ViStatus>(0xBFFF0067);
constexpr ViStatus VI_ERROR_USER_BUF = static_cast<ViStatus>(0xBFFF0072);

struct Status_Text {
  ViStatus status;
  const char* text;
};
constexpr Status_Text Status_Texts[] = {
    {VI_SUCCESS, "Operation completed successfully."},
    {VI_SUCCESS_TERM_CHAR, "The read ended at the termination character."},
    {VI_SUCCESS_MAX_CNT, "The read ended because the buffer filled before the end of the message."},
    {VI_WARN_NULL_OBJECT, "The object reference is null; nothing was closed."},
    {VI_WARN_UNKNOWN_STATUS, "The status code is not known."},
    {VI_ERROR_SYSTEM_ERROR, "The stand-in VISA library has no link to the simulator "
                            "(QUORVEL_SIMULATOR unset or not a loopback address)."},
    {VI_ERROR_INV_OBJECT, "The session or object reference is not valid (never opened, or closed)."},
    {VI_ERROR_RSRC_NFOUND, "The resource is not present: no instrument answers there."},
    {VI_ERROR_INV_RSRC_NAME, "The resource name is not valid."},
    {VI_ERROR_INV_ACC_MODE, "The access mode is not supported."},
    {VI_ERROR_TMO, "The operation did not complete before the I/O time-out."},
    {VI_ERROR_NSUP_ATTR, "The attribute is not supported by this session."},
    {VI_ERROR_ALLOC, "Too many sessions are open."},
    {VI_ERROR_IO, "The bus failed during the transfer."},
    {VI_ERROR_NLISTENERS, "No listener took the data: the instrument is not on the bus."},
    {VI_ERROR_NSUP_OPER, "The operation is not supported by this session."},
    {VI_ERROR_USER_BUF, "A buffer or result pointer given by the caller is missing."},
    {VI_ERROR_CONN_LOST, "The connection to the simulator was lost."},
};

ViStatus To_Status(Bus_Error error) {
  switch (error) {
    case Bus_Error::None: return VI_SUCCESS;
    case Bus_Error::No_Listener: return VI_ERROR_NLISTENERS;
    case Bus_Error::Timeout: return VI_ERROR_TMO;
    case Bus_Error::Bus_Fault: return VI_ERROR_IO;
    case Bus_Error::Connection_Lost: return VI_ERROR_CONN_LOST;
  }
  return VI_ERROR_IO;
}

struct Session {
  enum class Kind { Resource_Manager, Instrument, Interface };
  Kind kind = Kind::Resource_Manager;
  ViSession manager = 0;  // the resource manager that opened it
  int address = 0;        // the instrument's GPIB address (the LAN one for TCPIP)
  bool lan = false;       // opened by its LAN name, which survives a change of GPIB address
};

// The only owner of session handles. Handles are small integers that are not handed
// out again while the program could still hold the old one, so a stale or repeated
// close finds nothing instead of someone else's session.
class Session_Table {
 public:
  static constexpr std::size_t Max_Sessions = 1024;

  void Reset_If_Stale() {
    unsigned generation = Core().generation.load();
    if (generation == generation_) return;
    sessions_.clear();
    generation_ = generation;
  }

  ViSession Add(const Session& session) {
    if (sessions_.size() >= Max_Sessions) return 0;
    while (next_ == 0 || sessions_.count(next_)) ++next_;
    sessions_.emplace(next_, session);
    return next_++;
  }

  Session* Find(ViObject handle) {
    auto it = sessions_.find(handle);
    return it == sessions_.end() ? nullptr : &it->second;
  }

  Session* Find(ViObject handle, Session::Kind kind) {
    Session* session = Find(handle);
    return session && session->kind == kind ? session : nullptr;
  }

  // Closing a resource manager closes everything it opened.
  void Remove(ViObject handle) {
    auto it = sessions_.find(handle);
    if (it == sessions_.end()) return;
    if (it->second.kind == Session::Kind::Resource_Manager) std::erase_if(sessions_, [&](const auto& entry) {
        return entry.second.manager == handle && entry.first != handle;
      });
    sessions_.erase(handle);
  }

 private:
  std::map<ViSession, Session> sessions_;
  ViSession next_ = 1;
  unsigned generation_ = 0;
};

Session_Table g_table;

// One VISA call: holds the core lock and brings the table up to date.
class Call {
 public:
  Call() : lock_(Core().mutex) { g_table.Reset_If_Stale(); }
  Bus_Transport* Bus() const { return Core().transport; }

 private:
  std::lock_guard<std::mutex> lock_;
};

Bus_Error Error_Of(Bus_Error error) { return error; }
Bus_Error Error_Of(const Bus_Message& message) { return message.error; }

// The instrument session, or the reason there is none.
ViStatus Instrument(ViSession handle, Session** session) {
  Session* found = g_table.Find(handle);
  if (!found || found->kind == Session::Kind::Resource_Manager) return VI_ERROR_INV_OBJECT;
  if (found->kind != Session::Kind::Instrument) return VI_ERROR_NSUP_OPER;
  *session = found;
  return VI_SUCCESS;
}

// Runs `operation` on the session's instrument. A LAN session names the instrument,
// not a bus address: when the instrument has moved to another GPIB address (the
// user changed it over this very session), the session follows it and tries again.
template <typename Operation>
auto On_Instrument(Session& session, Bus_Transport& bus, Operation operation) {
  auto result = operation(session.address);
  if (session.lan && Error_Of(result) == Bus_Error::No_Listener) {
    const int moved_to = bus.Lan_Instrument_Address();
    if (moved_to >= 0 && moved_to != session.address) {
      session.address = moved_to;
      result = operation(session.address);
    }
  }
  return result;
}

bool Listening(Bus_Transport& bus, int address) {
  std::vector<int> found;
  return bus.Find_Listeners({address}, &found) == Bus_Error::None && found.size() == 1;
}

}  // namespace

ViStatus viOpenDefaultRM(ViSession* rm) {
  Call call;
  if (!rm) return VI_ERROR_USER_BUF;
  *rm = 0;
  if (!call.Bus()) return VI_ERROR_SYSTEM_ERROR;
  ViSession handle = g_table.Add(Session{});
  if (handle == 0) return VI_ERROR_ALLOC;
  g_table.Find(handle)->manager = handle;
  *rm = handle;
  return VI_SUCCESS;
}

ViStatus viOpen(ViSession rm, const char* resource, ViAccessMode mode, ViUInt32 open_timeout_ms,
                ViSession* session) {
  Call call;
  if (!session) return VI_ERROR_USER_BUF;
  *session = 0;
  if (!g_table.Find(rm, Session::Kind::Resource_Manager)) return VI_ERROR_INV_OBJECT;
  if (!resource) return VI_ERROR_INV_RSRC_NAME;
  Visa_Resource parsed;
  if (ViStatus status = Parse_Visa_Resource(resource, &parsed); status != VI_SUCCESS) return status;
  if (mode != VI_NO_LOCK) return VI_ERROR_INV_ACC_MODE;
  Bus_Transport* bus = call.Bus();
  if (!bus) return VI_ERROR_RSRC_NFOUND;

  // Opening finds out at once whether anything is there, as a real open does; the
  // simulator answers at once, so the open time-out has nothing to bound.
  Session opened{.manager = rm};
  switch (parsed.kind) {
    case Visa_Resource::Kind::Gpib_Interface: {
      bool asserted = false;
      if (bus->Srq_Line(&asserted) != Bus_Error::None) return VI_ERROR_RSRC_NFOUND;
      opened.kind = Session::Kind::Interface;
      break;
    }
    case Visa_Resource::Kind::Gpib_Instrument:
      opened.kind = Session::Kind::Instrument;
      opened.address = parsed.address;
      break;
    case Visa_Resource::Kind::Lan_Instrument:
      // Whatever host was named, the LAN instrument is the simulator's.
      opened.kind = Session::Kind::Instrument;
      opened.address = bus->Lan_Instrument_Address();
      opened.lan = true;
      break;
  }
  if (opened.kind == Session::Kind::Instrument && (opened.address < 0 || !Listening(*bus, opened.address)))
    return VI_ERROR_RSRC_NFOUND;
  ViSession handle = g_table.Add(opened);
  if (handle == 0) return VI_ERROR_ALLOC;
  *session = handle;
  return VI_SUCCESS;
}

ViStatus viClose(ViObject object) {
  Call call;
  if (object == 0) return VI_WARN_NULL_OBJECT;
  if (!g_table.Find(object)) return VI_ERROR_INV_OBJECT;
  g_table.Remove(object);
  return VI_SUCCESS;
}

ViStatus viWrite(ViSession handle, const unsigned char* buffer, ViUInt32 count, ViUInt32* written) {
  Call call;
  if (written) *written = 0;
  Session* session = nullptr;
  if (ViStatus status = Instrument(handle, &session); status != VI_SUCCESS) return status;
  if (count > 0 && !buffer) return VI_ERROR_USER_BUF;
  if (!call.Bus()) return VI_ERROR_CONN_LOST;
  std::string bytes = count ? std::string(reinterpret_cast<const char*>(buffer), count) : std::string();
  Bus_Error error =
      On_Instrument(*session, *call.Bus(), [&](int address) { return call.Bus()->Write(address, bytes, true); });
  if (error == Bus_Error::None && written) *written = count;
  return To_Status(error);
}

ViStatus viRead(ViSession handle, unsigned char* buffer, ViUInt32 count, ViUInt32* received) {
  Call call;
  if (received) *received = 0;
  Session* session = nullptr;
  if (ViStatus status = Instrument(handle, &session); status != VI_SUCCESS) return status;
  if (count > 0 && !buffer) return VI_ERROR_USER_BUF;
  if (!call.Bus()) return VI_ERROR_CONN_LOST;
  if (count == 0) return VI_SUCCESS_MAX_CNT;
  Bus_Message message = On_Instrument(*session, *call.Bus(),
                                      [&](int address) { return Read_Message(*call.Bus(), address, count); });
  std::memcpy(buffer, message.data.data(), message.data.size());
  if (received) *received = static_cast<ViUInt32>(message.data.size());
  if (message.error != Bus_Error::None) return To_Status(message.error);
  return message.end ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
}

ViStatus viReadSTB(ViSession handle, ViUInt16* status) {
  Call call;
  Session* session = nullptr;
  if (ViStatus result = Instrument(handle, &session); result != VI_SUCCESS) return result;
  if (!status) return VI_ERROR_USER_BUF;
  if (!call.Bus()) return VI_ERROR_CONN_LOST;
  std::uint8_t byte = 0;
  Bus_Error error = On_Instrument(*session, *call.Bus(),
                                  [&](int address) { return call.Bus()->Serial_Poll(address, &byte); });
  if (error == Bus_Error::None) *status = byte;
  return To_Status(error);
}

ViStatus viClear(ViSession handle) {
  Call call;
  Session* session = nullptr;
  if (ViStatus status = Instrument(handle, &session); status != VI_SUCCESS) return status;
  if (!call.Bus()) return VI_ERROR_CONN_LOST;
  return To_Status(
      On_Instrument(*session, *call.Bus(), [&](int address) { return call.Bus()->Device_Clear(address); }));
}

ViStatus viGetAttribute(ViObject object, ViAttr attribute, void* value) {
  Call call;
  Session* session = g_table.Find(object);
  if (!session) return VI_ERROR_INV_OBJECT;
  if (attribute != VI_ATTR_GPIB_SRQ_STATE || session->kind != Session::Kind::Interface) return VI_ERROR_NSUP_ATTR;
  if (!value) return VI_ERROR_USER_BUF;
  if (!call.Bus()) return VI_ERROR_CONN_LOST;
  bool asserted = false;
  Bus_Error error = call.Bus()->Srq_Line(&asserted);
  if (error != Bus_Error::None) return To_Status(error);
  ViInt16 state = asserted ? VI_STATE_ASSERTED : VI_STATE_UNASSERTED;
  std::memcpy(value, &state, sizeof state);
  return VI_SUCCESS;
}

// Descriptions need no session, so they are given for any object, even a closed one.
ViStatus viStatusDesc(ViObject object, ViStatus status, char description[256]) {
  if (!description) return VI_ERROR_USER_BUF;
  for (const Status_Text& entry : Status_Texts) {
    if (entry.status == status) {
      std::snprintf(description, 256, "%s", entry.text);
      return VI_SUCCESS;
    }
  }
  std::snprintf(description, 256, "Unknown status code 0x%08X.", static_cast<unsigned>(status));
  return VI_WARN_UNKNOWN_STATUS;
}

}  // namespace standin_visa

Visa_Api Standin_Visa_Api() {
  using namespace standin_visa;
  Visa_Api api;
  api.viOpenDefaultRM = &viOpenDefaultRM;
  api.viOpen = &viOpen;
  api.viClose = &viClose;
  api.viWrite = &viWrite;
  api.viRead = &viRead;
  api.viReadSTB = &viReadSTB;
  api.viClear = &viClear;
  api.viGetAttribute = &viGetAttribute;
  api.viStatusDesc = &viStatusDesc;
  return api;
}
