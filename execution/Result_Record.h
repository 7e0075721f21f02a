#pragma once
// One measurement cycle as the results log keeps it: when, which test, the
// settings in force, every numeric result with its name and unit, and the
// verdicts. Numbers are written with "." whatever the user's locale, so a log
// reads the same on every machine; results the cycle did not measure are empty.

#include "execution/Rx_Result_Feed.h"

#include <string>
#include <vector>

// A column of the log: a setting, a value or a verdict.
struct Result_Column {
  std::string Name;
  std::string Unit;  // empty for words
};

struct Result_Field {
  std::string Name;
  std::string Unit;
  std::string Value;
};

struct Result_Record {
  // UTC, ISO 8601 with milliseconds.
  std::string Time;
  // "tx", "per" or "per-search".
  std::string Test;
  // 1 for the first cycle of a run.
  int Cycle = 0;
  std::vector<Result_Field> Settings, Values, Verdicts;

  // Every verdict given reads "PASS" (a record without verdicts passes).
  bool Passed() const;
  // The value of that name, "" when the record has none.
  std::string Value_Of(const std::string& name) const;
};

namespace Result_Records {

// Every column a record can fill, in log order: settings, transmitter values,
// receiver values, verdicts. The CSV header is built from it, so it never changes
// with the test or the cycle.
const std::vector<Result_Column>& Setting_Columns();
const std::vector<Result_Column>& Value_Columns();
const std::vector<Result_Column>& Verdict_Columns();

// The results of the transmitter cycle that just ended.
Result_Record Tx_Record(int cycle);
// A row of the receiver results table.
Result_Record Rx_Record(const Rx_Result_Row& row, const std::string& test, int cycle);

// A result as shown to the user, as the log writes it: a number with "." and
// without its unit, a word as it is, "-" and "n/a" (not measured) empty.
std::string Plain(const std::string& shown);

}  // namespace Result_Records
