/*
 * Defines the process-wide trace tables and keeps the registered OFDM layout, falling back to a
 * default-constructed Ofdm_Channel_Layout.
 */
#include "link/Trace_Tables.h"

#include "link/Registration.h"

IQ_Constellation_Table IQ_Constellation;
Ofdm_Trace_Tables Ofdm_Traces;

namespace {

Registration<Ofdm_Channel_Layout> layout;

}  // namespace

Ofdm_Channel_Layout* Use_Ofdm_Channel_Layout(Ofdm_Channel_Layout* implementation) {
  return layout.Use(implementation);
}

Ofdm_Channel_Layout& Current_Ofdm_Channel_Layout() { return layout.Current(); }
