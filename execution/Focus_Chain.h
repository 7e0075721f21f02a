#pragma once
// Tab and Shift+Tab through the whole main window: the panel and every result
// window, in their focus chain order. Qt stops the walk at a sub-window's edge,
// so a result window with few controls (or none) would keep the focus for good
// and a continuous run could not be stopped from the keyboard.

class QWidget;

// Moves the focus of `window` (a top-level window) to the next (or previous)
// widget that takes focus by Tab; false when there is none.
bool Focus_Next_In_Window(QWidget* window, bool next);
