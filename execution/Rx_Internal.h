#pragma once
// Shared by the receiver tests' files.

#include "execution/Rx_Result_Feed.h"

#include <cstdint>
#include <string>

class QObject;
class TestSetupForm;

namespace KR2270CTests::Rx_Detail {

TestSetupForm* Panel();
// The panel's control of that object name, or nullptr.
QObject* Control(const char* name);
// Text of a line edit or list on the panel; "" when it does not exist.
std::string Control_Text(const char* name);
// Where the results go: the attached main window's feed, its receiver windows
// made so that they hear it; nullptr without a main window.
Rx_Result_Feed* Feed();
// Shows the results table, or gives it the focus when it is visible already.
void Show_Results_Table();
// Shows the plot of the sub-tab in view (fixed level or search), hides the other.
void Show_Rx_Plot(int sub_tab);
// What the plots show now, from the measurement type, the configuration and the
// history.
Rx_Plot_Labels Plot_Labels();
Rx_Search_Axis Search_Axis();
Rx_History History(bool mid_run);
// The receiver results cannot be read from the instrument with broadcast packets
// or in direct mode.
bool Results_Unreadable();
// A number as the user reads it, with one decimal ("#0.0").
std::string Level_Text(double level);
// The leading number of a text, as the boxes' numbers are read (0 when none).
double Leading_Number(const std::string& text);

// Simulation mode: the fixed-level run only waits for its end; the search plays
// its fixed sample into the search plot.
void Run_Simulated_Fixed_Level(std::int32_t run_mode);
void Play_Search_Sample();

}  // namespace KR2270CTests::Rx_Detail
