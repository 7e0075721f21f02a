#pragma once
// The DSSS mask editor ("Spectral Mask Setup (DSSS)"): Limit 1 (11..22 MHz) and
// Limit 2 (22..35 MHz) of the five selectable DSSS masks, mask 1 fixed, and the
// mask in use. OK rebuilds the masks, asks for masks 2..5 and the selection to go
// to the instrument, and closes; Cancel closes without changes.

#include "config/Graph_Requests.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

// What leaving a limit box makes of its text, given the column's other limit
// (both as shown); nullopt when the text is not a number.
std::optional<std::string> Checked_Limit_1(const std::string& text, const std::string& limit_2,
                                           const std::string& separator);
std::optional<std::string> Checked_Limit_2(const std::string& text, const std::string& limit_1,
                                           const std::string& separator);

class Mask_Edit : public QDialog {
  Q_OBJECT

 public:
  static constexpr int Masks = 5;

  explicit Mask_Edit(QWidget* parent = nullptr);

  void Form_Load();
  void cmdOK_Click();
  void SetDef_Click(int index);
  // Leaving a box (index 0..4 for masks 1..5).
  void MidLim_LostFocus(int index);
  void OutLim_LostFocus(int index);

 signals:
  // OK: the masks as edited and the mask chosen.
  void Masks_Requested(const Graph_Requests::DSSS_Mask_Edit& edit);
  // After OK rebuilt the masks (the spectral graphs redraw).
  void Applied();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Limit_Check = std::optional<std::string> (*)(const std::string&, const std::string&, const std::string&);
  void Leave_Box(QLineEdit* box, const QLineEdit* other, QString& last_good, Limit_Check check);
  bool Filter_Key(QLineEdit* box, QKeyEvent* key);

  std::array<QLineEdit*, Masks> MidLim_{};
  std::array<QLineEdit*, Masks> OutLim_{};
  std::array<QPushButton*, Masks> SetDef_{};
  std::array<QRadioButton*, Masks> SelMask_{};
  std::array<QString, Masks> good_mid_, good_out_;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};
