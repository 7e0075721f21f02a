#pragma once
// Connecting to a KR2270C and identifying it: the bus scans, the connect sequence
// with its identity and firmware checks, the disconnect, and the checks of what the
// user typed into the remote tab. The remote tab's handlers sit on top of this and
// only move values between their controls and these operations; every message the
// user sees is raised here, through Ui().

#include <string>
#include <vector>

// The identity fields themselves are Link.Instrument_Identity (link/Link_State.h).
struct Connection_State {
  // While the connect handler runs (the status label words itself after it).
  bool Connecting = false;
  // "Versinfo?" reply fields, shown by the About dialog.
  std::vector<std::string> Version_Info;
  std::string Unit_MAC_Address;
  // Bits 0x400 and 0x800 of the "*TST?" reply, read with the settings.
  bool Not_Calibrated_2G4_40MHz = false;
  bool Not_Calibrated_5G_40MHz = false;
  // The board's automatic serial polling was switched off for the VISA protocol
  // and must be switched on again at exit.
  bool Autopoll_Switched_Off = false;
};

extern Connection_State Connection;

// What the connect sequence must change in the layers above the link: the mode
// fields live with the configuration record, the panel and the main window above
// that. Until the program registers its own, nothing changes and the mode reads
// as simulation.
class Program_Mode {
 public:
  virtual ~Program_Mode() = default;
  // The main window's mode switch: 1 live, 2 simulation.
  virtual void Set_QV_Mode(int mode) { (void)mode; }
  // Reads and writes Operating_Mode itself, without the window changes of Set_QV_Mode.
  virtual int Operating_Mode() { return 2; }
  virtual void Set_Operating_Mode(int mode) { (void)mode; }
  // Marks the connected instrument's firmware as accepted (Firmware_Accepted).
  virtual void Accept_Firmware() {}
  // The configuration panel's Update_Form (status label and dependent controls).
  virtual void Update_Form() {}
  // The connected instrument is gone (Link_Loss says why). Called once per loss from
  // inside the failed exchange, so the reaction must wait for the call to unwind.
  virtual void Instrument_Lost() {}
};

// Registers the program's mode (nullptr: the default again); returns the one it replaced.
Program_Mode* Use_Program_Mode(Program_Mode* mode);
Program_Mode& Current_Program_Mode();

// The remote status texts while no instrument is connected.
extern const char* const Simulation_Status_Text;
extern const char* const No_Interfaces_Status_Text;
// The status bar's single text in simulation mode.
extern const char* const Simulation_Status_Bar_Text;

// The identity reply's first four fields (maker, model, serial number, version),
// missing ones empty.
std::vector<std::string> Decode_Idn_String(const std::string& reply);

// Firmware version field as a number: "T", "E" and "C" removed, blanks trimmed;
// anything that does not start with a number reads as 0. Double precision, so that
// no version just below the minimum rounds up to it.
double Firmware_Version_Number(const std::string& field);
// Lowest firmware this program runs with.
constexpr double Minimum_Firmware = 11.0;

// Validators of the LAN host box. Addresses are dotted IPv4 with four parts 0..255;
// unless `subnet_mask`, the first part must not be 0, 127 or 224 and above, nor the
// last 0 or 255. Host names are "A0" followed by six digits.
bool IsValid_LAN_IP_Address(const std::string& text, bool subnet_mask);
bool IsValid_Hostname(const std::string& text);

// Scans list each KR2270 found as serial number + "   Address: " + GPIB address.
// True when at least one was listed.
bool Scan_GPIB_Instruments(std::vector<std::string>& instrument_list);
bool Scan_VISA_Instruments(std::vector<std::string>& instrument_list);
// The Scan button: interface clear and the NI-488.2 scan, or a fresh resource
// manager and the VISA scan, with the "nothing found" message.
bool Scan_For_Instruments(std::vector<std::string>& instrument_list);
// The two characters after "Address: " of a list item ("" when there are none).
std::string Address_From_List_Item(const std::string& item);

// Opens the link on Link.Remote_Interface to Link.GPIB_Address / Link.Host_Address,
// checks identity and firmware, reads the version details and the unit MAC address.
// True when the live link is up (Instrument_Connected).
bool Connect_Instrument();
// Whether the instrument has been powered on since it was last asked (the power-on
// bit of its event status register, which every query's clear-status preamble
// clears). True means it lost the settings it was given: read them back.
bool Instrument_Restarted();
// NI-488.2 shutdown (clears a running exchange first).
void Disconnect_GPIB();
// Closes whatever link Link.Remote_Interface uses (disconnect button and exit).
void Disconnect_Instrument();

// What the user typed into an address box.
enum class Entry_Check { Missing, Invalid, Valid };
// GPIB address box: "No GPIB Address entered." or the 1..30 range message.
// When Invalid the box should show Link.GPIB_Address again.
Entry_Check Check_Gpib_Address_Entry(const std::string& text, short& address);
// LAN host box; a Valid or Invalid text becomes Link.Host_Address.
Entry_Check Check_Host_Entry(const std::string& text);
// Puts a new host at the top of the history, which keeps the 10 latest.
void Remember_Host(std::vector<std::string>& history, const std::string& host);
constexpr std::size_t Host_History_Size = 10;

// The connect button's connect half for each interface: Connect_Instrument, and
// on failure the message that the program carries on in simulation mode.
bool Connect_Gpib_Instrument(short address);
bool Connect_Lan_Instrument();

// lblRemoteStatus once connected; `instrument_ip` is the instrument's own LAN address.
std::string Gpib_Connected_Status();
std::string Lan_Connected_Status(const std::string& instrument_ip);
// lblHostname once connected over LAN: "A" and the last 7 characters of the serial number.
std::string Lan_Hostname_Label();

// The 40 MHz calibration warning after a connect, unless `suppressed` (the "ncw"
// command-line word) or the instrument is calibrated.
void Warn_If_Not_Calibrated(bool suppressed);

// The GPIB protocol option switched to VISA: offers to switch the board's automatic
// serial polling off (known vendors only), then opens the VISA resource manager.
void Gpib_Visa_Protocol_Chosen();
// At exit: switches automatic serial polling back on if it was switched off.
void Restore_Automatic_Serial_Polling();
