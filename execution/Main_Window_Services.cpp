#include "execution/Main_Window_Services.h"

#include "link/Ui_Services.h"

void No_Engineering_Panel::Show(QWidget*) {
  Ui().Message_Box("The engineering panel is not available in this version.", "Open Engineering Panel",
                   Msg_Buttons::Ok, Msg_Icon::Information);
}
