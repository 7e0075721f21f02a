/*
 * Answers the trace queries. A fixed table pairs each trace name with the kinds it accepts and a
 * signal-model generator, and Trace_Catalogue lists that table. Trace_Reply checks the name, kind
 * and format, then takes the values through a per-thread cache keyed by source and statistic. It
 * builds either a binary block of little-endian floats or comma-separated text. The Block_Faults
 * flags change only binary replies, spoiling the validity field or one value.
 */
#include "simulator/model/Sim_Traces.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

using Signal_Model::Signal_Setup;
using Signal_Model::Statistic;
using Generator = std::function<std::vector<float>(const Signal_Setup&, Statistic)>;

struct Trace_Source {
  const char* name;
  std::vector<std::string> kinds;
  Generator generate;
};

const std::vector<std::string> statistic_kinds = {"MEAN", "HIGH", "LOW"};

// Adapts a per-gate signal function to the Generator shape; the requested statistic is dropped,
// which suits sources that list only MEAN.
Generator Per_Gate(std::vector<float> (*trace)(const Signal_Setup&, int), int gate) {
  return [trace, gate](const Signal_Setup& setup, Statistic) { return trace(setup, gate); };
}

// Built once on first use; the cache in Generated keys on each row's address, so the rows must
// stay where they are for the life of the program.
const std::vector<Trace_Source>& Sources() {
  static const std::vector<Trace_Source> sources = {
      {"POWER", statistic_kinds, Signal_Model::Power_Profile},
      {"SPECTRUM1", {"MEAN"}, Per_Gate(Signal_Model::Spectrum, 1)},
      {"SPECTRUM2", {"MEAN"}, Per_Gate(Signal_Model::Spectrum, 2)},
      {"CCDF1", {"MEAN"}, Per_Gate(Signal_Model::Ccdf, 1)},
      {"CCDF2", {"MEAN"}, Per_Gate(Signal_Model::Ccdf, 2)},
      {"CONSTELLATION", {"RAW"}, [](const Signal_Setup& setup, Statistic) { return Signal_Model::Constellation(setup); }},
      {"EVMCHAN", statistic_kinds, Signal_Model::Evm_Per_Carrier},
      {"EVMTIME", statistic_kinds, Signal_Model::Evm_Per_Symbol},
      {"FLATNESS", statistic_kinds, Signal_Model::Flatness},
  };
  return sources;
}

// Any other word, MEAN and RAW included, maps to Mean; Trace_Reply has already checked the kind
// against the source's list.
Statistic Statistic_Of(const std::string& kind) {
  if (kind == "HIGH") return Statistic::High;
  if (kind == "LOW") return Statistic::Low;
  return Statistic::Mean;
}

// The model is a pure function of the setup, and a measurement cycle asks for the
// same traces again and again: the last one of each name and kind is kept, per
// thread, since the server may answer from several.
const std::vector<float>& Generated(const Trace_Source& source, const Signal_Setup& setup, Statistic statistic) {
  struct Kept {
    const Trace_Source* source;
    Statistic statistic;
    Signal_Setup setup;
    std::vector<float> values;
  };
  thread_local std::vector<Kept> kept;
  // A linear search is enough, since there is one entry per source and statistic: at most
  // nineteen, five sources with three statistics and four with one.
  auto found = std::ranges::find_if(kept, [&](const Kept& k) { return k.source == &source && k.statistic == statistic; });
  if (found == kept.end()) {
    kept.push_back({&source, statistic, setup, source.generate(setup, statistic)});
    // The reference points into the vector, and a later push_back may reallocate it, so
    // Trace_Reply copies the values before anything else is generated.
    return kept.back().values;
  }
  // Only a changed setup regenerates; asking again with the same setup returns the kept values
  // untouched.
  if (!(found->setup == setup)) {
    found->setup = setup;
    found->values = source.generate(setup, statistic);
  }
  return found->values;
}

// Writes the float's bit pattern least significant byte first, whatever the host's byte order;
// 1.0f, bits 0x3F800000, becomes 00 00 80 3F.
void Append_Le32(std::string* block, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) block->push_back(static_cast<char>((bits >> shift) & 0xFF));
}

}  // namespace

std::vector<Trace_Definition> Trace_Catalogue() {
  std::vector<Trace_Definition> catalogue;
  for (const Trace_Source& source : Sources()) catalogue.push_back({source.name, source.kinds});
  return catalogue;
}

std::uint16_t Trace_Reply(const std::vector<std::string>& args, const Signal_Setup& setup,
                          const Block_Faults& faults, std::string* reply) {
  if (args.size() < 3) return Error_Code::Parameter_Missing;
  if (args.size() > 3) return Error_Code::Too_Many_Parameters;
  const std::string name = Upper(args[0]);
  const std::string kind = Upper(args[1]);
  const std::string format = Upper(args[2]);
  auto source = std::ranges::find_if(Sources(), [&](const Trace_Source& s) { return name == s.name; });
  // Name and kind are compared after upper-casing, so "power,mean" is accepted; an unknown name
  // and a kind the source does not list both give Bad_Value.
  if (source == Sources().end() || std::ranges::count(source->kinds, kind) == 0) return Error_Code::Bad_Value;
  if (format != "BINARY" && format != "ASCII") return Error_Code::Bad_Value;

  // A copy rather than a reference, so the NaN fault below never reaches the cached trace.
  std::vector<float> values = Generated(*source, setup, Statistic_Of(kind));
  // A trace the signal does not have (EVM of a DSSS burst) is reported, but not valid.
  const std::string valid = values.empty() ? "FALSE" : "TRUE";
  const bool binary = format == "BINARY";
  // Seven fields: PROFILE, channel 1, name, kind, validity, format and value count, e.g.
  // "PROFILE,1,POWER,MEAN,TRUE,ASCII,3"; the header fault replaces only the validity field, and
  // only in binary replies.
  std::string text = "PROFILE,1," + name + "," + kind + "," + (binary && faults.bad_header ? "UNKNOWN" : valid) +
                     "," + format + "," + std::to_string(values.size());
  if (binary) {
    // The NaN replaces the middle value, index 2 of 5; an empty trace is left as it is.
    if (faults.nan_value && !values.empty()) values[values.size() / 2] = std::bit_cast<float>(0x7FC00000u);
    text += ",";
    // Each value takes exactly four bytes after the header's closing comma, and those bytes can
    // include commas or line feeds, so only the count in field 7 marks where the block ends.
    text.reserve(text.size() + 4 * values.size());
    for (float value : values) Append_Le32(&text, value);
  } else {
    // With no values the reply ends at the count field "0".
    for (float value : values) text += "," + Format_Float(value);
  }
  *reply = std::move(text);
  return 0;
}
