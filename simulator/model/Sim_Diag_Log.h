#pragma once
// The instrument's diagnostic log: a text the instrument appends to while it runs,
// read in blocks of 8212 bytes after "DIAG FREEZE" has stopped it growing.
//   DIAG FREEZE      stops (or, given again, restarts) appending; ";*OPC" reports it
//   DIAG LOGSIZE     query by effect: "DIAG LOGSIZE," + the size in 8 digits
//   DIAG READ,<n>    block n: "DIAG READ,<n>,<bytes>:" + the block's text
//   DIAG CLEAR       empties the log

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Diag_Log {
 public:
  static constexpr std::size_t Block_Size = 8212;

  Diag_Log();

  // Runs one "DIAG" unit; returns 0 or an error code, with its reply when it has one.
  std::uint16_t Execute(const std::vector<std::string>& args, std::vector<std::string>* replies);

  // Fault: "DIAG FREEZE" raises an execution error instead of freezing the log.
  void Set_Freeze_Fails(bool fails) { freeze_fails_ = fails; }

  // The instrument logging an event; ignored while frozen.
  void Append(const std::string& line);
  void Set_Text(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }
  bool Frozen() const { return frozen_; }
  int Freezes() const { return freezes_; }

 private:
  std::string text_;
  bool frozen_ = false;
  int freezes_ = 0;
  bool freeze_fails_ = false;
};
