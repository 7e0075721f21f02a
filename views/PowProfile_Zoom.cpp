// Module Zooming: zooming re-captures the profile on the instrument between the
// markers, with a history to undo into. The request is only noted here; the
// transmitter cycle applies it before it measures and places the markers after.

#include "views/PowProfile.h"

#include "config/Globals.h"
#include "link/Link_State.h"
#include "views/Graph_Menus.h"

#include <QAction>
#include <QMenu>

#include <cmath>

namespace Zooming {
Zoom_State Zoom;
}  // namespace Zooming

namespace {

std::array<float, 2> Current_Window() { return {Test_Config.Profile_Start, Test_Config.Profile_Width}; }

}  // namespace

void PowProfile::Set_Zoom_Request(int mode) {
  // Markers closer than this would zoom to nothing.
  if (mode == 1 && std::fabs(Marker_B_Time - Marker_A_Time) < 0.01f) return;
  Globals::Set_Zoom_Range(mode, Marker_A_Time, Marker_B_Time);
  Zooming::Zoom.Zoom_Pending = true;
}

void PowProfile::Zoom(int mode) {
  Set_Zoom_Request(mode);
  if (!Zooming::Zoom.Zoom_Pending) return;
  // A running test picks the request up at the start of its next cycle.
  if (Run.Test_Idle) emit Run_Once_Requested();
}

void PowProfile::Apply_Zoom_Request() {
  auto& zoom = Zooming::Zoom;
  if (!zoom.Zoom_Pending) return;
  const Zoom_Range& request = App.Power_Profile_Zoom;
  auto& history = zoom.Zoom_History;
  switch (request.Mode) {
    case 1:
      if (zoom.Zoom_Depth < Zooming::Max_Depth) {
        history[static_cast<std::size_t>(zoom.Zoom_Depth++)] = Current_Window();
        emit Capture_Requested(request.Start, request.End);
      }
      break;
    case 2:
      if (zoom.Zoom_Depth > 0) {
        history[static_cast<std::size_t>(zoom.Zoom_Depth--)] = Current_Window();
        const auto& back = history[static_cast<std::size_t>(zoom.Zoom_Depth)];
        emit Capture_Requested(back[0], back[1]);
      }
      break;
    case 3:
      if (zoom.Zoom_Depth > 0) {
        history[static_cast<std::size_t>(zoom.Zoom_Depth)] = Current_Window();
        zoom.Zoom_Depth = 0;
        emit Capture_Requested(history[0][0], history[0][1]);
      }
      break;
    default: break;
  }
  zoom.Zoom_Pending = false;
  zoom.Markers_Pending = true;
  Menu_Action(MenuPP_, "Zoom To Markers")->setEnabled(false);
  Menu_Action(MenuPP_, "Undo Zoom")->setEnabled(false);
}

void PowProfile::Place_Markers_After_Zoom() {
  auto& zoom = Zooming::Zoom;
  if (!zoom.Markers_Pending) return;
  if (Power_Profile_Shown()) {
    // After a zoom in the markers mark the new window's edges; after an undo the
    // window just left, so the user sees where they came from.
    std::array<float, 2> edges = Current_Window();
    if (App.Power_Profile_Zoom.Mode != 1)
      edges = zoom.Zoom_History[static_cast<std::size_t>(std::min(zoom.Zoom_Depth + 1, Zooming::History_Pairs - 1))];
    Update_Cursor1_From_Time(edges[0]);
    Update_Cursor2_From_Time(edges[1]);
  }
  zoom.Markers_Pending = false;
  Menu_Action(MenuPP_, "Zoom To Markers")->setEnabled(true);
  Menu_Action(MenuPP_, "Undo Zoom")->setEnabled(true);
}
