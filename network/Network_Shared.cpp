/*
 * Small UI helpers for the network pages: status-bar panels are found by object name among the
 * top-level windows and are written or read as text, messages go to the shared message-box
 * service, and a connection check reports simulation mode.
 */
#include "network/Network_Shared.h"

#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QApplication>
#include <QLabel>

namespace Network_Detail {

namespace {

// Searches the descendants of every top-level window and returns the first label with that name;
// null when there is none.
QLabel* Status_Panel(int n) {
  const QString name = QString("StatusBar1_Panel_%1").arg(n);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* label = top->findChild<QLabel*>(name)) return label;
  return nullptr;
}

}  // namespace

void Show_Status_Panel(int n, const std::string& text) {
  if (QLabel* panel = Status_Panel(n)) panel->setText(QString::fromStdString(text));
}

std::string Status_Panel_Text(int n) {
  QLabel* panel = Status_Panel(n);
  return panel ? panel->text().toStdString() : std::string();
}

void Tell(const std::string& text, const std::string& title) {
  Ui().Message_Box(text, title, Msg_Buttons::Ok, Msg_Icon::Information);
}

bool Connected_Or_Say(const char* message) {
  if (Link.Instrument_Connected) return true;
  Tell(message, "Simulation Mode");
  return false;
}

}  // namespace Network_Detail
