#pragma once
// The result windows of a scripted run kept as files: each window shown gets a PNG
// picture and, where it has one, its plot file (both gates of a two-gate window),
// named after the window. During the run each cycle adds one picture per window
// shown, named after the window and the cycle's number in the results.

#include <string>

class MainForm;

namespace Plot_Export {

// Into `folder`, made when missing; a file that cannot be written is told through
// the desktop services and the others are still written.
void Save_Shown_Plots(MainForm& form, const std::string& folder);
// "<window>_<cycle>.png" for each window shown.
void Save_Cycle_Pictures(MainForm& form, const std::string& folder, int cycle);

}  // namespace Plot_Export
