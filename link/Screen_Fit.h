#pragma once
// Top-level windows opened within the part of their screen that windows may use
// (without panels and task bars), whatever the screen's size.

class QWidget;

// Shrinks `window` to the available area of its screen where its minimum size
// allows, and moves it so that its frame lies within that area. Call once the
// window is shown, when its frame is known.
void Keep_On_Screen(QWidget* window);
