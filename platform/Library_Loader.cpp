/*
 * Opens shared libraries through the platform's loader (LoadLibrary on Windows, dlopen elsewhere)
 * and fills the GPIB and VISA function tables from them. Shared_Library owns one handle and closes
 * it in its destructor. Load_From opens one path, binds every table slot by name and records which
 * required names are absent. Load_First tries each candidate in order and keeps the first that
 * opens. A library that opens but lacks required entry points is still returned, with the gaps
 * listed in `missing`.
 */
#include "platform/Library_Loader.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace {

#ifdef _WIN32
void* Open_Handle(const std::string& path, std::string* error) {
  HMODULE module = LoadLibraryA(path.c_str());
  // GetLastError is read straight after the failed call, before any other call can overwrite it.
  if (!module && error) *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(module);
}
void* Find_Symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void Close_Handle(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
std::string Handle_File(void* handle) {
  char name[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(handle), name, MAX_PATH);
  // A length of MAX_PATH means the name was truncated, so "" is returned; Loaded_File then falls
  // back to the requested path.
  return length > 0 && length < MAX_PATH ? std::string(name, length) : std::string();
}

const std::vector<std::string> usual_gpib_names = {"gpib-32.dll"};
const std::vector<std::string> usual_visa_names = {"visa32.dll"};
#else
void* Open_Handle(const std::string& path, std::string* error) {
  // RTLD_LOCAL: two libraries exporting the same NI-488.2 names (a vendor's and our
  // stand-in) must not resolve into each other.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && error) {
    const char* reason = dlerror();
    *error = reason ? reason : "dlopen failed";
  }
  return handle;
}
void* Find_Symbol(void* handle, const char* name) { return dlsym(handle, name); }
void Close_Handle(void* handle) { dlclose(handle); }
std::string Handle_File(void* handle) {
  link_map* map = nullptr;
  // When the link map or its name is unavailable, "" is returned and Loaded_File falls back to the
  // requested path.
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

const std::vector<std::string> usual_gpib_names = {"libgpib.so.0", "libgpib.so"};
const std::vector<std::string> usual_visa_names = {"libvisa.so", "libvisa.so.0", "librsvisa.so",
                                                   "libiovisa.so"};
#endif

// A set, non-empty variable replaces the usual list entirely with that single name. For example,
// QUORVEL_GPIB_LIBRARY=/opt/x/libgpib.so means only that file is tried; unset or empty gives the
// platform's usual names.
std::vector<std::string> Candidates(const char* variable, const std::vector<std::string>& usual) {
  const char* chosen = std::getenv(variable);
  if (chosen && *chosen) return {chosen};
  return usual;
}

// Casts the looked-up address to the slot's function-pointer type. A symbol the library lacks
// leaves the slot null.
template <class Fn>
void Bind(const Shared_Library& library, const char* name, Fn*& slot) {
  slot = reinterpret_cast<Fn*>(library.Symbol(name));
}

// The member name serves both as the symbol string and as the field, so each table field must be
// spelled exactly as the library exports it.
#define QUORVEL_BIND(member) Bind(library, #member, api.member)

void Bind_Table(const Shared_Library& library, Gpib_Api& api) {
  QUORVEL_BIND(Send);
  QUORVEL_BIND(Receive);
  QUORVEL_BIND(SendIFC);
  QUORVEL_BIND(DevClear);
  QUORVEL_BIND(FindLstn);
  QUORVEL_BIND(ReadStatusByte);
  QUORVEL_BIND(TestSRQ);
  QUORVEL_BIND(ThreadIbsta);
  QUORVEL_BIND(ThreadIberr);
  QUORVEL_BIND(ThreadIbcnt);
  QUORVEL_BIND(ThreadIbcntl);
  // These optional entries are bound too but are not in the required list; they stay null when
  // absent.
  QUORVEL_BIND(RegisterGpibGlobalsForThread);
  QUORVEL_BIND(UnregisterGpibGlobalsForThread);
  QUORVEL_BIND(ibask);
  QUORVEL_BIND(ibconfig);
  QUORVEL_BIND(SendSetup);
  QUORVEL_BIND(ibwrt);
  QUORVEL_BIND(ibtmo);
  QUORVEL_BIND(ibwait);
}

void Bind_Table(const Shared_Library& library, Visa_Api& api) {
  QUORVEL_BIND(viOpenDefaultRM);
  QUORVEL_BIND(viOpen);
  QUORVEL_BIND(viClose);
  QUORVEL_BIND(viWrite);
  QUORVEL_BIND(viRead);
  QUORVEL_BIND(viReadSTB);
  QUORVEL_BIND(viClear);
  QUORVEL_BIND(viGetAttribute);
  QUORVEL_BIND(viStatusDesc);
}

#undef QUORVEL_BIND

// When the library cannot be opened, the result has a null library and `error` says why. Otherwise
// `error` is cleared even if `missing` is not empty, so callers must check Compatible().
template <class Loaded>
Loaded Load_From(const std::string& path, const std::vector<std::string>& required,
                 std::string* error) {
  Loaded loaded;
  std::string reason;
  loaded.library = Shared_Library::Open(path, &reason);
  if (!loaded.library) {
    if (error) *error = "Cannot load " + path + ": " + reason;
    return loaded;
  }
  Bind_Table(*loaded.library, loaded.api);
  // Required names are looked up afresh with Symbol rather than read from the bound slots.
  for (const std::string& name : required)
    if (!loaded.library->Symbol(name.c_str())) loaded.missing.push_back(name);
  if (error) error->clear();
  return loaded;
}

// The first candidate that opens wins even if it lacks required entry points; later candidates are
// not tried. Failures are joined with "; ", for example "No GPIB library could be loaded. Cannot
// load libgpib.so.0: ...; Cannot load libgpib.so: ...".
template <class Loaded>
Loaded Load_First(const char* kind, const std::vector<std::string>& candidates,
                  const std::vector<std::string>& required, std::string* error) {
  std::string reasons;
  for (const std::string& candidate : candidates) {
    std::string reason;
    Loaded loaded = Load_From<Loaded>(candidate, required, &reason);
    if (loaded.library) {
      if (error) error->clear();
      return loaded;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  if (error) *error = std::string("No ") + kind + " library could be loaded. " + reasons;
  // An empty result: a null library and an empty table.
  return {};
}

}  // namespace

std::unique_ptr<Shared_Library> Shared_Library::Open(const std::string& path, std::string* error) {
  std::string reason;
  // An empty path is rejected before reaching the platform loader.
  void* handle = path.empty() ? nullptr : Open_Handle(path, &reason);
  if (!handle) {
    if (error) *error = path.empty() ? "no library name given" : reason;
    return nullptr;
  }
  if (error) error->clear();
  // Plain new, because the constructor is private and std::make_unique cannot reach it.
  return std::unique_ptr<Shared_Library>(new Shared_Library(handle, path));
}

// After this, every function pointer bound from the library is invalid, so the owning Loaded_*
// struct must outlive any use of its table.
Shared_Library::~Shared_Library() { Close_Handle(handle_); }

void* Shared_Library::Symbol(const char* name) const { return Find_Symbol(handle_, name); }

std::string Shared_Library::Loaded_File() const {
  std::string file = Handle_File(handle_);
  return file.empty() ? path_ : file;
}

std::vector<std::string> Gpib_Library_Candidates() {
  return Candidates("QUORVEL_GPIB_LIBRARY", usual_gpib_names);
}

std::vector<std::string> Visa_Library_Candidates() {
  return Candidates("QUORVEL_VISA_LIBRARY", usual_visa_names);
}

Loaded_Gpib_Library Load_Gpib_Library_From(const std::string& path, std::string* error) {
  return Load_From<Loaded_Gpib_Library>(path, Gpib_Required_Entry_Points(), error);
}

Loaded_Visa_Library Load_Visa_Library_From(const std::string& path, std::string* error) {
  return Load_From<Loaded_Visa_Library>(path, Visa_Required_Entry_Points(), error);
}

Loaded_Gpib_Library Load_Gpib_Library(std::string* error) {
  return Load_First<Loaded_Gpib_Library>("GPIB", Gpib_Library_Candidates(),
                                         Gpib_Required_Entry_Points(), error);
}

Loaded_Visa_Library Load_Visa_Library(std::string* error) {
  return Load_First<Loaded_Visa_Library>("VISA", Visa_Library_Candidates(),
                                         Visa_Required_Entry_Points(), error);
}
