#pragma once
// The instrument's settings: one table row per item (how it is addressed, what it
// accepts, its power-on value and how its reply echoes it) and the store that
// validates "MEASCFG 1,..." / "SYSCFG ..." commands and answers their queries.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class Config_Group { Measurement, System };  // MEASCFG or SYSCFG
enum class Access { Read_Write, Read_Only, Write_Only };
// Command: the reply repeats the command form ("MEASCFG 1,TXPWR,-50.0", "SYSCFG REF,INT").
// Item_First: the reply starts with the item ("STATUS,1,<flags>").
enum class Echo_Form { Command, Item_First };
enum class Value_Type { Number, Integer, Word, Text, Hex, Address };

struct Value_Rule {
  Value_Type type = Value_Type::Text;
  std::string initial;       // power-on value as replies show it
  double low = 0;            // Number, Integer: accepted range; Text, Hex: accepted length
  double high = 0;
  int decimals = 0;          // Number: digits after the point in replies
  bool trim = false;         // Number: trailing zeros of the decimals left out ("-0.0001", "30")
  std::string words;         // Word: accepted words, "|"-separated, spelled as replies show them
  bool optional = false;     // may be left out of a command; an empty value is left out of replies
  bool takes_rest = false;   // Text, last value: keeps the commas of the rest of the command (SSIDs)
};

struct Setting_Row {
  Config_Group group;
  std::string path;  // item words after the channel: "TXPWR", "NCONFIG,FREQBAND", "GATE,#"
  std::string keys;  // the words "#" accepts, "|"-separated
  Access access;
  Echo_Form echo;
  std::vector<Value_Rule> values;
  bool kept_over_preset = false;  // the instrument's own interface settings survive a preset
};

const std::vector<Setting_Row>& Setting_Rows();

struct Store_Result {
  std::uint16_t error = 0;  // an Error_Code, 0 on success
  std::string path;         // the item as addressed, keys filled in ("GATE,1")
};

// What the instrument checks against other settings before it takes a value, and
// the changes it makes on its own once it has.
class Setting_Behaviour {
 public:
  virtual ~Setting_Behaviour() = default;
  // `values` are checked against their own rules already and may be respelled here.
  // 0 or an Error_Code.
  virtual std::uint16_t Check(const std::string& path, std::vector<std::string>& values) = 0;
  // After a command was taken (actions included); `old_values` as they were before.
  virtual void Stored(const std::string& path, const std::vector<std::string>& old_values) = 0;
};

class Settings_Store {
 public:
  Settings_Store();
  // Every item back to its power-on value; a preset keeps the interface settings.
  void Reset(bool preset = false);
  // Not owned; may be null.
  void Set_Behaviour(Setting_Behaviour* behaviour) { behaviour_ = behaviour; }

  // `args`: the unit's arguments after the measurement channel (MEASCFG) or all of
  // them (SYSCFG).
  Store_Result Query(Config_Group group, const std::vector<std::string>& args, std::string* reply) const;
  Store_Result Set(Config_Group group, const std::vector<std::string>& args);

  // Current values of an addressed item (empty when there is no such item).
  std::vector<std::string> Values(std::string_view path) const;
  std::string Value(std::string_view path) const;
  // Puts an item in a given state without validation: read-only items such as the
  // status flags change only this way. False when there is no such item.
  bool Force(std::string_view path, std::vector<std::string> values);

 private:
  struct Match;
  Match Find(Config_Group group, const std::vector<std::string>& args) const;

  std::map<std::string, std::vector<std::string>, std::less<>> values_;
  Setting_Behaviour* behaviour_ = nullptr;
};

// Dotted-quad IPv4 text with every field 0..255.
bool Is_Address(std::string_view text);
// A number with at most `decimals` digits after the point, trailing zeros left out.
std::string Format_Trimmed(double value, int decimals);
