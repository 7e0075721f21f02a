#pragma once
// Fills a new IQ constellation result window with its view and puts the view behind
// the transmitter cycle's hand-overs and the panel's grid redraw.

class QMdiSubWindow;

void Install_IQ_Constellation_View(QMdiSubWindow* window);
