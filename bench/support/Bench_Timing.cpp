#include "bench/support/Bench_Timing.h"

#include <algorithm>
#include <cstdio>

#ifdef __linux__
#include <sched.h>
#endif

namespace bench {

double Median_Us(const std::function<void()>& work, int rounds, int calls_per_round) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < calls_per_round; ++i) work();
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(rounds));
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < calls_per_round; ++i) work();
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    samples.push_back(spent.count() / calls_per_round);
  }
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

bool Report_Ratio(const std::string& name, double median_us, const std::string& floor_name, double floor_us,
                  double goal_ratio) {
  const double ratio = floor_us > 0.0 ? median_us / floor_us : 0.0;
  const bool met = ratio <= goal_ratio;
  std::printf("%-44s median %10.2f us | floor (%s) %10.2f us | ratio %6.2f (goal <= %.2f) %s\n", name.c_str(),
              median_us, floor_name.c_str(), floor_us, ratio, goal_ratio, met ? "met" : "MISSED");
  std::fflush(stdout);
  return met;
}

bool Pin_To_Cpu(int cpu) {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
#else
  (void)cpu;
  return false;
#endif
}

}  // namespace bench
