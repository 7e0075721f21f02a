// Start-up detection of the remote libraries against real shared libraries: the two
// stand-ins, one that lacks an entry point of each kind, and a file that is not there.

#include "link/Connection.h"
#include "link/GpibPort.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Simulator_Process.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

enum class Lib { Standin, Partial, Missing };

// The partial library lacks an entry point of each kind, so it serves both roles.
std::string File(Lib lib, const char* standin) {
  // Missing breaks out of the switch so the nonexistent path is returned. That final return also
  // covers any value outside the three enumerators.
  switch (lib) {
    case Lib::Standin: return standin;
    case Lib::Partial: return QUORVEL_PARTIAL_BUS_LIBRARY;
    case Lib::Missing: break;
  }
  return "/nonexistent/libmissing.so";
}

// Each library named through its environment override, so whatever is installed on
// the machine plays no part.
class Library_Scope {
 public:
  // Members are initialised in declaration order, so both overrides are in place before the body
  // resets the globals; the UI scope is built last.
  Library_Scope(Lib gpib, Lib visa) : gpib_env_("QUORVEL_GPIB_LIBRARY", File(gpib, QUORVEL_STANDIN_GPIB_LIBRARY)),
                                      visa_env_("QUORVEL_VISA_LIBRARY", File(visa, QUORVEL_STANDIN_VISA_LIBRARY)) {
    Remote_Libraries = {};
    Link = {};
    Gpib = {};
  }
  // Releases the libraries loaded by checks or detection before resetting the state, so the next
  // scope starts with nothing loaded.
  ~Library_Scope() {
    Release_Remote_Libraries();
    Remote_Libraries = {};
    Gpib = {};
  }

 private:
  Scoped_Env gpib_env_;
  Scoped_Env visa_env_;
  Scripted_Ui_Scope ui_;
};

// ---------------------------------------------------------------- the three checks

TEST(Library_Checks, StandinsAreCompatibleAndThePartialLibraryIsNot) {
  struct Case {
    Lib lib;
    bool gpib_found, gpib_entry_points, visa_found, visa_com;
  };
  for (const Case c : {Case{Lib::Standin, true, true, true, true}, Case{Lib::Partial, true, false, true, false},
                       Case{Lib::Missing, false, false, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.lib));
    Library_Scope scope(c.lib, c.lib);
    // Starts entry_points at the opposite of the expected value, so the assertion proves
    // Check_GPIB_Library wrote it.
    bool entry_points = !c.gpib_entry_points;
    EXPECT_EQ(Check_GPIB_Library(entry_points), c.gpib_found);
    EXPECT_EQ(entry_points, c.gpib_entry_points);
    EXPECT_EQ(Check_VISA_Library(), c.visa_found);
    EXPECT_EQ(Check_VISA_COM_Library(), c.visa_com);
    // The version readers point at what was found (VISA COM only when it is usable).
    EXPECT_EQ(!Remote_Libraries.Gpib_File.FullPathName().empty(), c.gpib_found);
    EXPECT_EQ(!Remote_Libraries.Visa_File.FullPathName().empty(), c.visa_found);
    EXPECT_EQ(!Remote_Libraries.Visa_Com_File.FullPathName().empty(), c.visa_com);
  }
}

// ---------------------------------------------------------------- detection at start-up

struct Detect_Case {
  const char* name;
  Lib gpib;
  Lib visa;
  // Flags
  bool gpib488, visa_available, visa_com;
  // Dialog lines: GPIB, VISA, VISA COM
  Library_Lines gpib_lines, visa_lines, visa_com_lines;
  // Offered options
  bool gpib_interface, lan_interface, gpib_488, gpib_visa;
  // In the table, 0 goes with NI-488.2 offered, 1 with only VISA over GPIB offered, and -1 with
  // neither.
  int gpib_protocol;
  bool lan_visa_selected;
  bool no_interfaces_text;
};
// Test output names the case, not its bytes.
void PrintTo(const Detect_Case& c, std::ostream* out) { *out << c.name; }

// Expected dialog lines: a company line, a version line, and their red flags. An absent or
// incompatible library has both lines red.
const Library_Lines Gpib_Ok{"gpib-32.dll exists, but information is unavailable.",
                            "The DLL appears to be functionally compatible."};
const Library_Lines Gpib_Incompatible{"Non-compatible gpib-32.dll", "NI-compatible interface required for 488.2", true,
                                      true};
const Library_Lines Gpib_Absent{"gpib-32.dll not found", "NI-compatible interface required for 488.2", true, true};
const Library_Lines Visa_Ok{"visa32.dll exists, but information is unavailable",
                            "Quorvel cannot verify functional compatibility."};
const Library_Lines Visa_Absent{"visa32.dll not found", "VISA is not installed", true, true};
const Library_Lines Com_Ok{"GlobMgr.dll exists, but information is unavailable",
                           "Quorvel cannot verify functional compatibility."};
const Library_Lines Com_Absent{"GlobMgr.dll not found", "VISA Shared Compoments are not installed", true, true};

// Replaces the version line with a red warning. In the table this applies when the GPIB library is
// unusable while VISA and VISA COM are both available.
Library_Lines Unverified(Library_Lines lines) {
  lines.Version = "GPIB/VISA enabled, but GPIB Driver not verified";
  lines.Version_Red = true;
  return lines;
}

// The plan rules these cases encode: NI-488.2 is offered when the GPIB library is compatible, and
// VISA over GPIB and LAN when VISA COM is available. The GPIB interface is offered if either
// holds. When neither holds, nothing is offered and the no-interfaces status appears. A VISA
// library without VISA COM offers nothing.
const Detect_Case detect_cases[] = {
    {"BothStandins", Lib::Standin, Lib::Standin, true, true, true, Gpib_Ok, Visa_Ok, Com_Ok,
     true, true, true, true, 0, true, false},
    {"GpibOnly", Lib::Standin, Lib::Missing, true, false, false, Gpib_Ok, Visa_Absent, Com_Absent,
     true, false, true, false, 0, false, false},
    {"GpibWithIncompleteVisa", Lib::Standin, Lib::Partial, true, true, false, Gpib_Ok, Visa_Ok, Com_Absent,
     true, false, true, false, 0, false, false},
    {"VisaWithIncompleteGpib", Lib::Partial, Lib::Standin, false, true, true, Unverified(Gpib_Incompatible), Visa_Ok,
     Com_Ok, true, true, false, true, 1, true, false},
    {"VisaOnly", Lib::Missing, Lib::Standin, false, true, true, Unverified(Gpib_Absent), Visa_Ok, Com_Ok,
     true, true, false, true, 1, true, false},
    {"BothIncomplete", Lib::Partial, Lib::Partial, false, true, false, Gpib_Incompatible, Visa_Ok, Com_Absent,
     false, false, false, false, -1, false, true},
    {"NoneInstalled", Lib::Missing, Lib::Missing, false, false, false, Gpib_Absent, Visa_Absent, Com_Absent,
     false, false, false, false, -1, false, true},
};

// Compares all four fields, so a wrong colour fails even when the text matches.
void Expect_Lines(const Library_Lines& actual, const Library_Lines& expected) {
  EXPECT_EQ(actual.Company, expected.Company);
  EXPECT_EQ(actual.Version, expected.Version);
  EXPECT_EQ(actual.Company_Red, expected.Company_Red);
  EXPECT_EQ(actual.Version_Red, expected.Version_Red);
}

class Detect_Test : public ::testing::TestWithParam<Detect_Case> {};

// Runs detection for the case's pair of libraries. Then compares the availability flags, each
// library's dialog lines, and every option, selection and lamp in the plan. A lamp follows the
// same expectation as its option.
TEST_P(Detect_Test, OffersOnlyTheInterfacesTheLibrariesAllow) {
  const Detect_Case& c = GetParam();
  Library_Scope scope(c.gpib, c.visa);
  const Remote_Option_Plan plan = Detect_Remote_Libraries();

  EXPECT_EQ(Remote_Libraries.GPIB488_Available, c.gpib488);
  EXPECT_EQ(Remote_Libraries.VISA_Available, c.visa_available);
  EXPECT_EQ(Remote_Libraries.VISA_COM_Available, c.visa_com);
  // Shared libraries carry no version resource: the vendor stays unknown.
  EXPECT_FALSE(Remote_Libraries.GPIB_Vendor_Known);
  {
    SCOPED_TRACE("GPIB lines");
    Expect_Lines(Remote_Libraries.Gpib_Lines, c.gpib_lines);
  }
  {
    SCOPED_TRACE("VISA lines");
    Expect_Lines(Remote_Libraries.Visa_Lines, c.visa_lines);
  }
  {
    SCOPED_TRACE("VISA COM lines");
    Expect_Lines(Remote_Libraries.Visa_Com_Lines, c.visa_com_lines);
  }

  EXPECT_EQ(plan.Gpib_Interface_Enabled, c.gpib_interface);
  EXPECT_EQ(plan.Gpib_Interface_Selected, c.gpib_interface);
  EXPECT_EQ(plan.Gpib_Connect_Enabled, c.gpib_interface);
  EXPECT_EQ(plan.Lan_Interface_Enabled, c.lan_interface);
  EXPECT_EQ(plan.Lan_Connect_Enabled, c.lan_interface);
  EXPECT_EQ(plan.Lan_Visa_Selected, c.lan_visa_selected);
  EXPECT_EQ(plan.Gpib_488_Enabled, c.gpib_488);
  EXPECT_EQ(plan.Gpib_Visa_Enabled, c.gpib_visa);
  EXPECT_EQ(plan.Gpib_Protocol_Selected, c.gpib_protocol);
  EXPECT_EQ(plan.Lamp_Gpib_488, c.gpib_488);
  EXPECT_EQ(plan.Lamp_Gpib_Visa, c.gpib_visa);
  EXPECT_EQ(plan.Lamp_Lan_Visa, c.lan_interface);
  EXPECT_EQ(plan.Remote_Status, c.no_interfaces_text ? No_Interfaces_Status_Text : Simulation_Status_Text);
}

INSTANTIATE_TEST_SUITE_P(Libraries, Detect_Test, ::testing::ValuesIn(detect_cases),
                         [](const ::testing::TestParamInfo<Detect_Case>& info) { return info.param.name; });

TEST(Detect, KeepsAUsableGpibLibraryInstalledUntilReleased) {
  for (const Lib lib : {Lib::Standin, Lib::Partial}) {
    SCOPED_TRACE(static_cast<int>(lib));
    Library_Scope scope(lib, Lib::Missing);
    // Clears GpibPort's API first, so any registration that follows can only come from what
    // detection installed.
    GpibPort::Use_Api(nullptr);
    Detect_Remote_Libraries();
    // Registration needs a library behind GpibPort: only a compatible one is installed.
    EXPECT_EQ(GpibPort::Gpib_Register_Globals(), lib == Lib::Standin);
    // Detecting again replaces what the first run kept.
    Detect_Remote_Libraries();
    EXPECT_EQ(GpibPort::Gpib_Register_Globals(), lib == Lib::Standin);
    Release_Remote_Libraries();
    EXPECT_FALSE(Gpib.Gpib_Registered);
    EXPECT_FALSE(GpibPort::Gpib_Register_Globals());
  }
}

// ---------------------------------------------------------------- lines from version resources

struct Lines_Case {
  const char* name;
  // lines builds Library_Lines from the facts and a separator. Each lambda fixes the builder's
  // found and entry-point arguments.
  std::function<Library_Lines(const File_Version_Facts&, const std::string&)> lines;
  File_Version_Facts facts;
  const char* separator;
  Library_Lines expected;
};
void PrintTo(const Lines_Case& c, std::ostream* out) { *out << c.name; }

// From these cases: the ", "-separated version numbers are rejoined with the given separator, so
// "17, 0, 0, 49152" with "," gives "17,0,0,49152". An empty company gives a fixed text. A missing
// GPIB entry point gives the incompatible lines whatever the facts say. VISA doubles each & in the
// company, and an absent VISA COM gives the absent lines.
const Lines_Case lines_cases[] = {
    {"GpibVersion", [](const File_Version_Facts& f, const std::string& s) { return Gpib_Library_Lines(true, true, f, s); },
     {true, "National Instruments & Co", "17, 0, 0, 49152"}, ",",
     {"Company: National Instruments & Co", "gpib-32.dll - Version 17,0,0,49152"}},
    {"GpibNoCompany", [](const File_Version_Facts& f, const std::string& s) { return Gpib_Library_Lines(true, true, f, s); },
     {true, "", "2, 1"}, ".", {"Company name is unavailable.", "gpib-32.dll - Version 2.1"}},
    {"GpibMissingEntryPointWinsOverVersion",
     [](const File_Version_Facts& f, const std::string& s) { return Gpib_Library_Lines(true, false, f, s); },
     {true, "National", "1, 0"}, ".", Gpib_Incompatible},
    {"VisaDoublesAmpersands", [](const File_Version_Facts& f, const std::string& s) { return Visa_Library_Lines(true, f, s); },
     {true, "R&S & Co", "5, 7, 0"}, ",", {"Company: R&&S && Co", "visa32.dll - Version 5,7,0"}},
    {"VisaComVersion", [](const File_Version_Facts& f, const std::string& s) { return Visa_Com_Library_Lines(true, f, s); },
     {true, "", "3, 0"}, ".", {"Company name is unavailable.", "GlobMgr.dll - Version 3.0"}},
    {"VisaComAbsentIgnoresFacts",
     [](const File_Version_Facts& f, const std::string& s) { return Visa_Com_Library_Lines(false, f, s); },
     {true, "X", "1, 0"}, ".", Com_Absent},
};

class Library_Lines_Test : public ::testing::TestWithParam<Lines_Case> {};

TEST_P(Library_Lines_Test, ShowCompanyAndVersionInTheUsersNotation) {
  Expect_Lines(GetParam().lines(GetParam().facts, GetParam().separator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Facts, Library_Lines_Test, ::testing::ValuesIn(lines_cases),
                         [](const ::testing::TestParamInfo<Lines_Case>& info) { return info.param.name; });

}  // namespace
