/*
 * Builds an adapter's device-interface name from its udev ids. Every field has its separators
 * replaced, the bus is upper-cased or defaults to ROOT, and the pieces are joined around the
 * network adapter class.
 */
#include "platform/Device_Changes.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// The network adapter device-interface class, as the name carries it.
constexpr std::string_view Network_Adapter_Class = "{AD498944-762F-11D0-8DCB-00C04FC3358C}";

std::string Field(std::string_view text) {
  std::string field(text);
  std::replace_if(field.begin(), field.end(), [](char c) { return c == '\\' || c == '#' || c == '&'; }, '_');
  return field;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::string Device_Interface_Name(const Adapter_Ids& ids) {
  // An empty bus gives "ROOT"; "usb" gives "USB".
  const std::string bus = ids.Bus.empty() ? std::string("ROOT") : Upper(Field(ids.Bus));
  return "\\\\?\\" + bus + "#VID_" + Field(ids.Vendor_Id) + "&PID_" + Field(ids.Product_Id) + "#" + Field(ids.Serial) +
         "#" + std::string(Network_Adapter_Class) + "\\" + Field(ids.Interface);
}

}  // namespace platform
