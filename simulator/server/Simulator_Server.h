#pragma once
// Serves one Sim_Bus on loopback: the bus protocol (Bus_Protocol.h) for the stand-in
// libraries, and the command language on a raw socket as LAN instruments do. One
// thread, one poll loop: a reply that is slow to come only makes its own connection
// wait, never the others.

#include "simulator/model/Sim_Bus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Simulator_Server {
 public:
  // `drop_after`: close a connection when it sends its request number drop_after + 1
  // (-1: never), the fault that stands for a link that fails in the middle of a session.
  Simulator_Server(Sim_Bus& bus, int io_timeout_ms, int drop_after);
  ~Simulator_Server();
  Simulator_Server(const Simulator_Server&) = delete;
  Simulator_Server& operator=(const Simulator_Server&) = delete;

  // A connection with no traffic either way for this long is closed, so that clients
  // that went quiet cannot hold every place of a port.
  void Set_Idle_Timeout_Ms(int ms) { idle_timeout_ms_ = ms; }

  // Listens on 127.0.0.1 only; port 0 picks a free one.
  bool Listen(int bus_port, int raw_port, std::string* error);
  int Bus_Port() const { return bus_port_; }
  int Raw_Port() const { return raw_port_; }

  // Serves until `stop_fd` becomes readable (the signal handler writes to it).
  void Run(int stop_fd);

 private:
  struct Connection;

  void Accept(int listen_fd, bool raw);
  bool Paused(const Connection& connection) const;
  void Receive(Connection& connection);
  void Flush(Connection& connection);
  void Serve_Bus(Connection& connection);
  void Handle_Request(Connection& connection, std::uint8_t op, std::uint8_t flags, int address,
                      std::uint32_t argument, const std::string& payload);
  void Service_Read(Connection& connection);
  void Serve_Raw(Connection& connection);
  void Forward_Lan_Output(Connection& connection);
  bool Count_Request(Connection& connection);
  Bus_Error Hear_Radio_Burst(const std::string& payload, std::uint32_t* received);
  std::int64_t Now_Ms() const;

  Sim_Bus& bus_;
  int io_timeout_ms_;
  int drop_after_;
  int idle_timeout_ms_ = 600000;
  int bus_listen_fd_ = -1;
  int raw_listen_fd_ = -1;
  int bus_port_ = 0;
  int raw_port_ = 0;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::uint64_t next_id_ = 1;
  // The raw connection that wrote to the LAN instrument last: its replies are for it.
  std::uint64_t lan_owner_ = 0;
  std::uint32_t radio_bursts_ = 0;  // numbers the bursts, so repeated ones scatter
};
