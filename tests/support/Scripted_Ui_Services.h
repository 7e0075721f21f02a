#pragma once
// Test implementation of Ui_Services: records every message box, answers from a
// queue (Ok, or the first button's answer, when the queue is empty), and runs a
// virtual clock that only moves when the code sleeps. Scheduled actions fire from
// Process_Events once the virtual clock reaches their time, so a test can press
// Stop at t = 3 s in the middle of a 60 s wait and the wait takes microseconds.

#include "link/Ui_Services.h"

#include <deque>
#include <functional>

struct Recorded_Message {
  std::string text;
  std::string title;
  Msg_Buttons buttons;
  Msg_Icon icon;
};

// The user's part where a test needs more than the queued answers; a test overrides
// what its case needs. By default the user looks on, and cancels the print dialog.
class Scripted_User {
 public:
  virtual ~Scripted_User() = default;
  // While a message is up, before it is answered.
  virtual void Message_Shown(const Recorded_Message&) {}
  // Sets the printer up and accepts, or returns false for Cancel.
  virtual bool Print_Dialog(QPrinter&) { return false; }
  // A window run modally: what the user sees and does before it closes.
  virtual void Dialog_Shown(QDialog&) {}
};

class Scripted_Ui_Services : public Ui_Services {
 public:
  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon icon) override;
  void Push_Busy_Cursor() override { ++busy_depth; ++busy_pushes; }
  void Pop_Busy_Cursor() override { --busy_depth; }
  void Process_Events() override;
  void Sleep_Ms(int milliseconds) override;
  std::int64_t Monotonic_Ms() override;
  std::string Open_File_Dialog(const std::string& title, const std::string& directory,
                               const std::string& filter) override;
  std::string Save_File_Dialog(const std::string& title, const std::string& directory,
                               const std::string& filter) override;
  bool Print_Dialog(QPrinter& printer) override;
  bool Start_Program(const std::string& program, const std::vector<std::string>& arguments) override;
  bool Open_Address(const std::string& address) override;
  // Never blocks: counts the window and lets `user` look at it.
  void Run_Dialog(QDialog& dialog) override;
  // The progress window's last state, and Cancel as the user presses it.
  void Show_Progress(const std::string& caption, const std::string&, int done, int) override {
    progress_caption = caption;
    progress_done = done;
  }
  void Hide_Progress() override { progress_caption.clear(); }
  bool Progress_Cancelled() override { return !progress_caption.empty() && cancel_progress; }

  // Runs `action` from the first Process_Events call at or after virtual time `at_ms`.
  void Schedule(std::int64_t at_ms, std::function<void()> action);

  // Moves the virtual clock (as a sleep would) and fires what is due.
  void Advance(std::int64_t ms);

  // Not owned; none is a user who only answers from the queues.
  Scripted_User* user = nullptr;
  std::vector<Recorded_Message> messages;
  std::deque<Msg_Answer> answers;
  std::deque<std::string> file_dialog_answers;
  int print_dialogs = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> started_programs;
  std::vector<std::string> opened_addresses;
  int dialogs_run = 0;
  std::string progress_caption;  // empty while no progress window shows
  int progress_done = 0;
  bool cancel_progress = false;
  bool start_program_result = true;
  std::int64_t now_ms = 0;
  // End-to-end tests talk to a real simulator process: time must be real there,
  // while messages and scheduled actions stay scripted.
  bool real_time = false;
  std::int64_t slept_ms = 0;
  int busy_depth = 0;
  int busy_pushes = 0;
  int process_events_calls = 0;

 private:
  struct Scheduled {
    std::int64_t at_ms;
    std::function<void()> action;
  };
  std::vector<Scheduled> scheduled_;
};

// Installs a fresh Scripted_Ui_Services for the lifetime of the object and puts the
// previous services back afterwards.
class Scripted_Ui_Scope {
 public:
  Scripted_Ui_Scope();
  ~Scripted_Ui_Scope();
  Scripted_Ui_Services& operator*() { return *ui_; }
  Scripted_Ui_Services* operator->() { return ui_; }

 private:
  Scripted_Ui_Services* ui_;
  std::unique_ptr<Ui_Services> previous_;
};
