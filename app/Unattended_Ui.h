#pragma once
// The desktop services of a scripted run: nobody sits at the screen, so nothing
// may wait for a click. Every message and report goes to standard error instead,
// a question that offers to end a failing test is answered Yes (the run cannot
// go on), any other question gets the answer that changes nothing, and file and
// print dialogs are cancelled. Everything else is the desktop's own.

#include "link/Ui_Services.h"

#include <cstdio>
#include <memory>
#include <string>

class Unattended_Ui : public Ui_Services {
 public:
  Unattended_Ui(std::unique_ptr<Ui_Services> desktop, std::FILE* messages);

  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon icon) override;
  void Push_Busy_Cursor() override { desktop_->Push_Busy_Cursor(); }
  void Pop_Busy_Cursor() override { desktop_->Pop_Busy_Cursor(); }
  void Process_Events() override { desktop_->Process_Events(); }
  void Sleep_Ms(int milliseconds) override { desktop_->Sleep_Ms(milliseconds); }
  std::int64_t Monotonic_Ms() override { return desktop_->Monotonic_Ms(); }
  std::string Open_File_Dialog(const std::string&, const std::string&, const std::string&) override { return {}; }
  std::string Save_File_Dialog(const std::string&, const std::string&, const std::string&) override { return {}; }
  bool Print_Dialog(QPrinter&) override { return false; }
  bool Start_Program(const std::string&, const std::vector<std::string>&) override { return false; }
  bool Open_Address(const std::string&) override { return false; }
  void Run_Dialog(QDialog& dialog) override;

  // A warning, an error or an instrument error report was shown: the run failed.
  bool Error_Shown() const { return error_shown_; }
  // Notes a failure of the run itself, worded as the messages are.
  void Report_Error(const std::string& text);

 private:
  void Write(const std::string& title, const std::string& text);

  std::unique_ptr<Ui_Services> desktop_;
  std::FILE* messages_;
  bool error_shown_ = false;
};
