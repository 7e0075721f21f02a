#pragma once
// Fill the receiver plot windows with their graphs and hand the receiver tests'
// plot operations to them.

class QMdiSubWindow;

void Install_PER_Plot_View(QMdiSubWindow* window);
void Install_PER_vsTimePlot_View(QMdiSubWindow* window);
