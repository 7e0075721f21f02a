// The radio control library's names exported with C linkage by
// libkr2270x_standin_radio.so, plus one hook for tests that load it.

#include "simulator/standin/Standin_Radio.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

const Radio_Api& Api() {
  static std::once_flag once;
  static Radio_Api api;
  std::call_once(once, [] {
    Standin_Radio_Use_Simulator();
    api = Standin_Radio_Api();
  });
  return api;
}

}  // namespace

#define QV_EXPORT extern "C" __attribute__((visibility("default")))
#define QV_FORWARD(name, parameters, arguments) \
  QV_EXPORT short QUORVEL_RADIO_CALL name parameters { return Api().name arguments; }

QV_FORWARD(DUT_Open, (), ())
QV_FORWARD(DUT_Close, (), ())
QV_FORWARD(DUT_Set_WLAN_Std, (short value), (value))
QV_FORWARD(DUT_Set_Channel, (short value), (value))
QV_FORWARD(DUT_Set_NSecondaryChannel, (short value), (value))
QV_FORWARD(DUT_Set_NPPDUType, (short value), (value))
QV_FORWARD(DUT_Set_NMCSIndex, (short value), (value))
QV_FORWARD(DUT_Set_NGuardInterval, (short value), (value))
QV_FORWARD(DUT_Set_Packet_Count, (short value), (value))
QV_FORWARD(DUT_Set_Packet_Length, (short value), (value))
QV_FORWARD(DUT_Set_Tx_MAC_Filter, (const char* mac), (mac))
QV_FORWARD(DUT_Set_Packet_Interval, (short value), (value))
QV_FORWARD(DUT_Set_Tx_Mode, (short value), (value))
QV_FORWARD(DUT_Start_Tx, (), ())
QV_FORWARD(DUT_Stop_Tx, (), ())
QV_FORWARD(DLL_Info, (Radio_Info_Text * description, Radio_Info_Text* part_number, Radio_Info_Text* version),
           (description, part_number, version))

// The call log, one call a line, cut to `size` bytes with its NUL; returns the
// length of the whole log.
QV_EXPORT int Standin_Radio_Log(char* buffer, int size) {
  std::string log;
  for (const std::string& call : Standin_Radio_Calls()) log += call + "\n";
  if (buffer && size > 0) {
    const std::size_t length = std::min(log.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, log.data(), length);
    buffer[length] = '\0';
  }
  return static_cast<int>(log.size());
}
