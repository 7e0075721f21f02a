#include "execution/Focus_Chain.h"

#include <QWidget>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

bool Takes_Tab_Focus(const QWidget* widget, const QWidget* window) {
  return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
         widget->window() == window && widget->isVisible() && widget->isEnabled();
}

// A widget made without a parent and put in the window later (the docked panel)
// keeps a focus chain of its own: the window holds several chains, and each is
// taken whole, one after the other.
std::vector<QWidget*> Tab_Order(QWidget* window) {
  const QList<QWidget*> widgets = window->findChildren<QWidget*>();
  const qsizetype bound = widgets.size() + 1;
  std::vector<QWidget*> order;
  std::unordered_set<const QWidget*> seen;
  for (QWidget* start : widgets) {
    if (seen.contains(start) || !Takes_Tab_Focus(start, window)) continue;
    QWidget* widget = start;
    for (qsizetype steps = 0; widget && steps < bound; ++steps, widget = widget->nextInFocusChain()) {
      if (!seen.insert(widget).second) break;
      if (Takes_Tab_Focus(widget, window)) order.push_back(widget);
    }
  }
  return order;
}

// Where the focus stands in `order`: its own place, else that of the nearest
// widget after it (before it, going back) in its chain.
std::ptrdiff_t Place_Of(const std::vector<QWidget*>& order, QWidget* from, bool next, qsizetype bound) {
  QWidget* widget = from;
  for (qsizetype steps = 0; widget && steps < bound; ++steps) {
    const auto found = std::find(order.begin(), order.end(), widget);
    if (found != order.end()) return (found - order.begin()) - (widget == from ? 0 : (next ? 1 : -1));
    widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
  }
  return next ? -1 : 0;
}

}  // namespace

bool Focus_Next_In_Window(QWidget* window, bool next) {
  const std::vector<QWidget*> order = Tab_Order(window);
  if (order.empty()) return false;
  QWidget* from = window->focusWidget() ? window->focusWidget() : window;
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const std::ptrdiff_t place = Place_Of(order, from, next, window->findChildren<QWidget*>().size() + 1);
  const std::ptrdiff_t to = ((place + (next ? 1 : -1)) % count + count) % count;
  order[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}
