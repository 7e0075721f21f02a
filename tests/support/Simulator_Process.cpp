#include "tests/support/Simulator_Process.h"

#include <QFile>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Start_Limit = std::chrono::seconds(5);
constexpr auto Stop_Limit = std::chrono::seconds(3);

// The result is clamped at 0 because poll treats a negative time-out as "wait forever"; a passed
// deadline must mean "do not wait".
int Remaining_Ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::int64_t Elapsed_Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// A non-empty environment override wins. Otherwise "/b/tests/t" gives "/b/tests/../bin". If
// readlink fails, exe is empty and the result is "/../bin".
std::string Program_Dir() {
  if (const char* dir = std::getenv("QUORVEL_PROGRAM_DIR"); dir && *dir) return dir;
  // Run by hand: the test executable sits in <build>/tests, the programs in <build>/bin.
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return exe.substr(0, exe.rfind('/')) + "/../bin";
}

// The program path becomes argv[0]. The argv pointers point into arguments, which stays alive
// until execv.
Simulator_Process::Simulator_Process(std::vector<std::string> arguments) {
  bool port_given = false;
  for (const std::string& argument : arguments) port_given = port_given || argument.starts_with("--bus-port");
  if (!port_given) arguments.insert(arguments.end(), {"--bus-port", "0"});
  arguments.insert(arguments.end(), {"--raw-port", "0"});
  std::string program = Program_Dir() + "/KR2270xSimulator";
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out[2];
  // If the pipe fails, pid_ stays -1 and Running() is false.
  if (pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // dup2 leaves the new standard output without close-on-exec, so only it survives execv; 127
    // reports a failed exec.
    dup2(out[1], STDOUT_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // With the parent's write end closed, read sees end of file once the child exits instead of
  // blocking.
  close(out[1]);
  if (pid_ < 0) {
    close(out[0]);
    return;
  }
  std::string line;
  auto deadline = Clock::now() + Start_Limit;
  // Reads until a newline arrives, the 5 s start limit passes, or the pipe reaches end of file.
  while (line.find('\n') == std::string::npos) {
    pollfd entry{out[0], POLLIN, 0};
    if (poll(&entry, 1, Remaining_Ms(deadline)) <= 0) break;
    char buffer[256];
    ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // Expects a line such as "bus-port 40123 raw-port 40124". Anything else zeroes both ports, so
  // Running() is false.
  if (std::sscanf(line.c_str(), "bus-port %d raw-port %d", &bus_port_, &raw_port_) != 2) bus_port_ = raw_port_ = 0;
}

Simulator_Process::~Simulator_Process() { End(SIGKILL); }

void Simulator_Process::Kill() { End(SIGKILL); }

int Simulator_Process::Stop() { return End(SIGTERM); }

// Returns -1 for no child, for a child ended by a signal, or for one that needed SIGKILL after the
// 3 s limit. Clearing pid_ makes a second call, such as the destructor's after Stop, return -1 at
// once.
int Simulator_Process::End(int signal_number) {
  if (pid_ <= 0) return -1;
  kill(pid_, signal_number);
  int status = 0;
  auto deadline = Clock::now() + Stop_Limit;
  pid_t done = 0;
  while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    status = -1;
  }
  pid_ = -1;
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The counter prefix keeps copies apart: the second copy of a library is named "2-" followed by
// the library name.
std::string Library_Copies::Copy(const std::string& name) {
  std::string path = dir_.path().toStdString() + "/" + std::to_string(++copies_) + "-" + name;
  QFile::copy(QString::fromStdString(Program_Dir() + "/" + name), QString::fromStdString(path));
  return path;
}

Loaded_Gpib_Library Library_Copies::Gpib() { return Load_Gpib_Library_From(Copy("libkr2270x_standin_gpib.so")); }

Loaded_Visa_Library Library_Copies::Visa() { return Load_Visa_Library_From(Copy("libkr2270x_standin_visa.so")); }

// Only the pointer name is kept, so the string it points at must outlive this object. An unset
// variable is removed again on destruction rather than set empty.
Scoped_Env::Scoped_Env(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) previous_ = old;
  setenv(name, value.c_str(), 1);
}

Scoped_Env::~Scoped_Env() {
  if (previous_)
    setenv(name_, previous_->c_str(), 1);
  else
    unsetenv(name_);
}

// On any failure fd_ stays -1, Connected() is false, and every other call does nothing.
Raw_Client::Raw_Client(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

Raw_Client::~Raw_Client() {
  if (fd_ >= 0) close(fd_);
}

void Raw_Client::Send(const std::string& text) {
  // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
  // would end the test process.
  if (fd_ >= 0) send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
}

void Raw_Client::Close_Sending() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

// Returns false on time-out, error, or when the peer closed (recv returns 0), which ends
// Receive_Until's loop.
bool Raw_Client::Receive_Some(std::string* data, Clock::time_point deadline) {
  pollfd entry{fd_, POLLIN, 0};
  if (fd_ < 0 || poll(&entry, 1, Remaining_Ms(deadline)) <= 0) return false;
  char buffer[65536];
  ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  data->append(buffer, static_cast<std::size_t>(got));
  return true;
}
