/*
 * Keeps the one registered measurement status check; until one is registered,
 * Current_Measurement_Status_Check returns the interface's own do-nothing check.
 */
#include "link/Measurement_Status_Check.h"

#include "link/Registration.h"

namespace {

Registration<Measurement_Status_Check> check;

}  // namespace

Measurement_Status_Check* Use_Measurement_Status_Check(Measurement_Status_Check* implementation) {
  return check.Use(implementation);
}

Measurement_Status_Check& Current_Measurement_Status_Check() { return check.Current(); }
