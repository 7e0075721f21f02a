#include "execution/MainForm.h"

#include <QMdiArea>

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), mdi_area_(new QMdiArea(this)) {
  setObjectName("MainForm");
  setWindowTitle("Tessaly Quorvel - Running in Simulation Mode");
  mdi_area_->setObjectName("MDIClient");
  setCentralWidget(mdi_area_);
  resize(1280, 800);
}
