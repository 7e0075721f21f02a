#include "network/USBNotify.h"

#include "config/Dut_Radio.h"
#include "config/Globals.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "link/Wire_Format.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace USBNotify {
namespace {

using platform::Device_Change;

struct Usb_Ids {
  std::string_view Vendor;
  std::string_view Product;
};

constexpr std::array<Usb_Ids, 2> Recognised_Radios{{{"0846", "9011"}, {"0A5C", "BD13"}}};

// How often a change held back by a measurement looks whether it has ended.
constexpr int Measurement_Check_Ms = 250;
// Changes held back beyond this many drop the oldest: the latest say where the
// radio is now.
constexpr std::size_t Most_Held_Changes = 64;

// The upper-case text after the part's first "_" and up to the next; nothing for a
// part without "_".
bool Id_Of(const std::string& part, std::string& id) {
  const std::vector<std::string> fields = Wire::Split(part, '_');
  if (fields.size() < 2) return false;
  id.assign(fields[1]);
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return true;
}

struct Watch_State {
  platform::Device_Change_Source* Source = nullptr;
  Run_Status* Runs = nullptr;
  QMetaObject::Connection Connection;
  QMetaObject::Connection Forget;
  std::deque<Device_Change> Held;
  bool Check_Scheduled = false;
};

Watch_State Watch;

void Act_On(const Device_Change& change) {
  if (App.Operating_Mode != 1) return;
  const bool radio = Is_PW3391A_Device(change.Interface_Name);
  Dut_Radio& control = DUT_Radio();
  if (change.Event == Device_Change::Kind::Arrival) {
    Shown_Settings().Show_Label(Box_Id::StatusBar1_Panel_6, "PW3391A: Detecting");
    if (!radio) return;
    if (control.Current_State() == Dut_Radio::State::Disconnected) control.Connect();
  } else {
    if (!radio) return;
    // A radio unplugged while it transmits can never be stopped; without the reset
    // it would stay "transmitting" and plugging it in again could not connect it.
    if (control.Current_State() != Dut_Radio::State::Disconnected) control.Disconnect(true);
  }
  Settings_Sync::Show_DUT_Radio_Status();
}

void Schedule_Check();

void Act_On_Held() {
  Watch.Check_Scheduled = false;
  if (!Watch.Source) return;
  while (!Watch.Held.empty()) {
    if (Watch.Runs->Measurement_Running()) return Schedule_Check();
    const Device_Change change = std::move(Watch.Held.front());
    Watch.Held.pop_front();
    Act_On(change);
    // The radio's connect lets window events run; the user may have closed the
    // program meanwhile.
    if (!Watch.Source) return;
  }
}

void Schedule_Check() {
  if (Watch.Check_Scheduled) return;
  Watch.Check_Scheduled = true;
  QTimer::singleShot(Measurement_Check_Ms, Watch.Source, &Act_On_Held);
}

void Device_Changed(const Device_Change& change) {
  // Behind changes already held, a new one waits its turn even when no
  // measurement runs any more.
  if (Watch.Held.empty() && !Watch.Runs->Measurement_Running()) return Act_On(change);
  if (Watch.Held.size() == Most_Held_Changes) Watch.Held.pop_front();
  Watch.Held.push_back(change);
  Schedule_Check();
}

}  // namespace

bool Is_PW3391A_Device(std::string_view name) {
  const std::vector<std::string> path = Wire::Split(name, '\\');
  if (path.size() != 5) return false;
  const std::vector<std::string> bus = Wire::Split(path[3], '#');
  if (bus.size() != 4 || bus[0] != "USB") return false;
  const std::vector<std::string> ids = Wire::Split(bus[1], '&');
  if (ids.size() != 2) return false;
  std::string vendor, product;
  if (!Id_Of(ids[0], vendor) || !Id_Of(ids[1], product)) return false;
  return std::any_of(Recognised_Radios.begin(), Recognised_Radios.end(),
                     [&](const Usb_Ids& radio) { return radio.Vendor == vendor && radio.Product == product; });
}

QString Start(platform::Device_Change_Source& source, Run_Status& runs) {
  Stop();
  Watch.Source = &source;
  Watch.Runs = &runs;
  Watch.Connection = QObject::connect(&source, &platform::Device_Change_Source::Changed, &source, &Device_Changed);
  // A source that goes first takes the watch with it; it cannot be stopped any more.
  Watch.Forget = QObject::connect(&source, &QObject::destroyed, [] {
    QObject::disconnect(Watch.Forget);
    Watch = Watch_State{};
  });
  const QString failure = source.Start();
  if (!failure.isEmpty()) Stop();
  return failure;
}

void Stop() {
  if (!Watch.Source) return;
  QObject::disconnect(Watch.Connection);
  QObject::disconnect(Watch.Forget);
  Watch.Source->Stop();
  Watch = Watch_State{};
}

}  // namespace USBNotify
