#include "link/Trace_Tables.h"

IQ_Constellation_Table IQ_Constellation;
Ofdm_Trace_Tables Ofdm_Traces;
