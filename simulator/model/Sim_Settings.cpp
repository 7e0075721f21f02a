/*
 * Holds every addressed form of every settings row as a list of value strings and answers queries
 * and commands against it. Find maps command arguments to the row whose path words match the most
 * leading arguments. Query formats the stored values into a reply. Set checks every value with
 * Normalise, then lets the attached behaviour veto or adjust them, stores them, and finally
 * reports the old values to the behaviour. Force writes values directly, without checks or
 * behaviour calls.
 */
#include "simulator/model/Sim_Settings.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A path word equal to this stands for any one of the row's "|"-separated keys.
constexpr std::string_view Key_Marker = "#";

std::string Join(const std::vector<std::string>& words, std::size_t count) {
  std::string joined;
  for (std::size_t i = 0; i < count; ++i) joined += (i ? "," : "") + words[i];
  return joined;
}

// Every addressed form of a row: "GATE,#" with keys 1|2 gives "GATE,1" and "GATE,2".
std::vector<std::string> Expand(const Setting_Row& row) {
  std::vector<std::string> paths = {""};
  for (const std::string& word : Split(row.path, ',')) {
    const std::vector<std::string> choices = word == Key_Marker ? Split(row.keys, '|') : std::vector{word};
    std::vector<std::string> longer;
    for (const std::string& path : paths) {
      for (const std::string& choice : choices) longer.push_back(path.empty() ? choice : path + "," + choice);
    }
    paths = std::move(longer);
  }
  return paths;
}

std::vector<std::string> Initial_Values(const Setting_Row& row) {
  std::vector<std::string> values;
  for (const Value_Rule& rule : row.values) values.push_back(rule.initial);
  return values;
}

// Checks one value against its rule and gives it the spelling replies use.
std::uint16_t Normalise(const Value_Rule& rule, const std::string& text, std::string* value) {
  switch (rule.type) {
    // The range check applies to the parsed number before formatting; with trim, 2.50 at two
    // decimals is stored as "2.5".
    case Value_Type::Number: {
      double number = 0;
      if (!Parse_Number(text, &number)) return Error_Code::Bad_Value;
      if (number < rule.low || number > rule.high) return Error_Code::Out_Of_Range;
      *value = rule.trim ? Format_Trimmed(number, rule.decimals) : Format_Fixed(number, rule.decimals);
      return 0;
    }
    case Value_Type::Integer: {
      // Controllers that keep counts in floating point send "100.0"; only a
      // fraction makes the value wrong.
      long number = 0;
      double real = 0;
      if (!Parse_Integer(text, &number)) {
        // "100.0" is taken as 100 and "100.5" is refused; the 1e9 limit keeps the cast to long
        // within range.
        if (!Parse_Number(text, &real) || real != std::floor(real) || std::fabs(real) > 1e9) return Error_Code::Bad_Value;
        number = static_cast<long>(real);
      }
      if (number < rule.low || number > rule.high) return Error_Code::Out_Of_Range;
      *value = std::to_string(number);
      return 0;
    }
    case Value_Type::Address:
      if (!Is_Address(text)) return Error_Code::Bad_Address;
      *value = std::string(Trim(text));
      return 0;
    case Value_Type::Word: {
      // The stored spelling is the rule's own word, not the text the controller sent.
      for (const std::string& word : Split(rule.words, '|')) {
        if (Same_Word(word, text)) {
          *value = word;
          return 0;
        }
      }
      return Error_Code::Bad_Value;
    }
    case Value_Type::Text:
      if (text.size() < rule.low || text.size() > rule.high) return Error_Code::Bad_Value;
      *value = text;
      return 0;
    case Value_Type::Hex: {
      // An empty text passes the digit test, so only the rule's lower length limit refuses it;
      // accepted hex is stored in upper case.
      const bool hex = std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
      if (!hex || text.size() < rule.low || text.size() > rule.high) return Error_Code::Bad_Value;
      *value = Upper(text);
      return 0;
    }
  }
  // Reached only for a type the switch does not list.
  return Error_Code::Bad_Value;
}

}  // namespace

struct Settings_Store::Match {
  const Setting_Row* row = nullptr;
  std::string path;
  std::size_t used = 0;          // arguments taken by the item's words
  std::uint16_t error = 0;       // why nothing matched
};

bool Is_Address(std::string_view text) {
  const std::vector<std::string> parts = Split(Trim(text), '.');
  return parts.size() == 4 && std::ranges::all_of(parts, [](const std::string& part) {
           long byte = 0;
           return !part.empty() && part.size() <= 3 && part.find_first_not_of("0123456789") == std::string::npos &&
                  Parse_Integer(part, &byte) && byte <= 255;
         });
}

// "2.500" gives "2.5", "3.000" gives "3" and "-0.00" gives "0"; text without a point, such as
// "100", keeps its zeros.
std::string Format_Trimmed(double value, int decimals) {
  std::string text = Format_Fixed(value, decimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

Settings_Store::Settings_Store() { Reset(); }

void Settings_Store::Reset(bool preset) {
  for (const Setting_Row& row : Setting_Rows()) {
    for (const std::string& path : Expand(row)) {
      // A full reset rewrites every path. A preset keeps the values of kept rows, but a kept path
      // that has never been stored still gets its initial values.
      if (!preset || !row.kept_over_preset || !values_.contains(path)) values_[path] = Initial_Values(row);
    }
  }
}

Settings_Store::Match Settings_Store::Find(Config_Group group, const std::vector<std::string>& args) const {
  Match best;
  // This error stands until a row matches in full or a partial match replaces it.
  best.error = args.empty() ? Error_Code::Parameter_Missing : Error_Code::Unknown_Command;
  for (const Setting_Row& row : Setting_Rows()) {
    if (row.group != group) continue;
    const std::vector<std::string> words = Split(row.path, ',');
    std::size_t matched = 0;
    std::vector<std::string> addressed;
    for (; matched < words.size() && matched < args.size(); ++matched) {
      const std::string arg = Upper(args[matched]);
      const bool fits = words[matched] == Key_Marker
                            ? std::ranges::count(Split(row.keys, '|'), arg) > 0
                            : words[matched] == arg;
      if (!fits) break;
      addressed.push_back(arg);
    }
    if (matched == words.size()) {
      // The match using the most words wins; on a tie the earlier row keeps the match.
      if (matched > best.used || !best.row) {
        best.row = &row;
        best.used = matched;
        best.path = Join(addressed, matched);
        best.error = 0;
      }
    } else if (!best.row && matched > 0) {
      // The item exists but its sub-item or key is wrong or missing.
      best.error = matched == args.size() ? Error_Code::Parameter_Missing : Error_Code::Bad_Value;
    }
  }
  return best;
}

Store_Result Settings_Store::Query(Config_Group group, const std::vector<std::string>& args,
                                   std::string* reply) const {
  const Match match = Find(group, args);
  if (!match.row) return {match.error, {}};
  if (match.row->access == Access::Write_Only) return {Error_Code::No_Query_Form, match.path};
  // A query takes no values, so any argument beyond the item's words is refused.
  if (args.size() > match.used) return {Error_Code::Too_Many_Parameters, match.path};

  std::string text;
  // Item_First replies start with the item itself, plus ",1" in the measurement group; other
  // replies carry the "MEASCFG 1," or "SYSCFG " head.
  if (match.row->echo == Echo_Form::Item_First) {
    text = match.path + (group == Config_Group::Measurement ? ",1" : "");
  } else {
    text = (group == Config_Group::Measurement ? "MEASCFG 1," : "SYSCFG ") + match.path;
  }
  // The matched path is built from the row's own words and keys, which Expand produced at Reset,
  // so the lookup finds it.
  const std::vector<std::string>& values = values_.find(match.path)->second;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Optional values that were never given are left out of the reply.
    if (match.row->values[i].optional && values[i].empty()) continue;
    text += "," + values[i];
  }
  *reply = text;
  return {0, match.path};
}

Store_Result Settings_Store::Set(Config_Group group, const std::vector<std::string>& args) {
  const Match match = Find(group, args);
  if (!match.row) return {match.error, {}};
  if (match.row->access == Access::Read_Only) return {Error_Code::Query_Only, match.path};

  const std::vector<Value_Rule>& rules = match.row->values;
  std::vector<std::string> given_values(args.begin() + static_cast<long>(match.used), args.end());
  // With two rules and arguments "A", "B", "C", the last rule takes "B,C".
  if (!rules.empty() && rules.back().takes_rest && given_values.size() > rules.size()) {
    for (std::size_t i = rules.size(); i < given_values.size(); ++i) given_values[rules.size() - 1] += "," + given_values[i];
    given_values.resize(rules.size());
  }
  const std::size_t given = given_values.size();
  // Optional values must come after the required ones; those not given stay empty strings.
  const auto required = static_cast<std::size_t>(std::ranges::count_if(rules, [](const Value_Rule& r) { return !r.optional; }));
  if (given < required) return {Error_Code::Parameter_Missing, match.path};
  if (given > rules.size()) return {Error_Code::Too_Many_Parameters, match.path};

  // All values are checked before any is stored: a refused command changes nothing.
  std::vector<std::string> values(rules.size());
  for (std::size_t i = 0; i < given; ++i) {
    if (const std::uint16_t error = Normalise(rules[i], given_values[i], &values[i])) return {error, match.path};
  }
  if (behaviour_) {
    // Check receives the values by reference and may rewrite them before they are stored; any
    // non-zero result refuses the whole command.
    if (const std::uint16_t error = behaviour_->Check(match.path, values)) return {error, match.path};
  }
  // Rows without values, such as actions, store nothing but still reach Stored, which is where
  // their effect happens.
  std::vector<std::string> old_values = Values(match.path);
  if (!rules.empty()) values_[match.path] = std::move(values);
  if (behaviour_) behaviour_->Stored(match.path, old_values);
  return {0, match.path};
}

std::vector<std::string> Settings_Store::Values(std::string_view path) const {
  auto it = values_.find(path);
  // An unknown path gives no values, and Value then gives an empty string.
  return it == values_.end() ? std::vector<std::string>{} : it->second;
}

std::string Settings_Store::Value(std::string_view path) const {
  const std::vector<std::string> values = Values(path);
  return values.empty() ? std::string() : values.front();
}

bool Settings_Store::Force(std::string_view path, std::vector<std::string> values) {
  auto it = values_.find(path);
  if (it == values_.end()) return false;
  // Extra values are dropped and missing ones become empty strings, so the path keeps its number
  // of values; no check, behaviour call or change flag follows.
  values.resize(it->second.size());
  it->second = std::move(values);
  return true;
}
