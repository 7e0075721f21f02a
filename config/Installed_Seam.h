#pragma once
// One process-wide slot for a seam the windows above this library implement: the
// implementation installed last, else a fallback that does nothing.

template <typename Seam, typename Fallback>
class Installed_Seam {
 public:
  static Seam& Current() { return *Slot(); }
  // Installs `seam` (not owned; nullptr puts the fallback back) and returns the one
  // it replaces, nullptr for the fallback.
  static Seam* Use(Seam* seam) {
    Seam* previous = Slot();
    Slot() = seam ? seam : &Fallback_Seam();
    return previous == &Fallback_Seam() ? nullptr : previous;
  }

 private:
  static Fallback& Fallback_Seam() {
    static Fallback fallback;
    return fallback;
  }
  static Seam*& Slot() {
    static Seam* slot = &Fallback_Seam();
    return slot;
  }
};
