#pragma once
// Shared by the receiver tests' files.

#include <string>

class FixedLevelPERResult;
class QObject;
class TestSetupForm;

namespace KR2270CTests::Rx_Detail {

TestSetupForm* Panel();
// The panel's control of that object name, or nullptr.
QObject* Control(const char* name);
// Text of a line edit or list on the panel; "" when it does not exist.
std::string Control_Text(const char* name);
// The results table; nullptr without a main window.
FixedLevelPERResult* Results_Table();
// Shows the results table, or gives it the focus when it is visible already.
void Show_Results_Table();
// A number as the user reads it, with one decimal ("#0.0").
std::string Level_Text(double level);
// The leading number of a text, as the boxes' numbers are read (0 when none).
double Leading_Number(const std::string& text);

}  // namespace KR2270CTests::Rx_Detail
