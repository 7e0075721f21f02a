// Simulation mode of the receiver tests: nothing is measured. The fixed-level run
// waits for its end; the search plays a fixed sample into the search plot at a
// pace the eye can follow.
#include "config/Settings_Sync.h"
#include "execution/Run_Controller.h"
#include "execution/Rx_Internal.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <array>

namespace KR2270CTests::Rx_Detail {

namespace {

struct Sample_Point {
  float Level;
  float Value;
};

// A DUT whose errors rise from about -80 dBm. The first two points lie left of the
// default range (-60 to -100), so only the line towards the third enters the plot.
constexpr std::array<Sample_Point, 18> Search_Sample{{{10, 0},      {-33, 1},    {-76, 2},    {-77, 2.5f},
                                                      {-78, 3},     {-79, 4},    {-80, 6},    {-81, 15.4f},
                                                      {-82, 24.8f}, {-83, 34.2f}, {-84, 43.6f}, {-85, 53},
                                                      {-86, 62.4f}, {-87, 71.8f}, {-88, 81.2f}, {-89, 90.6f},
                                                      {-90, 100},   {-100, 100}}};

constexpr int Pause_Step_Ms = 25;

// The window stays served (Stop, moves, the banner) while the time passes.
void Pause_Serving_Events(int milliseconds) {
  const std::int64_t start = Ui().Monotonic_Ms();
  while (Ui().Monotonic_Ms() - start < milliseconds) {
    Ui().Sleep_Ms(Pause_Step_Ms);
    Ui().Process_Events();
  }
}

}  // namespace

void Run_Simulated_Fixed_Level(std::int32_t run_mode) {
  Settings_Sync::Apply_Pending_Edits();
  Show_Results_Table();
  while (!Run.Test_Idle) {
    Settings_Sync::Apply_Pending_Edits();
    if (run_mode == Run_Controller::Run_Once) Run.Test_Idle = true;
    // Nothing else to do until Stop; the processor is left to the rest.
    Pause_Serving_Events(Pause_Step_Ms);
  }
}

// The sample plays whole: Stop ends the run after it.
void Play_Search_Sample() {
  Rx_Result_Feed* feed = Feed();
  for (const Sample_Point& point : Search_Sample) {
    if (feed) emit feed->Search_Point(point.Level, point.Value);
    Pause_Serving_Events(250);
  }
}

}  // namespace KR2270CTests::Rx_Detail
