#pragma once
// The configuration panel's numeric edit boxes (power level, DUT power, packet
// length, intervals, capture pre-trigger and width, averaging): one rule table,
// one key filter and one confirm path for all of them. The panel builds the
// boxes and calls Bind once; no box needs a class of its own.

#include <vector>

class QWidget;

namespace Edit_Boxes {

struct Edit_Box_Rule;

// Finds the boxes among `panel`'s children by object name (missing ones are
// skipped), filters their keys, confirms them on Enter and when they lose the
// focus, and lets the held-back edits sequence confirm them by pending flag.
void Bind(QWidget* panel);
// The same for boxes of another table (which must outlive the panel), such as the
// receiver tests' boxes.
void Bind(QWidget* panel, const std::vector<Edit_Box_Rule>& rules);

}  // namespace Edit_Boxes
