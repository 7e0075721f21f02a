#pragma once
// Helpers for the end-to-end tests: the simulator program as a child process that is
// always killed, a private copy of each stand-in library, loopback raw sockets, and an
// environment variable set for one scope. Every wait is bounded by a few seconds.

#include "platform/Library_Loader.h"

#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The folder with the programs and the stand-in libraries.
std::string Program_Dir();

class Simulator_Process {
 public:
  // Starts bin/KR2270xSimulator with `arguments` (plus --bus-port 0 --raw-port 0 when no
  // bus port is given) and waits for the line with its ports.
  explicit Simulator_Process(std::vector<std::string> arguments = {});
  ~Simulator_Process();
  Simulator_Process(const Simulator_Process&) = delete;
  Simulator_Process& operator=(const Simulator_Process&) = delete;

  bool Running() const { return pid_ > 0 && bus_port_ > 0; }
  int Bus_Port() const { return bus_port_; }
  int Raw_Port() const { return raw_port_; }
  pid_t Pid() const { return pid_; }
  std::string Endpoint() const { return "127.0.0.1:" + std::to_string(bus_port_); }

  void Kill();
  // Sends SIGTERM and returns the exit status (-1: it had to be killed).
  int Stop();

 private:
  int End(int signal_number);
  pid_t pid_ = -1;
  int bus_port_ = 0;
  int raw_port_ = 0;
};

// Each test loads its own copy of a stand-in library: a library reads
// QUORVEL_SIMULATOR once, on first use, and keeps its connection state.
class Library_Copies {
 public:
  Loaded_Gpib_Library Gpib();
  Loaded_Visa_Library Visa();

 private:
  std::string Copy(const std::string& name);
  QTemporaryDir dir_;
  int copies_ = 0;
};

class Scoped_Env {
 public:
  Scoped_Env(const char* name, const std::string& value);
  ~Scoped_Env();
  Scoped_Env(const Scoped_Env&) = delete;
  Scoped_Env& operator=(const Scoped_Env&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// A loopback client of the raw command port.
class Raw_Client {
 public:
  explicit Raw_Client(int port);
  ~Raw_Client();
  Raw_Client(const Raw_Client&) = delete;
  Raw_Client& operator=(const Raw_Client&) = delete;

  bool Connected() const { return fd_ >= 0; }
  void Send(const std::string& text);
  // Shuts the sending side, as `nc -N` does at the end of its input.
  void Close_Sending();
  // Collects bytes until `complete` says so or `limit` passes; returns what came.
  template <typename Complete>
  std::string Receive_Until(Complete complete, std::chrono::milliseconds limit = std::chrono::seconds(4)) {
    std::string data;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!complete(data) && Receive_Some(&data, deadline)) {
    }
    return data;
  }
  std::string Receive_Line() {
    return Receive_Until([](const std::string& d) { return !d.empty() && d.back() == '\n'; });
  }

 private:
  bool Receive_Some(std::string* data, std::chrono::steady_clock::time_point deadline);
  int fd_ = -1;
};

std::int64_t Elapsed_Ms(std::chrono::steady_clock::time_point since);
