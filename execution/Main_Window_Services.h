#pragma once
// What the main window starts or asks of parts built outside it: the device changes
// its watch follows, the external DUT radio's control library, the engineering
// panel and the test procedures a run hands over to. Each is a small interface
// handed to the main window when it is made.

#include "execution/AboutDialog.h"
#include "execution/Run_Controller.h"
#include "platform/Device_Changes.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Dut_Radio_Library {
 public:
  virtual ~Dut_Radio_Library() = default;
  // The library's details; nothing when it cannot tell.
  virtual std::optional<Dut_Radio_Library_Info> Info() = 0;
};

class Engineering_Panel {
 public:
  virtual ~Engineering_Panel() = default;
  // Shows the panel, modeless, over `main_window`.
  virtual void Show(QWidget* main_window) = 0;
};

// Asks the application's radio object; About keeps its "N/A" texts when it cannot tell.
class Application_Radio_Library final : public Dut_Radio_Library {
 public:
  std::optional<Dut_Radio_Library_Info> Info() override;
};

// The window `Engineering`, made on first use and kept with the main window.
class Engineering_Panel_Window final : public Engineering_Panel {
 public:
  void Show(QWidget* main_window) override;

 private:
  QPointer<QWidget> panel_;
};

struct Main_Window_Services {
  // Without one, plugging the radio in or out goes unnoticed: its status panel
  // changes only when the instrument connects or a receiver test runs.
  std::unique_ptr<platform::Device_Change_Source> Watch = std::make_unique<platform::No_Device_Changes>();
  std::unique_ptr<Dut_Radio_Library> Radio_Library = std::make_unique<Application_Radio_Library>();
  std::unique_ptr<Engineering_Panel> Engineering = std::make_unique<Engineering_Panel_Window>();
  std::unique_ptr<Test_Procedures> Procedures = std::make_unique<Test_Procedures>();
};
