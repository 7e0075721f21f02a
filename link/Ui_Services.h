#pragma once
// Everything the program asks of the desktop, behind one interface: message boxes,
// the busy cursor, letting queued window events run, sleeping, the monotonic clock,
// file and print dialogs, starting programs and opening addresses. The application installs
// the Qt implementation; tests install Scripted_Ui_Services, whose clock is virtual.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

enum class Msg_Icon { None, Information, Warning, Error, Question };

enum class Msg_Buttons { Ok, Ok_Cancel, Yes_No, Yes_No_Cancel, Retry_Cancel, Abort_Retry_Ignore };

enum class Msg_Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class QDialog;

class Ui_Services {
 public:
  virtual ~Ui_Services() = default;

  virtual Msg_Answer Message_Box(const std::string& text, const std::string& title,
                                 Msg_Buttons buttons, Msg_Icon icon) = 0;

  // Hourglass on top of whatever cursor was showing; pop restores the previous one.
  virtual void Push_Busy_Cursor() = 0;
  virtual void Pop_Busy_Cursor() = 0;

  // Lets queued window events (a Stop click, a repaint) run inside a long operation.
  virtual void Process_Events() = 0;

  virtual void Sleep_Ms(int milliseconds) = 0;

  // Milliseconds from an arbitrary start; never jumps (not wall-clock time).
  virtual std::int64_t Monotonic_Ms() = 0;

  // Empty result = cancelled. `filter` uses Qt's "Text (*.txt);;All (*)" form.
  virtual std::string Open_File_Dialog(const std::string& title, const std::string& directory,
                                       const std::string& filter) = 0;
  virtual std::string Save_File_Dialog(const std::string& title, const std::string& directory,
                                       const std::string& filter) = 0;

  // The print dialog on `printer` (printer or PDF file, orientation, copies); false
  // when cancelled. The printer comes back set up as the user chose.
  virtual bool Print_Dialog(QPrinter& printer) = 0;

  // Starts a program detached; false when it could not be started.
  virtual bool Start_Program(const std::string& program, const std::vector<std::string>& arguments) = 0;
  virtual bool Open_Address(const std::string& address) = 0;

  // Runs a window modally until the user closes it (the instrument error report).
  virtual void Run_Dialog(QDialog& dialog) = 0;

  // A progress window with a Cancel button over a long exchange, shown only once it
  // has lasted a moment; `done` of `total` steps. Headless: nothing shows.
  virtual void Show_Progress(const std::string& caption, const std::string& text, int done, int total) {}
  virtual void Hide_Progress() {}
  // Whether Cancel was pressed since the progress window was last shown afresh.
  virtual bool Progress_Cancelled() { return false; }
};

// The process-wide instance. Never null: a headless default that answers Ok/Cancel
// and uses the real clock is present until the application or a test installs another.
Ui_Services& Ui();
// Installs `services` and returns the previous one (so a test can put it back).
std::unique_ptr<Ui_Services> Install_Ui_Services(std::unique_ptr<Ui_Services> services);

// While one lives, a message box that only informs (an Ok button) shows once per
// text and title: a continuous run meeting the same bad file every half second
// tells the user once rather than on every cycle until Stop.
class Repeated_Messages_Once {
 public:
  Repeated_Messages_Once();
  ~Repeated_Messages_Once();
  Repeated_Messages_Once(const Repeated_Messages_Once&) = delete;
  Repeated_Messages_Once& operator=(const Repeated_Messages_Once&) = delete;

 private:
  Ui_Services* filter_;
};

// RAII for the hourglass around a long operation.
class Busy_Cursor_Scope {
 public:
  explicit Busy_Cursor_Scope(bool show = true) : shown_(show) {
    if (shown_) Ui().Push_Busy_Cursor();
  }
  ~Busy_Cursor_Scope() {
    if (shown_) Ui().Pop_Busy_Cursor();
  }
  Busy_Cursor_Scope(const Busy_Cursor_Scope&) = delete;
  Busy_Cursor_Scope& operator=(const Busy_Cursor_Scope&) = delete;

 private:
  bool shown_;
};
