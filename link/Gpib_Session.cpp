// The session over NI-488.2: every call names the board and the instrument's address.

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Session_Paths.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"

#include <cstdint>

namespace {

// A service request may be missed; the status byte is read once a second anyway.
constexpr std::int64_t Unconditional_Poll_Ms = 1000;

class Gpib_Session : public Instrument_Session {
 public:
  Gpib_Session(int board, int address)
      : Instrument_Session(Remote_Interface::Gpib,
                           "GPIB" + Wire::Text(static_cast<long long>(board)) + "::" +
                               Wire::Text(static_cast<long long>(address))),
        board_(board),
        address_(address) {}

  bool Last_Call_Failed() const override { return GpibPort::Last_Call_Failed(); }

 protected:
  bool Path_Write(const std::string& text) override { return GpibPort::Gpib_Send(board_, address_, text); }
  bool Path_Read(std::string& reply, std::size_t max_bytes) override {
    return GpibPort::Gpib_Receive(board_, address_, reply, max_bytes);
  }
  bool Path_Read_Block(std::vector<std::uint8_t>& block, std::size_t max_bytes) override {
    return GpibPort::Gpib_Receive_Bytes(board_, address_, block, max_bytes);
  }
  // The serial poll always goes over board 0, whichever board the session names.
  bool Path_Read_Status_Byte(int& status_byte) override {
    short value = 0;
    const bool read = GpibPort::Gpib_Read_Status_Byte(0, address_, value);
    status_byte = value & 0xFF;
    return read;
  }
  bool Path_Device_Clear() override { return GpibPort::Gpib_Device_Clear(board_, address_); }
  std::string Failure_Text() const override { return GpibPort::Describe_Last_Failure(); }
  bool Port_Logs_Calls() const override { return true; }
  // Only the connected instrument's failures tell of its loss: other addresses are
  // probed by scans and the companion programs.
  void Note_Failure() const override {
    if (address_ != Link.GPIB_Address) return;
    if (Gpib.Gpib_Error == gpib::EABO) Note_Link_Timeout();
    else Gpib_Failure_Loses_Link(Gpib.Gpib_Error);
  }

  // Serial-polls while SRQ is up until any bit of `mask` shows. A bus error ends the
  // wait at once (reported under "Read Status Byte"); a wait that ran out polls once
  // more, so a reply that came just in time is not lost.
  Status_Wait Path_Wait_For_Status(int mask, std::chrono::seconds timeout,
                                   std::chrono::milliseconds period) override {
    Link.Abort_Requested = false;
    const std::int64_t limit_ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
    const std::int64_t start = Ui().Monotonic_Ms();
    std::int64_t poll_mark = start;
    Status_Wait waited;
    waited.Outcome = Wait_Outcome::Timed_Out;
    for (;;) {
      const std::int64_t now = Ui().Monotonic_Ms();
      if (now - start > limit_ms) break;
      if (Link.Abort_Requested) {
        waited.Outcome = Wait_Outcome::Aborted;
        break;
      }
      if (GpibPort::Gpib_Test_SRQ(board_)) {
        Path_Read_Status_Byte(waited.Status_Byte);
      } else if (now - poll_mark > Unconditional_Poll_Ms) {
        Path_Read_Status_Byte(waited.Status_Byte);
        poll_mark += Unconditional_Poll_Ms;
      }
      if (GpibPort::Last_Call_Failed()) Note_Failure();
      if (GPIB_utils::Check_GPIB_Error("Read Status Byte") != 0) {
        waited.Outcome = Wait_Outcome::Failed;
        break;
      }
      if (waited.Status_Byte & mask) {
        waited.Outcome = Wait_Outcome::Seen;
        break;
      }
      Ui().Process_Events();
      Ui().Sleep_Ms(static_cast<int>(period.count()));
    }
    if (waited.Outcome == Wait_Outcome::Timed_Out && waited.Status_Byte == 0) Path_Read_Status_Byte(waited.Status_Byte);
    return waited;
  }

 private:
  int board_;
  int address_;
};

}  // namespace

std::unique_ptr<Instrument_Session> Open_Gpib_Session(int board, int address) {
  return std::make_unique<Gpib_Session>(board, address);
}
