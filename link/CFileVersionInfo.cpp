#include "link/CFileVersionInfo.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

// Every offset and length below comes from the file, so each one is checked against
// the file size or the enclosing structure before it is used; arithmetic is done in
// 64 bits so that no sum of 32-bit fields can wrap.

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

std::filesystem::path Utf8_Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class File_Reader {
 public:
  explicit File_Reader(const std::string& path) : file_(Utf8_Path(path), std::ios::binary) {
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    const std::streamoff end = file_.tellg();
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  }

  std::optional<Bytes> Read(std::uint64_t offset, std::uint64_t count) {
    if (!file_ || offset > size_ || count > size_ - offset) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(count));
    file_.seekg(static_cast<std::streamoff>(offset));
    if (count && !file_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count)))
      return std::nullopt;
    return bytes;
  }

 private:
  std::ifstream file_;
  std::uint64_t size_ = 0;
};

struct Section {
  std::uint32_t virtual_address;
  std::uint32_t raw_size;
  std::uint32_t raw_offset;
};

constexpr std::uint32_t Subdirectory_Bit = 0x80000000u;
constexpr std::uint32_t RT_VERSION = 16;
// The root block's length field is 16 bits, so nothing past this can belong to it.
constexpr std::uint32_t Max_Version_Resource = 0xFFFF;

class Pe_Image {
 public:
  explicit Pe_Image(const std::string& path) : file_(path) {}

  // The raw VS_VERSIONINFO bytes, or nothing when the file is no PE image or holds
  // no version resource.
  std::optional<Bytes> Version_Resource() {
    if (!Read_Headers()) return std::nullopt;
    const auto type_dir = Find_Entry(resource_rva_, RT_VERSION);
    if (!type_dir || !(*type_dir & Subdirectory_Bit)) return std::nullopt;
    // The first name, then its first language, like the system's own reader.
    const auto name_dir = Find_Entry(Resource_Rva(*type_dir));
    if (!name_dir || !(*name_dir & Subdirectory_Bit)) return std::nullopt;
    const auto data_entry = Find_Entry(Resource_Rva(*name_dir));
    if (!data_entry || (*data_entry & Subdirectory_Bit)) return std::nullopt;
    const auto entry = Read_Rva(Resource_Rva(*data_entry), 16);
    if (!entry) return std::nullopt;
    const std::uint32_t size = std::min(U32(entry->data() + 4), Max_Version_Resource);
    if (size == 0) return std::nullopt;
    return Read_Rva(U32(entry->data()), size);
  }

 private:
  bool Read_Headers() {
    const auto dos = file_.Read(0, 64);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') return false;
    const std::uint64_t pe_offset = U32(dos->data() + 0x3C);
    const auto pe = file_.Read(pe_offset, 24);
    if (!pe || U32(pe->data()) != 0x00004550u) return false;  // "PE\0\0"
    const std::uint16_t section_count = U16(pe->data() + 4 + 2);
    const std::uint16_t optional_size = U16(pe->data() + 4 + 16);
    const auto optional = file_.Read(pe_offset + 24, optional_size);
    if (!optional || optional_size < 2) return false;

    std::size_t count_at;
    switch (U16(optional->data())) {
      case 0x10B: count_at = 92; break;   // PE32
      case 0x20B: count_at = 108; break;  // PE32+
      default: return false;
    }
    constexpr std::uint32_t resource_index = 2;
    const std::size_t resource_at = count_at + 4 + resource_index * 8;
    if (resource_at + 8 > optional_size || U32(optional->data() + count_at) <= resource_index)
      return false;
    resource_rva_ = U32(optional->data() + resource_at);
    if (resource_rva_ == 0) return false;

    const auto table = file_.Read(pe_offset + 24 + optional_size, std::uint64_t{section_count} * 40);
    if (!table) return false;
    for (std::size_t i = 0; i < section_count; ++i) {
      const std::uint8_t* header = table->data() + i * 40;
      sections_.push_back({U32(header + 12), U32(header + 16), U32(header + 20)});
    }
    return true;
  }

  // Directory and data-entry offsets count from the start of the resource section.
  std::uint64_t Resource_Rva(std::uint32_t offset) const {
    return std::uint64_t{resource_rva_} + (offset & ~Subdirectory_Bit);
  }

  // Bytes at a relative virtual address; the whole range must lie in one section's
  // file data.
  std::optional<Bytes> Read_Rva(std::uint64_t rva, std::uint64_t count) {
    for (const Section& section : sections_) {
      if (rva < section.virtual_address) continue;
      const std::uint64_t inside = rva - section.virtual_address;
      if (inside >= section.raw_size) continue;
      if (count > section.raw_size - inside) return std::nullopt;
      return file_.Read(section.raw_offset + inside, count);
    }
    return std::nullopt;
  }

  // The offset field of the first entry of the resource directory at `rva` whose id
  // is `id`, or of its very first entry when no id is given.
  std::optional<std::uint32_t> Find_Entry(std::uint64_t rva, std::optional<std::uint32_t> id = {}) {
    const auto header = Read_Rva(rva, 16);
    if (!header) return std::nullopt;
    const std::uint32_t count = U16(header->data() + 12) + U16(header->data() + 14);
    const auto entries = Read_Rva(rva + 16, std::uint64_t{count} * 8);
    if (!entries) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* entry = entries->data() + i * 8;
      if (!id || U32(entry) == *id) return U32(entry + 4);
    }
    return std::nullopt;
  }

  File_Reader file_;
  std::uint32_t resource_rva_ = 0;
  std::vector<Section> sections_;
};

// One node of the VS_VERSIONINFO tree: length, value length, type, UTF-16 key, value,
// children, each part starting on a 4-byte boundary of the resource.
struct Version_Block {
  std::u16string key;
  std::uint16_t value_length = 0;
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
  std::size_t children_begin = 0;
  std::size_t end = 0;
};

std::size_t Align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

std::optional<Version_Block> Parse_Block(const Bytes& data, std::size_t begin, std::size_t limit) {
  if (begin > limit || limit - begin < 6) return std::nullopt;
  const std::uint16_t length = U16(data.data() + begin);
  if (length < 6 || length > limit - begin) return std::nullopt;
  Version_Block block;
  block.end = begin + length;
  block.value_length = U16(data.data() + begin + 2);
  const bool text = U16(data.data() + begin + 4) == 1;
  std::size_t at = begin + 6;
  for (;; at += 2) {
    if (at + 2 > block.end) return std::nullopt;
    const char16_t unit = U16(data.data() + at);
    if (unit == 0) break;
    block.key.push_back(unit);
  }
  block.value_begin = std::min(Align4(at + 2), block.end);
  const std::size_t value_bytes = text ? std::size_t{block.value_length} * 2 : block.value_length;
  block.value_end = std::min(block.value_begin + value_bytes, block.end);
  block.children_begin = std::min(Align4(block.value_end), block.end);
  return block;
}

bool Same_Key(std::u16string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(a[i]) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::optional<Version_Block> Child(const Bytes& data, const Version_Block& parent, std::string_view key) {
  std::size_t at = parent.children_begin;
  while (at < parent.end) {
    const auto child = Parse_Block(data, at, parent.end);
    if (!child) return std::nullopt;
    if (Same_Key(child->key, key)) return child;
    at = Align4(child->end);
  }
  return std::nullopt;
}

// Follows a path of keys from the root; keys compare case-blind, as the system's own
// query does ("040904b0" and "040904B0" name the same table).
std::optional<Version_Block> Find(const Bytes& data, std::initializer_list<std::string_view> path) {
  auto block = Parse_Block(data, 0, data.size());
  for (std::string_view key : path) {
    if (!block) break;
    block = Child(data, *block, key);
  }
  return block;
}

std::optional<Bytes> Read_Version_Resource(const std::string& path) {
  auto resource = Pe_Image(path).Version_Resource();
  const auto root = resource ? Parse_Block(*resource, 0, resource->size()) : std::nullopt;
  if (!root || !Same_Key(root->key, "VS_VERSION_INFO")) return std::nullopt;
  return resource;
}

std::string Hex4(std::uint16_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 0xF];
  return text;
}

std::string String_Value(const Bytes& data, const std::string& table, std::string_view key) {
  const auto block = Find(data, {"StringFileInfo", table, key});
  if (!block || block->value_length == 0) return {};
  std::u16string text;
  for (std::size_t at = block->value_begin; at + 2 <= block->value_end; at += 2) {
    const char16_t unit = U16(data.data() + at);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

}  // namespace

const char* CFileVersionInfo::Key_Name(Key key) {
  static constexpr const char* names[Key_Count] = {
      "CompanyName",  "FileVersion",   "ProductName",    "ProductVersion",
      "FileDescription", "InternalName", "LegalCopyright", "OriginalFilename"};
  return names[key];
}

void CFileVersionInfo::Set_FullPathName(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(Utf8_Path(path), error);
  if (error || full.empty()) return;
  const std::u8string text = full.lexically_normal().u8string();
  full_path_.assign(text.begin(), text.end());
  Refresh();
}

void CFileVersionInfo::Refresh() {
  const auto resource = Read_Version_Resource(full_path_);
  if (!resource) {
    available_ = false;
    return;
  }
  available_ = true;

  const auto translation = Find(*resource, {"VarFileInfo", "Translation"});
  if (!translation || translation->value_length == 0 ||
      translation->value_end - translation->value_begin < 4)
    return;
  const std::uint32_t first = U32(resource->data() + translation->value_begin);
  const std::uint16_t language = static_cast<std::uint16_t>(first & 0xFFFF);
  const std::uint16_t code_page = static_cast<std::uint16_t>(first >> 16);

  std::string table = Hex4(language) + Hex4(code_page);
  values_[Company_Name] = String_Value(*resource, table, Key_Name(Company_Name));
  if (values_[Company_Name].empty()) {
    // Many libraries declare one language but carry only a US English string table.
    const std::string english = "0409" + Hex4(code_page);
    std::string company = String_Value(*resource, english, Key_Name(Company_Name));
    if (!company.empty()) {
      table = english;
      values_[Company_Name] = std::move(company);
    }
  }
  for (std::size_t key = File_Version; key < Key_Count; ++key)
    values_[key] = String_Value(*resource, table, Key_Name(static_cast<Key>(key)));
}
