/*
 * Builds a frameless, modal start-up dialog of three labels, sets its stay from the command line,
 * and keeps it on screen by polling Ui()'s clock before closing it. Load must come before
 * Show_Until_Timer, or the stay is the 2000 ms default.
 */
#include "execution/Splashscreen.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

bool Command_Line_Contains(const QStringList& command_words, const QString& word) {
  // The words are joined with spaces and searched case-insensitively, so "rflevel" also counts.
  return command_words.join(' ').contains(word, Qt::CaseInsensitive);
}

namespace {

QLabel* Splash_Label(const char* name, const QString& text, int point_size, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = label->font();
  // Zero keeps the inherited point size, as the version label does.
  if (point_size > 0) font.setPointSize(point_size);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

}  // namespace

// Colours come from the palette and the border from paintEvent: a style sheet
// would bring the style-sheet machinery into start-up for one small window.
Splashscreen::Splashscreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("Splashscreen");
  setModal(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x16, 0x32, 0x4f));
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  // Makes the dialog fill its background with the palette's Window colour.
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 32, 40, 28);
  layout->addWidget(Splash_Label("lblProductName", "Tessaly Quorvel", 28, true, this));
  layout->addWidget(Splash_Label("lblPlatform", "KR2270C WLAN Test Set", 14, false, this));
  layout->addSpacing(24);
  layout->addWidget(
      Splash_Label("lblVersion", QString::fromStdString("Version " + Globals::Version_Text()), 0, false, this));
  // At least 460 by 220 pixels, larger when the labels need more.
  setFixedSize(sizeHint().expandedTo(QSize(460, 220)));
}

void Splashscreen::paintEvent(QPaintEvent*) {
  constexpr int Border = 2;
  QPainter painter(this);
  painter.setPen(QPen(QColor(0x0b, 0x1a, 0x2a), Border));
  painter.setBrush(Qt::NoBrush);
  // Inset by half the pen width so the whole 2-pixel line falls inside the dialog.
  painter.drawRect(rect().adjusted(Border / 2, Border / 2, -Border / 2, -Border / 2));
}

void Splashscreen::Load(const QStringList& command_words) {
  interval_ms_ = Command_Line_Contains(command_words, "RFLEVEL") ? 200 : 2000;
}

void Splashscreen::Timer() { close(); }

void Splashscreen::Show_Until_Timer() {
  show();
  const std::int64_t due = Ui().Monotonic_Ms() + interval_ms_;
  // Sleeping 10 ms between event passes keeps the dialog painted without spinning the processor.
  while (Ui().Monotonic_Ms() < due) {
    Ui().Process_Events();
    Ui().Sleep_Ms(10);
  }
  Timer();
}
