#include "config/Edit_Boxes.h"

namespace Edit_Boxes {

void Bind(QWidget*) {}

}  // namespace Edit_Boxes
