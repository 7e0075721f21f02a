#pragma once
// Fill new EVM-per-sub-carrier, EVM-per-symbol and spectral flatness result windows
// with their views and hand the views the transmitter cycle's results.

class QMdiSubWindow;

void Install_EVM_Chan_View(QMdiSubWindow* window);
void Install_EVM_Time_View(QMdiSubWindow* window);
void Install_Flatness_View(QMdiSubWindow* window);
