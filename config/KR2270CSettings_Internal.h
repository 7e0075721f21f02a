#pragma once
// Shared by the KR2270CSettings source files only: the one query/command
// mechanism, the table of settings items, and the number forms of the wire and of
// the user.

#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "link/Wire_Format.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KR2270CSettings::detail {

inline constexpr std::chrono::seconds Normal_Timeout{20};
// Settings the instrument may take long to report (network state, IP assignment).
inline constexpr std::chrono::seconds Long_Timeout{10000};
inline constexpr std::chrono::seconds Status_Timeout{5000};

// A reply split at its commas, numbered from 0.
class Reply {
 public:
  explicit Reply(std::vector<std::string> fields) : fields_(std::move(fields)) {}
  std::size_t Count() const { return fields_.size(); }
  bool Has(std::size_t index) const { return index < fields_.size(); }
  // Empty for a field the reply does not have.
  const std::string& operator[](std::size_t index) const;
  bool Is(std::size_t index, std::string_view word) const { return Has(index) && fields_[index] == word; }
  // Fields from `index` to the last, joined again with commas.
  std::string Rest_From(std::size_t index) const;

 private:
  std::vector<std::string> fields_;
};

// A field index and the word it must hold.
struct Echo {
  std::size_t Field;
  std::string_view Word;
};

// The query, at once (no service-request wait), to the connected instrument; nothing
// when it did not succeed.
std::optional<Reply> Ask(const std::string& query, std::chrono::seconds timeout = Normal_Timeout);
// Ask, and nothing unless every echo field holds its word.
std::optional<Reply> Ask_Echoed(const std::string& query, std::initializer_list<Echo> echo,
                                std::chrono::seconds timeout = Normal_Timeout);
// Send_Command to the connected instrument.
bool Send(const std::string& command);
// False, after saying so, for a value that would end its command early and start
// another: the boxes and settings files check their values, this stops whatever
// slips past them.
bool Sendable(std::string_view value);

// ---- Numbers -------------------------------------------------------------------

// The whole text as a number written with "." (blanks around it and a leading "+"
// allowed); nothing for anything else.
std::optional<double> Number_Of(std::string_view text);
// A number taken to the nearest whole number, within the 16 or 32-bit range.
std::optional<std::int32_t> Whole_Of(std::string_view text);
std::optional<std::int16_t> Short_Of(std::string_view text);
// The leading whole number of a text ("2L" gives 2).
std::optional<std::int32_t> Leading_Whole_Of(std::string_view text);

// A number the user typed, with the user's decimal separator replaced by ".".
std::string Wire_Text(std::string_view user_text);
// Rounded to `decimals` places (halves away from zero) and written with that many
// decimals and "." ("0.0" has decimals 1).
std::string Fixed(double value, int decimals);
// Half away from zero, as the display formats round.
double Round_To(double value, int decimals);
// A number written with "." divided by 10^places, exactly, by moving the point
// ("-0.1" and 3 give "-0.0001"); trailing zeros of the fraction are dropped.
std::string Shift_Point_Left(const std::string& wire_number, int places);
// Milliseconds as the seconds the instrument takes.
std::string Seconds_Of_Ms(float milliseconds);
// Display forms with the user's decimal separator.
std::string User_Fixed(double value, int decimals);
std::string User_Text(std::string_view wire_text);

// ---- Settings items --------------------------------------------------------------

// "MEASCFG 1," items with a row in the table (KR2270CSettings_Table.cpp).
enum class Item {
  WLAN_Std, Channel, Test_Mode, Meas_Mode, Data_Rate, Frame_Type, Power_Level, DUT_Power,
  Ref_Radio, SigGen_Mode, SigGen_State, Range, Auto_Range_Mode, RF_Optimization, Dither,
  N_Freq_Band, N_PPDU_Format, N_PPDU_Type, N_MCS_Index, N_Tx_Data_Rate, N_Guard_Interval,
  N_Preamble, N_Info,
  Packet_Length, Preamble, Payload, Rx_Packet_Type, Tx_Interval, IF_Interval, PL_Interval,
  Num_Packets, DUT_MAC_Address,
  Capture_Pretrigger, Trigger, Averaging, OBW_Percentage, CCDF_Percentage, Flatness_Limits,
  Spectral_Mask_Selection,
  EVM_Chips, EVM_Chip_Clock, EVM_Symbols, EVM_Symbol_Clock, EVM_Auto_Config, EVM_DSSS_Method,
  Pilot_Tracking, Channel_Estimation, DSSS_Filter, DSSS_Filter_BT, DSSS_Filter_Alpha,
  Network_Type, SSID, BSSID, DUT_IP, IP_Parameters, IP_Properties_Mode, Beacon_Interval,
  Operational_Rate_Set, Driver_Config, Country_State, Country_Region, Path_Loss_State,
};

enum class Outcome {
  Query_Failed,  // no reply
  Unused,        // a reply, but not an echo of the item or with unreadable values
  Applied,
};

// "MEASCFG 1," + item + "," + value.
bool Send_Item(Item item, const std::string& value);
// Queries the item and, when the echo matches, hands the reply to its row, which
// writes the record and the controls unless a value is unreadable.
Outcome Get_Item(Item item);
// Queries the item; the reply only when the echo matches.
std::optional<Reply> Ask_Item(Item item);
// Index of the item's first value field.
std::size_t Value_Field(Item item);

// Row behaviour that is more than storing a value (KR2270CSettings_Algorithms.cpp).
bool Apply_WLAN_Std(const Reply& reply, std::size_t at);
bool Apply_Channel(const Reply& reply, std::size_t at);
bool Apply_Range(const Reply& reply, std::size_t at);
bool Apply_Auto_Range_Mode(const Reply& reply, std::size_t at);
bool Apply_Trigger(const Reply& reply, std::size_t at);

// The display in use.
inline Settings_Display& Show() { return Shown_Settings(); }

}  // namespace KR2270CSettings::detail
