#include "execution/Status_Bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace {

struct Panel_Design {
  const char* text;
  int stretch;  // share of the bar's width
};

// Network status, SSID, BSSID, RF GEN, WLAN REF, DUT radio, test status.
constexpr std::array<Panel_Design, 7> Panels{{{"Network Status: Disconnected", 3},
                                               {"SSID: ", 3},
                                               {"BSSID:", 3},
                                               {"RF GEN", 1},
                                               {"WLAN REF", 1},
                                               {"", 2},
                                               {"No Tests Running", 3}}};

}  // namespace

Status_Bar::Status_Bar(QWidget* parent) : QStatusBar(parent) {
  setObjectName("StatusBar1");
  setSizeGripEnabled(false);

  auto* panel_row = new QWidget(this);
  auto* row = new QHBoxLayout(panel_row);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (std::size_t i = 0; i < Panels.size(); ++i) {
    auto* panel = new QLabel(Panels[i].text, panel_row);
    panel->setObjectName(QString("StatusBar1_Panel_%1").arg(i + 1));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setMinimumWidth(40);
    panel->setIndent(4);
    row->addWidget(panel, Panels[i].stretch);
    panels_[i] = panel;
  }
  // "WLAN REF" lights only while the external reference radio is chosen; the DUT
  // radio and test status panels come alive during start-up and runs.
  Panel(5)->setEnabled(false);
  Panel(6)->setEnabled(false);
  Panel(7)->setEnabled(false);

  simple_text_ = new QLabel(this);
  simple_text_->setObjectName("StatusBar1_SimpleText");
  simple_text_->setIndent(4);

  pages_ = new QStackedWidget(this);
  pages_->addWidget(panel_row);
  pages_->addWidget(simple_text_);
  addWidget(pages_, 1);
}

void Status_Bar::Set_Simple_Mode(bool simple) { pages_->setCurrentIndex(simple ? 1 : 0); }

bool Status_Bar::Simple_Mode() const { return pages_->currentIndex() == 1; }

void Status_Bar::Set_Simple_Text(const std::string& text) { simple_text_->setText(QString::fromStdString(text)); }

std::string Status_Bar::Simple_Text() const { return simple_text_->text().toStdString(); }
