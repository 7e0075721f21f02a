#pragma once
// One implementation of a small interface that an upper layer registers with the
// link, with the interface's own do-nothing defaults standing in until it does.

#include <utility>

template <typename Interface>
class Registration {
 public:
  // nullptr puts the defaults back; returns what was registered before.
  Interface* Use(Interface* implementation) { return std::exchange(registered_, implementation); }
  Interface& Current() { return registered_ ? *registered_ : defaults_; }

 private:
  Interface defaults_;
  Interface* registered_ = nullptr;
};
