/*
 * Keeps the installed DUT radio through a Registration. Until one is installed, a No_Dut_Radio
 * answers: it reads as disconnected and ignores connect and disconnect.
 */
#include "config/Dut_Radio.h"

#include "link/Registration.h"

namespace {

class No_Dut_Radio : public Dut_Radio {
 public:
  State Current_State() override { return State::Disconnected; }
  void Connect() override {}
  void Disconnect(bool) override {}
};

Registration<Dut_Radio, No_Dut_Radio> registered_radio;

}  // namespace

Dut_Radio& DUT_Radio() { return registered_radio.Current(); }

Dut_Radio* Use_Dut_Radio(Dut_Radio* radio) { return registered_radio.Use(radio); }
