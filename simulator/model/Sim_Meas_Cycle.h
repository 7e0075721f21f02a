#pragma once
// One measurement cycle inside the instrument: what it works from (taken from the
// settings when the measurement starts), the traces it analyses (made once per
// cycle, on demand) and the scatter that makes one cycle differ slightly from the
// next. The result groups (Sim_Meas_Groups.cpp) read everything from here.

#include "simulator/model/Signal_Model.h"
#include "simulator/model/Sim_Meas_Analysis.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Positions in the "STATUS" flags.
namespace Status_Flag {
constexpr int Over_Range = 2;
constexpr int Under_Range = 3;
constexpr int Spectral_Error = 5;
constexpr int Burst_Not_Found = 7;
constexpr int No_Training_Sync = 8;
constexpr int No_Ofdm_Sync = 9;
constexpr int Packet_Too_Short = 10;
constexpr int Too_Few_Chips = 11;  // for the chip clock error
constexpr int Bad_Crc = 12;
constexpr int Too_Short_For_Analysis = 13;  // for the symbol clock error
constexpr int Count = 14;
}  // namespace Status_Flag

struct Meas_Setup {
  Signal_Model::Signal_Setup signal;
  bool ack_frame = false;
  std::array<Meas_Analysis::Gate_Window, 2> gates{};
  Meas_Analysis::Spectral_Mask mask;
  double obw_percent = 99;
  double pd_percent = 0.1;
  std::array<double, 3> flatness_limits{2, -4, -2};  // upper, lower at the band edges, lower in the centre
  int averages = 1;
  double channel_mhz = 2437;
  // Range and analysis flags of the measurement (positions 2, 3 and 7..13); the
  // spectral data error comes from the groups.
  std::array<bool, Status_Flag::Count> status_flags{};
  bool all_invalid = false;  // fault: every group reports its values as not valid
  std::uint32_t cycle = 0;
};

class Meas_Cycle {
 public:
  explicit Meas_Cycle(Meas_Setup setup) : setup_(std::move(setup)) {}

  const Meas_Setup& Setup() const { return setup_; }
  const Signal_Model::Signal_Setup& Signal() const { return setup_.signal; }
  bool Dsss() const { return setup_.signal.dsss; }

  // The demodulating analyses (EVM, frequency and clock errors, offsets, flatness)
  // ran: a data frame whose burst was found and synchronised.
  bool Analysed() const;
  // A gate the power results can use: wider than two profile points.
  std::optional<Meas_Analysis::Gate_Power> Gate_Power(int gate);
  // A gate wide enough for a spectrum (0.05 ms) or a CCDF (0.01 ms) inside the capture.
  bool Spectrum_Gate_Ok(int gate);
  bool Ccdf_Gate_Ok(int gate) const;
  std::optional<Meas_Analysis::Burst_Ramps> Ramps();

  const std::vector<float>& Power(Signal_Model::Statistic statistic);
  const std::vector<float>& Spectrum(int gate);
  const std::vector<float>& Ccdf(int gate);
  const std::vector<float>& Evm_Per_Symbol(Signal_Model::Statistic statistic);
  const std::vector<float>& Flatness(Signal_Model::Statistic statistic);
  const std::vector<float>& Constellation();

  // Gaussian scatter of one value in this cycle; the same seed, cycle and key give
  // the same number, so runs repeat exactly.
  double Scatter(std::uint32_t key, double sigma) const;
  // A property of the DUT that does not change between cycles, uniform in -1..1.
  double Trait(std::uint32_t key) const;

  // Set by a spectral result that could not be worked out for a gate.
  bool spectral_error = false;

 private:
  const std::vector<float>& Cached(int key, const std::function<std::vector<float>()>& make);
  bool Inside_Capture(int gate, double min_width_ms) const;

  Meas_Setup setup_;
  std::map<int, std::vector<float>> traces_;
};

// The fields of one result group after its code, starting with the measurement
// channel; none for a code the instrument does not know.
std::optional<std::vector<std::string>> Group_Fields(const std::string& code, Meas_Cycle& cycle);
bool Is_Result_Group(const std::string& code);
