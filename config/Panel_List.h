#pragma once
// A drop-down list of the panel, as wide as the longest entry it can ever hold, so
// refilling it never changes the panel's width. It sizes itself instead of using
// the list's own contents-length policy, which builds the pop-up at once for every
// list; built on first opening instead, they cost start-up nothing.

#include <QComboBox>

class Panel_List : public QComboBox {
 public:
  Panel_List(int widest_entry, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int widest_entry_;
};
