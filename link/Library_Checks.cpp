/*
 * Probes the GPIB and VISA libraries, turns their version resources into the remote-advanced
 * dialog's lines, and plans which remote options the tab offers. Detect_Remote_Libraries runs the
 * whole sequence. It releases what an earlier run kept, resets Remote_Libraries and runs the three
 * checks, each of which loads a library only briefly. It then builds the lines and the plan, and
 * finally loads the usable libraries once more for the live link and installs their APIs into
 * GpibPort and VisaPort.
 */
#include "link/Library_Checks.h"

#include "link/Connection.h"
#include "link/GpibPort.h"
#include "link/Misc.h"
#include "link/VisaPort.h"
#include "platform/Library_Loader.h"
#include "platform/Locale_Info.h"

Remote_Library_State Remote_Libraries;

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. For example, "A&B" with "&" to "&&" gives "A&&B": the match at 1 is replaced,
// and the next search starts at 3 and finds nothing.
std::string Replace_All(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// For example, "17, 0, 0, 49152" becomes "17.0.0.49152" with "." and "17,0,0,49152" with ",".
std::string User_Version(const std::string& file_version, const std::string& decimal_separator) {
  return Replace_All(file_version, ", ", decimal_separator);
}

std::string Company_Line(const std::string& company) {
  return company.empty() ? "Company name is unavailable." : "Company: " + company;
}

// The two VISA components differ only in their names and the absent texts.
struct Visa_Component_Texts {
  const char* file_name;
  const char* not_installed;
};

// Three cases: not found gives two red lines; found without a version resource gives a warning
// that is not red; otherwise the company and version lines.
Library_Lines Visa_Component_Lines(const Visa_Component_Texts& texts, bool found,
                                   const File_Version_Facts& facts, const std::string& decimal_separator) {
  const std::string name = texts.file_name;
  // Aggregate order is Company, Version, Company_Red, Version_Red.
  if (!found) return {name + " not found", texts.not_installed, true, true};
  if (!facts.Available)
    return {name + " exists, but information is unavailable", "Quorvel cannot verify functional compatibility."};
  // The dialog's labels would take a single "&" as a mnemonic marker.
  return {Company_Line(Replace_All(facts.Company, "&", "&&")),
          name + " - Version " + User_Version(facts.File_Version, decimal_separator)};
}

// The libraries kept for the live link. A function-local static is built after the
// port records it is installed into, so it is destroyed, and uninstalls itself,
// while they still exist.
struct Live_Libraries {
  Loaded_Gpib_Library gpib;
  Loaded_Visa_Library visa;

  ~Live_Libraries() { Release(); }

  // Each port's API is withdrawn before its library is dropped, so no port still points into an
  // unloaded library. Either part may be empty, and Release may run more than once.
  void Release() {
    if (visa.library) {
      // Closes the sessions opened through the library before it goes.
      VisaPort::Use_Api(nullptr);
      visa = {};
    }
    if (gpib.library) {
      // Registered globals are undone while the GPIB API is still installed.
      if (Gpib.Gpib_Registered) GpibPort::Gpib_Unregister_Globals();
      GpibPort::Use_Api(nullptr);
      gpib = {};
    }
  }
};

Live_Libraries& Live() {
  static Live_Libraries live;
  return live;
}

// A library that did not load leaves the reader as it was, which after the reset in
// Detect_Remote_Libraries means it points at no file.
void Point_At(CFileVersionInfo& reader, const Shared_Library* library) {
  if (library) reader.Set_FullPathName(library->Loaded_File());
}

// Case-sensitive substring match on the company name from the version resource.
bool Vendor_Known(const std::string& company) {
  return company.find("National") != std::string::npos || company.find("Agilent") != std::string::npos;
}

// Falls back to "." when the locale reports no separator.
std::string Decimal_Separator() {
  const std::string separator = Misc::Get_Locale_Info(platform::Locale_Decimal_Separator);
  return separator.empty() ? "." : separator;
}

}  // namespace

// The loaded library is a local, released on return; only its file path stays, in the version
// reader.
bool Check_GPIB_Library(bool& entry_points_present) {
  const Loaded_Gpib_Library loaded = Load_Gpib_Library();
  Point_At(Remote_Libraries.Gpib_File, loaded.library.get());
  entry_points_present = loaded.Compatible();
  return loaded.library != nullptr;
}

bool Check_VISA_Library() {
  const Loaded_Visa_Library loaded = Load_Visa_Library();
  Point_At(Remote_Libraries.Visa_File, loaded.library.get());
  return loaded.library != nullptr;
}

// The reader is pointed at the file only when every entry point the VISA path calls is exported.
bool Check_VISA_COM_Library() {
  const Loaded_Visa_Library loaded = Load_Visa_Library();
  if (loaded.Compatible()) Point_At(Remote_Libraries.Visa_Com_File, loaded.library.get());
  return loaded.Compatible();
}

File_Version_Facts Facts_Of(const CFileVersionInfo& file) {
  return {file.Available(), file.CompanyName(), file.FileVersion()};
}

Library_Lines Gpib_Library_Lines(bool found, bool entry_points_present, const File_Version_Facts& facts,
                                 const std::string& decimal_separator) {
  const std::string required = "NI-compatible interface required for 488.2";
  // Checked in this order: missing, then lacking entry points (both red), then without a version
  // resource, which is not red.
  if (!found) return {"gpib-32.dll not found", required, true, true};
  if (!entry_points_present) return {"Non-compatible gpib-32.dll", required, true, true};
  if (!facts.Available)
    return {"gpib-32.dll exists, but information is unavailable.", "The DLL appears to be functionally compatible."};
  return {Company_Line(facts.Company), "gpib-32.dll - Version " + User_Version(facts.File_Version, decimal_separator)};
}

Library_Lines Visa_Library_Lines(bool found, const File_Version_Facts& facts, const std::string& decimal_separator) {
  return Visa_Component_Lines({"visa32.dll", "VISA is not installed"}, found, facts, decimal_separator);
}

Library_Lines Visa_Com_Library_Lines(bool found, const File_Version_Facts& facts,
                                     const std::string& decimal_separator) {
  return Visa_Component_Lines({"GlobMgr.dll", "VISA Shared Compoments are not installed"}, found, facts,
                              decimal_separator);
}

// NI-488.2 selects the GPIB interface with protocol 0. The VISA path needs both VISA flags; it
// enables LAN and GPIB over VISA. Without NI-488.2 it selects GPIB with protocol 1 and marks the
// driver unverified. For example, (false, true, true) gives GPIB selected, protocol 1 and LAN
// enabled, while (true, true, false) leaves LAN disabled.
Remote_Option_Plan Plan_Remote_Options(bool gpib488_available, bool visa_available, bool visa_com_available) {
  Remote_Option_Plan plan;
  if (gpib488_available) {
    plan.Gpib_Interface_Enabled = plan.Gpib_Interface_Selected = true;
    plan.Gpib_488_Enabled = true;
    plan.Gpib_Protocol_Selected = 0;
    plan.Gpib_Connect_Enabled = true;
    plan.Lamp_Gpib_488 = true;
  }
  const bool visa_path = visa_available && visa_com_available;
  if (visa_path) {
    plan.Lan_Interface_Enabled = true;
    plan.Lan_Visa_Selected = true;
    plan.Lan_Connect_Enabled = true;
    plan.Lamp_Lan_Visa = true;
    plan.Gpib_Visa_Enabled = true;
    plan.Lamp_Gpib_Visa = true;
    if (!gpib488_available) {
      plan.Gpib_Interface_Enabled = plan.Gpib_Interface_Selected = true;
      plan.Gpib_Protocol_Selected = 1;
      plan.Gpib_Connect_Enabled = true;
      plan.Gpib_Driver_Unverified = true;
    }
  }
  plan.Remote_Status = gpib488_available || visa_path ? Simulation_Status_Text : No_Interfaces_Status_Text;
  return plan;
}

Remote_Option_Plan Detect_Remote_Libraries() {
  // Releasing first keeps a rerun from leaving an earlier run's libraries installed while the
  // state is rebuilt.
  Release_Remote_Libraries();
  Remote_Libraries = {};
  Remote_Library_State& state = Remote_Libraries;

  bool entry_points_present = false;
  const bool gpib_found = Check_GPIB_Library(entry_points_present);
  state.GPIB488_Available = gpib_found && entry_points_present;
  state.VISA_Available = Check_VISA_Library();
  state.VISA_COM_Available = Check_VISA_COM_Library();

  const File_Version_Facts gpib_facts = Facts_Of(state.Gpib_File);
  // A known vendor requires a version resource; a library without one never counts as known.
  state.GPIB_Vendor_Known = gpib_found && gpib_facts.Available && Vendor_Known(gpib_facts.Company);

  const std::string separator = Decimal_Separator();
  state.Gpib_Lines = Gpib_Library_Lines(gpib_found, entry_points_present, gpib_facts, separator);
  state.Visa_Lines = Visa_Library_Lines(state.VISA_Available, Facts_Of(state.Visa_File), separator);
  state.Visa_Com_Lines = Visa_Com_Library_Lines(state.VISA_COM_Available, Facts_Of(state.Visa_Com_File), separator);

  const Remote_Option_Plan plan =
      Plan_Remote_Options(state.GPIB488_Available, state.VISA_Available, state.VISA_COM_Available);
  // The unverified note replaces the version line built above and shows it in red.
  if (plan.Gpib_Driver_Unverified) {
    state.Gpib_Lines.Version = "GPIB/VISA enabled, but GPIB Driver not verified";
    state.Gpib_Lines.Version_Red = true;
  }

  Live_Libraries& live = Live();
  if (state.GPIB488_Available) {
    // Loaded again because the checks released their copies; the API is installed only into a port
    // whose library is compatible.
    live.gpib = Load_Gpib_Library();
    if (live.gpib.Compatible()) GpibPort::Use_Api(&live.gpib.api);
  }
  if (state.VISA_Available && state.VISA_COM_Available) {
    live.visa = Load_Visa_Library();
    if (live.visa.Compatible()) VisaPort::Use_Api(&live.visa.api);
  }
  return plan;
}

void Release_Remote_Libraries() { Live().Release(); }
