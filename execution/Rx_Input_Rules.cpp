/*
 * Checks the texts of the receiver tests' edit boxes and returns a Verdict: either a refusal with
 * its message and title, or the accepted number. The level, step and whole-number checks share
 * Refuse, Decimals_Wrong and Whole_In. Rx_Box_Rules ties each box name to its check, to the
 * configuration field it shows and stores, and in some rows to the sub-tab it reveals. The step
 * rule confirms the start and stop boxes before it checks, so its range follows what those boxes
 * hold now.
 */
#include "execution/Rx_Input_Rules.h"

#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/TestSetupForm.h"
#include "execution/Rx_Internal.h"
#include "link/Link_State.h"

#include <QTabWidget>

#include <charconv>
#include <cmath>
#include <optional>

namespace Rx_Inputs {
namespace {

using Edit_Boxes::Number_Of;
using Edit_Boxes::Verdict;

constexpr const char* No_Value = "No value entered.";

// A refusal carries false, the message, the box's title and a value of 0.
Verdict Refuse(std::string message, const std::string& title) { return {false, std::move(message), title, 0.0}; }

// A separator anywhere but second to last leaves more (or less) than one decimal.
bool Decimals_Wrong(std::string_view text, std::string_view separator) {
  // With no separator there is no decimal to count, so this check passes.
  if (separator.empty()) return false;
  // Only the first separator counts, and it passes only with exactly one character after it. With
  // ".", "-50.5" finds it at 3, and 3+1+1 = 5 equals the size. "-50.55" (6) and "-50." (4) are
  // refused.
  const auto at = text.find(separator);
  return at != std::string_view::npos && at + separator.size() + 1 != text.size();
}

Verdict Whole_In(std::string_view text, long minimum, long maximum, const std::string& title) {
  if (text.empty()) return Refuse(No_Value, title);
  long value = 0;
  // from_chars must consume the whole text, so "12a" is refused. A number that overflows long sets
  // an error and is refused too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < minimum || value > maximum)
    return Refuse("Value must be between " + std::to_string(minimum) + " and " + std::to_string(maximum) +
                      " inclusive.",
                  title);
  // Whole numbers travel as double in the Verdict; the Accept handlers cast them back to int32.
  return {true, {}, {}, static_cast<double>(value)};
}

}  // namespace

Verdict Check_Level(std::string_view text, std::string_view separator, const std::string& title) {
  // A lone minus sign counts as no value.
  if (text.empty() || text == "-") return Refuse(No_Value, title);
  // The search starts at position 1, so a minus is allowed only first: "-5" passes, while "5-" and
  // "--5" are refused.
  if (text.find('-', 1) != std::string_view::npos) return Refuse("Negative values must be of the form -xxx.", title);
  if (Decimals_Wrong(text, separator)) return Refuse("Only 1 decimal place allowed.", title);
  const auto value = Number_Of(text, separator);
  // Text that Number_Of cannot read gets the same range message as a number outside -100 to 0. So
  // "5" is refused as well.
  if (!value || *value < -100.0 || *value > 0.0) return Refuse("Value must be between -100 and 0 inclusive.", title);
  return {true, {}, {}, *value};
}

Verdict Check_NumPkts(std::string_view text) { return Whole_In(text, 1, 10000, "Number of packets"); }

Verdict Check_Step(std::string_view text, std::string_view separator, double range) {
  const std::string title = "Search step";
  if (text.empty()) return Refuse(No_Value, title);
  if (Decimals_Wrong(text, separator)) return Refuse("Only 1 decimal place allowed.", title);
  const auto value = Number_Of(text, separator);
  // The 1e-9 margins keep both limits inclusive against rounding of the parsed double, so exactly
  // 0.1 or exactly range passes.
  if (!value || *value < 0.1 - 1e-9 || *value > range + 1e-9)
    return Refuse("Value must be between " + Globals::User_Number_Text(0.1f) + " and " +
                      Globals::User_Number_Text(static_cast<float>(range)) + " inclusive.",
                  title);
  return {true, {}, {}, *value};
}

Verdict Check_Threshold(std::string_view text) { return Whole_In(text, 0, 100, "Search threshold"); }

const std::vector<Edit_Boxes::Edit_Box_Rule>& Rx_Box_Rules() {
  using TC = Test_Configuration;
  using Edit_Boxes::Pending_Mode;
  // The separator is read from App at each check rather than once. The rules are built a single
  // time, so this is how a later change of separator reaches them.
  const auto separator = [] { return App.Decimal_Separator; };
  // number(field) reads a float member of Test_Config as user text. store(field) writes the
  // verdict back to that member, narrowed to float.
  const auto number = [](float TC::*field) {
    return [field] { return Globals::User_Number_Text(Test_Config.*field); };
  };
  const auto store = [](float TC::*field) {
    return [field](const Verdict& verdict, const std::string&) {
      Test_Config.*field = static_cast<float>(verdict.Value);
    };
  };
  // Binds Check_Level to the current separator and the box's title; the second string argument is
  // ignored.
  const auto level = [=](const char* title) {
    return [=](const std::string& text, const std::string&) { return Check_Level(text, separator(), title); };
  };
  // Shows the given receiver sub-tab when a panel exists, and does nothing otherwise.
  const auto show_sub_tab = [](TestSetupForm::Rx_Tab tab) {
    return [tab] {
      if (TestSetupForm* panel = KR2270CTests::Rx_Detail::Panel()) panel->Show_Rx_Tab(tab);
    };
  };

  // Built on the first call and returned unchanged after that, so every caller shares these rows.
  static const std::vector<Edit_Boxes::Edit_Box_Rule> rules = {
      {.Name = "NumPkts", .Mode = Pending_Mode::Every_Key, .Flag = &TC::Pending_Num_Packets,
       .Check = [](const std::string& text, const std::string&) { return Check_NumPkts(text); },
       .Field_Text = [] { return std::to_string(Test_Config.Num_Packets); },
       .Accept = [](const Verdict& verdict, const std::string&) {
         // Outside operating mode 1 the count is only stored in Test_Config. In mode 1 it goes to
         // KR2270CSettings::Set_Num_Packets, followed by Get_Num_Packets, whose result is not used
         // here.
         if (App.Operating_Mode != 1) {
           Test_Config.Num_Packets = static_cast<std::int32_t>(verdict.Value);
           return;
         }
         KR2270CSettings::Set_Num_Packets(static_cast<std::int32_t>(verdict.Value));
         KR2270CSettings::Get_Num_Packets();
       }},
      {.Name = "FixedPowerLevel", .Minus = true, .Separator = true, .Mode = Pending_Mode::Every_Key,
       .Flag = &TC::Pending_PER_Fixed_Level, .Check = level("Fixed power value"),
       .Field_Text = number(&TC::PER_Fixed_Level), .Accept = store(&TC::PER_Fixed_Level),
       .Reveal = show_sub_tab(TestSetupForm::Fixed_Level_Tab)},
      {.Name = "Startlevel", .Minus = true, .Separator = true, .Mode = Pending_Mode::Every_Key,
       .Flag = &TC::Pending_PER_Search_Start, .Check = level("Search start value"),
       .Field_Text = number(&TC::PER_Search_Start), .Accept = store(&TC::PER_Search_Start),
       .Reveal = show_sub_tab(TestSetupForm::Sensitivity_Search_Tab)},
      {.Name = "Stoplevel", .Minus = true, .Separator = true, .Mode = Pending_Mode::Every_Key,
       .Flag = &TC::Pending_PER_Search_Stop, .Check = level("Search stop value"),
       .Field_Text = number(&TC::PER_Search_Stop), .Accept = store(&TC::PER_Search_Stop)},
      {.Name = "Step", .Separator = true, .Mode = Pending_Mode::Every_Key, .Flag = &TC::Pending_PER_Search_Step,
       .Check = [=](const std::string& text, const std::string&) {
         // The empty and decimal checks come before the start and stop boxes are confirmed, so a
         // malformed step is refused without touching the other boxes.
         const std::string& sep = separator();
         if (text.empty()) return Refuse(No_Value, "Search step");
         if (Decimals_Wrong(text, sep)) return Refuse("Only 1 decimal place allowed.", "Search step");
         // The range comes from the start and stop boxes as they read now; a box
         // that is refused has said so itself.
         if (!Shown_Settings().Confirm_Edit(&TC::Pending_PER_Search_Start) ||
             !Shown_Settings().Confirm_Edit(&TC::Pending_PER_Search_Stop))
           return Refuse("", "Search step");
         // The range uses the values just confirmed. For example, start -60 and stop -100 give 60
         // + 100 = 160, so steps from 0.1 to 160 pass.
         return Check_Step(text, sep,
                           std::fabs(Test_Config.PER_Search_Start) + std::fabs(Test_Config.PER_Search_Stop));
       },
       .Field_Text = number(&TC::PER_Search_Step), .Accept = store(&TC::PER_Search_Step)},
      {.Name = "Threshold", .Mode = Pending_Mode::Every_Key, .Flag = &TC::Pending_PER_Search_Threshold,
       .Check = [](const std::string& text, const std::string&) { return Check_Threshold(text); },
       .Field_Text = [] { return std::to_string(Test_Config.PER_Search_Threshold); },
       .Accept = [](const Verdict& verdict, const std::string&) {
         // Check_Threshold has already limited the value to a whole number from 0 to 100.
         Test_Config.PER_Search_Threshold = static_cast<std::int32_t>(verdict.Value);
       }},
  };
  return rules;
}

}  // namespace Rx_Inputs
