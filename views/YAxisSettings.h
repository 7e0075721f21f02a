#pragma once
// The manual y-limit dialog ("  Y axis settings"). It talks to a graph through
// Scalable_Graph, so it knows no view; Set_Mode names the target and its graph.

#include "views/Plot_Trace.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The scaling operations every graph view offers (one graph of a two-graph view).
class Scalable_Graph {
 public:
  virtual ~Scalable_Graph() = default;
  virtual void Change_Scaling(Scaling_Mode mode) = 0;
  // Manual limits as typed: each text becomes a 16-bit integer (halves to even).
  virtual void Set_Scaling(const std::string& max_text, const std::string& min_text) = 0;
  virtual void Get_Scaling(std::string& max_text, std::string& min_text) = 0;
};

// Set_Scaling's conversion, shared by the views: the text's value as a 16-bit
// integer (halves to even), as float. nullopt for text that is not a number.
std::optional<float> Limit_From_Text(const std::string& text, const std::string& separator);

// 1 power profile, 3 spectral graph 1 (gate 1), 4 spectral graph 0 (gate 2).
enum class Axis_Target : int { Power_Profile = 1, Spectral_Gate_1 = 3, Spectral_Gate_2 = 4 };
Y_Limits_Rule Limits_Of(Axis_Target target);

// Checks one field against [lo, hi]; the message to show, or nullopt when it passes.
std::optional<std::string> Check_Limit_Field(const std::string& text, float lo, float hi,
                                             const std::string& separator);

class YAxisSettings : public QDialog {
  Q_OBJECT

 public:
  explicit YAxisSettings(QWidget* parent = nullptr);

  // The target and the graph the limits go to; fills the fields (empty for
  // spectral graph 0).
  void Set_Mode(Axis_Target target, Scalable_Graph& graph);

  // OK: both fields checked (Y_Max first); on success the limits are stored and
  // Manual scaling applied, and the dialog accepts.
  void Close_Button_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* Y_Max_ = nullptr;
  QLineEdit* Y_Min_ = nullptr;
  QLabel* Max_Unit_ = nullptr;
  QLabel* Min_Unit_ = nullptr;
  QPushButton* Close_Button_ = nullptr;
  Axis_Target target_ = Axis_Target::Power_Profile;
  Scalable_Graph* graph_ = nullptr;
};
