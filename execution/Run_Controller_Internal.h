#pragma once
// Shared by the run controller's files.

class MainForm;

namespace Run_Controller {

// The attached main window, or nullptr.
MainForm* Attached();

// Enables or disables the control or menu entry of that object name anywhere in
// the main window; names not built yet are skipped.
void Set_Enabled_By_Name(const char* name, bool enabled);

}  // namespace Run_Controller
