#pragma once
// The configuration panel's numeric edit boxes (power level, DUT power, packet
// length, intervals, capture pre-trigger and width, averaging): one rule table,
// one key filter and one confirm path for all of them. The panel builds the
// boxes and calls Bind once; no box needs a class of its own.

class QWidget;

namespace Edit_Boxes {

// Finds the boxes among `panel`'s children by object name (missing ones are
// skipped), filters their keys, confirms them on Enter and when they lose the
// focus, and lets the held-back edits sequence confirm them by pending flag.
void Bind(QWidget* panel);

}  // namespace Edit_Boxes
