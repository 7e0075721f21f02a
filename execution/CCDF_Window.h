#pragma once
// Fills a new CCDF result window with its view and puts the view behind the
// transmitter cycle's hand-overs.

class QMdiSubWindow;

void Install_CCDF_Profiles_View(QMdiSubWindow* window);
