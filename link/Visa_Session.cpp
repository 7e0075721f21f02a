// The session over VISA: the instrument session VisaPort opened at connect or scan,
// with the status-byte polling VISA uses instead of the NI-488.2 service request.

#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Session_Paths.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"

#include <cstdint>

namespace {

constexpr int Request_Service = 64;

class Visa_Session : public Instrument_Session {
 public:
  Visa_Session(Remote_Interface kind, std::string resource) : Instrument_Session(kind, std::move(resource)) {}

  bool Last_Call_Failed() const override { return VisaPort::Last_Status() < 0; }

 protected:
  bool Path_Write(const std::string& text) override { return VisaPort::Visa_Write(text); }
  bool Path_Read(std::string& reply, std::size_t max_bytes) override {
    return VisaPort::Visa_Read(reply, static_cast<int>(max_bytes));
  }
  bool Path_Read_Block(std::vector<std::uint8_t>& block, std::size_t max_bytes) override {
    return VisaPort::Visa_Read_Bytes(block, static_cast<int>(max_bytes));
  }
  bool Path_Read_Status_Byte(int& status_byte) override { return VisaPort::Visa_Read_Status_Byte(status_byte); }
  bool Path_Device_Clear() override { return VisaPort::Visa_Device_Clear(); }
  std::string Failure_Text() const override { return VisaPort::Describe_Last_Status(); }
  void Note_Failure() const override {
    if (VisaPort::Last_Status() == visa::VI_ERROR_TMO) Note_Link_Timeout();
    else Visa_Failure_Loses_Link(VisaPort::Last_Status(), VisaPort::Describe_Last_Status());
  }

  // Over GPIB the status byte is read only while SRQ is up: a serial poll releases
  // the request, and polling an idle bus only slows the instrument. Over LAN the
  // instrument marks a status worth reading with request service.
  Status_Wait Path_Wait_For_Status(int mask, std::chrono::seconds timeout,
                                   std::chrono::milliseconds period) override {
    Link.Abort_Requested = false;
    Busy_Cursor_Scope busy(Run.Test_Idle);
    const int awaited = mask | (Kind() == Remote_Interface::Visa_Lan ? Request_Service : 0);
    const std::int64_t start = Ui().Monotonic_Ms();
    const std::int64_t limit_ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    Status_Wait waited;
    for (;;) {
      if (Ui().Monotonic_Ms() - start > limit_ms) {
        waited.Outcome = Wait_Outcome::Timed_Out;
        return waited;
      }
      bool poll = true;
      if (Kind() == Remote_Interface::Visa_Gpib && !VisaPort::Visa_Srq_Asserted(poll)) return waited;
      if (poll && !Path_Read_Status_Byte(waited.Status_Byte)) return waited;
      if ((waited.Status_Byte & awaited) == awaited) {
        waited.Outcome = Wait_Outcome::Seen;
        return waited;
      }
      Ui().Process_Events();
      if (Link.Abort_Requested) {
        waited.Outcome = Wait_Outcome::Aborted;
        return waited;
      }
      Ui().Sleep_Ms(static_cast<int>(period.count()));
    }
  }
};

}  // namespace

std::unique_ptr<Instrument_Session> Open_Visa_Session(Remote_Interface kind, int address, const std::string& host) {
  return std::make_unique<Visa_Session>(kind, VisaPort::Instrument_Resource(kind, address, host));
}
