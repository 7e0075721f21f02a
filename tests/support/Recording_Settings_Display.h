#pragma once
// A Settings_Display that records every call as "<method> <box>: <text>" in order,
// lets lists show only entries a test gave them, and answers Box_Text from what
// was last shown or from texts the test set. Window work the operations set off
// goes to `requests` instead, and the panel's answers come from fields a test may
// change. Installs itself for its lifetime.

#include "config/Settings_Display.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Recording_Settings_Display : public Settings_Display {
 public:
  Recording_Settings_Display();
  ~Recording_Settings_Display() override;
  Recording_Settings_Display(const Recording_Settings_Display&) = delete;
  Recording_Settings_Display& operator=(const Recording_Settings_Display&) = delete;

  void Show_Text(Box_Id box, const std::string& text) override;
  std::string Select_Item(Box_Id box, const std::string& text) override;
  void Select_Position(Box_Id box, int position) override;
  void Show_Check(Box_Id box, bool checked) override;
  void Show_Label(Box_Id box, const std::string& text) override;
  void Set_Enabled(Box_Id box, bool enabled) override;
  std::string Box_Text(Box_Id box) override;

  void Switch_UI_to_bga() override { Record("Switch_UI_to_bga"); }
  void Switch_UI_to_n() override { Record("Switch_UI_to_n"); }
  void PopulateMCSIndex() override { Record("PopulateMCSIndex"); }
  void Config_Tabs() override { Record("Config_Tabs"); }
  void Update_Ref_Radio_Controls() override { Request("Update_Ref_Radio_Controls"); }
  void Setup_Ranges() override { Record("Setup_Ranges"); }
  void Setup_TrigSource_Dialog() override { Record("Setup_TrigSource_Dialog"); }
  void Update_Path_Loss_List() override { Record("Update_Path_Loss_List"); }
  void UpdatePLLED() override { Record("UpdatePLLED"); }
  void Redraw_Spectral_Graphs() override { Record("Redraw_Spectral_Graphs"); }
  void Set_IQ_View_Span(float start_ms, float end_ms) override;
  void Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) override;
  void Setup_Spectral_Masks() override { Request("Setup_Spectral_Masks"); }
  void Draw_Grid_Lines() override { Request("Draw_Grid_Lines"); }
  void Update_Graphs() override { Request("Update_Graphs"); }
  void Apply_Numeric_Results_Only() override { Request("Apply_Numeric_Results_Only"); }
  void End_Simulation_Banner() override { Request("End_Simulation_Banner"); }
  void Fill_Channel_And_Window_Lists() override;
  void Fill_Data_Rate_List() override { Request("Fill_Data_Rate_List"); }
  void Refresh_Shown_Tab() override { Request("Refresh_Shown_Tab"); }
  void Show_Remote_Status(const std::string& text) override;
  void Set_Packet_Length_Tool_Tips(const std::string& tool_tip) override;
  bool Rx_Unicast_Chosen() override { return unicast_chosen.value_or(Null_Settings_Display().Rx_Unicast_Chosen()); }
  std::string Tx_Dialog_Frame_Type() override {
    return dialog_frame_type.value_or(Null_Settings_Display().Tx_Dialog_Frame_Type());
  }
  bool Confirm_Edit(bool Test_Configuration::*flag) override;

  // Restricts a list to these entries: Select_Item of any other text keeps the
  // previous choice. Lists without entries accept every text.
  void Set_List_Entries(Box_Id box, std::vector<std::string> entries);
  // What Box_Text answers until something is shown in the box.
  void Set_Box_Text(Box_Id box, const std::string& text) { texts_[box] = text; }

  // Every call, in order.
  std::vector<std::string> calls;
  // Every request for window work, in order; the remote status with its text.
  std::vector<std::string> requests;
  bool Requested(const std::string& request) const;
  std::string Remote_Status() const { return remote_status_; }

  // The panel's answers: the record's choices and every value valid until set.
  std::optional<bool> unicast_chosen;
  std::optional<std::string> dialog_frame_type;
  // Edits whose typed value the panel finds invalid; the confirmations asked, in order.
  std::vector<bool Test_Configuration::*> refused_edits;
  std::vector<bool Test_Configuration::*> confirmed_edits;
  // Calls naming this box, in order.
  std::vector<std::string> Calls_For(Box_Id box) const;
  // The last text shown in (or chosen for) a box; "" when none.
  std::string Shown(Box_Id box) const;
  void Clear() { calls.clear(); }

 private:
  void Record(const std::string& call) { calls.push_back(call); }
  void Record(const char* method, Box_Id box, const std::string& text);
  void Request(const std::string& request) { requests.push_back(request); }

  std::map<Box_Id, std::string> texts_;
  std::map<Box_Id, std::vector<std::string>> entries_;
  std::string remote_status_;
  Settings_Display* previous_ = nullptr;
};
