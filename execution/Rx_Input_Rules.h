#pragma once
// What the receiver tests' boxes accept: the level boxes (fixed level, search start
// and stop), the search step and threshold, and the number of packets. Plain
// functions of the text, so they run without widgets.

#include "config/Edit_Box_Rules.h"

#include <string_view>
#include <vector>

namespace Rx_Inputs {

// `title` is the box's message title ("Fixed power value", "Search start value"...).
Edit_Boxes::Verdict Check_Level(std::string_view text, std::string_view separator, const std::string& title);
Edit_Boxes::Verdict Check_NumPkts(std::string_view text);
// `range` is |start| + |stop| of the search.
Edit_Boxes::Verdict Check_Step(std::string_view text, std::string_view separator, double range);
Edit_Boxes::Verdict Check_Threshold(std::string_view text);

// The rows of the receiver boxes, for Edit_Boxes::Bind.
const std::vector<Edit_Boxes::Edit_Box_Rule>& Rx_Box_Rules();

}  // namespace Rx_Inputs
