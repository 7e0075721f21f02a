/*
 * Connecting to and identifying the instrument behind the remote tab. Connect_Instrument first
 * clears the connected flag and any link loss. Open_Link then opens the chosen interface, and
 * Identify_Instrument checks the *idn? reply and the firmware. From there the sequence either
 * offers the bootloader or reads the version info and MAC address; only the MAC step sets
 * Instrument_Connected. Scans list KR2270 units as "serial   Address: n" items, which
 * Address_From_List_Item reads back. The shared state lives in Link, Gpib, Connection and the
 * registered Program_Mode, and this code reads and writes all of them.
 */
#include "link/Connection.h"

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Instrument_Session.h"
#include "link/Library_Checks.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Misc.h"
#include "link/Registration.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"
#include "link/Wire_Format.h"
#include "platform/Folders.h"
#include "platform/Locale_Info.h"

#include <algorithm>
#include <charconv>
#include <cmath>

Connection_State Connection;

const char* const Simulation_Status_Text =
    "Quorvel is running in Simulation Mode.\n\n"
    "Make a remote connection to an KR2270C using the controls\n"
    "above before configuring wireless test modes for live operation.";
const char* const No_Interfaces_Status_Text =
    "Quorvel is running in Simulation Mode.\n\n"
    "No software remote interfaces were found.\n\n"
    "Install an NI-compatible GPIB interface and driver\n"
    "and/or VISA and VISA shared components (VISA-COM).";
const char* const Simulation_Status_Bar_Text =
    " Quorvel is running in Simulation Mode. Make a remote connection to an KR2270C in the System "
    "Utilities/KR2270C Remote tab.";

namespace {

using namespace std::chrono_literals;

Registration<Program_Mode> program_mode;

constexpr std::chrono::seconds Connect_Query_Timeout = 10s;
constexpr std::chrono::seconds Scan_Reply_Timeout = 20s;
constexpr int Scan_Settle_Ms = 100;
constexpr std::size_t Scan_Reply_Size = 1000;
constexpr int Highest_Gpib_Address = 30;
constexpr const char* Required_Model = "KR2270C";
constexpr const char* Listed_Model = "KR2270";
constexpr const char* Loader_Program = "KR2270xBootloader";

// Returns a static empty string for an index past the end, so a short identity reply reads as
// empty fields. Because the string is static, the returned reference stays valid.
const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
  static const std::string none;
  return index < fields.size() ? fields[index] : none;
}

// Strips every trailing CR and LF, so the last identity field does not carry the reply's
// terminator.
std::string Without_Line_Ends(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Swaps the first '.' for the locale's decimal separator. If Wire::Text gives "10.5" and the
// separator is ",", the user sees "10,5". An empty separator leaves the point.
std::string User_Number(double value) {
  std::string text = Wire::Text(value);
  const std::string separator = Misc::Get_Locale_Info(platform::Locale_Decimal_Separator);
  if (const auto point = text.find('.'); point != std::string::npos && !separator.empty())
    text.replace(point, 1, separator);
  return text;
}

std::string List_Item(const std::string& serial_number, const std::string& address) {
  return serial_number + "   Address: " + address;
}

std::string Address_Text(int address) { return Wire::Text(static_cast<long long>(address)); }

// Board 0, the current GPIB address and a 10 s timeout, with the reply read at once. The
// last-index output is discarded.
Query_Result Connect_Query(const std::string& command, std::vector<std::string>& reply) {
  int last_index = 0;
  return GPIB_utils::Query_Instrument(0, Link.GPIB_Address, command, reply, last_index, Connect_Query_Timeout,
                                      GPIB_utils::Mode_Read_At_Once);
}

// For NI-488.2 it registers the globals if needed, clears the interface and the device, and
// reports success without checking either. VISA over GPIB empties Host_Address before opening.
// Sockets, and any value not listed, return false.
bool Open_Link() {
  switch (Link.Remote_Interface) {
    case Remote_Interface::Gpib:
      if (!Gpib.Gpib_Registered) GpibPort::Gpib_Register_Globals();
      GpibPort::Gpib_Interface_Clear(0);
      Link_Session()->Device_Clear();
      return true;
    case Remote_Interface::Visa_Gpib:
      Link.Host_Address.clear();
      [[fallthrough]];
    case Remote_Interface::Visa_Lan:
      return VisaPort::Visa_Open_Resource_Manager() &&
             VisaPort::Visa_Open_Instrument(Link.GPIB_Address, Link.Host_Address);
    case Remote_Interface::Sockets:
      break;
  }
  return false;
}

// The model field (index 1) must equal "KR2270C" exactly. Otherwise the box shows the maker and
// model that came back.
bool Identity_Accepted() {
  const auto& identity = Link.Instrument_Identity;
  if (Field(identity, 1) == Required_Model) return true;
  Ui().Message_Box("Device ID Incorrect\n\nID received: " + Field(identity, 0) + "  " + Field(identity, 1),
                   "Remote Connection Error", Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

// Sets operating mode 2, marks the link unconnected and refreshes the form before the question
// appears. Yes starts the loader from the program folder with no arguments.
void Offer_Firmware_Loader(double firmware) {
  Current_Program_Mode().Set_Operating_Mode(2);
  Link.Instrument_Connected = false;
  Current_Program_Mode().Update_Form();
  const Msg_Answer answer = Ui().Message_Box(
      "The instrument has firmware version " + User_Number(firmware) +
          "\nThis version of Quorvel does not run with firmware version less than 11.00\n\n"
          "Do you want to launch the Bootloader?",
      "Remote Connection Error", Msg_Buttons::Yes_No, Msg_Icon::Question);
  if (answer == Msg_Answer::Yes) Ui().Start_Program(platform::Program_Folder() + "/" + Loader_Program, {});
}

// The Versinfo? result is not checked. Only a MAC reply whose second field echoes UNITMACADDR
// stores the address and sets Instrument_Connected; either failure only warns.
void Read_Unit_Details() {
  Current_Program_Mode().Accept_Firmware();
  Connect_Query("Versinfo?", Connection.Version_Info);
  std::vector<std::string> reply;
  if (Connect_Query("MEASCFG? 1,UNITMACADDR", reply) != Query_Result::Ok) {
    Ui().Message_Box("Could not request Unit MAC Address.", "Unit Mac Address", Msg_Buttons::Ok, Msg_Icon::Warning);
  } else if (Field(reply, 1) != "UNITMACADDR") {
    Ui().Message_Box("Error receiving Unit Mac Address", "Unit Mac Address", Msg_Buttons::Ok, Msg_Icon::Warning);
  } else {
    Connection.Unit_MAC_Address = Field(reply, 2);
    Link.Instrument_Connected = true;
  }
}

// A failed *idn? over NI-488.2 clears the interface and unregisters the globals, and the link
// stays unconnected. A version field "T10.5" reads as 10.5, which is below 11.0, so the user gets
// the loader offer.
void Identify_Instrument() {
  if (Connect_Query("*idn?", Link.Instrument_Identity) != Query_Result::Ok) {
    if (Link.Remote_Interface == Remote_Interface::Gpib) {
      GpibPort::Gpib_Interface_Clear(0);
      GpibPort::Gpib_Unregister_Globals();
    }
    return;
  }
  if (!Identity_Accepted()) return;
  const double firmware = Firmware_Version_Number(Field(Link.Instrument_Identity, 3));
  if (firmware < Minimum_Firmware)
    Offer_Firmware_Loader(firmware);
  else
    Read_Unit_Details();
}

// Board settings are no exchange with the instrument, so the 488.2 wrappers' warning
// about using them while VISA is the chosen protocol does not apply to them.
class Board_Setting_Scope {
 public:
  // Forces Link.Remote_Interface to Gpib for the scope's life. The destructor puts back the saved
  // value, early returns included.
  Board_Setting_Scope() : saved_(Link.Remote_Interface) { Link.Remote_Interface = Remote_Interface::Gpib; }
  ~Board_Setting_Scope() { Link.Remote_Interface = saved_; }
  Board_Setting_Scope(const Board_Setting_Scope&) = delete;
  Board_Setting_Scope& operator=(const Board_Setting_Scope&) = delete;

 private:
  Remote_Interface saved_;
};

// True only for a non-empty run of ASCII digits; signs and blanks fail.
bool Is_Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Program_Mode* Use_Program_Mode(Program_Mode* mode) { return program_mode.Use(mode); }

Program_Mode& Current_Program_Mode() { return program_mode.Current(); }

// Splits on commas, then pads or cuts to exactly four trimmed fields. "A,KR2270C,123\n" gives "A",
// "KR2270C", "123" and an empty version.
std::vector<std::string> Decode_Idn_String(const std::string& reply) {
  std::vector<std::string> fields = Wire::Split(Without_Line_Ends(reply), ',');
  fields.resize(4);
  for (std::string& field : fields) field = Wire::Trim_Blanks(field);
  return fields;
}

// Removes every T, E and C anywhere in the text, trimming after each, then parses a fixed-format
// number from the start. Trailing text is ignored, so " T11.02 beta" reads 11.02. An empty field
// or a leading letter reads 0.
double Firmware_Version_Number(const std::string& field) {
  std::string text = Wire::Trim_Blanks(field);
  for (char letter : {'T', 'E', 'C'}) {
    std::erase(text, letter);
    text = Wire::Trim_Blanks(text);
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // "inf" and "nan" parse too, but no firmware is numbered so.
  return error == std::errc() && std::isfinite(value) && end != text.data() ? value : 0.0;
}

bool IsValid_LAN_IP_Address(const std::string& text, bool subnet_mask) {
  const std::vector<std::string> parts = Wire::Split(text, '.');
  if (parts.size() != 4) return false;
  int bytes[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    // At most three digits: a part's number must be a byte.
    if (!Is_Digits(parts[i]) || parts[i].size() > 3) return false;
    // The result goes unchecked because one to three digits always parse into an int.
    std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), bytes[i]);
    if (bytes[i] > 255) return false;
  }
  if (subnet_mask) return true;
  return bytes[0] != 0 && bytes[0] != 127 && bytes[0] < 224 && bytes[3] != 0 && bytes[3] != 255;
}

// Eight characters, "A0" and six digits, such as "A0123456".
bool IsValid_Hostname(const std::string& text) {
  return text.size() == 8 && text.starts_with("A0") && Is_Digits(std::string_view(text).substr(2));
}

// Asks the library which of addresses 0..30 listen; NOADDR ends the list. Each listener gets a
// device clear and a 100 ms settle. It is then sent the status preamble with *IDN?, given up to 20
// s to answer, and read for up to 1000 characters.
bool Scan_GPIB_Instruments(std::vector<std::string>& instrument_list) {
  Busy_Cursor_Scope busy;
  instrument_list.clear();
  std::vector<gpib::Addr4882_t> addresses;
  for (int address = 0; address <= Highest_Gpib_Address; ++address)
    addresses.push_back(static_cast<gpib::Addr4882_t>(address));
  addresses.push_back(gpib::NOADDR);
  std::vector<gpib::Addr4882_t> listeners;
  GpibPort::Gpib_Find_Listeners(0, addresses, listeners, Highest_Gpib_Address);

  const std::string query = "*CLS;*ESE 57;*SRE 49;*IDN?";
  for (const gpib::Addr4882_t listener : listeners) {
    const int address = listener;
    // Only 1..30 are probed, whatever else the library reports.
    if (address <= 0 || address > Highest_Gpib_Address) continue;
    Instrument_Session& probe = *Link_Session_At(0, address);
    probe.Device_Clear();
    Ui().Sleep_Ms(Scan_Settle_Ms);
    if (!probe.Write(query)) {
      // A send failing with EBUS ends the whole scan with a message. Any other send failure skips
      // only that address.
      if (Gpib.Gpib_Error != gpib::EBUS) continue;
      Ui().Message_Box("Please check if there are any instruments on the GPIB Bus.", "GPIB Bus error", Msg_Buttons::Ok,
                       Msg_Icon::Warning);
      break;
    }
    if (GPIB_utils::Wait_For_Reply(Scan_Reply_Timeout, address, 0) != Query_Result::Ok) continue;
    std::string reply;
    probe.Read(reply, Scan_Reply_Size);
    const std::vector<std::string> identity = Decode_Idn_String(reply);
    // Any model containing "KR2270" is listed, with field 2 as the serial.
    if (identity[1].find(Listed_Model) != std::string::npos)
      instrument_list.push_back(List_Item(identity[2], Address_Text(address)));
  }
  // The scan's failed sends must not read as a failure of the next exchange.
  Gpib.Gpib_Status = gpib::CMPL;
  return !instrument_list.empty();
}

bool Scan_VISA_Instruments(std::vector<std::string>& instrument_list) {
  Busy_Cursor_Scope busy;
  instrument_list.clear();
  VisaPort::Visa_Scan_Instruments();
  for (int address = 1; address <= Highest_Gpib_Address; ++address) {
    // Reads slots 1..30 of the scan's table, indexed by GPIB address, and lists models starting
    // with "KR2270".
    const VisaPort::Found_Instrument& found = VisaPort::Found_Instruments[static_cast<std::size_t>(address)];
    if (found.Model.starts_with(Listed_Model)) instrument_list.push_back(List_Item(found.Serial_Number, found.Address));
  }
  return !instrument_list.empty();
}

// LAN and sockets return false with no message. The inner scans' results are ignored; the list
// alone decides the return value and the message.
bool Scan_For_Instruments(std::vector<std::string>& instrument_list) {
  instrument_list.clear();
  if (Link.Remote_Interface == Remote_Interface::Gpib) {
    GpibPort::Gpib_Interface_Clear(0);
    Scan_GPIB_Instruments(instrument_list);
  } else if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) {
    VisaPort::Visa_Open_Resource_Manager();
    Scan_VISA_Instruments(instrument_list);
  } else {
    return false;
  }
  if (instrument_list.empty())
    Ui().Message_Box("Scan completed with no instruments found", "GPIB Scan", Msg_Buttons::Ok, Msg_Icon::Information);
  return !instrument_list.empty();
}

// Takes at most two characters after the marker: "X   Address: 7" gives "7", and a longer address
// is cut to two.
std::string Address_From_List_Item(const std::string& item) {
  const std::string marker = "Address: ";
  const auto at = item.find(marker);
  return at == std::string::npos ? std::string() : item.substr(at + marker.size(), 2);
}

bool Connect_Instrument() {
  Busy_Cursor_Scope busy;
  // Every attempt starts unconnected: a failed reconnect must not report the link
  // it replaced, and the exchanges below must not open the error window.
  Link.Instrument_Connected = false;
  Forget_Link_Loss();
  if (Open_Link()) Identify_Instrument();
  // Only a live outcome switches the main window to mode 1. A failure leaves the mode as the
  // sequence left it.
  if (Link.Instrument_Connected) Current_Program_Mode().Set_QV_Mode(1);
  return Link.Instrument_Connected;
}

void Disconnect_GPIB() {
  // Only when a test is running in live mode does it clear the device, send *CLS and read the
  // status byte before unregistering. A send failure shows the bus box with context "Data request
  // ".
  if (!Run.Test_Idle && Current_Program_Mode().Operating_Mode() == 1) {
    Instrument_Session& session = *Link_Session_At(0, Link.GPIB_Address);
    session.Device_Clear();
    session.Write("*CLS");
    GPIB_utils::Check_GPIB_Error("Data request ");
    GPIB_utils::Read_Status_Byte(Link.GPIB_Address);
  }
  if (Gpib.Gpib_Registered) GpibPort::Gpib_Unregister_Globals();
}

bool Instrument_Restarted() {
  constexpr int Power_On = 128;
  // Makes no bus exchange when unconnected or after a link loss. Otherwise it reads the event
  // status register and tests its 128 bit.
  if (!Link.Instrument_Connected || Link_Loss.Lost) return false;
  return (GPIB_utils::Read_ESR(0, Link.GPIB_Address) & Power_On) != 0;
}

void Disconnect_Instrument() {
  Forget_Link_Loss();
  if (Link.Remote_Interface == Remote_Interface::Gpib)
    Disconnect_GPIB();
  else if (Is_Visa(Link.Remote_Interface))
    VisaPort::Visa_Close_All();
}

// Rejects values outside 1..30 and fractions: "7" gives 7, while "7.5" and "31" are Invalid. A NaN
// fails both comparisons, so it is Invalid too. `address` is written only when the result is
// Valid.
Entry_Check Check_Gpib_Address_Entry(const std::string& text, short& address) {
  if (text.empty()) {
    Ui().Message_Box("No GPIB Address entered.", "GPIB Connection", Msg_Buttons::Ok, Msg_Icon::Warning);
    return Entry_Check::Missing;
  }
  const double number = Wire::Number(text);
  if (!(number >= 1 && number <= Highest_Gpib_Address) || number != std::floor(number)) {
    Ui().Message_Box("GPIB address must be between 1 and 30 inclusive.", "GPIB Address Error", Msg_Buttons::Ok,
                     Msg_Icon::Warning);
    return Entry_Check::Invalid;
  }
  address = static_cast<short>(number);
  return Entry_Check::Valid;
}

Entry_Check Check_Host_Entry(const std::string& text) {
  if (text.empty()) {
    Ui().Message_Box("No IP Address or Hostname entered.", "Ethernet Connection", Msg_Buttons::Ok, Msg_Icon::Warning);
    return Entry_Check::Missing;
  }
  Link.Host_Address = text;
  if (IsValid_LAN_IP_Address(text, false) || IsValid_Hostname(text)) return Entry_Check::Valid;
  Ui().Message_Box("The IP Address or Hostname is invalid.\nPlease correct this before proceeding.", "Connect (LAN)",
                   Msg_Buttons::Ok, Msg_Icon::Error);
  return Entry_Check::Invalid;
}

// A host already in the history keeps its place rather than moving up. A new host goes first, and
// entries past ten are dropped from the end.
void Remember_Host(std::vector<std::string>& history, const std::string& host) {
  if (std::find(history.begin(), history.end(), host) != history.end()) return;
  history.insert(history.begin(), host);
  if (history.size() > Host_History_Size) history.resize(Host_History_Size);
}

bool Connect_Gpib_Instrument(short address) {
  Link.GPIB_Address = address;
  if (Connect_Instrument()) return true;
  Ui().Message_Box("Unable to connect to KR2270C at address " + Address_Text(address) +
                       ". \n\nQuorvel will continue in Simulation Mode.",
                   "GPIB Communication Error", Msg_Buttons::Ok, Msg_Icon::Error);
  return false;
}

bool Connect_Lan_Instrument() {
  if (Connect_Instrument()) return true;
  Ui().Message_Box("Unable to connect to KR2270C at address " + Link.Host_Address +
                       ". \n\nQuorvel will continue in Simulation Mode.",
                   "LAN Communication Error", Msg_Buttons::Ok, Msg_Icon::Error);
  return false;
}

std::string Gpib_Connected_Status() {
  const auto& identity = Link.Instrument_Identity;
  return Field(identity, 1) + " (Serial " + Field(identity, 2) + ") found at GPIB address " +
         Address_Text(Link.GPIB_Address) + ".\n\nConnection Established.";
}

std::string Lan_Connected_Status(const std::string& instrument_ip) {
  const auto& identity = Link.Instrument_Identity;
  return Field(identity, 1) + " (Serial " + Field(identity, 2) + ") found at IP address " + instrument_ip +
         ".\n\nConnection Established.";
}

std::string Lan_Hostname_Label() {
  const std::string& serial = Field(Link.Instrument_Identity, 2);
  // Keeps at most the last seven characters: serial "1234567890" gives "A4567890". A shorter
  // serial is used whole, and an empty one gives "A".
  return "A" + serial.substr(serial.size() > 7 ? serial.size() - 7 : 0);
}

void Warn_If_Not_Calibrated(bool suppressed) {
  const bool band_2g4 = Connection.Not_Calibrated_2G4_40MHz;
  const bool band_5g = Connection.Not_Calibrated_5G_40MHz;
  if (suppressed || !(band_2g4 || band_5g)) return;
  // Names both bands, or only the flagged one.
  const std::string band = band_2g4 && band_5g ? "2.4 GHz or 5 GHz bands." : band_2g4 ? "2.4 GHz band." : "5 GHz band.";
  Ui().Message_Box("This instrument has not been calibrated for\n802.11n 40 MHz channel measurements\nin the " + band +
                       "\n\nThese measurements are unwarranted.",
                   "Calibration Warning", Msg_Buttons::Ok, Msg_Icon::Warning);
}

// The autopoll query and change run inside Board_Setting_Scope. The flag is set only on Yes and a
// successful config call, and the resource manager is opened whatever happened before.
void Gpib_Visa_Protocol_Chosen() {
  if (Remote_Libraries.GPIB_Vendor_Known) {
    Board_Setting_Scope board;
    int autopoll = 0;
    if (GpibPort::Gpib_Ask(0, gpib::IbcAUTOPOLL, autopoll) && autopoll != 0) {
      const Msg_Answer answer = Ui().Message_Box(
          "Warning: Automatic serial polling is enabled for your GPIB interface.\n\n"
          "Tessaly recommends disabling this feature when using the Visa remote protocol in Quorvel.\n\n"
          "Do you want to disable it now? (it will be re-enabled when Quorvel exits)",
          "Visa Remote Protocol", Msg_Buttons::Yes_No, Msg_Icon::Question);
      if (answer == Msg_Answer::Yes && GpibPort::Gpib_Config(0, gpib::IbcAUTOPOLL, 0))
        Connection.Autopoll_Switched_Off = true;
    }
  }
  VisaPort::Visa_Open_Resource_Manager();
}

// Does nothing unless polling was switched off here. The flag is cleared even when the config call
// fails, so a second call changes nothing.
void Restore_Automatic_Serial_Polling() {
  if (!Connection.Autopoll_Switched_Off) return;
  Board_Setting_Scope board;
  GpibPort::Gpib_Config(0, gpib::IbcAUTOPOLL, 1);
  Connection.Autopoll_Switched_Off = false;
}
