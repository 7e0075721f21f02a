/*
 * Carries bus operations to the simulator over one TCP connection to a loopback address taken from
 * QUORVEL_SIMULATOR. Every public operation takes the mutex and goes through Exchange, which
 * connects on demand with a version handshake, frames a header plus payload, and reads exactly one
 * reply per request. A write to an address already known to listen may go out without waiting; the
 * next operation collects its reply and then reads two replies. Any time-out, short read or
 * out-of-step reply drops the connection and clears the listener cache and buffers, so that a late
 * reply is never taken as the answer to a later request.
 */
#include "simulator/standin/Tcp_Bus_Transport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The I/O time-out the simulator announces is trusted only up to this much, so a
// corrupt hello cannot make a read wait for days.
constexpr int Max_Io_Timeout_Ms = 10 * 60 * 1000;

// Received in one go when a reply is short; a longer payload goes straight to its
// own storage.
constexpr std::size_t Receive_Chunk = 16u << 10;
// The most a write may carry to go out unanswered: with a pipelined write, the
// simulator holds at most this plus one more request.
constexpr std::size_t Max_Unanswered_Write = 64u << 10;

// Clamped at zero so an expired deadline gives poll a zero time-out, a single check, rather than a
// negative one, which would wait without limit.
int Remaining_Ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool Parse_Port(std::string_view text, std::uint16_t* port) {
  // Leading zeros and over-long text are refused before converting: "0", "080" and "123456" fail
  // here, while "65536" and "80x" fail the checks below.
  if (text.empty() || text.size() > 5 || text.front() == '0') return false;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
  *port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

bool Parse_Loopback_Endpoint(const std::string& text, Loopback_Endpoint* endpoint, std::string* error) {
  auto refuse = [&](const char* why) {
    if (error) *error = "QUORVEL_SIMULATOR \"" + text + "\" refused: " + why;
    return false;
  };
  Loopback_Endpoint parsed;
  std::string host;
  std::string_view port_text;
  if (!text.empty() && text.front() == '[') {
    auto close = text.find("]:");
    if (close == std::string::npos) return refuse("expected [::1]:PORT");
    host = text.substr(1, close - 1);
    port_text = std::string_view(text).substr(close + 2);
    in6_addr address{};
    if (inet_pton(AF_INET6, host.c_str(), &address) != 1) return refuse("not an IPv6 address");
    if (!IN6_IS_ADDR_LOOPBACK(&address)) return refuse("only loopback addresses are allowed");
    parsed.ipv6 = true;
    std::memcpy(parsed.address.data(), &address, 16);
  } else {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) return refuse("expected 127.0.0.1:PORT");
    host = text.substr(0, colon);
    port_text = std::string_view(text).substr(colon + 1);
    in_addr address{};
    // inet_pton takes only the four-part dotted form, never a name or a short form.
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return refuse("not a numeric IPv4 address");
    std::memcpy(parsed.address.data(), &address, 4);
    // Any 127.x.x.x address counts as loopback, since only the first byte is checked.
    if (parsed.address[0] != 127) return refuse("only loopback addresses are allowed");
  }
  if (!Parse_Port(port_text, &parsed.port)) return refuse("the port must be 1..65535");
  *endpoint = parsed;
  return true;
}

// No connection is made here; Exchange opens it on the first request that needs it.
Tcp_Bus_Transport::Tcp_Bus_Transport(const Loopback_Endpoint& endpoint) : endpoint_(endpoint) {}

Tcp_Bus_Transport::~Tcp_Bus_Transport() { Disconnect(); }

std::unique_ptr<Tcp_Bus_Transport> Tcp_Bus_Transport::From_Environment(std::string* error) {
  const char* text = std::getenv("QUORVEL_SIMULATOR");
  // An empty value is treated the same as an unset one.
  if (!text || !*text) {
    if (error) *error = "QUORVEL_SIMULATOR is not set (expected 127.0.0.1:PORT)";
    return nullptr;
  }
  Loopback_Endpoint endpoint;
  if (!Parse_Loopback_Endpoint(text, &endpoint, error)) return nullptr;
  return std::make_unique<Tcp_Bus_Transport>(endpoint);
}

void Tcp_Bus_Transport::Disconnect() {
  // Repeated calls do nothing more, since fd_ is -1 after the first.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  // A new connection may reach a restarted simulator: nothing known holds any more.
  listening_.reset();
  write_pending_ = false;
  in_begin_ = in_end_ = 0;
}

bool Tcp_Bus_Transport::Connect() {
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (endpoint_.ipv6) {
    auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
    address->sin6_family = AF_INET6;
    address->sin6_port = htons(endpoint_.port);
    std::memcpy(&address->sin6_addr, endpoint_.address.data(), 16);
    length = sizeof(sockaddr_in6);
  } else {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_port = htons(endpoint_.port);
    std::memcpy(&address->sin_addr, endpoint_.address.data(), 4);
    length = sizeof(sockaddr_in);
  }
  // The socket is non-blocking, so connect and every later send and recv are bounded by poll with
  // a deadline. TCP_NODELAY lets a small request leave at once instead of waiting behind Nagle's
  // algorithm.
  fd_ = socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  auto deadline = Clock::now() + std::chrono::milliseconds(Connect_Timeout_Ms);
  // A non-blocking connect normally returns EINPROGRESS; the socket turns writable when the
  // attempt finishes, and SO_ERROR then tells whether it succeeded.
  if (connect(fd_, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    if (errno != EINPROGRESS || Wait_Ready(fd_, POLLOUT, deadline) != Io::Ok) {
      Disconnect();
      return false;
    }
    int failure = 0;
    socklen_t size = sizeof failure;
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
      Disconnect();
      return false;
    }
  }

  bus_protocol::Header hello;
  hello.code = static_cast<std::uint8_t>(bus_protocol::Op::Hello);
  hello.argument = bus_protocol::Version;
  // The reply must echo the protocol version in its word, and its argument announces the
  // instrument I/O time-out. A failed round trip has already disconnected, so the Disconnect below
  // only repeats it.
  Reply reply = Round_Trip(hello, bus_protocol::Hello_Magic, Reply_Timeout_Ms);
  if (reply.error != Bus_Error::None || reply.header.word != bus_protocol::Version) {
    Disconnect();
    return false;
  }
  // An announced 5000 ms is kept as is; a corrupt 0xFFFFFFFF becomes 600000 ms.
  io_timeout_ms_ = static_cast<int>(std::min<std::uint32_t>(reply.header.argument, Max_Io_Timeout_Ms));
  return true;
}

// A connection the simulator closed (it restarted, or dropped us on purpose) is seen
// here, before a request is wasted on it. Bytes nobody asked for mean the stream is
// out of step, which is just as fatal.
bool Tcp_Bus_Transport::Peer_Gone() {
  if (in_begin_ != in_end_) return true;
  pollfd entry{fd_, POLLIN, 0};
  // The zero time-out means this check never waits; nothing readable, or a poll error, counts as
  // the peer still being there.
  if (poll(&entry, 1, 0) <= 0) return false;
  char byte;
  ssize_t got = recv(fd_, &byte, 1, MSG_PEEK);
  // A peeked byte is unrequested data and a zero return is end of stream, and both count as gone;
  // only a transient error counts as still connected.
  return !(got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

// After a signal, poll restarts with whatever time is left. Error and hang-up conditions also
// count as ready, and the send or recv that follows then reports them as Closed.
Tcp_Bus_Transport::Io Tcp_Bus_Transport::Wait_Ready(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    int ready = poll(&entry, 1, Remaining_Ms(deadline));
    if (ready > 0) return Io::Ok;
    if (ready == 0) return Io::Timed_Out;
    if (errno != EINTR) return Io::Closed;
  }
}

Tcp_Bus_Transport::Io Tcp_Bus_Transport::Send_All(int fd, std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
    ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (Io io = Wait_Ready(fd, POLLOUT, deadline); io != Io::Ok) return io;
      continue;
    }
    // A zero-byte send or any other error ends the connection for the caller.
    return Io::Closed;
  }
  return Io::Ok;
}

Tcp_Bus_Transport::Io Tcp_Bus_Transport::Send_Request(const bus_protocol::Header& request,
                                                      std::string_view payload, Deadline deadline) {
  // Header and payload are framed into one reused buffer and sent together.
  out_.clear();
  bus_protocol::Append_Message(request, payload, &out_);
  return Send_All(fd_, out_, deadline);
}

// Hands out received bytes in order. A short reply, and whatever came in behind it,
// arrives with one call; a long payload is received straight into `out`.
Tcp_Bus_Transport::Io Tcp_Bus_Transport::Take(char* out, std::size_t count, Deadline deadline) {
  // Buffered bytes go first. When a header is asked for with an empty buffer, up to 16 KiB are
  // received into in_, which may already hold a short payload, so the payload request is served
  // from memory. A payload still needing 16 KiB or more is received straight into the caller's
  // storage.
  for (;;) {
    std::size_t buffered = std::min(count, in_end_ - in_begin_);
    if (buffered > 0) std::memcpy(out, in_.data() + in_begin_, buffered);
    in_begin_ += buffered;
    out += buffered;
    count -= buffered;
    if (count == 0) return Io::Ok;
    // The buffer is empty at this point, so its indices restart at zero before refilling.
    in_begin_ = in_end_ = 0;
    bool direct = count >= Receive_Chunk;
    if (!direct && in_.size() < Receive_Chunk) in_.resize(Receive_Chunk);
    ssize_t got = direct ? recv(fd_, out, count, 0) : recv(fd_, in_.data(), in_.size(), 0);
    if (got > 0) {
      if (direct) {
        out += got;
        count -= static_cast<std::size_t>(got);
        if (count == 0) return Io::Ok;
      } else {
        in_end_ = static_cast<std::size_t>(got);
      }
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (Io io = Wait_Ready(fd_, POLLIN, deadline); io != Io::Ok) return io;
      continue;
    }
    // recv returning zero means the peer closed the connection.
    return Io::Closed;
  }
}

Tcp_Bus_Transport::Io Tcp_Bus_Transport::Receive_Reply(Reply* reply, Deadline deadline) {
  char raw[bus_protocol::Header_Size];
  if (Io io = Take(raw, sizeof raw, deadline); io != Io::Ok) return io;
  reply->header = bus_protocol::Decode_Header(reinterpret_cast<unsigned char*>(raw));
  // A length above Max_Payload means the stream is corrupt; reporting Closed makes the caller
  // disconnect instead of allocating or waiting for it.
  if (reply->header.length > bus_protocol::Max_Payload) return Io::Closed;
  reply->payload.resize(reply->header.length);
  if (Io io = Take(reply->payload.data(), reply->payload.size(), deadline); io != Io::Ok) return io;
  // The payload is read even for an error reply, so the stream stays aligned for the next reply.
  reply->error = bus_protocol::From_Wire(reply->header.code);
  return Io::Ok;
}

Tcp_Bus_Transport::Reply Tcp_Bus_Transport::Failed(Io io) {
  // A late reply would answer the next request: the connection cannot be reused.
  Disconnect();
  Reply reply;
  // Any other failure, including a malformed reply, is reported as a lost connection.
  reply.error = io == Io::Timed_Out ? Bus_Error::Timeout : Bus_Error::Connection_Lost;
  return reply;
}

Tcp_Bus_Transport::Reply Tcp_Bus_Transport::Round_Trip(const bus_protocol::Header& request,
                                                       std::string_view payload, int wait_ms) {
  Reply reply;
  // One deadline bounds both the send and the reply.
  auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  if (Io io = Send_Request(request, payload, deadline); io != Io::Ok) return Failed(io);
  if (Io io = Receive_Reply(&reply, deadline); io != Io::Ok) return Failed(io);
  return reply;
}

void Tcp_Bus_Transport::Note_Reply(bus_protocol::Op op, int address, const Reply& reply) {
  // Only writes can mark an address as listening, from the reply's Flag_Listening; other
  // operations can only clear it on No_Listener. Out-of-range addresses are ignored.
  if (address < 0 || address > bus_protocol::Max_Address) return;
  if (op == bus_protocol::Op::Write)
    listening_[address] = reply.error == Bus_Error::None && (reply.header.flags & bus_protocol::Flag_Listening);
  else if (reply.error == Bus_Error::No_Listener)
    listening_[address] = false;
}

// The reply to the write sent unanswered. Its failure is reported by the call that
// collects it, since the write itself already returned.
Bus_Error Tcp_Bus_Transport::Collect_Pending_Write() {
  // The flag is cleared first so that, however the reply turns out, no later call waits for it
  // again; a fresh Reply_Timeout_Ms deadline applies.
  write_pending_ = false;
  Reply reply;
  auto deadline = Clock::now() + std::chrono::milliseconds(Reply_Timeout_Ms);
  if (Io io = Receive_Reply(&reply, deadline); io != Io::Ok) return Failed(io).error;
  Note_Reply(bus_protocol::Op::Write, pending_address_, reply);
  return reply.error;
}

Tcp_Bus_Transport::Reply Tcp_Bus_Transport::Exchange(bus_protocol::Op op, int address,
                                                     std::uint32_t argument, std::uint8_t flags,
                                                     std::string_view payload) {
  bus_protocol::Header request;
  request.code = static_cast<std::uint8_t>(op);
  request.flags = flags;
  request.word = static_cast<std::uint16_t>(address);
  request.argument = argument;
  // A read waits for the reply time-out plus the I/O time-out the simulator announced, since the
  // instrument may take that long to produce data.
  int wait_ms = Reply_Timeout_Ms + (op == bus_protocol::Op::Read ? io_timeout_ms_ : 0);

  // The connection is known to be up here: a write is only left pending after it was sent on an
  // open socket, and Disconnect clears the flag.
  if (write_pending_) {
    // The request goes out behind the unanswered write, and both replies are read:
    // one round trip for a write and what follows it.
    auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
    if (Io io = Send_Request(request, payload, deadline); io != Io::Ok) return Failed(io);
    if (Bus_Error error = Collect_Pending_Write(); error != Bus_Error::None) {
      // This request's reply is still to come; dropping the connection is the one
      // bounded way past it (a read could wait out the whole I/O time-out).
      Reply failed = Failed(Io::Closed);
      failed.error = error;
      return failed;
    }
    Reply reply;
    if (Io io = Receive_Reply(&reply, deadline); io != Io::Ok) return Failed(io);
    Note_Reply(op, address, reply);
    return reply;
  }

  // Before a plain round trip, a connection the peer has dropped is replaced by a new one, which
  // repeats the handshake.
  if (fd_ >= 0 && Peer_Gone()) Disconnect();
  if (fd_ < 0 && !Connect()) {
    Reply lost;
    lost.error = Bus_Error::Connection_Lost;
    return lost;
  }
  Reply reply = Round_Trip(request, payload, wait_ms);
  Note_Reply(op, address, reply);
  return reply;
}

bool Tcp_Bus_Transport::Write_Unanswered(int address, std::string_view bytes, bool end) {
  // Only an address whose last write reply said it listens qualifies. Disconnect resets that
  // cache, so this is false right after any reconnect.
  if (!listening_[address] || bytes.size() > Max_Unanswered_Write) return false;
  if (fd_ >= 0 && Peer_Gone()) Disconnect();
  if (fd_ < 0) return false;  // a new connection knows no listener yet
  bus_protocol::Header request;
  request.code = static_cast<std::uint8_t>(bus_protocol::Op::Write);
  request.flags = end ? bus_protocol::Flag_End : 0;
  request.word = static_cast<std::uint16_t>(address);
  auto deadline = Clock::now() + std::chrono::milliseconds(Reply_Timeout_Ms);
  if (Send_Request(request, bytes, deadline) != Io::Ok) {
    // Nothing is owed on this connection any more; the write is tried the slow way.
    Disconnect();
    return false;
  }
  write_pending_ = true;
  pending_address_ = address;
  return true;
}

namespace {

bool Valid_Address(int address) { return address >= 0 && address <= bus_protocol::Max_Address; }

}  // namespace

Bus_Error Tcp_Bus_Transport::Write(int address, const std::string& bytes, bool end) {
  // An out-of-range address is reported as having no listener, without touching the connection.
  if (!Valid_Address(address)) return Bus_Error::No_Listener;
  std::lock_guard lock(mutex_);
  // The reply to the previous write comes first: it may say the instrument moved away.
  if (write_pending_)
    if (Bus_Error error = Collect_Pending_Write(); error != Bus_Error::None) return error;
  // On false the write still goes out below, waiting for each reply.
  if (Write_Unanswered(address, bytes, end)) return Bus_Error::None;
  std::string_view rest = bytes;
  // Long transfers go in pieces; only the last piece carries END.
  do {
    // The do-while makes empty bytes still send one write, carrying END when asked. Bytes 2.5
    // times Max_Payload long go as three pieces with END only on the third; the first piece that
    // fails stops the rest.
    std::string_view piece = rest.substr(0, bus_protocol::Max_Payload);
    rest.remove_prefix(piece.size());
    std::uint8_t flags = end && rest.empty() ? bus_protocol::Flag_End : 0;
    Reply reply = Exchange(bus_protocol::Op::Write, address, 0, flags, piece);
    if (reply.error != Bus_Error::None) return reply.error;
  } while (!rest.empty());
  return Bus_Error::None;
}

Bus_Error Tcp_Bus_Transport::Settle_Writes() {
  std::lock_guard lock(mutex_);
  // Lets a caller learn the outcome of a pipelined write without starting another operation.
  return write_pending_ ? Collect_Pending_Write() : Bus_Error::None;
}

Bus_Read Tcp_Bus_Transport::Read(int address, std::size_t max_bytes) {
  Bus_Read result;
  if (!Valid_Address(address)) {
    result.error = Bus_Error::No_Listener;
    return result;
  }
  // A zero-byte read returns an empty, error-free result without touching the bus.
  if (max_bytes == 0) return result;
  std::lock_guard lock(mutex_);
  // The request is capped at Max_Payload, so a larger max_bytes still gets at most that much per
  // call.
  auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(max_bytes, bus_protocol::Max_Payload));
  Reply reply = Exchange(bus_protocol::Op::Read, address, wanted, 0, {});
  // More data than was asked for means the replies are out of step with the requests.
  if (reply.payload.size() > wanted) {
    Disconnect();
    result.error = Bus_Error::Connection_Lost;
    return result;
  }
  result.data = std::move(reply.payload);
  result.end = (reply.header.flags & bus_protocol::Flag_End) != 0;
  result.error = reply.error;
  return result;
}

Bus_Error Tcp_Bus_Transport::Device_Clear(int address) {
  if (!Valid_Address(address)) return Bus_Error::No_Listener;
  std::lock_guard lock(mutex_);
  return Exchange(bus_protocol::Op::Device_Clear, address, 0, 0, {}).error;
}

Bus_Error Tcp_Bus_Transport::Interface_Clear() {
  std::lock_guard lock(mutex_);
  return Exchange(bus_protocol::Op::Interface_Clear, 0, 0, 0, {}).error;
}

Bus_Error Tcp_Bus_Transport::Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) {
  found->clear();
  std::string payload;
  // Invalid addresses are dropped without notice; each remaining one becomes a payload byte, and
  // the reply lists the listening ones, one byte each.
  for (int address : addresses)
    if (Valid_Address(address)) payload.push_back(static_cast<char>(address));
  std::lock_guard lock(mutex_);
  Reply reply = Exchange(bus_protocol::Op::Find_Listeners, 0, 0, 0, payload);
  if (reply.error != Bus_Error::None) return reply.error;
  for (unsigned char address : reply.payload) found->push_back(address);
  return Bus_Error::None;
}

Bus_Error Tcp_Bus_Transport::Serial_Poll(int address, std::uint8_t* status) {
  if (!Valid_Address(address)) return Bus_Error::No_Listener;
  std::lock_guard lock(mutex_);
  Reply reply = Exchange(bus_protocol::Op::Serial_Poll, address, 0, 0, {});
  // The status byte comes back in the low byte of the header word.
  if (reply.error == Bus_Error::None) *status = static_cast<std::uint8_t>(reply.header.word & 0xFF);
  return reply.error;
}

Bus_Error Tcp_Bus_Transport::Srq_Line(bool* asserted) {
  std::lock_guard lock(mutex_);
  Reply reply = Exchange(bus_protocol::Op::Srq_Line, 0, 0, 0, {});
  if (reply.error == Bus_Error::None) *asserted = reply.header.word != 0;
  return reply.error;
}

int Tcp_Bus_Transport::Lan_Instrument_Address() {
  std::lock_guard lock(mutex_);
  Reply reply = Exchange(bus_protocol::Op::Lan_Address, 0, 0, 0, {});
  // -1 stands for any failure, including no connection.
  return reply.error == Bus_Error::None ? reply.header.word : -1;
}

bool Tcp_Bus_Transport::Radio_Burst(const Sim_Rx::Radio_Burst& burst, std::uint32_t* received) {
  std::lock_guard lock(mutex_);
  Reply reply = Exchange(bus_protocol::Op::Radio_Burst, 0, 0, 0, bus_protocol::Encode_Burst(burst));
  if (reply.error != Bus_Error::None) return false;
  *received = reply.header.argument;
  return true;
}
