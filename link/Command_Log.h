#pragma once
// What went over the wire, kept for the "Command log" window: the messages of the
// "quorvel.wire" logging category, stamped with their time, the newest few thousand.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace Command_Log {

inline constexpr const char* Category_Name = "quorvel.wire";

// The newest `capacity` lines, oldest dropped first. Any thread may append while
// the window reads.
class Line_Ring {
 public:
  explicit Line_Ring(std::size_t capacity);

  void Append(const QString& line);
  void Clear();

  struct Lines {
    QStringList lines;
    // Lines ever appended, for the next call's `seen`.
    std::uint64_t total = 0;
  };
  // The kept lines appended after the first `seen` ones: all kept lines for 0.
  Lines Since(std::uint64_t seen) const;
  std::size_t Capacity() const { return capacity_; }

 private:
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<QString> lines_;
  std::uint64_t total_ = 0;
};

inline constexpr std::size_t Kept_Lines = 5000;

// The process's capture, installed on first use ahead of the message handler then
// in place, which still receives every message: QT_LOGGING_RULES output to the
// console stays as it was.
Line_Ring& Capture();

// Switches the category's debug level (the traffic) on for as long as it lives,
// unless it was on already, as the user's QT_LOGGING_RULES may have it.
class Traffic_Switch {
 public:
  Traffic_Switch();
  ~Traffic_Switch();
  Traffic_Switch(const Traffic_Switch&) = delete;
  Traffic_Switch& operator=(const Traffic_Switch&) = delete;

 private:
  bool switched_on_ = false;
};

}  // namespace Command_Log
