#pragma once
// What the command line asks of the program at start-up: connect, load the
// settings, switch the results log on and, for a scripted run, run the test on
// the real panel as a user would (tab, Run Once or Run Continuous, Stop), keep
// every cycle in the log, save the plots, and end with the run's verdict.

#include "app/Command_Line.h"

#include <optional>

class MainForm;
class Results_Log_Menu;
class Unattended_Ui;

namespace Scripted_Run {

// Exit statuses of a scripted run.
constexpr int All_Passed = 0;
constexpr int Verdict_Failed = 1;
constexpr int Run_Error = 2;

// Connects, loads the settings and starts the results log as `line` asks, on a
// main window that has been loaded. A problem is told through the installed
// desktop services; false when one stopped the start.
bool Prepare(MainForm& form, Results_Log_Menu& log, const Command_Line& line);

// The whole scripted run on a main window that has been loaded; returns the exit
// status. `ui` is the unattended desktop installed for it.
int Run(MainForm& form, Results_Log_Menu& log, const Command_Line& line, Unattended_Ui& ui);

}  // namespace Scripted_Run
