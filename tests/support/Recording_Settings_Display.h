#pragma once
// A Settings_Display that records every call as "<method> <box>: <text>" in order,
// lets lists show only entries a test gave them, and answers Box_Text from what
// was last shown or from texts the test set. Installs itself for its lifetime.

#include "config/Settings_Display.h"

#include <map>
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
  void Setup_Ranges() override { Record("Setup_Ranges"); }
  void Setup_TrigSource_Dialog() override { Record("Setup_TrigSource_Dialog"); }
  void Update_Path_Loss_List() override { Record("Update_Path_Loss_List"); }
  void UpdatePLLED() override { Record("UpdatePLLED"); }
  void Redraw_Spectral_Graphs() override { Record("Redraw_Spectral_Graphs"); }
  void Set_IQ_View_Span(float start_ms, float end_ms) override;
  void Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) override;

  // Restricts a list to these entries: Select_Item of any other text keeps the
  // previous choice. Lists without entries accept every text.
  void Set_List_Entries(Box_Id box, std::vector<std::string> entries);
  // What Box_Text answers until something is shown in the box.
  void Set_Box_Text(Box_Id box, const std::string& text) { texts_[box] = text; }

  // Every call, in order.
  std::vector<std::string> calls;
  // Calls naming this box, in order.
  std::vector<std::string> Calls_For(Box_Id box) const;
  // The last text shown in (or chosen for) a box; "" when none.
  std::string Shown(Box_Id box) const;
  void Clear() { calls.clear(); }

 private:
  void Record(const std::string& call) { calls.push_back(call); }
  void Record(const char* method, Box_Id box, const std::string& text);

  std::map<Box_Id, std::string> texts_;
  std::map<Box_Id, std::vector<std::string>> entries_;
  Settings_Display* previous_ = nullptr;
};
