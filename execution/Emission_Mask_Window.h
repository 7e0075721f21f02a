#pragma once
// Fills a new result window of the gate spectra and their emission masks with its
// view, hands the view the transmitter cycle's results, and puts it behind the
// panel's and the settings read-back's hand-overs.

class QMdiSubWindow;

void Install_Spectral_Profiles_View(QMdiSubWindow* window);
