/*
 * Builds the modeless wait window: an info label, a progress bar without text, and a horizontally
 * centred Abort button, stacked top to bottom. The widgets are public members so the caller fills
 * and connects them.
 */
#include "execution/WaitingForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

WaitingForm::WaitingForm(QWidget* parent) : QDialog(parent) {
  setObjectName("WaitingForm");
  setModal(false);
  InfoLabel = new QLabel(this);
  InfoLabel->setObjectName("InfoLabel");
  CheckProgress = new QProgressBar(this);
  CheckProgress->setObjectName("CheckProgress");
  CheckProgress->setTextVisible(false);
  AbortButton = new QPushButton("Abort", this);
  AbortButton->setObjectName("AbortButton");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(InfoLabel);
  layout->addWidget(CheckProgress);
  layout->addWidget(AbortButton, 0, Qt::AlignHCenter);
  setMinimumWidth(320);
}
