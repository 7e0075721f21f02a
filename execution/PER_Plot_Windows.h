#pragma once
// Fill the receiver plot windows with their graphs, showing what the receiver
// tests publish.

class QMdiSubWindow;
class Rx_Result_Feed;

void Install_PER_Plot_View(QMdiSubWindow* window, Rx_Result_Feed& results);
void Install_PER_vsTimePlot_View(QMdiSubWindow* window, Rx_Result_Feed& results);
