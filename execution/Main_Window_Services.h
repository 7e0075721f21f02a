#pragma once
// What the main window starts or asks of parts built outside it: the device changes
// its watch follows, the external DUT radio's control library and the engineering
// panel. Each is a small interface handed to the main window when it is made; until
// a real one is plugged in, the "not available" implementations stand in and say so
// where the user asked for something.

#include "execution/AboutDialog.h"
#include "platform/Device_Changes.h"

#include <memory>
#include <optional>

class QWidget;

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

// About keeps its "N/A" texts.
class No_Dut_Radio_Library final : public Dut_Radio_Library {
 public:
  std::optional<Dut_Radio_Library_Info> Info() override { return std::nullopt; }
};

// Tells the user the panel is not part of this program.
class No_Engineering_Panel final : public Engineering_Panel {
 public:
  void Show(QWidget* main_window) override;
};

struct Main_Window_Services {
  // Without one, plugging the radio in or out goes unnoticed: its status panel
  // changes only when the instrument connects or a receiver test runs.
  std::unique_ptr<platform::Device_Change_Source> Watch = std::make_unique<platform::No_Device_Changes>();
  std::unique_ptr<Dut_Radio_Library> Radio_Library = std::make_unique<No_Dut_Radio_Library>();
  std::unique_ptr<Engineering_Panel> Engineering = std::make_unique<No_Engineering_Panel>();
};
