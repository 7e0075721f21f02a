/*
 * Hands out the process's one publisher, made on first use.
 */
#include "execution/Tx_Cycle_Publisher.h"

Tx_Cycle_Publisher& Tx_Publisher() {
  static Tx_Cycle_Publisher publisher;
  return publisher;
}
