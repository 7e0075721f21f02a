/*
 * Message boxes and file dialogs answer from queues that a test fills, and every call is counted
 * or recorded. Time is `now_ms`, moved only by Sleep_Ms and Advance unless `real_time` reads the
 * steady clock. Process_Events runs the actions scheduled at or before the current time.
 * Scripted_Ui_Scope installs a fresh instance for its lifetime and restores the services it
 * replaced.
 */
#include "tests/support/Scripted_Ui_Services.h"

#include <algorithm>
#include <chrono>
#include <thread>

Msg_Answer Scripted_Ui_Services::Message_Box(const std::string& text, const std::string& title,
                                             Msg_Buttons buttons, Msg_Icon icon) {
  messages.push_back({text, title, buttons, icon});
  // The message is recorded and shown to `user` before a queued answer is taken.
  if (user) user->Message_Shown(messages.back());
  if (!answers.empty()) {
    Msg_Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // With the queue empty, the answer follows the buttons: Yes for Yes_No or Yes_No_Cancel, Retry
  // for Retry_Cancel, Abort for Abort_Retry_Ignore, otherwise Ok.
  switch (buttons) {
    case Msg_Buttons::Yes_No:
    case Msg_Buttons::Yes_No_Cancel: return Msg_Answer::Yes;
    case Msg_Buttons::Retry_Cancel: return Msg_Answer::Retry;
    case Msg_Buttons::Abort_Retry_Ignore: return Msg_Answer::Abort;
    default: return Msg_Answer::Ok;
  }
}

void Scripted_Ui_Services::Process_Events() {
  ++process_events_calls;
  // In real time the clock is refreshed first, so due actions are judged against elapsed time.
  if (real_time) Monotonic_Ms();
  // Fire in time order; an action may schedule further actions.
  for (;;) {
    // min_element returns the first of equal times, so actions due together run in scheduling
    // order.
    auto due = std::min_element(scheduled_.begin(), scheduled_.end(),
                                [](const Scheduled& a, const Scheduled& b) { return a.at_ms < b.at_ms; });
    if (due == scheduled_.end() || due->at_ms > now_ms) return;
    // The action is moved out and erased before it runs: it may call Schedule, whose push_back
    // could invalidate `due`.
    auto action = std::move(due->action);
    scheduled_.erase(due);
    action();
  }
}

void Scripted_Ui_Services::Sleep_Ms(int milliseconds) {
  // The virtual clock advances in real time too, though the next Monotonic_Ms then overwrites
  // now_ms.
  if (real_time && milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  Advance(milliseconds);
}

void Scripted_Ui_Services::Advance(std::int64_t ms) {
  // A zero or negative time is ignored; slept_ms totals every advance.
  if (ms <= 0) return;
  now_ms += ms;
  slept_ms += ms;
}

std::int64_t Scripted_Ui_Services::Monotonic_Ms() {
  if (!real_time) return now_ms;
  // `start` is static, fixed at the first real-time call and shared by all instances.
  static const auto start = std::chrono::steady_clock::now();
  now_ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return now_ms;
}

std::string Scripted_Ui_Services::Open_File_Dialog(const std::string&, const std::string&,
                                                   const std::string&) {
  if (file_dialog_answers.empty()) return {};
  std::string answer = file_dialog_answers.front();
  file_dialog_answers.pop_front();
  return answer;
}

std::string Scripted_Ui_Services::Save_File_Dialog(const std::string& title, const std::string& directory,
                                                   const std::string& filter) {
  // Both dialogs draw from file_dialog_answers, so open and save answers share one queue in call
  // order.
  return Open_File_Dialog(title, directory, filter);
}

bool Scripted_Ui_Services::Print_Dialog(QPrinter& printer) {
  ++print_dialogs;
  // Without a user, the print dialog counts as cancelled.
  return user && user->Print_Dialog(printer);
}

bool Scripted_Ui_Services::Start_Program(const std::string& program,
                                         const std::vector<std::string>& arguments) {
  started_programs.emplace_back(program, arguments);
  return start_program_result;
}

void Scripted_Ui_Services::Run_Dialog(QDialog& dialog) {
  ++dialogs_run;
  if (user) user->Dialog_Shown(dialog);
}

bool Scripted_Ui_Services::Open_Address(const std::string& address) {
  opened_addresses.push_back(address);
  return true;
}

void Scripted_Ui_Services::Schedule(std::int64_t at_ms, std::function<void()> action) {
  scheduled_.push_back({at_ms, std::move(action)});
}

Scripted_Ui_Scope::Scripted_Ui_Scope() {
  auto scripted = std::make_unique<Scripted_Ui_Services>();
  // The pointer is taken before ownership moves into Install_Ui_Services, and it stays valid while
  // the instance is installed.
  ui_ = scripted.get();
  previous_ = Install_Ui_Services(std::move(scripted));
}

Scripted_Ui_Scope::~Scripted_Ui_Scope() { Install_Ui_Services(std::move(previous_)); }
