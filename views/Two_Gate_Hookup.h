#pragma once
// The hand-over both two-gate views take the same way: the cycle's warning labels.
// The hook table and the view names belong to the layer above the views, so they
// come in as template arguments (see Spectral_Hookup.h, CCDF_Hookup.h).

#include "views/Hook_Chain.h"
#include "views/Two_Gate_View.h"

#include <string>

// The warnings for `name` go to the view's labels as well as to what was installed
// before.
template <typename Hook_Table, typename View_Name>
void Chain_Warnings(Two_Gate_View& view, Hook_Table& hooks, View_Name name) {
  Chain_Hook(hooks.Set_Warning, view,
             [name](Two_Gate_View& shown, View_Name which, int label, const std::string& text) {
               if (which == name) shown.Set_Warning(label, text);
             });
}

// The tab a two-gate view shows answers the cycle's question while the view lives.
template <typename Tab_Hook>
void Answer_Shown_Tab(Two_Gate_View& view, Tab_Hook& tab_hook) {
  const Tab_Hook before = tab_hook;
  tab_hook = [&view] { return view.Shown_Graph(); };
  QObject::connect(&view, &QObject::destroyed, [&tab_hook, before] { tab_hook = before; });
}
