#include "simulator/server/Simulator_Server.h"

#include "simulator/model/Instrument_Model.h"
#include "simulator/model/Sim_Parser.h"
#include "simulator/standin/Bus_Protocol.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace bp = bus_protocol;

// Waiting connections are looked at this often; otherwise the loop sleeps until
// something arrives (and wakes once a second regardless).
constexpr int Busy_Tick_Ms = 5;
constexpr int Idle_Tick_Ms = 1000;
// Each port has its own places, so clients filling one cannot lock out the other.
constexpr std::size_t Max_Connections_Per_Port = 32;
// A raw client that sends this much without a line feed is dropped rather than
// allowed to grow our memory.
constexpr std::size_t Max_Raw_Line = 1u << 20;
// Past this much unread output a connection is neither read from nor served until
// its client catches up: a client that never reads costs little more than this.
constexpr std::size_t Max_Unread_Output = 256u << 10;
constexpr std::size_t Lan_Read_Chunk = 64u << 10;

int Listen_On_Loopback(int port, int* chosen, std::string* error) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    *error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  *chosen = ntohs(address.sin_port);
  return fd;
}

}  // namespace

struct Simulator_Server::Connection {
  std::uint64_t id = 0;
  int fd = -1;
  bool raw = false;
  bool dead = false;
  bool input_closed = false;  // the client shut its sending side; answers still go out
  std::int64_t last_traffic = 0;
  std::string in;
  std::string out;
  int requests = 0;
  bool greeted = false;  // bus: the hello has been exchanged
  // Bus: a Read waiting for the instrument's reply.
  bool reading = false;
  int read_address = 0;
  std::uint32_t read_max = 0;
  std::int64_t read_deadline = 0;
  // Raw: a query was sent and its reply is still to be forwarded.
  bool awaiting_reply = false;
  std::int64_t reply_deadline = 0;
  // The instrument makes its reply as it takes the query, ready after its reply
  // delay: by then no reply means none is coming (the query was refused).
  std::int64_t reply_due_by = 0;

  bool Waiting() const { return reading || awaiting_reply; }
};

Simulator_Server::Simulator_Server(Sim_Bus& bus, int io_timeout_ms, int drop_after)
    : bus_(bus), io_timeout_ms_(io_timeout_ms), drop_after_(drop_after) {}

Simulator_Server::~Simulator_Server() {
  for (auto& connection : connections_) close(connection->fd);
  if (bus_listen_fd_ >= 0) close(bus_listen_fd_);
  if (raw_listen_fd_ >= 0) close(raw_listen_fd_);
}

std::int64_t Simulator_Server::Now_Ms() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Simulator_Server::Listen(int bus_port, int raw_port, std::string* error) {
  bus_listen_fd_ = Listen_On_Loopback(bus_port, &bus_port_, error);
  if (bus_listen_fd_ < 0) return false;
  raw_listen_fd_ = Listen_On_Loopback(raw_port, &raw_port_, error);
  return raw_listen_fd_ >= 0;
}

void Simulator_Server::Run(int stop_fd) {
  std::vector<pollfd> entries;
  for (;;) {
    entries.clear();
    entries.push_back({stop_fd, POLLIN, 0});
    entries.push_back({bus_listen_fd_, POLLIN, 0});
    entries.push_back({raw_listen_fd_, POLLIN, 0});
    bool busy = false;
    for (auto& connection : connections_) {
      // A bus connection that waits for a reply reads no further requests meanwhile.
      short events = connection->reading || connection->input_closed || Paused(*connection) ? 0 : POLLIN;
      if (!connection->out.empty()) events |= POLLOUT;
      entries.push_back({connection->fd, events, 0});
      busy = busy || connection->Waiting();
    }
    if (poll(entries.data(), entries.size(), busy ? Busy_Tick_Ms : Idle_Tick_Ms) < 0 && errno != EINTR) return;
    if (entries[0].revents) return;
    if (entries[1].revents & POLLIN) Accept(bus_listen_fd_, false);
    if (entries[2].revents & POLLIN) Accept(raw_listen_fd_, true);

    // Connections accepted just now have no entry yet; they are served next round.
    for (std::size_t i = 3; i < entries.size(); ++i) {
      Connection& connection = *connections_[i - 3];
      // Hang-up or error: the client is gone both ways, nothing can reach it any more.
      if (entries[i].revents & (POLLHUP | POLLERR)) connection.dead = true;
      if (!connection.dead && (entries[i].revents & POLLIN)) Receive(connection);
      if (!connection.dead && connection.raw) Serve_Raw(connection);
      if (!connection.dead && !connection.raw) Serve_Bus(connection);
      if (!connection.dead && !connection.out.empty()) Flush(connection);
      if (connection.input_closed && connection.out.empty() && !connection.Waiting()) connection.dead = true;
      // A bus client stands for a cable and a library session that a bench leaves idle for hours;
      // only raw-port clients are dropped for silence.
      if (connection.raw && !connection.Waiting() && Now_Ms() - connection.last_traffic >= idle_timeout_ms_)
        connection.dead = true;
    }
    std::erase_if(connections_, [&](const std::unique_ptr<Connection>& connection) {
      if (!connection->dead) return false;
      close(connection->fd);
      if (lan_owner_ == connection->id) lan_owner_ = 0;
      return true;
    });
  }
}

void Simulator_Server::Accept(int listen_fd, bool raw) {
  for (;;) {
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const auto same_port = std::ranges::count_if(connections_, [raw](const auto& c) { return c->raw == raw; });
    if (static_cast<std::size_t>(same_port) >= Max_Connections_Per_Port) {
      close(fd);
      continue;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto connection = std::make_unique<Connection>();
    connection->id = next_id_++;
    connection->fd = fd;
    connection->raw = raw;
    connection->last_traffic = Now_Ms();
    connections_.push_back(std::move(connection));
  }
}

void Simulator_Server::Receive(Connection& connection) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      connection.last_traffic = Now_Ms();
      connection.in.append(buffer, static_cast<std::size_t>(got));
      // A bus client has at most a short write and one more request in flight.
      if (connection.in.size() > bp::Header_Size + bp::Max_Payload + Max_Raw_Line) connection.dead = true;
      if (connection.dead || static_cast<std::size_t>(got) < sizeof buffer) return;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got == 0)
      connection.input_closed = true;  // what it asked before is still answered
    else
      connection.dead = true;
    return;
  }
}

void Simulator_Server::Flush(Connection& connection) {
  while (!connection.out.empty()) {
    ssize_t sent = send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      connection.last_traffic = Now_Ms();
      connection.out.erase(0, static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    connection.dead = true;
    return;
  }
}

bool Simulator_Server::Paused(const Connection& connection) const {
  return connection.out.size() >= Max_Unread_Output;
}

bool Simulator_Server::Count_Request(Connection& connection) {
  if (drop_after_ >= 0 && connection.requests >= drop_after_) {
    connection.dead = true;
    return false;
  }
  ++connection.requests;
  return true;
}

void Simulator_Server::Serve_Bus(Connection& connection) {
  if (connection.reading) Service_Read(connection);
  while (!connection.dead && !connection.reading && !Paused(connection) && connection.in.size() >= bp::Header_Size) {
    bp::Header header = bp::Decode_Header(reinterpret_cast<const unsigned char*>(connection.in.data()));
    if (!bp::Is_Known_Op(header.code) || header.length > bp::Max_Payload) {
      connection.dead = true;
      return;
    }
    if (connection.in.size() < bp::Header_Size + header.length) return;
    std::string payload = connection.in.substr(bp::Header_Size, header.length);
    connection.in.erase(0, bp::Header_Size + header.length);

    bool hello = header.code == static_cast<std::uint8_t>(bp::Op::Hello);
    if (!connection.greeted) {
      // The first message must be a hello of our own protocol version.
      if (!hello || payload != bp::Hello_Magic || header.argument != bp::Version) {
        connection.dead = true;
        return;
      }
      connection.greeted = true;
      bp::Header reply;
      reply.word = static_cast<std::uint16_t>(bp::Version);
      reply.argument = static_cast<std::uint32_t>(io_timeout_ms_);
      bp::Append_Message(reply, {}, &connection.out);
      continue;
    }
    if (hello || !Count_Request(connection)) {
      connection.dead = true;
      return;
    }
    Handle_Request(connection, header.code, header.flags, header.word, header.argument, payload);
  }
}

void Simulator_Server::Handle_Request(Connection& connection, std::uint8_t op, std::uint8_t flags, int address,
                                      std::uint32_t argument, const std::string& payload) {
  bp::Header reply;
  std::string reply_payload;
  Bus_Error error = Bus_Error::None;
  bool addressed = address <= bp::Max_Address;
  switch (static_cast<bp::Op>(op)) {
    case bp::Op::Write:
      // The last writer owns the replies: a raw client must not take this one's.
      if (address == bus_.Lan_Instrument_Address()) lan_owner_ = 0;
      error = addressed ? bus_.Write(address, payload, (flags & bp::Flag_End) != 0) : Bus_Error::No_Listener;
      // A write can move the instrument ("SYSCFG GPIBADDR"); the client sends its next
      // write unanswered only while someone still listens there.
      if (error == Bus_Error::None && bus_.At(address)) reply.flags = bp::Flag_Listening;
      break;
    case bp::Op::Read:
      if (!addressed) {
        error = Bus_Error::No_Listener;
        break;
      }
      connection.reading = true;
      connection.read_address = address;
      connection.read_max = std::min(argument, bp::Max_Payload);
      connection.read_deadline = Now_Ms() + io_timeout_ms_;
      Service_Read(connection);
      return;
    case bp::Op::Device_Clear:
      error = addressed ? bus_.Device_Clear(address) : Bus_Error::No_Listener;
      break;
    case bp::Op::Interface_Clear:
      error = bus_.Interface_Clear();
      break;
    case bp::Op::Find_Listeners: {
      std::vector<int> wanted, found;
      for (unsigned char a : payload)
        if (a <= bp::Max_Address) wanted.push_back(a);
      error = bus_.Find_Listeners(wanted, &found);
      for (int a : found) reply_payload.push_back(static_cast<char>(a));
      break;
    }
    case bp::Op::Serial_Poll: {
      std::uint8_t status = 0;
      error = addressed ? bus_.Serial_Poll(address, &status) : Bus_Error::No_Listener;
      reply.word = status;
      break;
    }
    case bp::Op::Srq_Line: {
      bool asserted = false;
      error = bus_.Srq_Line(&asserted);
      reply.word = asserted ? 1 : 0;
      break;
    }
    case bp::Op::Lan_Address:
      reply.word = static_cast<std::uint16_t>(bus_.Lan_Instrument_Address());
      break;
    case bp::Op::Radio_Burst:
      error = Hear_Radio_Burst(payload, &reply.argument);
      break;
    case bp::Op::Hello:
      break;
  }
  reply.code = static_cast<std::uint8_t>(bp::To_Wire(error));
  bp::Append_Message(reply, reply_payload, &connection.out);
}

// The radio's packets reach the DUT through the LAN instrument's output path: at its
// output level, and not at all while it is muted.
Bus_Error Simulator_Server::Hear_Radio_Burst(const std::string& payload, std::uint32_t* received) {
  Sim_Rx::Radio_Burst burst;
  Instrument_Model* instrument = bus_.At(bus_.Lan_Instrument_Address());
  if (!bp::Decode_Burst(payload, &burst)) return Bus_Error::Bus_Fault;
  if (!instrument) return Bus_Error::No_Listener;
  double level = 0;
  const std::string level_text = instrument->Setting("TXPWR");
  const bool level_read = Parse_Number(level_text, &level);
  const bool muted = instrument->Setting("MUTE") == "ENABLE";
  *received = level_read ? Sim_Rx::Radio_Burst_Received(burst, level, muted, ++radio_bursts_) : 0;
  std::fprintf(stderr, "KR2270xSimulator: radio burst of %d packets at %s dBm%s: %u received by the DUT\n",
               burst.packets, level_text.c_str(), muted ? " (output muted)" : "", *received);
  return Bus_Error::None;
}

// A GPIB read waits for the talker up to the I/O time-out; here the wait is spread
// over the loop's ticks so that other connections carry on meanwhile.
void Simulator_Server::Service_Read(Connection& connection) {
  Bus_Read read = bus_.Read_Now(connection.read_address, connection.read_max);
  bool timed_out = Now_Ms() >= connection.read_deadline;
  if (read.error == Bus_Error::None && read.data.empty() && !timed_out) return;
  bp::Header reply;
  reply.code = static_cast<std::uint8_t>(
      bp::To_Wire(read.error == Bus_Error::None && read.data.empty() ? Bus_Error::Timeout : read.error));
  reply.flags = read.end ? bp::Flag_End : 0;
  bp::Append_Message(reply, read.data, &connection.out);
  connection.reading = false;
}

// Lines go to the LAN instrument one at a time: after a query (a line with "?", as
// every query of the command language has) the next line waits for its reply, so
// replies come back whole and in order instead of the instrument dropping an unread
// one when the next message arrives. A reply that never comes is given up after the
// I/O time-out, as a bus controller would.
void Simulator_Server::Serve_Raw(Connection& connection) {
  for (;;) {
    Forward_Lan_Output(connection);
    if (connection.awaiting_reply && Now_Ms() < connection.reply_deadline) return;
    connection.awaiting_reply = false;
    if (Paused(connection)) return;
    std::size_t line_end = connection.in.find('\n');
    // The end of input ends the last message as a line feed would.
    if (line_end == std::string::npos && connection.input_closed && !connection.in.empty())
      line_end = connection.in.size();
    if (line_end == std::string::npos) break;
    std::string line = connection.in.substr(0, line_end);
    connection.in.erase(0, std::min(line_end + 1, connection.in.size()));
    if (!Count_Request(connection)) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A LAN client has no bus status to read: a refused write simply brings no reply.
    bus_.Write(bus_.Lan_Instrument_Address(), line + "\n", true);
    lan_owner_ = connection.id;
    connection.awaiting_reply = line.find('?') != std::string::npos;
    connection.reply_deadline = Now_Ms() + io_timeout_ms_;
    Instrument_Model* lan = bus_.At(bus_.Lan_Instrument_Address());
    connection.reply_due_by = Now_Ms() + (lan ? lan->Faults().reply_delay_ms : 0);
  }
  if (connection.in.size() > Max_Raw_Line) connection.dead = true;
}

// Sends on whatever the LAN instrument has ready, if this connection asked for it.
void Simulator_Server::Forward_Lan_Output(Connection& connection) {
  if (lan_owner_ != connection.id) return;
  while (!Paused(connection)) {
    Bus_Read read = bus_.Read_Now(bus_.Lan_Instrument_Address(), Lan_Read_Chunk);
    if (read.data.empty()) {
      // A refused query brings no reply: the next line need not wait out the time-out.
      if (Now_Ms() >= connection.reply_due_by) connection.awaiting_reply = false;
      return;
    }
    connection.out += read.data;
    connection.reply_deadline = Now_Ms() + io_timeout_ms_;
    if (read.end) connection.awaiting_reply = false;
  }
}
