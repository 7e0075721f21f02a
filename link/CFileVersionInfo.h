#pragma once
// Reads the version resource (company, file version, ...) of a Windows PE file,
// 32- or 64-bit, straight from the file so it works on every platform. Used to
// describe the GPIB and VISA libraries found and the radio option's files.

#include <array>
#include <cstddef>
#include <string>

class CFileVersionInfo {
 public:
  // The string-table keys read back, in the order of the accessors below.
  enum Key : std::size_t {
    Company_Name,
    File_Version,
    Product_Name,
    Product_Version,
    File_Description,
    Internal_Name,
    Legal_Copyright,
    Original_Filename,
    Key_Count
  };
  // The key's name inside the resource ("CompanyName" ...).
  static const char* Key_Name(Key key);

  // Resolves `path` (UTF-8) to a full path, stores it and re-reads the file. When the
  // path cannot be resolved (empty) nothing changes.
  void Set_FullPathName(const std::string& path);
  const std::string& FullPathName() const { return full_path_; }

  // Re-reads the file. Without a version resource only Available changes; without a
  // translation table the values stay as they were.
  void Refresh();

  bool Available() const { return available_; }

  // UTF-8, as stored (FileVersion often reads "17, 0, 0, 49152"); "" when missing.
  const std::string& Value(Key key) const { return values_[key]; }
  const std::string& CompanyName() const { return values_[Company_Name]; }
  const std::string& FileVersion() const { return values_[File_Version]; }
  const std::string& ProductName() const { return values_[Product_Name]; }
  const std::string& ProductVersion() const { return values_[Product_Version]; }
  const std::string& FileDescription() const { return values_[File_Description]; }
  const std::string& InternalName() const { return values_[Internal_Name]; }
  const std::string& LegalCopyright() const { return values_[Legal_Copyright]; }
  const std::string& OriginalFilename() const { return values_[Original_Filename]; }

 private:
  std::string full_path_;
  bool available_ = false;
  std::array<std::string, Key_Count> values_;
};
