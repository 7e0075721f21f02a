/*
 * Implements the simulated instrument behind a pimpl whose state one mutex guards. Write gathers
 * bytes into input, passes firmware blocks to the receiver and cuts the rest into messages at line
 * feeds or EOI. Process runs each message through the command processor and stores the joined
 * reply with the time it becomes readable. Read_Now hands that reply out in slices once the clock
 * reaches that time. State-changing calls end in Refresh, so the status byte and service request
 * follow the reply's readiness on the simulated clock.
 */
#include "simulator/model/Instrument_Model.h"

#include "simulator/model/Sim_Commands.h"
#include "simulator/model/Sim_Firmware.h"
#include "simulator/model/Sim_Status.h"

#include <mutex>
#include <utility>

struct Instrument_Model::Impl {
  Impl(const Instrument_Options& options_in, const Sim_Clock& clock_in)
      : options(options_in), clock(clock_in), commands(options) {
    // When configured, a power-on event is pending from the start, before any message arrives.
    if (options.power_on_event) commands.Status().Raise_Event(Event_Bit::Power_On);
  }

  // Brings the status byte up to date with the reply, whose readiness depends on time.
  void Refresh();
  void Process(std::string message);
  bool Reply_Ready() const { return !output.empty() && clock.now_ms() >= ready_at_ms; }

  Instrument_Options options;  // before `commands`, which reads it
  Sim_Clock clock;
  Command_Processor commands;
  Firmware_Receiver firmware;
  std::mutex mutex;  // the server may reach one instrument from several connections
  std::string input;
  std::string output;
  std::size_t output_sent = 0;
  std::int64_t ready_at_ms = 0;
  std::vector<std::string> received;
};

void Instrument_Model::Impl::Refresh() {
  commands.Rules().Network_Tick(clock.now_ms());
  // With never_raise_mav, a ready reply goes to Update's second argument rather than its first.
  const bool ready = Reply_Ready();
  const bool hide_mav = options.faults.never_raise_mav;
  commands.Status().Update(ready && !hide_mav, ready && hide_mav);
}

void Instrument_Model::Impl::Process(std::string message) {
  while (!message.empty() && message.back() == '\r') message.pop_back();
  if (Trim(message).empty()) return;
  if (options.keep_received) received.push_back(message);
  // The message is logged before this check, so it still reaches the received list while the
  // firmware receiver is silent.
  if (firmware.Silent()) return;
  if (!output.empty()) {
    // A new message discards a reply nobody read (IEEE 488.2 "query interrupted").
    output.clear();
    commands.Status().Raise_Event(Event_Bit::Query_Error);
  }
  commands.Rules().Network_Tick(clock.now_ms());
  const std::vector<std::string> replies = commands.Execute(message);
  if (!replies.empty() && !options.faults.never_reply) {
    // The replies of one message are joined by semicolons into one line, so {"1","2"} becomes
    // "1;2\n". output is empty on entry here, because any old reply was cleared above.
    for (const std::string& reply : replies) output += (output.empty() ? "" : ";") + reply;
    output += '\n';
    output_sent = 0;
    // The reply becomes readable only reply_delay_ms later; until then Read_Now reports pending.
    ready_at_ms = clock.now_ms() + options.faults.reply_delay_ms;
  }
}

Instrument_Model::Instrument_Model(const Instrument_Options& options, const Sim_Clock& clock)
    : impl_(std::make_unique<Impl>(options, clock)) {}

Instrument_Model::~Instrument_Model() = default;

void Instrument_Model::Write(const std::string& bytes, bool end) {
  std::lock_guard lock(impl_->mutex);
  impl_->input += bytes;
  // Firmware blocks carry binary data with line feeds in it: each is taken whole.
  while (Firmware_Receiver::Starts_Block(impl_->input)) {
    const std::size_t used = impl_->firmware.Take(impl_->input, end);
    // Zero means the block is not complete yet; its bytes stay in input until more arrive.
    if (used == 0) break;
    // The wire log keeps the header; the data would only bury the commands around it.
    if (impl_->options.keep_received) impl_->received.push_back(impl_->firmware.Last_Header());
    impl_->input.erase(0, used);
  }
  for (std::size_t at; (at = impl_->input.find('\n')) != std::string::npos;) {
    std::string message = impl_->input.substr(0, at);
    impl_->input.erase(0, at + 1);
    impl_->Process(std::move(message));
  }
  // EOI ends a message that has no line feed, so the remainder is processed and input is left
  // empty.
  if (end && !impl_->input.empty()) impl_->Process(std::exchange(impl_->input, {}));
  impl_->Refresh();
}

Bus_Read Instrument_Model::Read_Now(std::size_t max_bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  Bus_Read read;
  // Nothing to say yet (or ever): a GPIB talker simply holds the handshake.
  if (!impl_->Reply_Ready()) {
    read.pending = true;
    return read;
  }
  // Slices continue from output_sent. For "1;2\n" and max_bytes 3, the first read returns "1;2"
  // and the second returns "\n" with end set, which clears the reply.
  read.data = impl_->output.substr(impl_->output_sent, max_bytes);
  impl_->output_sent += read.data.size();
  if (impl_->output_sent == impl_->output.size()) {
    read.end = true;
    impl_->output.clear();
    impl_->output_sent = 0;
  }
  // A second Refresh after the reply is used up drops the message-available state at once.
  impl_->Refresh();
  return read;
}

std::uint8_t Instrument_Model::Serial_Poll() {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  return impl_->commands.Status().Poll();
}

bool Instrument_Model::Requesting_Service() {
  std::lock_guard lock(impl_->mutex);
  impl_->Refresh();
  return impl_->commands.Status().Requesting_Service();
}

void Instrument_Model::Device_Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->firmware.Device_Clear();
  impl_->input.clear();
  impl_->output.clear();
  impl_->output_sent = 0;
  impl_->Refresh();
}

Fault_Options& Instrument_Model::Faults() { return impl_->options.faults; }

const Instrument_Options& Instrument_Model::Options() const { return impl_->options; }

const std::vector<std::string>& Instrument_Model::Received() const { return impl_->received; }

void Instrument_Model::Clear_Received() {
  std::lock_guard lock(impl_->mutex);
  impl_->received.clear();
}

void Instrument_Model::Inject_Error(std::uint16_t code, const std::string& radio_text) {
  std::lock_guard lock(impl_->mutex);
  if (!radio_text.empty()) impl_->commands.Errors().Set_Radio_Text(radio_text);
  // Home_List picks the list the code belongs to; Refresh then carries the resulting error bit
  // into the status byte.
  impl_->commands.Raise_Error(code, Home_List(code), {});
  impl_->Refresh();
}

void Instrument_Model::Set_Instrument_Status(std::uint16_t bits) {
  std::lock_guard lock(impl_->mutex);
  impl_->commands.Status().Set_Instrument_Status(bits);
  impl_->Refresh();
}

bool Instrument_Model::Force_Setting(const std::string& path, const std::vector<std::string>& values) {
  std::lock_guard lock(impl_->mutex);
  return impl_->commands.Settings().Force(path, values);
}

std::string Instrument_Model::Setting(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  return impl_->commands.Settings().Value(path);
}

Firmware_Receiver& Instrument_Model::Firmware() {
  std::lock_guard lock(impl_->mutex);
  return impl_->firmware;
}

Diag_Log& Instrument_Model::Diagnostics_Log() {
  std::lock_guard lock(impl_->mutex);
  return impl_->commands.Diagnostics_Log();
}
