#pragma once
// Every configuration test starts from the start-up record, and mode fields
// with a point as decimal separator, and leaves them so for the next test.

#include "config/Globals.h"

#include <gtest/gtest.h>

inline void Reset_Config_State(const std::string& decimal_separator = ".") {
  App = App_State{};
  App.Decimal_Separator = decimal_separator;
  Test_Config = Test_Configuration{};
}

class Config_Test : public ::testing::Test {
 protected:
  void SetUp() override { Reset_Config_State(); }
  void TearDown() override { Reset_Config_State(); }
};

// Puts the record on 802.11n with the table its type and band select, as the
// settings read-back does.
inline void Select_802_11n(const std::string& band, const std::string& type, const std::string& format = "HTMF") {
  Test_Config.Std_Index = 3;
  Test_Config.WLAN_Std_Code = "N";
  Test_Config.N_Freq_Band = band;
  Test_Config.N_PPDU_Type = type;
  Test_Config.N_PPDU_Format = format;
  Test_Config.N_Table_Index = Globals::N_Table_From_Config();
  Test_Config.Channel_Table_Index = Test_Config.N_Table_Index + 3;
}
