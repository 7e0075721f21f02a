/*
 * Locates and loads the radio control library and binds its functions into the radio table.
 * Radio_Library_Path takes an environment override, else the program folder, and the driver path
 * is derived from that location. Load_Radio_Library_From opens a given path and binds each slot by
 * its exported name.
 */
#include "platform/Radio_Api.h"

#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>

namespace {

#ifdef _WIN32
constexpr const char* Library_File = "PW3391A_Control.dll";
#else
constexpr const char* Library_File = "libPW3391A_Control.so";
#endif

// Fn here is the function-pointer type itself. A missing symbol leaves the slot null, and unlike
// the GPIB and VISA loader no list of missing names is kept.
template <class Fn>
void Bind(const Shared_Library& library, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(library.Symbol(name));
}

}  // namespace

std::string Radio_Library_Path() {
  namespace fs = std::filesystem;
  const char* chosen = std::getenv("QUORVEL_RADIO_LIBRARY");
  std::error_code error;
  // A relative override is made absolute against the current directory and normalized, so
  // "lib/../x.so" becomes "<cwd>/x.so". If making it absolute fails, the program folder is used
  // instead.
  if (chosen && *chosen) {
    const fs::path full = fs::absolute(fs::path(chosen), error);
    if (!error) return full.lexically_normal().string();
  }
  return (fs::path(platform::Program_Folder()) / Library_File).string();
}

std::string Radio_Driver_Path() {
  namespace fs = std::filesystem;
  // The driver sits in a Driver folder beside the library, so /opt/q/libPW3391A_Control.so gives
  // /opt/q/Driver/bcmwlhigh5.sys.
  return (fs::path(Radio_Library_Path()).parent_path() / "Driver" / "bcmwlhigh5.sys").string();
}

#define QUORVEL_BIND(member) Bind(*loaded.library, #member, loaded.api.member)

Loaded_Radio_Library Load_Radio_Library_From(const std::string& path, std::string* error) {
  Loaded_Radio_Library loaded;
  std::string reason;
  loaded.library = Shared_Library::Open(path, &reason);
  // When the library cannot be opened, the result has a null library and an untouched table.
  if (!loaded.library) {
    if (error) *error = "Cannot load " + path + ": " + reason;
    return loaded;
  }
  QUORVEL_BIND(DUT_Open);
  QUORVEL_BIND(DUT_Close);
  QUORVEL_BIND(DUT_Set_WLAN_Std);
  QUORVEL_BIND(DUT_Set_Channel);
  QUORVEL_BIND(DUT_Set_NSecondaryChannel);
  QUORVEL_BIND(DUT_Set_NPPDUType);
  QUORVEL_BIND(DUT_Set_NMCSIndex);
  QUORVEL_BIND(DUT_Set_NGuardInterval);
  QUORVEL_BIND(DUT_Set_Packet_Count);
  QUORVEL_BIND(DUT_Set_Packet_Length);
  QUORVEL_BIND(DUT_Set_Tx_MAC_Filter);
  QUORVEL_BIND(DUT_Set_Packet_Interval);
  QUORVEL_BIND(DUT_Set_Tx_Mode);
  QUORVEL_BIND(DUT_Start_Tx);
  QUORVEL_BIND(DUT_Stop_Tx);
  QUORVEL_BIND(DLL_Info);
  if (error) error->clear();
  return loaded;
}

#undef QUORVEL_BIND
