#pragma once
// The device-change watch. In live mode, plugging in the external DUT radio (a USB
// wireless adapter known by its vendor and product ids) connects its control, and
// removing it disconnects the control; either way the radio's status-bar text is
// refreshed. A change during a measurement waits for the measurement's end: the
// radio's connect talks to the instrument and would clear the status the
// measurement waits for.

#include "platform/Device_Changes.h"

#include <QString>

#include <string_view>

namespace USBNotify {

// Tells the watch whether a test or signal generation is under way.
class Run_Status {
 public:
  virtual ~Run_Status() = default;
  virtual bool Measurement_Running() = 0;
};

// Whether a network adapter's device-interface name is the radio's.
bool Is_PW3391A_Device(std::string_view name);

// Starts acting on the changes `source` reports; both must outlive the watch until
// Stop. Returns why the watch cannot see changes, empty when it can.
QString Start(platform::Device_Change_Source& source, Run_Status& runs);
// Ends the watch; changes still waiting for a measurement's end are dropped.
void Stop();

}  // namespace USBNotify
