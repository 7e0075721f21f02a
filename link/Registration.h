#pragma once
// One implementation of a small interface that an upper layer registers with a lower
// one, with do-nothing defaults (the interface's own, or `Defaults`) standing in
// until it does.

#include <utility>

template <typename Interface, typename Defaults = Interface>
class Registration {
 public:
  // nullptr puts the defaults back; returns what was registered before.
  Interface* Use(Interface* implementation) { return std::exchange(registered_, implementation); }
  Interface& Current() { return registered_ ? *registered_ : defaults_; }

 private:
  Defaults defaults_;
  Interface* registered_ = nullptr;
};
