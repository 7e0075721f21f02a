#pragma once
// The sample files simulation mode shows: each family is five numbered files in
// the program folder, taken in turn.

#include <string>

namespace Sample_Files {

// The path of the file after `last_file` in `family` ("G_PP" + "01" + ".CSV"):
// 01 -> 02 -> ... -> 05 -> 01, and any other previous file (none, another
// family's, another folder's name) starts again at 01. Only the file name counts.
std::string Next(const std::string& last_file, const std::string& family, const std::string& extension);

// The DSSS samples serve 802.11b and the DSSS rates of the other standards.
bool Dsss_Family();

}  // namespace Sample_Files
