#pragma once
// A small timing harness for the benchmarks: medians of repeated runs, compared
// with a floor measured in the same run, printed as ratios against a goal.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Median wall time of one call of `work`, in microseconds, over `rounds` rounds of
// `calls_per_round` calls each (after one warm-up round).
double Median_Us(const std::function<void()>& work, int rounds, int calls_per_round = 1);

// Prints "<name>: <median> us, floor <floor name> <floor> us, ratio <r> (goal <= <goal>)"
// and returns whether the ratio met the goal.
bool Report_Ratio(const std::string& name, double median_us, const std::string& floor_name, double floor_us,
                  double goal_ratio);

// Keeps this process on one CPU, so client and server share a core and a round
// trip measures the code rather than cross-CPU wake-ups.
bool Pin_To_Cpu(int cpu);

}  // namespace bench
