#include "config/Dut_Radio.h"

#include "config/Installed_Seam.h"

namespace {

class No_Dut_Radio : public Dut_Radio {
 public:
  State Current_State() override { return State::Disconnected; }
  void Connect() override {}
};

using Radio_Slot = Installed_Seam<Dut_Radio, No_Dut_Radio>;

}  // namespace

Dut_Radio& DUT_Radio() { return Radio_Slot::Current(); }

Dut_Radio* Use_Dut_Radio(Dut_Radio* radio) { return Radio_Slot::Use(radio); }
