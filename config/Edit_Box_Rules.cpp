// The numeric edit boxes of the configuration panel: their checks and their rows.
#include "config/Edit_Box_Rules.h"

#include "config/KR2270CSettings.h"
#include "config/TestSetupForm.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Edit_Boxes {
namespace {

namespace S = KR2270CSettings;

constexpr std::string_view No_Value = "No value entered.";

// A refused verdict carries a message and a title, with a value of 0.
Verdict Refuse(std::string message, std::string title) { return {false, std::move(message), std::move(title), 0.0}; }
Verdict Accept_Value(double value) { return {true, {}, {}, value}; }

// Whole numbers: digits with an optional leading "-"; one too large to hold reads
// as no number, so it falls outside every range.
std::optional<std::int64_t> Whole_Of(std::string_view text) {
  // A "-" anywhere past the first character refuses: "12-3" has no number.
  if (text.empty() || (text.size() > 1 && text.find('-', 1) != std::string_view::npos)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow or trailing characters both give nothing. "-" alone also fails, since from_chars
  // finds no digits.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Characters after the first decimal separator; none when there is no separator.
std::optional<std::size_t> Decimals_Of(std::string_view text, std::string_view separator) {
  if (separator.empty()) return std::nullopt;
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  // "-12,50" with "," finds it at 3, giving 6 - 3 - 1 = 2 decimals.
  return text.size() - at - separator.size();
}

// A whole number within [minimum, maximum], or the range message.
Verdict Whole_In_Range(std::string_view text, std::int64_t minimum, std::int64_t maximum, const std::string& message,
                       const std::string& title) {
  // Empty text gets the no-value message, not the range message.
  if (text.empty()) return Refuse(std::string(No_Value), title);
  const auto value = Whole_Of(text);
  if (!value || *value < minimum || *value > maximum) return Refuse(message, title);
  return Accept_Value(static_cast<double>(*value));
}

// Capture times are judged as the 32-bit numbers the record holds, so the edges
// typed exactly ("-5.95") are inside.
Verdict Capture_Time(std::string_view text, std::string_view separator, float minimum, float maximum,
                     const std::string& range_message, const std::string& title) {
  // A lone "-" counts as empty.
  if (text.empty() || text == "-") return Refuse(std::string(No_Value), title);
  // "0.12345" has 5 decimals and is refused before any parsing.
  if (const auto decimals = Decimals_Of(text, separator); decimals && *decimals > 4)
    return Refuse("Only 4 decimal places allowed.", title);
  const auto value = Number_Of(text, separator);
  if (!value) return Refuse(range_message, title);
  // Comparing as float: "-5.95" parses to the double -5.95, narrows to the same float as -5.95f,
  // and so sits on the edge, not below it.
  const float single = static_cast<float>(*value);
  if (single < minimum || single > maximum) return Refuse(range_message, title);
  // The double is returned, not the narrowed float.
  return Accept_Value(*value);
}

std::string Or_Default(std::string_view tool_tip, const char* fallback) {
  // A non-empty tool tip becomes the refusal message instead of the default.
  return tool_tip.empty() ? std::string(fallback) : std::string(tool_tip);
}

}  // namespace

// Pasted text can hold anything the key filter keeps out; a text that is not a
// number written with these characters is never taken as one ("nan" and "1e3" would
// read as numbers otherwise).
std::optional<double> Number_Of(std::string_view text, std::string_view separator) {
  std::string wire;
  for (std::size_t at = 0; at < text.size();) {
    // The separator may be longer than one character; each occurrence becomes ".". With ",",
    // "-1,5" becomes "-1.5" and parses to -1.5, while "1.5" is refused at the ".".
    if (!separator.empty() && text.substr(at, separator.size()) == separator) {
      wire += '.';
      at += separator.size();
      continue;
    }
    const char c = text[at++];
    // Only digits, "-" and the separator get through, so letters, "e", "+" and blanks never reach
    // from_chars.
    if (!(c >= '0' && c <= '9') && c != '-') return std::nullopt;
    wire += c;
  }
  // Texts with no digit at all, such as "-" or "--", are refused here.
  if (std::none_of(wire.begin(), wire.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(wire.data(), wire.data() + wire.size(), value);
  // from_chars must use the whole text: "1-2" reads 1 and stops early, so it is refused.
  if (error != std::errc{} || end != wire.data() + wire.size()) return std::nullopt;
  return value;
}

Verdict Check_PowerLevel(std::string_view text, std::string_view separator) {
  const std::string title = "Power level";
  if (text.empty() || text == "-") return Refuse(std::string(No_Value), title);
  // Checked before the number is parsed, so "5-" gets the sign message rather than the range
  // message.
  if (text.find('-', 1) != std::string_view::npos)
    return Refuse("- signs must be placed at the beginning of the value.", title);
  // With a separator, exactly one decimal is required. "-10" passes with none; "-10.55" is
  // refused.
  if (const auto decimals = Decimals_Of(text, separator); decimals && *decimals != 1)
    return Refuse("Only 1 decimal place allowed.", title);
  const auto value = Number_Of(text, separator);
  if (!value || *value < -100.0 || *value > 0.0) return Refuse("Value must be between -100 and 0 inclusive.", title);
  return Accept_Value(*value);
}

Verdict Check_DUTPower(std::string_view text) {
  // "-" alone is no value: sent as it stands, it would reach the instrument as a
  // level of "-".
  if (text == "-") text = {};
  return Whole_In_Range(text, -30, 30, "Value must be between 30dBm and -30dBm inclusive.", "DUT Transmitter Power");
}

Verdict Check_PktLength(std::string_view text, std::int32_t minimum, std::int32_t maximum) {
  return Whole_In_Range(text, minimum, maximum,
                        "Value must be between " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                            " inclusive.",
                        "Packet length");
}

Verdict Check_TxInterval(std::string_view text, bool pw3391a_in_use, std::string_view tool_tip) {
  // The range depends on PW3391A_In_Use: 100 to 1000 when it is in use, 0 to 65535 otherwise.
  if (pw3391a_in_use)
    return Whole_In_Range(text, 100, 1000, Or_Default(tool_tip, "Enter value in range 100 to 1000"), "Interval");
  return Whole_In_Range(text, 0, 65535, Or_Default(tool_tip, "Enter value in range 0 to 65535"), "Interval");
}

Verdict Check_IFInterval(std::string_view text, std::string_view tool_tip) {
  // An empty box is refused under the title "Interval", while range failures use "Packet Loopback
  // Interval".
  if (text.empty()) return Refuse(std::string(No_Value), "Interval");
  return Whole_In_Range(text, 0, 200, Or_Default(tool_tip, "Enter value in range 0 to 200"), "Packet Loopback Interval");
}

Verdict Check_CapPretrig(std::string_view text, std::string_view separator) {
  return Capture_Time(text, separator, -5.95f, 0.0f, "Value must be between -5.95 and 0 inclusive.",
                      "Pre-trigger time");
}

Verdict Check_CapWidth(std::string_view text, std::string_view separator) {
  return Capture_Time(text, separator, 0.01f, 5.95f, "Value must be between 0.01ms and 5.95ms inclusive.",
                      "Capture width");
}

Verdict Check_AvNum(std::string_view text) {
  return Whole_In_Range(text, 1, 1000, "Value must be between 1 and 1000 inclusive.", "Averaging number");
}

const std::vector<Edit_Box_Rule>& Edit_Box_Rules() {
  using TC = Test_Configuration;
  // These helper lambdas capture nothing; the rules copy them and read Link, Test_Config and App
  // each time a rule runs, not when the table is built.
  const auto connected = [] { return Link.Instrument_Connected; };
  // Makes a producer of the field's current value as text, for a member pointer of the record.
  const auto whole = [](std::int32_t TC::*field) { return [field] { return std::to_string(Test_Config.*field); }; };
  const auto number = [](float TC::*field) {
    return [field] { return Globals::User_Number_Text(Test_Config.*field); };
  };
  const auto separator = [] { return App.Decimal_Separator; };

  // Built once on the first call and shared afterwards. Ranges such as Packet_Length_Min are read
  // inside Check at each call, so later changes to the record apply.
  static const std::vector<Edit_Box_Rule> rules = {
      {.Name = "PowerLevel", .Twins = true, .Minus = true, .Separator = true,
       .Flag = &TC::Pending_Power_Level,
       .Check = [=](const std::string& text, const std::string&) { return Check_PowerLevel(text, separator()); },
       .Field_Text = number(&TC::Power_Level),
       .Accept = [=](const Verdict&, const std::string& text) {
         // Offline, an accepted power level is not sent anywhere. Online it is sent as typed text
         // and then read back.
         if (!connected()) return;
         // The busy cursor covers both the send and the read-back.
         Busy_Cursor_Scope busy;
         S::Set_Power_Level(text);
         S::Get_Power_Level();
       }},
      {.Name = "txtDUTPower", .Minus = true, .Mode = Pending_Mode::Every_Key, .Flag = &TC::Pending_DUT_Power,
       .Check = [](const std::string& text, const std::string&) { return Check_DUTPower(text); },
       .Field_Text = whole(&TC::DUT_Power),
       .Accept = [=](const Verdict&, const std::string& text) {
         if (!connected()) return;
         S::Set_DUT_Power(text);
         S::Get_DUT_Power();
       }},
      {.Name = "Pktlength", .Twins = true, .Flag = &TC::Pending_Packet_Length,
       .Check = [](const std::string& text, const std::string&) {
         return Check_PktLength(text, Test_Config.Packet_Length_Min, Test_Config.Packet_Length_Max);
       },
       .Field_Text = whole(&TC::Packet_Length),
       .Accept = [=](const Verdict&, const std::string& text) {
         if (!connected()) return;
         S::Set_Packet_Length(text);
         S::Get_Packet_Length();
       }},
      {.Name = "txtTxInterval", .Flag = &TC::Pending_Tx_Interval,
       .Check = [](const std::string& text, const std::string& tool_tip) {
         return Check_TxInterval(text, PW3391A_In_Use(), tool_tip);
       },
       .Field_Text = whole(&TC::Tx_Interval),
       .Accept = [=](const Verdict& verdict, const std::string&) {
         if (!connected()) return;
         // Unlike the text-sending rules, the interval goes out as the parsed value, cast from its
         // double.
         S::Set_Tx_Interval(static_cast<std::int32_t>(verdict.Value));
         S::Get_Tx_Interval();
       },
       // The held-back send takes Tx_Interval, not the box: without this the
       // interval typed during a run would be lost for the old one.
       .Hold = [](const Verdict& verdict) {
         // Only in operating mode 1 is the record updated here; in other modes Hold leaves
         // Tx_Interval as it is.
         if (App.Operating_Mode == 1) Test_Config.Tx_Interval = static_cast<std::int32_t>(verdict.Value);
       }},
      {.Name = "txtIFInterval", .Twins = true, .Mode = Pending_Mode::None,
       .Check = [](const std::string& text, const std::string& tool_tip) { return Check_IFInterval(text, tool_tip); },
       .Field_Text = whole(&TC::IF_Interval),
       .Accept = [=](const Verdict& verdict, const std::string&) {
         if (!connected()) return;
         S::Set_IF_Interval(static_cast<std::int32_t>(verdict.Value));
         S::Get_IF_Interval();
       },
       .Restore_One = true},
      {.Name = "CapPretrig", .Minus = true, .Separator = true, .Flag = &TC::Pending_Capture_Pretrigger,
       .Check = [=](const std::string& text, const std::string&) { return Check_CapPretrig(text, separator()); },
       .Field_Text = number(&TC::Capture_Pretrigger),
       .Accept = [=](const Verdict& verdict, const std::string&) {
         // Stored in the record before the connection test, so an offline change still holds. The
         // set command takes no argument here and, without one, has only the record to send.
         Test_Config.Capture_Pretrigger = static_cast<float>(verdict.Value);
         if (!connected()) return;
         S::Set_Capture_Pretrigger();
         S::Get_Capture_Pretrigger();
       }},
      {.Name = "CapWidth", .Separator = true, .Flag = &TC::Pending_Capture_Width,
       .Check = [=](const std::string& text, const std::string&) { return Check_CapWidth(text, separator()); },
       .Field_Text = number(&TC::Capture_Width),
       .Accept = [=](const Verdict& verdict, const std::string&) {
         Test_Config.Capture_Width = static_cast<float>(verdict.Value);
         if (!connected()) return;
         // The width goes out under "POWER", and the read-back is the power profile capture rather
         // than the width alone.
         S::Set_Capture_Width("POWER");
         S::Get_Profile_Capture("POWER");
       }},
      {.Name = "AvNum", .Flag = &TC::Pending_Averaging,
       .Check = [](const std::string& text, const std::string&) { return Check_AvNum(text); },
       .Field_Text = number(&TC::Averaging_Number),
       .Accept = [=](const Verdict& verdict, const std::string&) {
         // Kept as float in the record, like the capture times, although the check accepted only
         // whole numbers from 1 to 1000.
         Test_Config.Averaging_Number = static_cast<float>(verdict.Value);
         if (!connected()) return;
         S::Set_Averaging(static_cast<float>(verdict.Value));
         S::Get_Averaging();
       }},
  };
  // Every caller gets the same table in the order above.
  return rules;
}

}  // namespace Edit_Boxes
