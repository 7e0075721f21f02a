/*
 * Keeps the diagnostic log as one text. It starts with the start-up lines and grows through
 * Append, each line ending in CR LF, except while the log is frozen. Execute dispatches the DIAG
 * sub-commands, returns 0 or an error code, and pushes at most one reply.
 */
#include "simulator/model/Sim_Diag_Log.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"

#include <cstdio>

namespace {

// What a freshly powered instrument has logged: start-up and self-test lines.
const char* const Start_Up_Lines[] = {
    "0000.000 BOOT  Loader 2.07 started",
    "0000.412 BOOT  Application image verified",
    "0001.035 SYS   RF board rev C, DSP board rev B detected",
    "0001.210 CAL   Calibration tables loaded (2.4 GHz, 5 GHz)",
    "0002.884 TEST  Self test passed",
    "0003.001 GPIB  Listening at primary address 25",
};

}  // namespace

Diag_Log::Diag_Log() {
  for (const char* line : Start_Up_Lines) Append(line);
}

void Diag_Log::Append(const std::string& line) {
  if (!frozen_) text_ += line + "\r\n";
}

std::uint16_t Diag_Log::Execute(const std::vector<std::string>& args, std::vector<std::string>* replies) {
  if (args.empty()) return Error_Code::Parameter_Missing;
  const std::string item = Upper(args[0]);
  if (item == "FREEZE" || item == "CLEAR") {
    if (args.size() > 1) return Error_Code::Too_Many_Parameters;
    if (item == "CLEAR") {
      text_.clear();
      return 0;
    }
    // With this fault the log stays as it was, and the freeze count does not change.
    if (freeze_fails_) return Error_Code::Conflicting_Setting;
    frozen_ = !frozen_;
    // Counts every toggle, so a second FREEZE gives 2 and the log is growing again.
    ++freezes_;
    return 0;
  }
  if (item == "LOGSIZE") {
    if (args.size() > 1) return Error_Code::Too_Many_Parameters;
    char size[16];
    // The modulo keeps the size within eight digits.
    std::snprintf(size, sizeof size, "%08zu", text_.size() % 100000000);
    replies->push_back(std::string("DIAG LOGSIZE,") + size);
    return 0;
  }
  if (item == "READ") {
    if (args.size() < 2) return Error_Code::Parameter_Missing;
    if (args.size() > 2) return Error_Code::Too_Many_Parameters;
    long block = 0;
    if (!Parse_Integer(args[1], &block)) return Error_Code::Bad_Value;
    const std::size_t from = static_cast<std::size_t>(block) * Block_Size;
    // Block 0 of an empty log is the only block allowed to start at the end of the text, and it
    // reads as zero bytes. Example with a 10000-byte log: block 0 gives 8212 bytes, block 1 gives
    // the remaining 1788, and block 2 is Out_Of_Range.
    if (block < 0 || (from >= text_.size() && !(block == 0 && text_.empty()))) return Error_Code::Out_Of_Range;
    const std::string part = text_.substr(from, Block_Size);
    replies->push_back("DIAG READ," + std::to_string(block) + "," + std::to_string(part.size()) + ":" + part);
    return 0;
  }
  return Error_Code::Unknown_Command;
}
