#pragma once
// A small timing harness for the benchmarks. A subject is always timed against a
// floor in the same loop, round by round, so that load from elsewhere on the machine
// falls on both alike; each goal ends in one verdict line that the bench runner
// collects. Under callgrind the same pair is also counted in instructions, which do
// not move with the machine's load.

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// The median and the 10th to 90th percentile of a set of runs (the whole range when
// there are fewer than ten).
struct Spread {
  double median = 0.0;
  double low = 0.0;
  double high = 0.0;
  int runs = 0;
};
Spread Spread_Of(std::vector<double> samples);

// Wall time of one call of `work`, in microseconds, over `calls` calls.
template <typename Work>
double Round_Us(Work& work, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) work();
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

// Wall time of one call of `work`, in microseconds, over `rounds` rounds of
// `calls_per_round` calls each (after one warm-up round).
template <typename Work>
Spread Time_Us(Work&& work, int rounds, int calls_per_round = 1) {
  Round_Us(work, calls_per_round);
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) samples.push_back(Round_Us(work, calls_per_round));
  return Spread_Of(std::move(samples));
}
template <typename Work>
double Median_Us(Work&& work, int rounds, int calls_per_round = 1) {
  return Time_Us(work, rounds, calls_per_round).median;
}

// Under callgrind, started by the bench runner: instructions are counted between
// these two calls, and the second returns them per call (0 when not counting).
bool Counting_Instructions();
void Start_Counting();
double Instructions_Counted(int calls, const char* label);

template <typename Work>
double Instructions_Per_Call(Work& work, int calls, const char* label) {
  Start_Counting();
  for (int i = 0; i < calls; ++i) work();
  return Instructions_Counted(calls, label);
}

struct Comparison {
  Spread subject_us;
  Spread floor_us;
  Spread ratio;  // of each round's subject to the same round's floor
  // Instructions of one call each, when running under callgrind (0 otherwise).
  double subject_instructions = 0.0;
  double floor_instructions = 0.0;
};

// A comparison of paired samples taken elsewhere (whole processes, long runs).
Comparison Compare_Samples(const std::vector<double>& subject_us, const std::vector<double>& floor_us);

// Alternates a round of `subject` and a round of `floor` (after one warm-up round of each).
template <typename Subject, typename Floor>
Comparison Compare(Subject&& subject, Floor&& floor, int rounds, int calls_per_round = 1) {
  Round_Us(subject, calls_per_round);
  Round_Us(floor, calls_per_round);
  Comparison comparison;
  if (Counting_Instructions()) {
    // Under callgrind a round of wall time says nothing; one counted round of each does.
    comparison.subject_instructions = Instructions_Per_Call(subject, calls_per_round, "subject");
    comparison.floor_instructions = Instructions_Per_Call(floor, calls_per_round, "floor");
    return comparison;
  }
  std::vector<double> subject_us, floor_us;
  for (int round = 0; round < rounds; ++round) {
    subject_us.push_back(Round_Us(subject, calls_per_round));
    floor_us.push_back(Round_Us(floor, calls_per_round));
  }
  return Compare_Samples(subject_us, floor_us);
}

// Prints the timings and one "verdict:" line: the median ratio, its spread, the goal,
// and met or MISSED. Under callgrind the instruction ratio decides instead, since it is
// the measure that load cannot spread. Returns whether the goal was met.
bool Report_Goal(const std::string& name, const Comparison& comparison, const std::string& floor_name,
                 double goal_ratio);
// A verdict on a single measured figure (a memory growth) against a ceiling.
bool Report_Ceiling(const std::string& name, const Spread& value, const std::string& unit, double ceiling);
// A goal that could not be measured: always missed, with the reason.
void Report_Unmeasured(const std::string& name, const std::string& reason);

// Keeps this process on one CPU, so client and server share a core and a round
// trip measures the code rather than cross-CPU wake-ups.
bool Pin_To_Cpu(int cpu);

}  // namespace bench
