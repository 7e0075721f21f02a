// Network adapter changes from udev's monitor socket, read when a socket notifier
// on the starting thread says it holds data.
#include "platform/Device_Changes.h"

#include <QSocketNotifier>

#include <libudev.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// A burst of changes (a hub with several adapters) is read a slice at a time, so
// the window keeps answering; the notifier fires again for the rest.
constexpr int Changes_Per_Wake = 32;

std::string Property(udev_device* device, const char* name) {
  const char* value = udev_device_get_property_value(device, name);
  return value ? value : "";
}

std::string Attribute(udev_device* device, const char* name) {
  const char* value = device ? udev_device_get_sysattr_value(device, name) : nullptr;
  return value ? value : "";
}

Adapter_Ids Ids_Of(udev_device* device) {
  Adapter_Ids ids{Property(device, "ID_BUS"), Property(device, "ID_VENDOR_ID"), Property(device, "ID_MODEL_ID"),
                  Property(device, "ID_SERIAL_SHORT"), Property(device, "INTERFACE")};
  if (ids.Interface.empty()) {
    const char* name = udev_device_get_sysname(device);
    ids.Interface = name ? name : "";
  }
  // Without udev's own rules the ids are read from the USB device above the
  // adapter; after a removal that device is gone and the event's properties are all
  // there is.
  if (ids.Vendor_Id.empty() || ids.Product_Id.empty()) {
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
    if (usb) {
      ids.Bus = "usb";
      ids.Vendor_Id = Attribute(usb, "idVendor");
      ids.Product_Id = Attribute(usb, "idProduct");
      if (ids.Serial.empty()) ids.Serial = Attribute(usb, "serial");
    }
  }
  return ids;
}

QString System_Error(const char* what, int error) {
  return QString("%1 (%2)").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

class Udev_Network_Changes final : public Device_Change_Source {
 public:
  ~Udev_Network_Changes() override { Stop(); }

  QString Start() override {
    Stop();
    udev_ = udev_new();
    if (!udev_) return System_Error("udev is not available", errno);
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_) {
      const int error = errno;
      Stop();
      return System_Error("the udev monitor cannot be opened", error);
    }
    if (int result = udev_monitor_filter_add_match_subsystem_devtype(monitor_, "net", nullptr); result < 0) {
      Stop();
      return System_Error("the udev monitor refuses its filter", -result);
    }
    if (int result = udev_monitor_enable_receiving(monitor_); result < 0) {
      Stop();
      return System_Error("the udev monitor cannot receive", -result);
    }
    notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Read_Changes(); });
    return {};
  }

  void Stop() override {
    // A receiver of the change may stop the watch while the notifier's signal is
    // still on the stack.
    if (notifier_) {
      notifier_->setEnabled(false);
      notifier_->deleteLater();
      notifier_ = nullptr;
    }
    if (monitor_) monitor_ = udev_monitor_unref(monitor_);
    if (udev_) udev_ = udev_unref(udev_);
  }

 private:
  void Read_Changes() {
    for (int i = 0; i < Changes_Per_Wake && monitor_; ++i) {
      udev_device* device = udev_monitor_receive_device(monitor_);
      if (!device) return;
      const char* action = udev_device_get_action(device);
      const bool arrival = action && std::strcmp(action, "add") == 0;
      const bool removal = action && std::strcmp(action, "remove") == 0;
      Device_Change change;
      if (arrival || removal) {
        change.Event = arrival ? Device_Change::Kind::Arrival : Device_Change::Kind::Removal;
        change.Interface_Name = Device_Interface_Name(Ids_Of(device));
      }
      udev_device_unref(device);
      // A receiver may stop the watch; the monitor is then gone.
      if (arrival || removal) emit Changed(change);
    }
  }

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;  // a child, so it goes with the source
};

}  // namespace

std::unique_ptr<Device_Change_Source> Make_Network_Adapter_Changes() {
  return std::make_unique<Udev_Network_Changes>();
}

}  // namespace platform
