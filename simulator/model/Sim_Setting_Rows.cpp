// The settings vocabulary of the instrument, one row per item.
#include "simulator/model/Sim_Settings.h"

namespace {

Value_Rule Number(const char* initial, double low, double high, int decimals) {
  Value_Rule rule;
  rule.type = Value_Type::Number;
  rule.initial = initial;
  rule.low = low;
  rule.high = high;
  rule.decimals = decimals;
  return rule;
}

Value_Rule Integer(const char* initial, double low, double high) {
  Value_Rule rule;
  rule.type = Value_Type::Integer;
  rule.initial = initial;
  rule.low = low;
  rule.high = high;
  return rule;
}

Value_Rule Word(const char* initial, const char* words) {
  Value_Rule rule;
  rule.type = Value_Type::Word;
  rule.initial = initial;
  rule.words = words;
  return rule;
}

Value_Rule Text(const char* initial, double min_length, double max_length) {
  Value_Rule rule;
  rule.type = Value_Type::Text;
  rule.initial = initial;
  rule.low = min_length;
  rule.high = max_length;
  return rule;
}

Value_Rule Hex(const char* initial, double digits) {
  Value_Rule rule;
  rule.type = Value_Type::Hex;
  rule.initial = initial;
  rule.low = rule.high = digits;
  return rule;
}

Value_Rule Optional(Value_Rule rule) {
  rule.optional = true;
  return rule;
}

constexpr Config_Group M = Config_Group::Measurement;
constexpr Config_Group S = Config_Group::System;
constexpr Access RW = Access::Read_Write;
constexpr Access RO = Access::Read_Only;
constexpr Access WO = Access::Write_Only;
constexpr Echo_Form CMD = Echo_Form::Command;
constexpr Echo_Form ITEM = Echo_Form::Item_First;

}  // namespace

const std::vector<Setting_Row>& Setting_Rows() {
  static const std::vector<Setting_Row> rows = {
      // Wireless standard, channel and signal.
      {M, "WLANSTD", "", RW, CMD, {Word("G", "A|B|G|N")}},
      // The optional second value places the secondary 40 MHz channel.
      {M, "CHANNELNUM", "", RW, CMD, {Integer("6", 1, 196), Optional(Word("", "-1|+1"))}},
      {M, "TXPWR", "", RW, CMD, {Number("-50.0", -100, 0, 1)}},

      // The unit's own identity and state.
      {M, "UNITMACADDR", "", RO, CMD, {Hex("000B6B01E2A7", 12)}},
      // Measurement status flags, one character each: 1 DUT connected, 2 over range,
      // 3 under range, 5 spectral data error, 7..13 analysis failures.
      {M, "STATUS", "", RO, ITEM, {Text("00000000000000", 14, 14)}},
      // Settings the instrument changed on its own since the last look, one flag each.
      {M, "CFGCHG", "", RO, ITEM, {Text("0000000000", 10, 10)}},

      // Actions.
      {M, "ABORT", "", WO, CMD, {}},

      // System settings.
      {S, "REF", "", RW, CMD, {Word("INT", "INT|EXT")}},
      {S, "RST", "", WO, CMD, {}},  // preset: every setting back to its power-on value
  };
  return rows;
}
