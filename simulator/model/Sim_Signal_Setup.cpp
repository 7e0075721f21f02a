// The traces follow the frame in force: DSSS or OFDM, legacy or HT and its
// bandwidth, the modulation, the capture window and the analysed symbols.
#include "simulator/model/Sim_Parser.h"
#include "simulator/model/Sim_Rules.h"

namespace {

Signal_Model::Modulation Modulation_Of(const std::string& word) {
  using Signal_Model::Modulation;
  if (word.find("64QAM") != std::string::npos) return Modulation::Qam64;
  if (word.find("16QAM") != std::string::npos) return Modulation::Qam16;
  if (word.find("QPSK") != std::string::npos || word == "CCK") return Modulation::Qpsk;
  return Modulation::Bpsk;
}

}  // namespace

Signal_Model::Signal_Setup Instrument_Rules::Signal() const {
  const Wlan::Frame frame = Frame();
  const bool dsss = !frame.Is_HT() && Wlan::Is_DSSS_Rate(frame.rate);
  Signal_Model::Signal_Setup setup = Signal_Model::Setup_For_Standard(dsss ? 'B' : frame.Is_HT() ? 'N' : 'G');
  setup.modulation = Modulation_Of(Wlan::Frame_Info(frame).modulation);
  if (frame.Is_HT()) setup.signal_type = frame.ppdu_type == "40MHZ" ? 2 : 1;

  double seconds = 0;
  if (Parse_Number(Value("PRETRG"), &seconds)) setup.capture_start_ms = seconds * 1000;
  if (Parse_Number(Value("PROFCAP,POWER", 1), &seconds) && seconds > 0) setup.capture_width_ms = seconds * 1000;
  long symbols = 0;
  if (Parse_Integer(Value("EVMCFG,EVMSYM"), &symbols)) setup.symbols = static_cast<int>(symbols);
  return setup;
}
