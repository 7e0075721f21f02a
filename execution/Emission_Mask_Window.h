#pragma once
// Fills a new result window of the gate spectra and their emission masks with its
// view, and puts the view behind the transmitter cycle's, the panel's and the
// settings read-back's hand-overs.

class QMdiSubWindow;

void Install_Spectral_Profiles_View(QMdiSubWindow* window);
