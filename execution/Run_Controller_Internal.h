#pragma once
// Shared by the run controller's files and the main window's start-up.

class MainForm;

namespace Run_Controller {

// The attached main window, or nullptr.
MainForm* Attached();

// Enables or disables the control or menu entry of that object name anywhere in
// the main window; names not built yet are skipped.
void Set_Enabled_By_Name(const char* name, bool enabled);

// While one lives, Arrange_Result_Windows lays nothing out. Start-up fills the window
// lists several times, each fill a slot choice; laying out after each would build
// windows for slots that are chosen again a moment later. Start-up arranges once at
// its end instead.
class Layout_Deferred {
 public:
  Layout_Deferred();
  ~Layout_Deferred();
  Layout_Deferred(const Layout_Deferred&) = delete;
  Layout_Deferred& operator=(const Layout_Deferred&) = delete;
};

}  // namespace Run_Controller
