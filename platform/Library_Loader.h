#pragma once
// Loads the GPIB and VISA libraries at run time and fills the function tables.
// Each loaded library has exactly one owner; the table stays valid while it lives.

#include "platform/Gpib_Api.h"
#include "platform/Visa_Api.h"

#include <memory>
#include <string>
#include <vector>

// One dlopen/LoadLibrary handle, closed when the object goes.
class Shared_Library {
 public:
  static std::unique_ptr<Shared_Library> Open(const std::string& path, std::string* error);
  ~Shared_Library();
  Shared_Library(const Shared_Library&) = delete;
  Shared_Library& operator=(const Shared_Library&) = delete;

  void* Symbol(const char* name) const;
  const std::string& Path() const { return path_; }
  // The file the system actually loaded (a bare library name resolves through the
  // system's search path); Path() when the system cannot tell.
  std::string Loaded_File() const;

 private:
  Shared_Library(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

struct Loaded_Gpib_Library {
  std::unique_ptr<Shared_Library> library;
  Gpib_Api api;
  std::vector<std::string> missing;  // required entry points the library lacks
  bool Compatible() const { return library && missing.empty(); }
};

struct Loaded_Visa_Library {
  std::unique_ptr<Shared_Library> library;
  Visa_Api api;
  std::vector<std::string> missing;
  bool Compatible() const { return library && missing.empty(); }
};

// Candidate file names in search order: the environment override first
// (QUORVEL_GPIB_LIBRARY / QUORVEL_VISA_LIBRARY), then the platform's usual names.
std::vector<std::string> Gpib_Library_Candidates();
std::vector<std::string> Visa_Library_Candidates();

// Opens the first candidate that loads. An empty `library` means none did; `error` says why.
Loaded_Gpib_Library Load_Gpib_Library(std::string* error = nullptr);
Loaded_Visa_Library Load_Visa_Library(std::string* error = nullptr);
Loaded_Gpib_Library Load_Gpib_Library_From(const std::string& path, std::string* error = nullptr);
Loaded_Visa_Library Load_Visa_Library_From(const std::string& path, std::string* error = nullptr);
