#include "config/Panel_List.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

Panel_List::Panel_List(int widest_entry, QWidget* parent) : QComboBox(parent), widest_entry_(widest_entry) {}

QSize Panel_List::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  // Room for an icon as well, as lists with icons keep their text aligned.
  const QSize text(widest_entry_ * metrics.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + 4,
                   std::max({metrics.height(), 14, iconSize().height()}) + 2);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}
