/*
 * Defines the single hook table; its members start as do-nothing defaults.
 */
#include "link/Link_Hooks.h"

Link_Hook_Table Link_Hooks;
