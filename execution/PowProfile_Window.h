#pragma once
// Fills a new power profile result window with its view and puts the view behind
// the transmitter cycle's hand-overs.

class QMdiSubWindow;

void Install_Power_Profile_View(QMdiSubWindow* window);
