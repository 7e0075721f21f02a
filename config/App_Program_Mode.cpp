/*
 * Forwards the link's program-mode operations to the shared App record and to Settings_Sync. Here
 * Set_QV_Mode only sets the operating mode.
 */
#include "config/App_Program_Mode.h"

#include "config/Globals.h"
#include "config/Settings_Sync.h"

void App_Program_Mode::Set_QV_Mode(int mode) { Set_Operating_Mode(mode); }

int App_Program_Mode::Operating_Mode() { return static_cast<int>(App.Operating_Mode); }

void App_Program_Mode::Set_Operating_Mode(int mode) { App.Operating_Mode = mode; }

void App_Program_Mode::Accept_Firmware() { App.Firmware_Accepted = true; }

void App_Program_Mode::Update_Form() { Settings_Sync::Update_Form(); }
