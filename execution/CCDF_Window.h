#pragma once
// Fills a new CCDF result window with its view and hands the view the transmitter
// cycle's results.

class QMdiSubWindow;

void Install_CCDF_Profiles_View(QMdiSubWindow* window);
