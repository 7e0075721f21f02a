#pragma once
// The configuration panel's numeric edit boxes (power level, DUT power, packet
// length, intervals, capture pre-trigger and width, averaging): one rule table,
// one key filter and one confirm path for all of them. The panel builds the
// boxes and calls Bind once; no box needs a class of its own.

#include <optional>
#include <vector>

class QWidget;
struct Test_Configuration;

namespace Edit_Boxes {

struct Edit_Box_Rule;

// Finds the boxes among `panel`'s children by object name (missing ones are
// skipped), filters their keys, confirms them on Enter and when they lose the
// focus, and lets the held-back edits sequence confirm them by pending flag.
void Bind(QWidget* panel);
// The same for boxes of another table (which must outlive the panel), such as the
// receiver tests' boxes.
void Bind(QWidget* panel, const std::vector<Edit_Box_Rule>& rules);
// Presses Enter in the bound box of `panel` whose pending flag this is: true when
// its value was valid (and sent), false when the box refused it, nothing when no
// box bound to `panel` has that flag.
std::optional<bool> Confirm(QWidget* panel, bool Test_Configuration::*flag);

}  // namespace Edit_Boxes
