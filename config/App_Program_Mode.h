#pragma once
// The program's mode as the configuration record holds it (App.Operating_Mode,
// App.Firmware_Accepted), for the connect sequence in the link. Without a main
// window the mode switch only sets the mode; the main window adds its window changes.

#include "link/Connection.h"

class App_Program_Mode : public Program_Mode {
 public:
  void Set_QV_Mode(int mode) override;
  int Operating_Mode() override;
  void Set_Operating_Mode(int mode) override;
  void Accept_Firmware() override;
  void Update_Form() override;
};
