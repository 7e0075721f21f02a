#pragma once
// A word-wrapping label whose height for a width is measured once per text, font
// and width. A plain wrapping label lays its text out again on every layout pass,
// and every resize of the panel asks for the height of every page's labels.

#include <QLabel>

#include <array>

class Wrapping_Label : public QLabel {
 public:
  explicit Wrapping_Label(QWidget* parent = nullptr);
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Measured {
    int width = -1;
    int height = 0;
  };
  // The layouts ask for a handful of widths in turn (minimum, hint, actual).
  mutable std::array<Measured, 4> measured_{};
  mutable std::size_t next_slot_ = 0;
  mutable QString measured_text_;
};
