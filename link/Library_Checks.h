#pragma once
// Which remote libraries this machine offers, what the remote-advanced dialog says
// about each of them, and which interfaces the remote tab may therefore offer.
//
// The GPIB library is whatever Load_Gpib_Library finds (QUORVEL_GPIB_LIBRARY or the
// platform's usual names) and the VISA library whatever Load_Visa_Library finds.
// Outside Windows there is no separate VISA COM component: the VISA path counts as
// "VISA COM available" when the VISA library exports every entry point that path
// calls. The dialog keeps the file names users of the instrument know from its
// documentation ("gpib-32.dll", "visa32.dll", "GlobMgr.dll").

#include "link/CFileVersionInfo.h"

#include <string>

// A company line and a version line of the remote-advanced dialog; red marks a
// missing or unusable component.
struct Library_Lines {
  std::string Company;
  std::string Version;
  bool Company_Red = false;
  bool Version_Red = false;
};

struct Remote_Library_State {
  // GPIB library found, loadable and exporting every required NI-488.2 entry point.
  bool GPIB488_Available = false;
  // Its version resource names a company containing "National" or "Agilent".
  bool GPIB_Vendor_Known = false;
  bool VISA_Available = false;
  bool VISA_COM_Available = false;

  // Pointed at the file each check found.
  CFileVersionInfo Gpib_File;
  CFileVersionInfo Visa_File;
  CFileVersionInfo Visa_Com_File;

  Library_Lines Gpib_Lines;
  Library_Lines Visa_Lines;
  Library_Lines Visa_Com_Lines;
};

extern Remote_Library_State Remote_Libraries;

// True when the GPIB library exists and loads; `entry_points_present` when it
// exports every required entry point. The library is released again.
bool Check_GPIB_Library(bool& entry_points_present);
// True when the VISA library exists (loads).
bool Check_VISA_Library();
// True when the VISA library exports every entry point the VISA path calls.
bool Check_VISA_COM_Library();

// What a version reader told about a file, as the dialog lines need it.
struct File_Version_Facts {
  bool Available = false;  // the file has a version resource
  std::string Company;
  std::string File_Version;  // as stored, e.g. "17, 0, 0, 49152"
};
File_Version_Facts Facts_Of(const CFileVersionInfo& file);

// The dialog lines for each library. The ", " separators of a file version become
// `decimal_separator` (the user's).
Library_Lines Gpib_Library_Lines(bool found, bool entry_points_present, const File_Version_Facts& facts,
                                 const std::string& decimal_separator);
Library_Lines Visa_Library_Lines(bool found, const File_Version_Facts& facts,
                                 const std::string& decimal_separator);
Library_Lines Visa_Com_Library_Lines(bool found, const File_Version_Facts& facts,
                                     const std::string& decimal_separator);

// What the remote tab and the remote-advanced dialog offer for the libraries found.
// Everything not switched on here starts disabled, unselected or hidden.
struct Remote_Option_Plan {
  bool Gpib_Interface_Enabled = false;  // optRemInterface(0)
  bool Gpib_Interface_Selected = false;  // also shows frGPIBRemConn
  bool Lan_Interface_Enabled = false;   // optRemInterface(1)
  bool Gpib_488_Enabled = false;        // optGPIBProtocol(0)
  bool Gpib_Visa_Enabled = false;       // optGPIBProtocol(1)
  int Gpib_Protocol_Selected = -1;      // index into optGPIBProtocol, -1 none
  bool Lan_Visa_Selected = false;       // optEthProtocol(1)
  bool Gpib_Connect_Enabled = false;    // cmdRemConnect(0) and cmdGPIBScan
  bool Lan_Connect_Enabled = false;     // cmdRemConnect(1)
  bool Lamp_Gpib_488 = false;
  bool Lamp_Gpib_Visa = false;
  bool Lamp_Lan_Visa = false;
  // GPIB offered through VISA only: the GPIB version line says the driver is unverified.
  bool Gpib_Driver_Unverified = false;
  // lblRemoteStatus at start-up.
  std::string Remote_Status;
};

Remote_Option_Plan Plan_Remote_Options(bool gpib488_available, bool visa_available, bool visa_com_available);

// Start-up detection for the configuration panel's load: runs the three checks,
// fills Remote_Libraries (flags and dialog lines), keeps the usable libraries loaded
// for the live link and installs them into GpibPort and VisaPort. Running it again
// replaces what an earlier run kept.
Remote_Option_Plan Detect_Remote_Libraries();
// Uninstalls and unloads the libraries Detect_Remote_Libraries kept (they are also
// released at exit, after every session through them is closed).
void Release_Remote_Libraries();
