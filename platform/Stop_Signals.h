#pragma once
// Ctrl-C and SIGTERM as events of the user-interface thread: the handler only
// writes a byte to a pipe, and the event loop reads it, so the program decides
// when to stop at a point where that is safe.

#include <QObject>

class QSocketNotifier;

class Stop_Signals : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers for SIGINT and SIGTERM; one instance at a time.
  explicit Stop_Signals(QObject* parent = nullptr);
  ~Stop_Signals() override;
  Stop_Signals(const Stop_Signals&) = delete;
  Stop_Signals& operator=(const Stop_Signals&) = delete;

  // False when the handlers could not be installed.
  bool Installed() const { return notifier_ != nullptr; }

 signals:
  // Once per signal received; `count` counts them from 1.
  void Received(int count);

 private:
  void Drain();
  QSocketNotifier* notifier_ = nullptr;
  int count_ = 0;
};
