#pragma once
// The "Command log" window: the captured wire traffic, live, with a filter, Clear
// and Save. While it is shown the traffic itself is logged, not only failures.

#include "link/Command_Log.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class Command_Log_Window : public QWidget {
  Q_OBJECT

 public:
  explicit Command_Log_Window(QWidget* parent = nullptr);
  ~Command_Log_Window() override;

  // How often new lines are shown: one append per batch keeps a continuous run from
  // flooding the event loop.
  static constexpr int Batch_Ms = 200;

  void txtFilter_Change();
  void cmdClear_Click();
  void cmdSave_Click();
  // Shows the lines captured since the last batch.
  void Batch_Timer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool Shown(const QString& line) const;
  void Show_All_Kept();

  Command_Log::Line_Ring& ring_;
  std::uint64_t seen_ = 0;
  std::unique_ptr<Command_Log::Traffic_Switch> traffic_;
  QLineEdit* txtFilter;
  QPushButton* cmdClear;
  QPushButton* cmdSave;
  QPlainTextEdit* txtLog;
  QTimer* batch_;
};
