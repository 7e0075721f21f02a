/*
 * Declares the Qt-backed services; every member overrides one of Ui_Services, and the two private
 * members carry the only state kept between calls.
 */
#pragma once
// The desktop implementation of Ui_Services, installed by the programs' main().

#include "link/Ui_Services.h"

#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

// The unique_ptr member makes the class non-copyable, so it is handed over only by unique_ptr, as
// Install_Ui_Services takes it.
class Qt_Ui_Services : public Ui_Services {
 public:
  Qt_Ui_Services();
  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon icon) override;
  void Push_Busy_Cursor() override;
  void Pop_Busy_Cursor() override;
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
  void Run_Dialog(QDialog& dialog) override;
  void Show_Progress(const std::string& caption, const std::string& text, int done, int total) override;
  void Hide_Progress() override;
  bool Progress_Cancelled() override;

 private:
  // Started in the constructor; Monotonic_Ms returns its elapsed milliseconds.
  QElapsedTimer clock_;
  // Null until the first Show_Progress and again after Hide_Progress; Progress_Cancelled checks it
  // before use.
  std::unique_ptr<QProgressDialog> progress_;
};
