/*
 * Holds the process-wide Ui_Services in a function-local unique_ptr that starts as a headless
 * implementation. Install_Ui_Services swaps a new one in and hands back the old.
 * Repeated_Messages_Once puts a Once_Filter in front of whatever is current for its lifetime, and
 * takes it out again on destruction only if nothing was installed over it. Ui() always returns the
 * current top, so callers reach the filter without knowing it.
 */
#include "link/Ui_Services.h"

#include <QDialog>

#include <chrono>
#include <set>
#include <thread>
#include <utility>

namespace {

// Used before a program installs its own services: no desktop, real time.
class Headless_Ui_Services : public Ui_Services {
 public:
  Msg_Answer Message_Box(const std::string&, const std::string&, Msg_Buttons buttons, Msg_Icon) override {
    // Yes/No boxes are answered No, every other button set Ok, including Ok_Cancel and
    // Retry_Cancel.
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
    // steady_clock cannot jump; its epoch is arbitrary, so only differences mean anything.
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

// Passes everything on to the services it wraps, except an informing message
// already shown while it was installed.
class Once_Filter : public Ui_Services {
 public:
  explicit Once_Filter(std::unique_ptr<Ui_Services> inner) : inner_(std::move(inner)) {}
  // Gives the wrapped services back and leaves this filter with none; only the destructor below
  // calls it.
  std::unique_ptr<Ui_Services> Release() { return std::move(inner_); }

  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon icon) override {
    // insert reports false for a text and title pair already in the set, so the repeat returns Ok
    // without showing; boxes with any other buttons always reach the wrapped services and ask
    // again.
    if (buttons == Msg_Buttons::Ok && !shown_.insert({text, title}).second) return Msg_Answer::Ok;
    return inner_->Message_Box(text, title, buttons, icon);
  }
  void Push_Busy_Cursor() override { inner_->Push_Busy_Cursor(); }
  void Pop_Busy_Cursor() override { inner_->Pop_Busy_Cursor(); }
  void Process_Events() override { inner_->Process_Events(); }
  void Sleep_Ms(int milliseconds) override { inner_->Sleep_Ms(milliseconds); }
  std::int64_t Monotonic_Ms() override { return inner_->Monotonic_Ms(); }
  std::string Open_File_Dialog(const std::string& title, const std::string& directory,
                               const std::string& filter) override {
    return inner_->Open_File_Dialog(title, directory, filter);
  }
  std::string Save_File_Dialog(const std::string& title, const std::string& directory,
                               const std::string& filter) override {
    return inner_->Save_File_Dialog(title, directory, filter);
  }
  bool Print_Dialog(QPrinter& printer) override { return inner_->Print_Dialog(printer); }
  bool Start_Program(const std::string& program, const std::vector<std::string>& arguments) override {
    return inner_->Start_Program(program, arguments);
  }
  bool Open_Address(const std::string& address) override { return inner_->Open_Address(address); }
  void Run_Dialog(QDialog& dialog) override { inner_->Run_Dialog(dialog); }
  void Show_Progress(const std::string& caption, const std::string& text, int done, int total) override {
    inner_->Show_Progress(caption, text, done, total);
  }
  void Hide_Progress() override { inner_->Hide_Progress(); }
  bool Progress_Cancelled() override { return inner_->Progress_Cancelled(); }

 private:
  std::unique_ptr<Ui_Services> inner_;
  // Every distinct text and title pair shown through the filter, kept for the filter's lifetime.
  std::set<std::pair<std::string, std::string>> shown_;
};

std::unique_ptr<Ui_Services>& Current() {
  // Built on first use, so Ui() has services even before any are installed.
  static std::unique_ptr<Ui_Services> current = std::make_unique<Headless_Ui_Services>();
  return current;
}

}  // namespace

Ui_Services& Ui() { return *Current(); }

std::unique_ptr<Ui_Services> Install_Ui_Services(std::unique_ptr<Ui_Services> services) {
  // A null argument puts a fresh headless instance in, keeping Ui() non-null.
  if (!services) services = std::make_unique<Headless_Ui_Services>();
  // After the swap `services` holds the previous instance, which goes back to the caller.
  std::swap(Current(), services);
  return services;
}

Repeated_Messages_Once::Repeated_Messages_Once() {
  // The filter takes ownership of the current services and then becomes current itself.
  auto filter = std::make_unique<Once_Filter>(std::move(Current()));
  // Kept only to recognise the filter later; the current-services slot owns it.
  filter_ = filter.get();
  Current() = std::move(filter);
}

Repeated_Messages_Once::~Repeated_Messages_Once() {
  // Services installed over the filter meanwhile own it now and stay.
  if (Current().get() != filter_) return;
  // The cast holds because filter_ was taken from a Once_Filter; its wrapped services become
  // current again and the filter is destroyed.
  Current() = static_cast<Once_Filter*>(filter_)->Release();
}
