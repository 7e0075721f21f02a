#include "execution/Splashscreen.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"

#include <QLabel>
#include <QVBoxLayout>

bool Command_Line_Contains(const QStringList& command_words, const QString& word) {
  return command_words.join(' ').contains(word, Qt::CaseInsensitive);
}

Splashscreen::Splashscreen(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("Splashscreen");
  setModal(true);
  setStyleSheet("QDialog#Splashscreen { background: #16324f; border: 2px solid #0b1a2a; }"
                " QLabel { color: white; }");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 32, 40, 28);
  auto* product = new QLabel("Tessaly Quorvel", this);
  product->setObjectName("lblProductName");
  product->setStyleSheet("font-size: 28pt; font-weight: bold;");
  auto* instrument = new QLabel("KR2270C WLAN Test Set", this);
  instrument->setObjectName("lblPlatform");
  instrument->setStyleSheet("font-size: 14pt;");
  auto* version = new QLabel(QString::fromStdString("Version " + Globals::Version_Text()), this);
  version->setObjectName("lblVersion");
  layout->addWidget(product);
  layout->addWidget(instrument);
  layout->addSpacing(24);
  layout->addWidget(version);
  setFixedSize(sizeHint().expandedTo(QSize(460, 220)));
}

void Splashscreen::Load(const QStringList& command_words) {
  interval_ms_ = Command_Line_Contains(command_words, "RFLEVEL") ? 200 : 2000;
}

void Splashscreen::Timer() { close(); }

void Splashscreen::Show_Until_Timer() {
  show();
  const std::int64_t due = Ui().Monotonic_Ms() + interval_ms_;
  while (Ui().Monotonic_Ms() < due) {
    Ui().Process_Events();
    Ui().Sleep_Ms(10);
  }
  Timer();
}
