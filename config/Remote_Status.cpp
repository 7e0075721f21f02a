// The remote tab's status text and the status-bar panels that follow the link.
#include "config/Dut_Radio.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "link/Connection.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"

#include <string>

namespace Settings_Sync {
namespace {

// True when at least one of the GPIB488, VISA or VISA COM libraries was found; Update_Form shows
// remote status text only in that case.
bool Any_Remote_Library() {
  return Remote_Libraries.GPIB488_Available || Remote_Libraries.VISA_Available ||
         Remote_Libraries.VISA_COM_Available;
}

// A VISA LAN link reports the DHCP-obtained address when LAN_DHCP is set and the manual address
// otherwise; every other interface gets the GPIB status line.
std::string Connected_Text() {
  if (Link.Remote_Interface == Remote_Interface::Visa_Lan)
    return Lan_Connected_Status(Link.LAN_DHCP ? Link.LAN_Auto_IP : Link.LAN_Manual_IP);
  return Gpib_Connected_Status();
}

}  // namespace

std::string Remote_Status_Text() {
  if (Connection.Connecting) {
    // The same found-at line, but the sequence has not finished yet.
    std::string text = Connected_Text();
    static const std::string established = "Connection Established.";
    // The connected text is expected to end with this phrase; its last characters are swapped for
    // "Connecting...", so the found-at part stays the same.
    text.replace(text.size() - established.size(), established.size(), "Connecting...");
    return text;
  }
  // Outside operating mode 1 the simulation text is shown, even when a library is present.
  if (App.Operating_Mode != 1) return Simulation_Status_Text;
  return Connected_Text();
}

void Update_Form() {
  if (Any_Remote_Library()) {
    Shown_Settings().Show_Remote_Status(Remote_Status_Text());
    // The banner ends only once connecting has finished and the mode is 1, so it stays up during a
    // connection attempt.
    if (!Connection.Connecting && App.Operating_Mode == 1) Shown_Settings().End_Simulation_Banner();
  }
  // The network panel is updated whether or not any remote library exists.
  Shown_Settings().Show_Label(Box_Id::StatusBar1_Panel_1, Test_Config.Network_Connected
                                                              ? "Network Status: Connected"
                                                              : "Network Status: Disconnected");
}

void Show_DUT_Radio_Status() {
  // Only the Idle state counts as present; every other radio state reads "Not Found". The shown
  // tab is then refreshed.
  Shown_Settings().Show_Label(Box_Id::StatusBar1_Panel_6, DUT_Radio().Current_State() == Dut_Radio::State::Idle
                                                              ? "PW3391A: Present"
                                                              : "PW3391A: Not Found");
  Shown_Settings().Refresh_Shown_Tab();
}

}  // namespace Settings_Sync
