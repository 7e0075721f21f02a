/*
 * Keeps the heights for the last four widths asked in a small ring, cleared when the text, font,
 * style or contents rect changes. Repeated layout queries for the same width then skip measuring.
 */
#include "config/Wrapping_Label.h"

#include <QEvent>

Wrapping_Label::Wrapping_Label(QWidget* parent) : QLabel(parent) { setWordWrap(true); }

int Wrapping_Label::heightForWidth(int width) const {
  // setText is not virtual, so a changed text is noticed here.
  if (text() != measured_text_) {
    measured_.fill(Measured{});
    measured_text_ = text();
  }
  for (const Measured& entry : measured_)
    if (entry.width == width) return entry.height;
  // On a miss, the slots are overwritten in turn, oldest first.
  Measured& entry = measured_[next_slot_];
  next_slot_ = (next_slot_ + 1) % measured_.size();
  entry = Measured{width, QLabel::heightForWidth(width)};
  return entry.height;
}

void Wrapping_Label::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
      measured_.fill(Measured{});
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}
