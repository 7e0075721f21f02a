#pragma once
// The result windows of a scripted run kept as files: each window shown gets a PNG
// picture and, where it has one, its plot file (both gates of a two-gate window),
// named after the window.

#include <string>

class MainForm;

namespace Plot_Export {

// Into `folder`, made when missing; a file that cannot be written is told through
// the desktop services and the others are still written.
void Save_Shown_Plots(MainForm& form, const std::string& folder);

}  // namespace Plot_Export
