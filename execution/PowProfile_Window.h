#pragma once
// Fills a new power profile result window with its view and hands the view the
// transmitter cycle's results.

class QMdiSubWindow;

void Install_Power_Profile_View(QMdiSubWindow* window);
