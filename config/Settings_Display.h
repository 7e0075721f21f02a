#pragma once
// What the settings operations show. The configuration panel, its dialogs, the
// result views and the main window's status bar sit above this library, so the
// operations reach them only through this interface: one method per family of
// controls, each receiving the exact text the control must show, plus one method
// for each piece of window logic a read-back sets off. The panel implements it and
// passes on, as its own signals, what belongs to the windows above it. Until the
// panel installs itself, a do-nothing display is in place.

#include <string>
#include <vector>

struct Test_Configuration;

// The controls the settings operations write or read, by their names in the
// windows. Members of a control array carry their index ("PowerLevel_1"), the
// mask editor's boxes the mask number 1..5. Box_Name() gives exactly these
// spellings, which are also the controls' object names.
#define QUORVEL_SETTINGS_BOXES(X)                                                              \
  /* Configuration panel: wireless settings and measurement tabs. */                           \
  X(cmbWLANstd) X(cmbTestMode) X(Channel_0) X(Channel_1) X(cmbDataRate_0) X(cmbDataRate_1)      \
  X(cmb11nDataRate) X(cmb11nMCSIndex) X(cmb11nPPDUFormat) X(cmb11nPPDUType) X(cmb11nGInterval) \
  X(PowerLevel_0) X(PowerLevel_1) X(txtDUTPower) X(Pktlength_0) X(Pktlength_1) X(Payload_0)     \
  X(Payload_1) X(Preamble_0) X(Preamble_1) X(txtTxInterval) X(txtIFInterval_0)                 \
  X(txtIFInterval_1) X(NumPkts) X(txtMACAddress_0) X(txtMACAddress_1) X(optRxType_0)           \
  X(optRxType_1) X(optRxTypeSG_0) X(optRxTypeSG_1) X(Range) X(CapPretrig) X(CapWidth) X(AvNum)  \
  /* Network setup tab and system utilities tab. */                                            \
  X(AdHocDUT) X(InfraAP) X(InfraSTA) X(SSID_Create) X(opt10MHzRef_0) X(opt10MHzRef_1)          \
  /* Tx characteristics dialog. */                                                             \
  X(Loopback_Pktlength) X(cmb11nPreamble)                                                      \
  /* Trigger settings dialog. */                                                               \
  X(TrigSource) X(Trigedge) X(TrigThresh)                                                      \
  /* CCDF setup dialog. */                                                                     \
  X(CCDF_Percentage)                                                                           \
  /* Spectral mask editor: Limit 2 (outer) and Limit 1 (middle) of masks 1..5. */              \
  X(OutLim_1) X(OutLim_2) X(OutLim_3) X(OutLim_4) X(OutLim_5)                                  \
  X(MidLim_1) X(MidLim_2) X(MidLim_3) X(MidLim_4) X(MidLim_5)                                  \
  /* "Setup Mask" entries of the two spectral graphs' menus. */                                \
  X(MenuG1SP_SetupMask) X(MenuG2SP_SetupMask)                                                  \
  /* Path loss dialog: table frame, "Enable Path Loss Correction", "Delete All". */            \
  X(frPathLossTable) X(chkPathLossEnable) X(cmdPathLossDeleteAll)                              \
  /* Main window status bar panels; panel 5 is enabled while an external reference */         \
  /* radio is in use. */                                                                       \
  X(StatusBar1_Panel_1) X(StatusBar1_Panel_2) X(StatusBar1_Panel_5) X(StatusBar1_Panel_6) \
  X(StatusBar1_Panel_7)

enum class Box_Id {
#define QUORVEL_BOX_ENUM(name) name,
  QUORVEL_SETTINGS_BOXES(QUORVEL_BOX_ENUM)
#undef QUORVEL_BOX_ENUM
};

// The control's name as written above.
const char* Box_Name(Box_Id box);

// One point of a spectral mask: from this offset on, the limit is this level.
struct Mask_Point {
  float Offset_MHz = 0.0f;
  float Level_dBr = 0.0f;
};

class Settings_Display {
 public:
  virtual ~Settings_Display() = default;

  // Text boxes.
  virtual void Show_Text(Box_Id box, const std::string& text) = 0;
  // Lists: shows the entry with this text; returns the text the list shows afterwards
  // (a list that holds no such entry keeps its previous choice).
  virtual std::string Select_Item(Box_Id box, const std::string& text) = 0;
  // Lists: shows the entry at this 0-based position.
  virtual void Select_Position(Box_Id box, int position) = 0;
  // Check boxes and option buttons (setting an option clears its siblings).
  virtual void Show_Check(Box_Id box, bool checked) = 0;
  // Labels, frame captions and status-bar panels.
  virtual void Show_Label(Box_Id box, const std::string& text) = 0;
  virtual void Set_Enabled(Box_Id box, bool enabled) = 0;
  // What a box, list, label or panel shows now.
  virtual std::string Box_Text(Box_Id box) = 0;

  // Window logic a read-back sets off.
  virtual void Switch_UI_to_bga() = 0;   // panel layout for 802.11a/b/g
  virtual void Switch_UI_to_n() = 0;     // panel layout for 802.11n
  virtual void PopulateMCSIndex() = 0;   // rebuild the MCS list
  virtual void Config_Tabs() = 0;        // re-arrange the measurement tabs
  // Run buttons, level boxes and covers for the reference radio; the receiver
  // results table starts over.
  virtual void Update_Ref_Radio_Controls() = 0;
  virtual void Setup_Ranges() = 0;       // rebuild the input range list
  virtual void Setup_TrigSource_Dialog() = 0;  // enable trigger level and edge for the source
  virtual void Update_Path_Loss_List() = 0;    // refill the path loss dialog's table
  virtual void UpdatePLLED() = 0;              // relight the path loss indicators
  virtual void Redraw_Spectral_Graphs() = 0;   // both spectral graphs, the hidden one first
  // The IQ view keeps its own copy of the power profile's time span (ms).
  virtual void Set_IQ_View_Span(float start_ms, float end_ms) = 0;
  // Replaces entry `mask` of the spectral mask table.
  virtual void Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) = 0;
  // The spectral mask table for the standard in force.
  virtual void Setup_Spectral_Masks() = 0;
  // Redraws the constellation grid for the signal in force.
  virtual void Draw_Grid_Lines() = 0;
  // The result window layout, and "Numeric Results Only", after settings changed.
  virtual void Update_Graphs() = 0;
  virtual void Apply_Numeric_Results_Only() = 0;
  // Stops the blinking simulation banner and gives the status bar its panels back.
  virtual void End_Simulation_Banner() = 0;

  // Panel work the operations set off.
  // The channel and window lists (and the path loss dialog's channels), the data-rate list.
  virtual void Fill_Channel_And_Window_Lists() = 0;
  virtual void Fill_Data_Rate_List() = 0;
  // Runs the measurement tabs' tab handler again for the tab that is showing.
  virtual void Refresh_Shown_Tab() = 0;
  // The remote tab's status label.
  virtual void Show_Remote_Status(const std::string& text) = 0;
  // The tool tip of the packet-length boxes of the receiver tab, the generator tab
  // and the Tx Characteristics dialog.
  virtual void Set_Packet_Length_Tool_Tips(const std::string& tool_tip) = 0;
  // The receiver tab's packet-type option that is on: true for "Unicast".
  virtual bool Rx_Unicast_Chosen() = 0;
  // The frame type the Tx Characteristics dialog shows: while it is open, the edit in
  // it; otherwise the record's own.
  virtual std::string Tx_Dialog_Frame_Type() = 0;
  // Presses Enter in the box whose pending flag this is: validates the typed value
  // and sends it when connected. False when the value is invalid (the box has shown
  // its own message).
  virtual bool Confirm_Edit(bool Test_Configuration::*flag) = 0;
};

// Shows nothing; lists report the text they were asked to show, boxes read empty.
class Null_Settings_Display : public Settings_Display {
 public:
  void Show_Text(Box_Id, const std::string&) override {}
  std::string Select_Item(Box_Id, const std::string& text) override { return text; }
  void Select_Position(Box_Id, int) override {}
  void Show_Check(Box_Id, bool) override {}
  void Show_Label(Box_Id, const std::string&) override {}
  void Set_Enabled(Box_Id, bool) override {}
  std::string Box_Text(Box_Id) override { return {}; }
  void Switch_UI_to_bga() override {}
  void Switch_UI_to_n() override {}
  void PopulateMCSIndex() override {}
  void Config_Tabs() override {}
  void Update_Ref_Radio_Controls() override {}
  void Setup_Ranges() override {}
  void Setup_TrigSource_Dialog() override {}
  void Update_Path_Loss_List() override {}
  void UpdatePLLED() override {}
  void Redraw_Spectral_Graphs() override {}
  void Set_IQ_View_Span(float, float) override {}
  void Replace_Spectral_Mask(int, const std::vector<Mask_Point>&, bool) override {}
  void Setup_Spectral_Masks() override {}
  void Draw_Grid_Lines() override {}
  void Update_Graphs() override {}
  void Apply_Numeric_Results_Only() override {}
  void End_Simulation_Banner() override {}
  void Fill_Channel_And_Window_Lists() override {}
  void Fill_Data_Rate_List() override {}
  void Refresh_Shown_Tab() override {}
  void Show_Remote_Status(const std::string&) override {}
  void Set_Packet_Length_Tool_Tips(const std::string&) override {}
  // Without the panel, the record's choices are the ones in force, and every typed
  // value is taken as valid.
  bool Rx_Unicast_Chosen() override;
  std::string Tx_Dialog_Frame_Type() override;
  bool Confirm_Edit(bool Test_Configuration::*) override { return true; }
};

// The display in use; never null.
Settings_Display& Shown_Settings();
// Installs `display` (not owned; nullptr puts the do-nothing display back) and
// returns the one it replaces. The windows install themselves once they exist.
Settings_Display* Use_Settings_Display(Settings_Display* display);
