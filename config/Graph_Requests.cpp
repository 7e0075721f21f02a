/*
 * Carries out the result windows' requests by writing Test_Config and, where the instrument is
 * connected, sending each value through KR2270CSettings and reading it back. Gate edits only raise
 * a pending flag. A CCDF percentage is sent at once only when the test is idle and connected, and
 * is otherwise flagged for the next cycle. Simulated capture works out the profile window and
 * gates from the panel's boxes instead.
 */
#include "config/Graph_Requests.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "link/Link_State.h"

namespace Graph_Requests {

void Set_Gate(int gate, float start, float stop) {
  // Any gate number other than 1 or 2 is ignored: nothing is stored or flagged.
  if (gate != 1 && gate != 2) return;
  auto& config = Test_Config;
  (gate == 1 ? config.Gate1_Start : config.Gate2_Start) = start;
  (gate == 1 ? config.Gate1_Stop : config.Gate2_Stop) = stop;
  (gate == 1 ? config.Pending_Gate1 : config.Pending_Gate2) = true;
}

void Capture_Power_Profile(float start, float stop) {
  constexpr const char* Profile = "POWER";
  KR2270CSettings::Set_Profile_Capture(Profile, start, stop);
  KR2270CSettings::Get_Profile_Capture(Profile);
}

void Take_Profile_Window(float start, float end) {
  Test_Config.Profile_View_Start = start;
  Test_Config.Profile_View_End = end;
}

void Take_Simulated_Capture(float pretrigger, float width) {
  auto& config = Test_Config;
  config.Capture_Pretrigger = pretrigger;
  config.Profile_Start = 0.0f;
  config.Profile_Width = width;
  // The view window runs from pretrigger to pretrigger + width; pretrigger 0.1 and width 1.0 give
  // 0.1..1.1, a span of 1.0.
  Take_Profile_Window(pretrigger + config.Profile_Start, pretrigger + width);
  const float span = config.Profile_View_End - config.Profile_View_Start;
  // Gates sit at fixed fractions of the span: with a span of 1.0, gate 1 is 0.1..0.4 and gate 2 is
  // 0.6..0.9.
  config.Gate1_Start = 0.1f * span;
  config.Gate1_Stop = 0.4f * span;
  config.Gate2_Start = 0.6f * span;
  config.Gate2_Stop = 0.9f * span;
}

void Set_Flatness_Limits(const std::array<float, 3>& limits) {
  Test_Config.Flatness_Limits = limits;
  // The limits are stored even when offline, so the windows can draw them.
  if (!Link.Instrument_Connected) return;
  KR2270CSettings::Set_Flatness_Limits(limits[0], limits[1], limits[2]);
  KR2270CSettings::Get_Flatness_Limits();
}

void Take_Flatness_Limits(const std::array<float, 3>& limits) { Test_Config.Flatness_Limits = limits; }

void Set_DSSS_Masks(const DSSS_Mask_Edit& edit) {
  const bool connected = Link.Instrument_Connected;
  if (connected)
    for (std::int32_t mask = 2; mask <= 5; ++mask) {
      const auto i = static_cast<std::size_t>(mask - 1);
      KR2270CSettings::Set_Mask_Limits(mask, edit.Limit_2[i], edit.Limit_1[i]);
    }
  // A selection outside 1..5, such as 0 for none, stops here after the limits have been sent, and
  // the record keeps its previous selection.
  if (edit.Selection < 1 || edit.Selection > 5) return;
  if (connected) KR2270CSettings::Set_Spectral_Mask_Selection(edit.Selection);
  Test_Config.Spectral_Mask_Selection = edit.Selection;
}

void Set_CCDF_Percentage(float percentage) {
  auto& config = Test_Config;
  config.CCDF_Percentage = percentage;
  // While a test runs, the value waits for the next cycle; when idle and offline it is only
  // stored.
  if (!Run.Test_Idle) {
    config.Pending_CCDF_Percentage = true;
  } else if (Link.Instrument_Connected) {
    KR2270CSettings::Set_CCDF_Percentage(percentage);
    KR2270CSettings::Get_CCDF_Percentage();
  }
}

}  // namespace Graph_Requests
