/*
 * Turns timing samples into spreads and prints one verdict line per goal. Compare fills paired
 * samples or instruction counts. Compare_Samples builds per-round ratios, and Report_Goal decides
 * on the instruction ratio when a floor count exists, else on the median time ratio.
 * Start_Counting and Instructions_Counted must come in pairs. Each pair produces one callgrind
 * dump, and dumps_taken must follow the dump numbering callgrind uses.
 */
#include "bench/support/Bench_Timing.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#ifdef __linux__
#include <sched.h>
#endif

namespace bench {
namespace {

// Nearest-rank percentile of sorted samples.
double Percentile(const std::vector<double>& sorted, double fraction) {
  // Needs a non-empty input, since size() - 1 would wrap otherwise; Spread_Of guarantees that. For
  // 10 samples, 0.1 gives lround(0.9) = 1 and 0.5 gives lround(4.5) = 5, because halves round away
  // from zero.
  const auto rank = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(sorted.size() - 1)));
  return sorted[std::min(rank, sorted.size() - 1)];
}

// The runner sets where callgrind writes its dumps; each dump adds ".<n>" to it.
int dumps_taken = 0;

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

// Counting needs both valgrind and the dump path variable; without either, every counting call
// does nothing and returns 0.
bool Counting_Instructions() { return RUNNING_ON_VALGRIND && std::getenv("QUORVEL_BENCH_CALLGRIND_OUT"); }

void Start_Counting() {
  if (!Counting_Instructions()) return;
  // Zeroing first means the dump holds only what runs between the toggles.
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
}

double Instructions_Counted(int calls, const char* label) {
  if (!Counting_Instructions()) return 0.0;
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(label);
  // Incremented before the file is opened, so the first dump read is ".1".
  std::ifstream dump(std::string(std::getenv("QUORVEL_BENCH_CALLGRIND_OUT")) + "." + std::to_string(++dumps_taken));
  // The total follows the 7 characters of "totals:"; for example, 3000 over 10 calls gives 300. A
  // missing file or a missing line gives 0, and Report_Goal then falls back to wall time.
  for (std::string line; std::getline(dump, line);)
    if (line.rfind("totals:", 0) == 0) return std::strtod(line.c_str() + 7, nullptr) / calls;
  return 0.0;
}

Spread Spread_Of(std::vector<double> samples) {
  Spread spread;
  spread.runs = static_cast<int>(samples.size());
  if (samples.empty()) return spread;
  std::sort(samples.begin(), samples.end());
  spread.median = Percentile(samples, 0.5);
  const bool few = samples.size() < 10;
  // With nine samples or fewer, low and high are the extremes rather than the 10th and 90th
  // percentiles.
  spread.low = few ? samples.front() : Percentile(samples, 0.1);
  spread.high = few ? samples.back() : Percentile(samples, 0.9);
  return spread;
}

Comparison Compare_Samples(const std::vector<double>& subject_us, const std::vector<double>& floor_us) {
  std::vector<double> ratios;
  // Pairs only up to the shorter list. A zero floor gives a ratio of 0 instead of dividing by
  // zero.
  for (std::size_t i = 0; i < std::min(subject_us.size(), floor_us.size()); ++i)
    ratios.push_back(floor_us[i] > 0.0 ? subject_us[i] / floor_us[i] : 0.0);
  return {Spread_Of(subject_us), Spread_Of(floor_us), Spread_Of(std::move(ratios))};
}

bool Report_Goal(const std::string& name, const Comparison& comparison, const std::string& floor_name,
                 double goal_ratio) {
  // A positive floor count exists only under callgrind, so this branch replaces the time verdict
  // there.
  if (comparison.floor_instructions > 0.0) {
    const double ratio = comparison.subject_instructions / comparison.floor_instructions;
    const bool met = ratio <= goal_ratio;
    std::printf("%s: %.0f instructions | floor (%s) %.0f instructions\n", name.c_str(),
                comparison.subject_instructions, floor_name.c_str(), comparison.floor_instructions);
    std::printf("verdict: %s: instruction ratio %.2f, goal <= %.2f: %s\n", name.c_str(), ratio, goal_ratio,
                Verdict(met));
    std::fflush(stdout);
    return met;
  }
  const Spread& ratio = comparison.ratio;
  // All-zero floors would give ratios of 0 and pass, so a positive floor median is required as
  // well.
  const bool met = ratio.runs > 0 && comparison.floor_us.median > 0.0 && ratio.median <= goal_ratio;
  std::printf("%s: median %.2f us (%.2f-%.2f) | floor (%s) %.2f us (%.2f-%.2f)\n", name.c_str(),
              comparison.subject_us.median, comparison.subject_us.low, comparison.subject_us.high, floor_name.c_str(),
              comparison.floor_us.median, comparison.floor_us.low, comparison.floor_us.high);
  std::printf("verdict: %s: ratio %.2f (spread %.2f-%.2f over %d runs), goal <= %.2f: %s\n", name.c_str(),
              ratio.median, ratio.low, ratio.high, ratio.runs, goal_ratio, Verdict(met));
  std::fflush(stdout);
  return met;
}

bool Report_Ceiling(const std::string& name, const Spread& value, const std::string& unit, double ceiling) {
  // Met needs at least one run and a median not above the ceiling.
  const bool met = value.runs > 0 && value.median <= ceiling;
  std::printf("verdict: %s: %.1f %s (spread %.1f-%.1f over %d runs), goal < %.1f %s: %s\n", name.c_str(), value.median,
              unit.c_str(), value.low, value.high, value.runs, ceiling, unit.c_str(), Verdict(met));
  std::fflush(stdout);
  return met;
}

void Report_Unmeasured(const std::string& name, const std::string& reason) {
  std::printf("verdict: %s: not measured (%s): MISSED\n", name.c_str(), reason.c_str());
  std::fflush(stdout);
}

bool Pin_To_Cpu(int cpu) {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  // Pid 0 means the calling thread. Processes started after this inherit the affinity, which is
  // how the simulator shares the CPU.
  return sched_setaffinity(0, sizeof set, &set) == 0;
#else
  (void)cpu;
  // Off Linux the pin always fails, and callers only report it.
  return false;
#endif
}

}  // namespace bench
