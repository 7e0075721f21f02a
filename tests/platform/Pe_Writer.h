#pragma once
// Builds small but valid PE images byte by byte, with a VERSIONINFO resource laid
// out as resource compilers write it, so the version reader is tested on real files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pe_writer {

using Bytes = std::vector<std::uint8_t>;

struct String_Table {
  std::string name;  // 8 hex digits: language then code page, e.g. "040904B0"
  std::vector<std::pair<std::string, std::string>> strings;  // UTF-8 key, value
};

struct Version_Info {
  std::optional<std::pair<std::uint16_t, std::uint16_t>> translation;  // language, code page
  std::vector<String_Table> tables;
};

// The VS_VERSIONINFO block.
Bytes Version_Resource(const Version_Info& info);

struct Image_Options {
  bool pe32_plus = false;
  std::uint32_t resource_type = 16;  // 16 = version; anything else leaves the file without one
};

// A DLL image with one .rsrc section holding `resource` under `options.resource_type`,
// name 1, language 0x0409. The offsets name fields tests corrupt.
struct Image {
  Bytes bytes;
  std::size_t section_header = 0;  // file offset of the .rsrc section header
  std::size_t resource_root = 0;   // file offset of the root resource directory
  std::size_t data_entry = 0;      // file offset of the resource data entry
  std::size_t resource_begin = 0;  // file offsets of the resource bytes
  std::size_t resource_end = 0;
};

Image Dll_Image(const Bytes& resource, const Image_Options& options = {});

}  // namespace pe_writer
