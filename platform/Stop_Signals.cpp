/*
 * Turns SIGINT and SIGTERM into the Received signal through a self-pipe. The handler writes one
 * byte to the pipe's write end, a QSocketNotifier on the read end wakes the event loop, and Drain
 * reads the bytes back and emits once per byte. The pipe ends are file-level state shared by the
 * handler and the instance; the destructor puts the default actions back and closes both ends.
 */
#include "platform/Stop_Signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipe_ends[2] = {-1, -1};

// Only async-signal-safe calls here; a full pipe means a stop is already waiting.
extern "C" void Note_Signal(int) {
  const int saved_errno = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(pipe_ends[1], &byte, 1);
  errno = saved_errno;
}

void Restore_Default(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

Stop_Signals::Stop_Signals(QObject* parent) : QObject(parent) {
  // Non-blocking ends keep the handler from stalling on a full pipe and let Drain stop once the
  // pipe is empty; with no pipe, notifier_ stays null and Installed() reports false.
  if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = Note_Signal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a signal must not make a bus read fail half-way.
  action.sa_flags = SA_RESTART;
  if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0) {
    Restore_Default(SIGINT);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    pipe_ends[0] = pipe_ends[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(pipe_ends[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &Stop_Signals::Drain);
}

Stop_Signals::~Stop_Signals() {
  if (!notifier_) return;
  Restore_Default(SIGINT);
  Restore_Default(SIGTERM);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  pipe_ends[0] = pipe_ends[1] = -1;
}

void Stop_Signals::Drain() {
  char bytes[16];
  ssize_t got = 0;
  while ((got = ::read(pipe_ends[0], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < got; ++i) emit Received(++count_);
}
