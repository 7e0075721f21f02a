/*
 * Turns Box_Id values into control names and holds the settings display in use. Box_Names expands
 * the same X-macro list as the Box_Id enum, so entry i is the spelling of enumerator i. The
 * Registration falls back to Null_Settings_Display whenever no panel display is installed.
 */
#include "config/Settings_Display.h"

#include "config/Globals.h"
#include "link/Registration.h"

#include <array>

namespace {

constexpr std::array Box_Names{
#define QUORVEL_BOX_NAME(name) #name,
    QUORVEL_SETTINGS_BOXES(QUORVEL_BOX_NAME)
#undef QUORVEL_BOX_NAME
};

Registration<Settings_Display, Null_Settings_Display> shown_display;

}  // namespace

const char* Box_Name(Box_Id box) {
  const auto index = static_cast<std::size_t>(box);
  // An index beyond the table, reachable only through a cast, yields an empty name instead of
  // reading past the array.
  return index < Box_Names.size() ? Box_Names[index] : "";
}

Settings_Display& Shown_Settings() { return shown_display.Current(); }

Settings_Display* Use_Settings_Display(Settings_Display* display) { return shown_display.Use(display); }

// Any packet type other than "Broadcast" counts as unicast.
bool Null_Settings_Display::Rx_Unicast_Chosen() { return Test_Config.Rx_Packet_Type != "Broadcast"; }

std::string Null_Settings_Display::Tx_Dialog_Frame_Type() { return Test_Config.Frame_Type; }
