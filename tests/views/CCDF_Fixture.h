#pragma once
// A CCDF window on the shared two-gate fixture.

#include "Two_Gate_Fixture.h"
#include "views/CCDF_Profiles.h"

#include <cmath>
#include <vector>

class CCDF_Fixture : public Two_Gate_Fixture<CCDF_Profiles> {
 protected:
  CCDF_Fixture() { Open(); }

  // An OFDM-like CCDF of `n` points over 0..12 dB: 100 % at 0 dB falling a
  // decade every 2.5 dB.
  static std::vector<float> Curve(int n) {
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      values[static_cast<std::size_t>(i)] = static_cast<float>(100.0 * std::pow(10.0, -(12.0 * i / n) / 2.5));
    return values;
  }
};
