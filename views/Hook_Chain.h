#pragma once
// How a view puts itself behind a hand-over of the layers above the views (the
// transmitter cycle's, the panel's): each hand-over still reaches what was installed
// before it (the cycle's own record, other views on the same entry), then the view
// while it exists. Only the entry is kept, never a copy of the whole hook table.

#include <QObject>
#include <QPointer>

#include <functional>

// One view's layer on a hook entry: the entry as it was, then the view's reaction
// while the view lives. Every view hooks in with this one type, so a view that goes
// can find its own layer under the layers of the others and cut it out.
template <typename... Args>
struct Hook_Layer {
  std::function<void(Args...)> Before;
  const void* Owner;  // the view, even after it went
  QPointer<QObject> Shown;
  std::function<void(Args...)> React;
  void operator()(Args... args) const {
    Before(args...);
    if (Shown) React(args...);
  }
};

template <typename View, typename... Args, typename React>
void Chain_Hook(std::function<void(Args...)>& entry, View& view, React react) {
  using Layer = Hook_Layer<Args...>;
  const void* owner = &view;
  View* shown = &view;
  entry = Layer{entry, owner, QPointer<QObject>(&view), [shown, react](Args... args) { react(*shown, args...); }};
  QObject::connect(&view, &QObject::destroyed, [&entry, owner] {
    // Down through the layers of the views to this view's own, which is cut out.
    for (std::function<void(Args...)>* link = &entry; Layer* layer = link->template target<Layer>();
         link = &layer->Before) {
      if (layer->Owner != owner) continue;
      std::function<void(Args...)> before = std::move(layer->Before);
      *link = std::move(before);
      return;
    }
  });
}
