/*
 * Backs the main window's default services: the radio library's details come from the application
 * radio object, and the engineering window is built once and then reused.
 */
#include "execution/Main_Window_Services.h"

#include "execution/Engineering.h"
#include "execution/clsPW3391AInterface.h"

std::optional<Dut_Radio_Library_Info> Application_Radio_Library::Info() {
  Dut_Radio_Library_Info info;
  if (!Application_Radio().GetDLLInfo(info.Caption, info.Part_Number, info.Software_Version)) return std::nullopt;
  return info;
}

void Engineering_Panel_Window::Show(QWidget* main_window) {
  if (!panel_) panel_ = new Engineering(main_window);
  panel_->show();
  panel_->raise();
  panel_->activateWindow();
}
