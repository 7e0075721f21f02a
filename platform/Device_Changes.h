#pragma once
// Network adapters being plugged in and removed, each change carrying the adapter's
// device-interface name and delivered on the thread that started the source. The
// program listens to udev; tests inject changes through a source of their own.

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct Device_Change {
  enum class Kind { Arrival, Removal };
  Kind Event = Kind::Arrival;
  std::string Interface_Name;
};

class Device_Change_Source : public QObject {
  Q_OBJECT

 public:
  // Empty when listening; otherwise why the source cannot listen.
  virtual QString Start() = 0;
  virtual void Stop() = 0;

 signals:
  void Changed(const platform::Device_Change& change);
};

// Reports no change: for a program run without device notifications.
class No_Device_Changes final : public Device_Change_Source {
 public:
  QString Start() override { return {}; }
  void Stop() override {}
};

// Arrivals and removals of network adapters as udev announces them.
std::unique_ptr<Device_Change_Source> Make_Network_Adapter_Changes();

// What udev tells of an adapter: its bus ("usb"), the USB vendor and product ids
// (four hex digits), serial number and kernel interface name ("wlan0").
struct Adapter_Ids {
  std::string Bus;
  std::string Vendor_Id;
  std::string Product_Id;
  std::string Serial;
  std::string Interface;
};

// The adapter's device-interface name in the form the radio recognition reads:
// "\\?\USB#VID_0846&PID_9011#<serial>#{<network adapter class>}\<interface>". The
// separators "\", "#" and "&" inside a field become "_", so a field cannot move
// the ids into another piece of the name.
std::string Device_Interface_Name(const Adapter_Ids& ids);

}  // namespace platform
