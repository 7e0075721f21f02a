/*
 * The one shared hook table; its defaults hold until an owner assigns.
 */
#include "config/Config_Hooks.h"

Config_Hook_Table Config_Hooks;
