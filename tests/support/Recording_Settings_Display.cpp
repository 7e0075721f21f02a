/*
 * Each settings-display call becomes one text line in `calls`, and window work goes to `requests`
 * instead. Per-box shown text lives in texts_ and allowed list entries in entries_; Box_Text and
 * Shown read texts_ back. The constructor installs this object through Use_Settings_Display and
 * keeps the display it replaces, which the destructor puts back. Nested instances must therefore
 * end in reverse order of creation.
 */
#include "tests/support/Recording_Settings_Display.h"

#include <algorithm>
#include <sstream>

Recording_Settings_Display::Recording_Settings_Display() : previous_(Use_Settings_Display(this)) {}

Recording_Settings_Display::~Recording_Settings_Display() { Use_Settings_Display(previous_); }

// The line reads "<method> <box>: <text>", and Calls_For finds a box by its " <box>:" part.
void Recording_Settings_Display::Record(const char* method, Box_Id box, const std::string& text) {
  calls.push_back(std::string(method) + " " + Box_Name(box) + ": " + text);
}

void Recording_Settings_Display::Show_Text(Box_Id box, const std::string& text) {
  Record("Show_Text", box, text);
  texts_[box] = text;
}

// A box without entries accepts any text. With entries, an unlisted text keeps the previous
// choice: with entries {"A", "B"} and "A" shown, Select_Item("C") returns "A". The result is what
// the box now shows, "" if nothing was.
std::string Recording_Settings_Display::Select_Item(Box_Id box, const std::string& text) {
  Record("Select_Item", box, text);
  const auto list = entries_.find(box);
  const bool offered = list == entries_.end() || std::ranges::count(list->second, text) > 0;
  if (offered) texts_[box] = text;
  return texts_[box];
}

void Recording_Settings_Display::Select_Position(Box_Id box, int position) {
  Record("Select_Position", box, std::to_string(position));
  const auto list = entries_.find(box);
  // A position outside the list, or in a box without entries, is recorded but changes nothing.
  if (list != entries_.end() && position >= 0 && position < static_cast<int>(list->second.size()))
    texts_[box] = list->second[static_cast<std::size_t>(position)];
}

// Checks and enabling are only recorded; Box_Text never sees them.
void Recording_Settings_Display::Show_Check(Box_Id box, bool checked) {
  Record("Show_Check", box, checked ? "on" : "off");
}

void Recording_Settings_Display::Show_Label(Box_Id box, const std::string& text) {
  Record("Show_Label", box, text);
  texts_[box] = text;
}

void Recording_Settings_Display::Set_Enabled(Box_Id box, bool enabled) {
  Record("Set_Enabled", box, enabled ? "on" : "off");
}

std::string Recording_Settings_Display::Box_Text(Box_Id box) { return Shown(box); }

void Recording_Settings_Display::Set_IQ_View_Span(float start_ms, float end_ms) {
  std::ostringstream text;
  // Floats use default stream formatting, so 0.5 and 2 give "Set_IQ_View_Span 0.5 2".
  text << "Set_IQ_View_Span " << start_ms << " " << end_ms;
  Record(text.str());
}

void Recording_Settings_Display::Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) {
  std::ostringstream text;
  // For mask 1 as steps with one point at -10 MHz and -20 dBr, the line is "Replace_Spectral_Mask
  // 1 step: (-10, -20)".
  text << "Replace_Spectral_Mask " << mask << (step ? " step" : " line") << ":";
  for (const Mask_Point& point : points) text << " (" << point.Offset_MHz << ", " << point.Level_dBr << ")";
  Record(text.str());
}

void Recording_Settings_Display::Set_List_Entries(Box_Id box, std::vector<std::string> entries) {
  entries_[box] = std::move(entries);
}

std::vector<std::string> Recording_Settings_Display::Calls_For(Box_Id box) const {
  const std::string name = std::string(" ") + Box_Name(box) + ":";
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.find(name) != std::string::npos) found.push_back(call);
  return found;
}

std::string Recording_Settings_Display::Shown(Box_Id box) const {
  const auto found = texts_.find(box);
  return found == texts_.end() ? std::string() : found->second;
}

void Recording_Settings_Display::Fill_Channel_And_Window_Lists() { Request("Fill_Channel_And_Window_Lists"); }

// Every asked edit is recorded, refused or not. The answer is false only for flags listed in
// refused_edits.
bool Recording_Settings_Display::Confirm_Edit(bool Test_Configuration::*flag) {
  confirmed_edits.push_back(flag);
  return std::ranges::find(refused_edits, flag) == refused_edits.end();
}

void Recording_Settings_Display::Show_Remote_Status(const std::string& text) {
  // The status is kept as well as requested, so Remote_Status gives the last text.
  Request("Show_Remote_Status: " + text);
  remote_status_ = text;
}

void Recording_Settings_Display::Set_Packet_Length_Tool_Tips(const std::string& tool_tip) {
  Request("Set_Packet_Length_Tool_Tips: " + tool_tip);
}

bool Recording_Settings_Display::Requested(const std::string& request) const {
  return std::ranges::count(requests, request) > 0;
}
