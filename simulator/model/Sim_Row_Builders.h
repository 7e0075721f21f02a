#pragma once
// Short constructors for the settings rows, so that each row reads as one line:
// item, keys, access, echo form and the rules of its values.

#include "simulator/model/Sim_Settings.h"

#include <vector>

namespace Row_Builders {

inline Value_Rule Ranged(Value_Type type, const char* initial, double low, double high) {
  Value_Rule rule;
  rule.type = type;
  rule.initial = initial;
  rule.low = low;
  rule.high = high;
  return rule;
}

inline Value_Rule Number(const char* initial, double low, double high, int decimals) {
  Value_Rule rule = Ranged(Value_Type::Number, initial, low, high);
  rule.decimals = decimals;
  return rule;
}

// A number replied in its shortest form, with at most `decimals` digits after the point.
inline Value_Rule Short_Number(const char* initial, double low, double high, int decimals) {
  Value_Rule rule = Number(initial, low, high, decimals);
  rule.trim = true;
  return rule;
}

inline Value_Rule Integer(const char* initial, double low, double high) {
  return Ranged(Value_Type::Integer, initial, low, high);
}

inline Value_Rule Word(const char* initial, const char* words) {
  Value_Rule rule;
  rule.type = Value_Type::Word;
  rule.initial = initial;
  rule.words = words;
  return rule;
}

// `min_length`..`max_length` characters.
inline Value_Rule Text(const char* initial, double min_length, double max_length) {
  return Ranged(Value_Type::Text, initial, min_length, max_length);
}

inline Value_Rule Hex(const char* initial, double digits) {
  return Ranged(Value_Type::Hex, initial, digits, digits);
}

inline Value_Rule Address(const char* initial) {
  Value_Rule rule;
  rule.type = Value_Type::Address;
  rule.initial = initial;
  return rule;
}

inline Value_Rule Rest_Of_Command(Value_Rule rule) {
  rule.takes_rest = true;
  return rule;
}

inline Value_Rule Optional(Value_Rule rule) {
  rule.optional = true;
  return rule;
}

inline Setting_Row Kept_Over_Preset(Setting_Row row) {
  row.kept_over_preset = true;
  return row;
}

constexpr Config_Group M = Config_Group::Measurement;
constexpr Config_Group S = Config_Group::System;
constexpr Access RW = Access::Read_Write;
constexpr Access RO = Access::Read_Only;
constexpr Access WO = Access::Write_Only;
constexpr Echo_Form CMD = Echo_Form::Command;
constexpr Echo_Form ITEM = Echo_Form::Item_First;

}  // namespace Row_Builders

// The row families, each in its own file; Setting_Rows() joins them.
std::vector<Setting_Row> Signal_Rows();    // standard, channel, rates, 802.11n, packets
std::vector<Setting_Row> Analysis_Rows();  // capture, trigger, gates, masks, EVM
std::vector<Setting_Row> Network_Rows();   // DUT network, IP, beacon, country, path loss
std::vector<Setting_Row> System_Rows();    // SYSCFG items, unit identity and status
