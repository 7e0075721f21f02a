#pragma once
// The configuration panel's dialogs: path loss, Tx advanced settings, Tx
// characteristics, Rx advanced settings and trigger settings. The path loss, Tx
// characteristics and trigger dialogs are made once with the panel and only hidden
// (the settings read-back writes their controls while they are closed); the other
// two are made each time they open. Install fills the panel's hooks for them and
// wires the "Path Loss Settings..." buttons; the hooks go back to their defaults
// when the panel goes.

class TestSetupForm;

namespace Settings_Dialogs {

void Install(TestSetupForm& panel);

}  // namespace Settings_Dialogs
