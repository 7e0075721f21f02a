/*
 * Keeps the views' shared signal type, derives it from the test configuration and uses it to pick
 * rows of the global sub-carrier and flatness layout tables. It also registers a channel layout
 * object with the link layer, and both of its calls refresh the signal type from the configuration
 * before answering.
 */
#include "views/Ofdm_Layout.h"

#include "link/Trace_Tables.h"

Ofdm_View_State Ofdm_Views;

// Only Std_Index 3 gives a nonzero type. For example, HT "40MHZU" gives 1, non-HT "40MHZD" gives
// 2, non-HT "40MHZ" keeps `previous`, and any other non-HT type gives 0.
std::int16_t Sig_Type_For(const Test_Configuration& config, std::int16_t previous) {
  if (config.Std_Index != 3) return 0;
  const std::string& type = config.N_PPDU_Type;
  if (config.N_PPDU_Format != "NONHT") {
    if (type == "20MHZ" || type == "40MHZU" || type == "40MHZL") return 1;
    if (type == "40MHZ" || type == "40MHZD") return 2;
    return previous;
  }
  if (type == "40MHZD") return 2;
  if (type == "40MHZ") return previous;
  return 0;
}

void GetSigType() { Ofdm_Views.Signal_Type = Sig_Type_For(Test_Config, Ofdm_Views.Signal_Type); }

namespace {

// Any type outside 0..2 selects row 0.
std::size_t Row(std::int16_t signal_type) {
  return signal_type >= 0 && signal_type < 3 ? static_cast<std::size_t>(signal_type) : 0;
}

}  // namespace

const Globals::Sub_Carrier_Layout& Sub_Carrier_Row(std::int16_t signal_type) {
  return Globals::Tables().Sub_Carrier_Layouts[Row(signal_type)];
}

const Globals::Flatness_Layout& Flatness_Row(std::int16_t signal_type) {
  return Globals::Tables().Flatness_Layouts[Row(signal_type)];
}

// A negative j is ignored, and growing the table fills the new elements below j with zeros.
void Put(std::vector<float>& table, int j, float value) {
  if (j < 0) return;
  const auto index = static_cast<std::size_t>(j);
  if (table.size() <= index) table.resize(index + 1, 0.0f);
  table[index] = value;
}

namespace {

class View_Channel_Layout : public Ofdm_Channel_Layout {
 public:
  void Get_Sig_Type() override { GetSigType(); }
  // The flatness read runs without asking for the signal type first; sizing it by
  // a type left over from another standard would cut a 40 MHz trace in half.
  Ofdm_Trace_Counts Trace_Counts() override {
    GetSigType();
    return Globals::Trace_Counts_For_Signal_Type(Ofdm_Views.Signal_Type);
  }
};

}  // namespace

void Register_Ofdm_Channel_Layout() {
  // The function-local static outlives every caller, so the registered pointer stays valid, and
  // repeated calls register the same object.
  static View_Channel_Layout layout;
  Use_Ofdm_Channel_Layout(&layout);
}
