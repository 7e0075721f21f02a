#pragma once
// The client end of the bus protocol (Bus_Protocol.h): what the stand-in shared
// libraries use to reach KR2270xSimulator. Plain POSIX sockets, because the
// libraries are loaded into programs that may not use Qt at all.

#include "simulator/model/Sim_Types.h"
#include "simulator/standin/Bus_Protocol.h"

#include <array>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A loopback address and port, held as numbers: the stand-ins never look a name up,
// so whatever a user types, nothing but this machine can be reached.
struct Loopback_Endpoint {
  bool ipv6 = false;
  std::array<unsigned char, 16> address{};  // IPv4 uses the first four bytes
  std::uint16_t port = 0;
};

// Accepts "127.a.b.c:PORT" (all of 127.0.0.0/8) and "[::1]:PORT"; refuses anything
// else, names included, and says why in `error`.
bool Parse_Loopback_Endpoint(const std::string& text, Loopback_Endpoint* endpoint, std::string* error);

class Tcp_Bus_Transport : public Bus_Transport {
 public:
  // Bounds on every socket wait, so that a simulator that died or hangs turns into an
  // error instead of a frozen caller. A Read may also wait the bus's own I/O time-out.
  static constexpr int Connect_Timeout_Ms = 2000;
  static constexpr int Reply_Timeout_Ms = 5000;

  explicit Tcp_Bus_Transport(const Loopback_Endpoint& endpoint);
  ~Tcp_Bus_Transport() override;
  Tcp_Bus_Transport(const Tcp_Bus_Transport&) = delete;
  Tcp_Bus_Transport& operator=(const Tcp_Bus_Transport&) = delete;

  // From QUORVEL_SIMULATOR; nullptr with the reason when it is unset or not loopback.
  static std::unique_ptr<Tcp_Bus_Transport> From_Environment(std::string* error);

  // A short write to an address whose last write left a listener there returns at
  // once; its reply comes back with the next call, which reports a failure it carries.
  // Anywhere else (no listener known, the instrument moved away) the write waits.
  Bus_Error Write(int address, const std::string& bytes, bool end) override;
  Bus_Read Read(int address, std::size_t max_bytes) override;
  Bus_Error Device_Clear(int address) override;
  Bus_Error Interface_Clear() override;
  Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) override;
  Bus_Error Serial_Poll(int address, std::uint8_t* status) override;
  Bus_Error Srq_Line(bool* asserted) override;
  // -1 while the simulator cannot be reached.
  int Lan_Instrument_Address() override;
  // Puts the external DUT radio's counted burst on the air; false when the
  // simulator cannot be reached or has no instrument on its LAN port.
  bool Radio_Burst(const Sim_Rx::Radio_Burst& burst, std::uint32_t* received);
  Bus_Error Settle_Writes() override;

 private:
  struct Reply {
    Bus_Error error = Bus_Error::None;
    bus_protocol::Header header;
    std::string payload;
  };
  enum class Io { Ok, Closed, Timed_Out };
  using Deadline = std::chrono::steady_clock::time_point;

  // One request and its reply; connects first when needed (lazily, so a restarted
  // simulator is picked up by the next call). A write still waiting for its reply is
  // answered first, and its failure becomes this call's.
  Reply Exchange(bus_protocol::Op op, int address, std::uint32_t argument, std::uint8_t flags,
                 std::string_view payload);
  Reply Round_Trip(const bus_protocol::Header& request, std::string_view payload, int wait_ms);
  // Sends a write without waiting for its reply, when the address is known to listen.
  bool Write_Unanswered(int address, std::string_view bytes, bool end);
  Bus_Error Collect_Pending_Write();
  void Note_Reply(bus_protocol::Op op, int address, const Reply& reply);
  Io Send_Request(const bus_protocol::Header& request, std::string_view payload, Deadline deadline);
  Io Receive_Reply(Reply* reply, Deadline deadline);
  Io Take(char* out, std::size_t count, Deadline deadline);
  Reply Failed(Io io);
  static Io Wait_Ready(int fd, short events, Deadline deadline);
  static Io Send_All(int fd, std::string_view bytes, Deadline deadline);
  bool Connect();
  void Disconnect();
  bool Peer_Gone();

  std::mutex mutex_;  // one exchange at a time on the one connection
  Loopback_Endpoint endpoint_;
  int fd_ = -1;
  int io_timeout_ms_ = 0;
  // Addresses whose last write reply said a listener stayed there.
  std::bitset<bus_protocol::Max_Address + 1> listening_;
  bool write_pending_ = false;
  int pending_address_ = 0;
  std::string out_;  // the message being sent; kept to reuse its storage
  // Bytes received ahead of the reply being read (a pipelined reply behind another).
  std::vector<char> in_;
  std::size_t in_begin_ = 0;
  std::size_t in_end_ = 0;
};
