/*
 * These tests build DLL images in memory with pe_writer and write them into a temporary directory.
 * CFileVersionInfo is then checked for which string-table values it reads from 32- and 64-bit
 * images, and how it picks a table from the translation. They also cover how Set_FullPathName
 * resolves and keeps paths. Broken, truncated or byte-damaged files must come back unavailable, or
 * at least must not bring the reader down.
 */
#include "link/CFileVersionInfo.h"
#include "tests/platform/Pe_Writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using pe_writer::Bytes;
using pe_writer::Image;
using pe_writer::String_Table;
using pe_writer::Version_Info;

namespace {

// The pairs follow CFileVersionInfo's Key order, since the first test compares Key_Name and Value
// index by index.
const String_Table us_english = {"040904B0",
                                 {{"CompanyName", "Kestrel Instruments"},
                                  {"FileVersion", "17, 0, 0, 49152"},
                                  {"ProductName", "GPIB Driver"},
                                  {"ProductVersion", "17.0"},
                                  {"FileDescription", "GPIB 32-bit interface"},
                                  {"InternalName", "gpib-32"},
                                  {"LegalCopyright", "(c) Kestrel"},
                                  {"OriginalFilename", "gpib-32.dll"}}};

// This is a (language, code page) translation whose table name would be "040704B0".
constexpr std::pair<std::uint16_t, std::uint16_t> german_unicode{0x0407, 0x04B0};

// Put32 writes `value` little-endian at `at`; 0x00500000 becomes bytes 00 00 50 00.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

Image Dll(const Version_Info& info, const pe_writer::Image_Options& options = {}) {
  return pe_writer::Dll_Image(pe_writer::Version_Resource(info), options);
}

class File_Version : public ::testing::Test {
 protected:
  // Truncate lets a test reuse a file name, replacing its earlier content; the full path is
  // returned for Read.
  std::string Write(const Bytes& bytes, const std::string& name = "lib.dll") {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path.toStdString();
  }

  // Each call makes a fresh reader, so no values carry over from an earlier path.
  static CFileVersionInfo Read(const std::string& path) {
    CFileVersionInfo info;
    info.Set_FullPathName(path);
    return info;
  }

  QTemporaryDir dir_;
};

TEST_F(File_Version, ReadsEveryStandardValueOf32And64BitImages) {
  for (const bool pe32_plus : {false, true}) {
    SCOPED_TRACE(pe32_plus ? "PE32+" : "PE32");
    const CFileVersionInfo info =
        Read(Write(Dll({std::pair{0x0409, 0x04B0}, {us_english}}, {.pe32_plus = pe32_plus}).bytes));
    EXPECT_TRUE(info.Available());
    for (std::size_t key = 0; key < CFileVersionInfo::Key_Count; ++key) {
      SCOPED_TRACE(us_english.strings[key].first);
      EXPECT_EQ(CFileVersionInfo::Key_Name(static_cast<CFileVersionInfo::Key>(key)),
                us_english.strings[key].first);
      EXPECT_EQ(info.Value(static_cast<CFileVersionInfo::Key>(key)), us_english.strings[key].second);
    }
    EXPECT_EQ(info.CompanyName(), "Kestrel Instruments");
    EXPECT_EQ(info.FileVersion(), "17, 0, 0, 49152");
  }
}

// The translation's table comes first. When it lacks CompanyName, every value comes from the 0409
// table with the translation's code page, if there is one. With code page 04E4 no "040904E4" table
// exists, so both values stay empty. Table names and keys compare case-blind.
TEST_F(File_Version, ChoosesTheStringTable) {
  const struct {
    const char* name;
    Version_Info info;
    std::string company, file_version;
  } cases[] = {
      {"table named by the translation",
       {german_unicode,
        {{"040704B0", {{"CompanyName", "Kestrel Messtechnik – Zürich"}, {"FileVersion", "2, 1"}}},
         us_english}},
       "Kestrel Messtechnik – Zürich", "2, 1"},
      {"only a US English table", {german_unicode, {us_english}}, "Kestrel Instruments",
       "17, 0, 0, 49152"},
      {"translation's table has no company: every value from 0409",
       {german_unicode, {{"040704B0", {{"FileVersion", "9, 9"}}}, us_english}},
       "Kestrel Instruments", "17, 0, 0, 49152"},
      {"no company anywhere: the translation's table stays",
       {german_unicode,
        {{"040704B0", {{"FileVersion", "9, 9"}}}, {"040904B0", {{"FileVersion", "1, 0"}}}}},
       "", "9, 9"},
      {"the fallback keeps the translation's code page",
       {std::pair{0x0407, 0x04E4}, {us_english}}, "", ""},
      {"table names compare case-blind",
       {std::pair{0x0409, 0x04B0}, {{"040904b0", {{"companyname", "Lower Case Ltd"}}}}},
       "Lower Case Ltd", ""},
      {"empty value", {std::pair{0x0409, 0x04B0}, {{"040904B0", {{"CompanyName", ""}}}}}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileVersionInfo info = Read(Write(Dll(c.info).bytes));
    EXPECT_TRUE(info.Available());
    EXPECT_EQ(info.CompanyName(), c.company);
    EXPECT_EQ(info.FileVersion(), c.file_version);
  }
}

TEST_F(File_Version, WithoutTranslationTheValuesAreLeftAlone) {
  CFileVersionInfo info;
  info.Set_FullPathName(Write(Dll({std::pair{0x0409, 0x04B0}, {us_english}}).bytes, "first.dll"));
  ASSERT_EQ(info.CompanyName(), "Kestrel Instruments");

  // A file without a translation leaves the reader's earlier values in place, yet still counts as
  // available. A fresh reader of that file reads no company at all.
  info.Set_FullPathName(Write(Dll({std::nullopt, {{"040904B0", {{"CompanyName", "Other"}}}}}).bytes));
  EXPECT_TRUE(info.Available());
  EXPECT_EQ(info.CompanyName(), "Kestrel Instruments");
  EXPECT_EQ(Read(info.FullPathName()).CompanyName(), "");
}

TEST_F(File_Version, PathIsResolvedAndAnUnresolvablePathChangesNothing) {
  const std::string path = Write(Dll({std::pair{0x0409, 0x04B0}, {us_english}}).bytes);
  const QString previous_dir = QDir::currentPath();
  // The working directory is restored right after Set_FullPathName, which resolves
  // "sub/../lib.dll" against it to the plain path of lib.dll.
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  CFileVersionInfo info;
  info.Set_FullPathName("sub/../lib.dll");
  QDir::setCurrent(previous_dir);
  EXPECT_EQ(info.FullPathName(), QDir(dir_.path()).filePath("lib.dll").toStdString());
  EXPECT_TRUE(info.Available());

  // An empty path keeps the earlier path and its values.
  info.Set_FullPathName("");
  EXPECT_EQ(info.FullPathName(), QDir(dir_.path()).filePath("lib.dll").toStdString());
  EXPECT_TRUE(info.Available());
  EXPECT_EQ(info.CompanyName(), "Kestrel Instruments");

  info.Set_FullPathName(path + ".absent");
  EXPECT_FALSE(info.Available());
}

TEST_F(File_Version, FilesWithoutAReadableVersionResourceAreNotAvailable) {
  const Image good = Dll({std::pair{0x0409, 0x04B0}, {us_english}});
  const auto corrupt = [&good](std::function<void(Bytes&)> change) {
    Bytes bytes = good.bytes;
    change(bytes);
    return bytes;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"no version resource",
       pe_writer::Dll_Image(pe_writer::Version_Resource({}), {.resource_type = 24}).bytes},
      {"text file", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"empty file", Bytes{}},
      {"bare DOS header", Bytes(64, 0)},
      {"DOS header without PE header", corrupt([](Bytes& b) { b.resize(0x40); })},
      {"PE header offset past the end", corrupt([](Bytes& b) { Put32(b, 0x3C, 0xFFFFFFF0u); })},
      {"section data past the end",
       corrupt([&](Bytes& b) { Put32(b, good.section_header + 20, 0x7FFFFFF0u); })},
      {"directory claims 65535 entries",
       corrupt([&](Bytes& b) { Put32(b, good.resource_root + 12, 0xFFFF0000u); })},
      {"type entry is not a directory",
       corrupt([&](Bytes& b) { Put32(b, good.resource_root + 20, 0x48); })},
      {"resource outside every section",
       corrupt([&](Bytes& b) { Put32(b, good.data_entry, 0x00500000u); })},
      {"resource size beyond the section",
       corrupt([&](Bytes& b) { Put32(b, good.data_entry + 4, 0xFFFFFFFFu); })},
      {"root block longer than the resource",
       corrupt([&](Bytes& b) { b[good.resource_begin] = 0xFF; b[good.resource_begin + 1] = 0xFF; })},
      {"root key without terminator",
       corrupt([&](Bytes& b) {
         // Past the 6-byte block header, every byte up to the resource's end becomes 'A', so the
         // key never reaches its terminator.
         for (std::size_t at = good.resource_begin + 6; at < good.resource_end; ++at) b[at] = 'A';
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileVersionInfo info = Read(Write(c.bytes));
    EXPECT_FALSE(info.Available());
    EXPECT_EQ(info.CompanyName(), "");
    EXPECT_EQ(info.FileVersion(), "");
  }
  EXPECT_FALSE(Read(dir_.filePath("absent.dll").toStdString()).Available());
  // Neither a missing file nor a directory counts as available.
  EXPECT_FALSE(Read(dir_.path().toStdString()).Available());
}

TEST_F(File_Version, TruncatedFilesAreNotAvailable) {
  const Image good = Dll({std::pair{0x0409, 0x04B0}, {us_english}});
  // Every prefix shorter than the end of the resource must be refused, from an empty file onwards.
  // Write reuses "lib.dll" each time.
  for (std::size_t size = 0; size < good.resource_end; ++size) {
    const Bytes prefix(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_FALSE(Read(Write(prefix)).Available()) << "cut at " << size;
  }
}

// Every single damaged byte, in headers, directories and the version tree alike,
// must leave the reader standing; whatever it then reports is fine.
TEST_F(File_Version, SurvivesAnySingleDamagedByte) {
  const Image good = Dll({std::pair{0x0409, 0x04B0}, {us_english}});
  // Each of the three values is written over every byte up to the end of the resource in turn. The
  // result is ignored; the test passes only if every read returns.
  for (const std::uint8_t damage : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x80}}) {
    for (std::size_t at = 0; at < good.resource_end; ++at) {
      Bytes bytes = good.bytes;
      bytes[at] = damage;
      Read(Write(bytes));
    }
  }
}

}  // namespace
