#include "config/Settings_Display.h"

#include <array>

namespace {

constexpr std::array Box_Names{
#define QUORVEL_BOX_NAME(name) #name,
    QUORVEL_SETTINGS_BOXES(QUORVEL_BOX_NAME)
#undef QUORVEL_BOX_NAME
};

Null_Settings_Display& Null_Display() {
  static Null_Settings_Display display;
  return display;
}

Settings_Display*& Current() {
  static Settings_Display* current = &Null_Display();
  return current;
}

}  // namespace

const char* Box_Name(Box_Id box) {
  const auto index = static_cast<std::size_t>(box);
  return index < Box_Names.size() ? Box_Names[index] : "";
}

Settings_Display& Shown_Settings() { return *Current(); }

Settings_Display* Use_Settings_Display(Settings_Display* display) {
  Settings_Display* previous = Current();
  Current() = display ? display : &Null_Display();
  return previous == &Null_Display() ? nullptr : previous;
}
