#pragma once
// Splitting a program message into units and reading the words and numbers in
// them. Everything here is locale-free: the wire always uses "." and ASCII case.

#include <string>
#include <string_view>
#include <vector>

struct Program_Unit {
  std::string text;               // the unit as received, trimmed (error reports quote it)
  std::string header;             // command word in upper case: "*IDN?", "MEASCFG?"
  std::vector<std::string> args;  // comma-separated arguments, trimmed, case kept

  bool Is_Query() const { return !header.empty() && header.back() == '?'; }
};

// Units are separated by ";"; empty units (a trailing ";") are dropped.
std::vector<Program_Unit> Split_Program_Message(std::string_view message);

std::string Upper(std::string_view text);
bool Same_Word(std::string_view a, std::string_view b);  // ASCII case-insensitive
std::string_view Trim(std::string_view text);
std::vector<std::string> Split(std::string_view text, char separator);

// Whole-text number readers: trailing garbage makes them fail. A leading "+" is accepted.
bool Parse_Number(std::string_view text, double* value);
bool Parse_Integer(std::string_view text, long* value);
bool Parse_Hex(std::string_view text, long* value);

std::string Format_Fixed(double value, int decimals);
// Shortest text that reads back as the same float.
std::string Format_Float(float value);
