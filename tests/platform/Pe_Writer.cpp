/*
 * Builds a minimal DLL file in memory for the version-reader tests. Version_Resource nests Block
 * calls from the bottom up: strings go into tables, tables into StringFileInfo, and everything
 * into VS_VERSION_INFO together with a fixed file info value. Dll_Image then wraps those bytes in
 * a resource directory tree inside one .rsrc section, fills the DOS, COFF and optional headers so
 * they point at it, and returns the file offsets that tests corrupt. Put16 and Put32 write every
 * multi-byte field little-endian.
 */
#include "tests/platform/Pe_Writer.h"

#include <QString>

#include <algorithm>

namespace pe_writer {

namespace {

void Put16(Bytes& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(Bytes& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, static_cast<std::uint16_t>(value));
  Put16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}
void Append16(Bytes& out, std::uint16_t value) {
  out.resize(out.size() + 2);
  Put16(out, out.size() - 2, value);
}
// Rounds the size up to a multiple of 4 by zero filling.
void Pad4(Bytes& out) { out.resize((out.size() + 3) & ~std::size_t{3}); }
std::size_t Align(std::size_t value, std::size_t alignment) {
  // Align(0x1C4, 0x200) gives 0x200; an already aligned value is returned unchanged.
  return (value + alignment - 1) / alignment * alignment;
}

Bytes Utf16z(const std::string& utf8) {
  Bytes out;
  // QString converts the UTF-8 input to UTF-16 code units, each written little-endian, followed by
  // a terminating zero unit.
  for (char16_t unit : QString::fromStdString(utf8).toStdU16String()) Append16(out, unit);
  Append16(out, 0);
  return out;
}

// wLength, wValueLength, wType, key, padding, value, padding, children.
Bytes Block(const std::string& key, std::uint16_t type, const Bytes& value,
            std::uint16_t value_length, const std::vector<Bytes>& children = {}) {
  // The six header bytes are reserved first and filled at the end, once wLength can count the key,
  // the value and every child.
  Bytes out(6);
  const Bytes key_text = Utf16z(key);
  out.insert(out.end(), key_text.begin(), key_text.end());
  // The key VS_VERSION_INFO is 16 units with its NUL, so the header and key take 6 + 32 = 38
  // bytes, padded to 40 before the value.
  Pad4(out);
  out.insert(out.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    Pad4(out);
    out.insert(out.end(), child.begin(), child.end());
  }
  Put16(out, 0, static_cast<std::uint16_t>(out.size()));
  Put16(out, 2, value_length);
  Put16(out, 4, type);
  return out;
}

Bytes Fixed_File_Info() {
  Bytes out(52);
  Put32(out, 0, 0xFEEF04BD);  // signature
  Put32(out, 4, 0x00010000);  // structure version
  Put32(out, 8, 0x00110000);  // file version 17.0
  Put32(out, 12, 0x0000C000);  // .0.49152
  Put32(out, 32, 0x00040004);  // VOS_NT_WINDOWS32
  Put32(out, 36, 2);           // VFT_DLL
  return out;
}

}  // namespace

Bytes Version_Resource(const Version_Info& info) {
  std::vector<Bytes> tables;
  for (const String_Table& table : info.tables) {
    std::vector<Bytes> strings;
    for (const auto& [key, value] : table.strings) {
      const Bytes text = Utf16z(value);
      // String values give their length in UTF-16 units including the NUL, hence size / 2.
      strings.push_back(Block(key, 1, text, static_cast<std::uint16_t>(text.size() / 2)));
    }
    tables.push_back(Block(table.name, 1, {}, 0, strings));
  }
  std::vector<Bytes> sections = {Block("StringFileInfo", 1, {}, 0, tables)};
  if (info.translation) {
    Bytes pair(4);
    Put16(pair, 0, info.translation->first);
    Put16(pair, 2, info.translation->second);
    // The Translation value is binary, so its length counts bytes (4) and its type is 0.
    sections.push_back(Block("VarFileInfo", 1, {}, 0, {Block("Translation", 0, pair, 4)}));
  }
  return Block("VS_VERSION_INFO", 0, Fixed_File_Info(), 52, sections);
}

Image Dll_Image(const Bytes& resource, const Image_Options& options) {
  constexpr std::size_t pe_offset = 0x40;
  constexpr std::size_t file_alignment = 0x200;
  constexpr std::uint32_t section_alignment = 0x1000;
  constexpr std::uint32_t section_rva = 0x1000;
  const std::size_t optional_size = options.pe32_plus ? 240 : 224;
  const std::size_t optional_at = pe_offset + 24;

  // Resource section: three directory levels (type, name, language), the data entry,
  // then the resource bytes.
  Bytes section(0x58);
  // Each directory is a 16-byte header with one id entry, whose count sits at +14, followed by
  // that 8-byte entry: 24 bytes in all. The three levels therefore sit at 0x00, 0x18 and 0x30.
  const auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
    Put16(section, at + 14, 1);  // one id entry
    Put32(section, at + 16, id);
    Put32(section, at + 20, target);
  };
  // The high bit marks an entry that points to another directory rather than to a data entry;
  // offsets count from the start of the section.
  directory(0x00, options.resource_type, 0x80000000u | 0x18);
  directory(0x18, 1, 0x80000000u | 0x30);
  directory(0x30, 0x0409, 0x48);
  // The data entry holds the resource's RVA, which is the section RVA plus the 0x58 bytes of
  // directories ahead of it, then the resource size.
  Put32(section, 0x48, section_rva + 0x58);
  Put32(section, 0x4C, static_cast<std::uint32_t>(resource.size()));
  section.insert(section.end(), resource.begin(), resource.end());
  // Raw data is padded to the file alignment; for a small resource that comes to 0x200.
  const std::size_t raw_size = Align(section.size(), file_alignment);

  Image image;
  // The headers fill the first 0x200 bytes, and the section's raw data follows at that offset.
  image.bytes.assign(file_alignment + raw_size, 0);
  Bytes& out = image.bytes;
  out[0] = 'M';
  out[1] = 'Z';
  Put32(out, 0x3C, pe_offset);
  Put32(out, pe_offset, 0x00004550);  // "PE\0\0"
  // 0x8664 and 0x14C are the x64 and i386 machine types, and 0x20B and 0x10B below are the PE32+
  // and PE32 optional-header magics. The count written next is one section.
  Put16(out, pe_offset + 4, options.pe32_plus ? 0x8664 : 0x014C);
  Put16(out, pe_offset + 6, 1);
  Put16(out, pe_offset + 20, static_cast<std::uint16_t>(optional_size));
  Put16(out, pe_offset + 22, options.pe32_plus ? 0x2022 : 0x2102);  // DLL, executable

  Put16(out, optional_at, options.pe32_plus ? 0x20B : 0x10B);
  Put32(out, optional_at + 8, static_cast<std::uint32_t>(raw_size));  // initialised data
  if (options.pe32_plus) {  // 64-bit image base 0x1'8000'0000
    Put32(out, optional_at + 24, 0x80000000u);
    Put32(out, optional_at + 28, 0x00000001u);
  } else {
    // PE32 keeps the base of data at +24, so its 4-byte image base sits at +28.
    Put32(out, optional_at + 28, 0x10000000u);
  }
  Put32(out, optional_at + 32, section_alignment);
  Put32(out, optional_at + 36, file_alignment);
  Put16(out, optional_at + 40, 6);  // operating system 6.0
  Put16(out, optional_at + 48, 6);  // subsystem 6.0
  // The size of the image is the section RVA plus the section rounded up to 0x1000, which gives
  // 0x2000 for a small resource.
  Put32(out, optional_at + 56,
        static_cast<std::uint32_t>(section_rva + Align(section.size(), section_alignment)));
  Put32(out, optional_at + 60, file_alignment);  // size of headers
  Put16(out, optional_at + 68, 2);               // Windows GUI
  // Data directories begin 96 bytes into a PE32 optional header and 112 bytes into a PE32+ one.
  // Their count of 16 comes just before them, and entry 2, at 8 bytes per entry, is the resource
  // directory.
  const std::size_t directories = optional_at + (options.pe32_plus ? 112 : 96);
  Put32(out, directories - 4, 16);
  Put32(out, directories + 2 * 8, section_rva);
  Put32(out, directories + 2 * 8 + 4, static_cast<std::uint32_t>(section.size()));

  // The single section header follows the optional header, at 0x40 + 24 + 224 = 0x118 for PE32.
  image.section_header = optional_at + optional_size;
  const std::size_t header = image.section_header;
  std::copy_n(".rsrc", 5, out.begin() + static_cast<std::ptrdiff_t>(header));
  Put32(out, header + 8, static_cast<std::uint32_t>(section.size()));
  Put32(out, header + 12, section_rva);
  Put32(out, header + 16, static_cast<std::uint32_t>(raw_size));
  Put32(out, header + 20, file_alignment);
  Put32(out, header + 36, 0x40000040);  // initialised data, readable

  std::copy(section.begin(), section.end(), out.begin() + file_alignment);
  // The returned values are file offsets: the section's raw start at 0x200 plus each structure's
  // place inside the section.
  image.resource_root = file_alignment;
  image.data_entry = file_alignment + 0x48;
  image.resource_begin = file_alignment + 0x58;
  image.resource_end = image.resource_begin + resource.size();
  return image;
}

}  // namespace pe_writer
