#include "link/Ui_Services.h"

#include <QDialog>

#include <chrono>
#include <thread>

namespace {

// Used before a program installs its own services: no desktop, real time.
class Headless_Ui_Services : public Ui_Services {
 public:
  Msg_Answer Message_Box(const std::string&, const std::string&, Msg_Buttons buttons, Msg_Icon) override {
    return buttons == Msg_Buttons::Yes_No || buttons == Msg_Buttons::Yes_No_Cancel ? Msg_Answer::No
                                                                                   : Msg_Answer::Ok;
  }
  void Push_Busy_Cursor() override {}
  void Pop_Busy_Cursor() override {}
  void Process_Events() override {}
  void Sleep_Ms(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  std::int64_t Monotonic_Ms() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::string Open_File_Dialog(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::string Save_File_Dialog(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  bool Print_Dialog(QPrinter&) override { return false; }
  bool Start_Program(const std::string&, const std::vector<std::string>&) override { return false; }
  bool Open_Address(const std::string&) override { return false; }
  void Run_Dialog(QDialog& dialog) override { dialog.exec(); }
};

std::unique_ptr<Ui_Services>& Current() {
  static std::unique_ptr<Ui_Services> current = std::make_unique<Headless_Ui_Services>();
  return current;
}

}  // namespace

Ui_Services& Ui() { return *Current(); }

std::unique_ptr<Ui_Services> Install_Ui_Services(std::unique_ptr<Ui_Services> services) {
  if (!services) services = std::make_unique<Headless_Ui_Services>();
  std::swap(Current(), services);
  return services;
}
