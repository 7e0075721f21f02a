#pragma once
// What each numeric edit box of the configuration panel accepts, how a typed value
// is judged, and what a valid one sets off: one row per box (twin boxes share a
// row). The checks are plain functions of the text, so they run without widgets.

#include "config/Globals.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Edit_Boxes {

// The outcome of a check: a refused value carries the message box's text and title.
struct Verdict {
  bool Valid = false;
  std::string Message;
  std::string Title;
  double Value = 0.0;  // the typed number, when valid
};

// The number a box's text writes with digits, a "-" and the user's decimal
// separator; none for any other text.
std::optional<double> Number_Of(std::string_view text, std::string_view separator);

// `separator` is the user's decimal separator; `tool_tip` the box's tool tip, which
// some boxes show as their range message.
Verdict Check_PowerLevel(std::string_view text, std::string_view separator);
Verdict Check_DUTPower(std::string_view text);
Verdict Check_PktLength(std::string_view text, std::int32_t minimum, std::int32_t maximum);
Verdict Check_TxInterval(std::string_view text, bool pw3391a_in_use, std::string_view tool_tip);
Verdict Check_IFInterval(std::string_view text, std::string_view tool_tip);
Verdict Check_CapPretrig(std::string_view text, std::string_view separator);
Verdict Check_CapWidth(std::string_view text, std::string_view separator);
Verdict Check_AvNum(std::string_view text);

// How typing marks a box's value as held back for the next test.
enum class Pending_Mode {
  Pending_Rule,  // idle: a typed key marks it, Enter sends; running: Enter marks it
  Every_Key,     // every typed key marks it (the box is locked while a test runs)
  None,          // no flag: only Enter (or leaving the box) while idle does anything
};

using Edit_Flag = bool Test_Configuration::*;

struct Edit_Box_Rule {
  const char* Name;  // object name; twins are Name + "_0" and Name + "_1"
  bool Twins = false;
  bool Minus = false;      // "-" accepted; typed, it first empties the box
  bool Separator = false;  // the decimal separator accepted, once
  Pending_Mode Mode = Pending_Mode::Pending_Rule;
  Edit_Flag Flag = nullptr;
  // Judges the box's text; `tool_tip` is the box's own.
  std::function<Verdict(const std::string& text, const std::string& tool_tip)> Check = {};
  // The record's value, put back into the box when a value is refused.
  std::function<std::string()> Field_Text = {};
  // What a valid value sets off (sends only while an instrument is connected).
  std::function<void(const Verdict& verdict, const std::string& text)> Accept = {};
  // For a box whose held-back send takes the record's value rather than the box's
  // text: keeps that value in step with a valid typed one.
  std::function<void(const Verdict& verdict)> Hold = {};
  // A refused value is put back into this box only, not into its twin.
  bool Restore_One = false;
  // Brings the box into view before its refusal is explained.
  std::function<void()> Reveal = {};
};

const std::vector<Edit_Box_Rule>& Edit_Box_Rules();

}  // namespace Edit_Boxes
