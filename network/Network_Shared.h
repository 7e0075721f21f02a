#pragma once
// Small helpers of the network pages and dialogs.

#include <string>

namespace Network_Detail {

// Writes panel `n` of the main window's status bar (a label named
// "StatusBar1_Panel_<n>"); nothing when there is no such window.
void Show_Status_Panel(int n, const std::string& text);
std::string Status_Panel_Text(int n);
// An information box.
void Tell(const std::string& text, const std::string& title);
// True when an instrument is connected; otherwise says so with `message`, titled
// "Simulation Mode".
bool Connected_Or_Say(const char* message);

}  // namespace Network_Detail
