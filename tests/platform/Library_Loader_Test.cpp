/*
 * Loads the partial test library named by QUORVEL_PARTIAL_BUS_LIBRARY, which lacks TestSRQ and
 * viReadSTB. The tests check that the GPIB and VISA tables list just those as missing, leave their
 * pointers null, and call through to the library for the other entry points. They also cover a
 * path that does not load, and the environment variables that choose which library the
 * parameterless loaders try.
 */
#include "platform/Library_Loader.h"
#include "tests/platform/Env_Override.h"

#include <gtest/gtest.h>

namespace {

const std::string partial_library = QUORVEL_PARTIAL_BUS_LIBRARY;
const std::string absent_library = "/nonexistent/quorvel/libnothing.so";

}  // namespace

TEST(Library_Loader, GpibTableNamesExactlyTheMissingRequiredEntryPoints) {
  // Seeded with a value so the test proves that a successful load resets it to empty.
  std::string error = "stale";
  const Loaded_Gpib_Library loaded = Load_Gpib_Library_From(partial_library, &error);
  ASSERT_TRUE(loaded.library) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(loaded.missing, std::vector<std::string>{"TestSRQ"});
  EXPECT_FALSE(loaded.Compatible());
  EXPECT_EQ(loaded.library->Path(), partial_library);

  ASSERT_NE(loaded.api.ThreadIbsta, nullptr);
  // 0x2100 is the marker the test library returns, so a match shows the pointer reaches that
  // library.
  EXPECT_EQ(loaded.api.ThreadIbsta(), 0x2100);
  EXPECT_EQ(loaded.api.TestSRQ, nullptr);
  // Optional names are taken when exported and never reported when not.
  EXPECT_NE(loaded.api.ibask, nullptr);
  EXPECT_EQ(loaded.api.RegisterGpibGlobalsForThread, nullptr);
  EXPECT_EQ(loaded.api.ibwait, nullptr);
}

TEST(Library_Loader, VisaTableNamesExactlyTheMissingEntryPoints) {
  const Loaded_Visa_Library loaded = Load_Visa_Library_From(partial_library);
  ASSERT_TRUE(loaded.library);
  EXPECT_EQ(loaded.missing, std::vector<std::string>{"viReadSTB"});
  EXPECT_NE(loaded.api.viOpenDefaultRM, nullptr);
  EXPECT_NE(loaded.api.viStatusDesc, nullptr);
  EXPECT_EQ(loaded.api.viReadSTB, nullptr);
}

TEST(Library_Loader, AbsentLibraryFailsCleanly) {
  std::string error;
  const Loaded_Gpib_Library gpib = Load_Gpib_Library_From(absent_library, &error);
  EXPECT_FALSE(gpib.library);
  EXPECT_FALSE(gpib.Compatible());
  // A library that did not load reports no missing names, and the error text carries the path that
  // failed.
  EXPECT_TRUE(gpib.missing.empty());
  EXPECT_NE(error.find(absent_library), std::string::npos) << error;

  EXPECT_FALSE(Load_Visa_Library_From("", &error).library);
  EXPECT_FALSE(error.empty());
}

TEST(Library_Loader, EnvironmentChoosesTheLibrary) {
  {
    Env_Override none("QUORVEL_GPIB_LIBRARY", nullptr);
    // With the variable unset, the two default names are tried in this order.
    EXPECT_EQ(Gpib_Library_Candidates(), (std::vector<std::string>{"libgpib.so.0", "libgpib.so"}));
  }
  {
    Env_Override chosen("QUORVEL_GPIB_LIBRARY", partial_library.c_str());
    // A set variable replaces the defaults rather than adding to them.
    EXPECT_EQ(Gpib_Library_Candidates(), std::vector<std::string>{partial_library});
    const Loaded_Gpib_Library loaded = Load_Gpib_Library();
    ASSERT_TRUE(loaded.library);
    EXPECT_EQ(loaded.library->Path(), partial_library);
  }
  {
    Env_Override chosen("QUORVEL_VISA_LIBRARY", absent_library.c_str());
    std::string error;
    EXPECT_FALSE(Load_Visa_Library(&error).library);
    EXPECT_NE(error.find(absent_library), std::string::npos) << error;
  }
}
