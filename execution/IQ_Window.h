#pragma once
// Fills a new IQ constellation result window with its view, hands the view the
// transmitter cycle's results and puts it behind the panel's grid redraw.

class QMdiSubWindow;

void Install_IQ_Constellation_View(QMdiSubWindow* window);
