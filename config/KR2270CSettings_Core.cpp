// The one query/command mechanism of the settings operations and the number forms
// they write and read.

#include "config/KR2270CSettings_Internal.h"

#include "config/Command_Values.h"
#include "config/Globals.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace KR2270CSettings::detail {

namespace {

// Every query and command goes to board 0 at the session's GPIB address.
constexpr int Board = 0;

// Trims spaces and tabs only; an all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// An index past the end yields an empty string, so callers may index without a bounds check. The
// number readers then return nothing.
const std::string& Reply::operator[](std::size_t index) const {
  static const std::string none;
  return index < fields_.size() ? fields_[index] : none;
}

// Joins the fields from `index` with commas. An index past the end gives an empty text.
std::string Reply::Rest_From(std::size_t index) const {
  std::string text;
  for (std::size_t i = index; i < fields_.size(); ++i) text += (i > index ? "," : "") + fields_[i];
  return text;
}

// Reads the reply at once, without waiting for a service request. Any result but Ok, or a reply
// with no fields, gives nothing.
std::optional<Reply> Ask(const std::string& query, std::chrono::seconds timeout) {
  std::vector<std::string> parts;
  int last_index = -1;
  const Query_Result result = GPIB_utils::Query_Instrument(Board, Link.GPIB_Address, query, parts, last_index,
                                                           timeout, GPIB_utils::Mode_Read_At_Once);
  if (result != Query_Result::Ok || parts.empty()) return std::nullopt;
  return Reply(std::move(parts));
}

std::optional<Reply> Ask_Echoed(const std::string& query, std::initializer_list<Echo> echo,
                                std::chrono::seconds timeout) {
  auto reply = Ask(query, timeout);
  if (!reply) return std::nullopt;
  // Every expected echo must match; the first mismatch discards the whole reply.
  for (const Echo& expected : echo) {
    if (!reply->Is(expected.Field, expected.Word)) return std::nullopt;
  }
  return reply;
}

bool Send(const std::string& command) { return GPIB_utils::Send_Command(Board, Link.GPIB_Address, command); }

bool Sendable(std::string_view value) {
  // A value that could end the command early is refused with a warning instead of being sent.
  if (!Command_Values::Ends_Command(value)) return true;
  Ui().Message_Box("A setting was not sent to the instrument: its value holds \";\", a line end or another control "
                   "character.",
                   "Invalid Setting", Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

// ---- Numbers -------------------------------------------------------------------

std::optional<double> Number_Of(std::string_view text) {
  // One leading '+' is accepted but "++" is not. The whole text must parse as a finite number: "
  // +12.5 " gives 12.5, while "12V" and "inf" give nothing.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

template <typename Int>
std::optional<Int> Whole_In_Range(std::string_view text) {
  const auto number = Number_Of(text);
  if (!number) return std::nullopt;
  const double rounded = std::nearbyint(*number);
  if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max()) return std::nullopt;
  return static_cast<Int>(rounded);
}

}  // namespace

std::optional<std::int32_t> Whole_Of(std::string_view text) { return Whole_In_Range<std::int32_t>(text); }
std::optional<std::int16_t> Short_Of(std::string_view text) { return Whole_In_Range<std::int16_t>(text); }

std::optional<std::int32_t> Leading_Whole_Of(std::string_view text) {
  // Reads only the unsigned digits at the start: "2L" gives 2, while "L2" and "-2" give nothing.
  text = Trim(text);
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  return Whole_Of(text.substr(0, digits));
}

std::string Wire_Text(std::string_view user_text) { return Globals::To_Wire_Decimal(user_text); }

// Rounds half away from zero. For example, Round_To(-1.5, 0) gives -2, and 2.675 to 2 decimals
// gives 2.68.
double Round_To(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // The nudge keeps values such as 2.675 (stored as 2.67499...) rounding as written.
  const double scaled = value * scale;
  const double nudged = scaled + std::copysign(1e-9 * std::max(1.0, std::fabs(scaled)), scaled);
  return std::trunc(nudged + std::copysign(0.5, scaled)) / scale;
}

std::string Fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  double rounded = Round_To(value, decimals);
  if (rounded == 0.0) rounded = 0.0;  // no "-0.0"
  // Plain fixed notation with exactly `decimals` digits after the point.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                    std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

std::string User_Fixed(double value, int decimals) { return Globals::To_User_Decimal(Fixed(value, decimals)); }
std::string User_Text(std::string_view wire_text) { return Globals::To_User_Decimal(wire_text); }

// Divides a decimal text by 10^places by moving the point, padding with zeros and dropping
// trailing ones. For example, "-2.5" shifted 3 places gives "-0.0025", and "1500" gives "1". A
// zero result such as "-0.000" gives "0" without its sign.
std::string Shift_Point_Left(const std::string& wire_number, int places) {
  std::string sign;
  std::string digits = wire_number;
  if (!digits.empty() && digits.front() == '-') {
    sign = "-";
    digits.erase(0, 1);
  }
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  std::string whole = digits.substr(0, point);
  std::string fraction = point < digits.size() ? digits.substr(point + 1) : std::string();
  while (static_cast<int>(whole.size()) <= places) whole.insert(0, "0");
  fraction.insert(0, whole.substr(whole.size() - static_cast<std::size_t>(places)));
  whole.erase(whole.size() - static_cast<std::size_t>(places));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const bool zero = whole.find_first_not_of('0') == std::string::npos && fraction.empty();
  return (zero ? "" : sign) + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string Seconds_Of_Ms(float milliseconds) { return Shift_Point_Left(Wire::Text(milliseconds), 3); }

}  // namespace KR2270CSettings::detail
