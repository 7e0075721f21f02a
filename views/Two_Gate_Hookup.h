#pragma once
// The hand-over both two-gate views take the same way: the cycle's warning labels.
// The hook table and the view names belong to the layer above the views, so they
// come in as template arguments (see Spectral_Hookup.h, CCDF_Hookup.h).

#include "views/Two_Gate_View.h"

#include <QPointer>

#include <string>

// The warnings for `name` go to the view's labels as well as to what was installed
// before; the hook returned is that earlier one, to be put back when the view goes.
template <typename Hook_Table, typename View_Name>
auto Chain_Warnings(Two_Gate_View& view, Hook_Table& hooks, View_Name name) {
  auto previous = hooks.Set_Warning;
  // Views installed later keep this one in their chain, so it must not outlive the view.
  hooks.Set_Warning = [guard = QPointer<Two_Gate_View>(&view), previous, name](View_Name which, int label,
                                                                               const std::string& text) {
    previous(which, label, text);
    if (which == name && guard) guard->Set_Warning(label, text);
  };
  return previous;
}
