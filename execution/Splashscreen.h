#pragma once
// The start-up picture. It closes itself when its one-shot timer fires: after
// 2 s, or 0.2 s when the command line carries "RFLEVEL" (production stations
// start the program many times a day).

#include <QDialog>
#include <QStringList>

class Splashscreen : public QDialog {
  Q_OBJECT

 public:
  explicit Splashscreen(QWidget* parent = nullptr);

  // Sets the timer for the command line's words.
  void Load(const QStringList& command_words);
  int Interval_Ms() const { return interval_ms_; }
  // The timer fired.
  void Timer();

  // Shows the splash modally until its timer fires. The wait runs on Ui()'s clock
  // while letting window events run, so it paints in the program and takes no
  // time in tests.
  void Show_Until_Timer();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int interval_ms_ = 2000;
};

// True when any word contains `word`, in any letter case.
bool Command_Line_Contains(const QStringList& command_words, const QString& word);
