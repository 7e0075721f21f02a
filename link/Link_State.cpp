/*
 * The one definition of each shared record declared in Link_State.h.
 */
#include "link/Link_State.h"

Link_State Link;
Run_Control Run;
