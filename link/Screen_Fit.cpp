/*
 * Fits a window to its screen's usable area: its client size is capped at that area less the frame
 * margins, never below its minimum, then its frame corner is clamped inside.
 */
#include "link/Screen_Fit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

void Keep_On_Screen(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  const QSize room = available.size().shrunkBy(frame);
  const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
  const QSize outer = size.grownBy(frame);
  const QPoint at = window->frameGeometry().topLeft();
  // A frame wider than the area gives an upper bound left of the area's left edge; std::max then
  // pins x to that edge. E.g. left 0, right 1919, frame 2000 wide: x is 0.
  const int x = std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
  const int y = std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
  if (QPoint(x, y) != at) window->move(x, y);
}
