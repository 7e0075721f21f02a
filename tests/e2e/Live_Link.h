#pragma once
// One KR2270xSimulator child process and private copies of the stand-in libraries,
// installed into the ports the way the start-up detection installs the libraries it
// finds, with the scripted desktop on the real clock.

#include "link/Connection.h"
#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Instrument_Errors.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "link/VisaPort.h"
#include "link/frmError.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "tests/support/Simulator_Process.h"

#include <QPlainTextEdit>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The simulator program's default KR2270C sits where the in-process one does.
constexpr int Address = Sim_Link::Address;

// One simulator program and the libraries that reach it, installed into the ports
// the way the start-up detection installs the libraries it finds. It is the user
// in front of the report window, which would wait for a click: it notes what the
// window would have shown instead.
struct Live_Link : Scripted_User {
  explicit Live_Link(Link_Path path, std::vector<std::string> simulator_arguments = {})
      : path_(path), simulator(std::move(simulator_arguments)), endpoint_("QUORVEL_SIMULATOR", simulator.Endpoint()),
        gpib(copies.Gpib()), visa(copies.Visa()) {
    ui->real_time = true;
    Link = {};
    Run = {};
    Gpib = {};
    Connection = {};
    Use_Program_Mode(nullptr);
    Use_Measurement_Status_Check(nullptr);
    Use_Ofdm_Channel_Layout(nullptr);
    IQ_Constellation = {};
    VisaPort::Found_Instruments = {};
    GpibPort::Use_Api(&gpib.api);
    VisaPort::Use_Api(&visa.api);
    ui->user = this;
    Link.Remote_Interface = Interface_Of(path);
    Link.GPIB_Address = Address;
    Link.Host_Address = path == Link_Path::Visa_Lan ? "192.168.0.20" : "";
  }

  void Dialog_Shown(QDialog& window) override {
    ++reports_shown;
    last_command_error = window.findChild<QPlainTextEdit*>("txtCmd")->toPlainText().toStdString();
  }

  ~Live_Link() override {
    Disconnect_Instrument();
    // The ports must let go of the tables before the libraries are unloaded.
    VisaPort::Use_Api(nullptr);
    GpibPort::Use_Api(nullptr);
    Use_Measurement_Status_Check(nullptr);
    Link = {};
    Gpib = {};
  }

  bool Ready() const { return simulator.Running() && gpib.Compatible() && visa.Compatible(); }

  // What a connect leaves behind, without the identity query: for an instrument that
  // never answers.
  void Open_Without_Identity() {
    if (path_ != Link_Path::Gpib488) {
      VisaPort::Visa_Open_Resource_Manager();
      VisaPort::Visa_Open_Instrument(Address, Link.Host_Address);
    }
    Link.Instrument_Connected = true;
  }

  Query_Result Query(const std::string& command, int mode, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    return GPIB_utils::Query_Instrument(0, Address, command, parts, last_index, timeout, mode);
  }

  std::vector<std::string> Message_Texts() const {
    std::vector<std::string> texts;
    for (const Recorded_Message& message : ui->messages) texts.push_back(message.text);
    return texts;
  }

  // Declared in the order they must come up: the simulator before the variable that
  // names it, the variable before the libraries read it.
  Link_Path path_;
  Simulator_Process simulator;
  Scoped_Env endpoint_;
  Library_Copies copies;
  Loaded_Gpib_Library gpib;
  Loaded_Visa_Library visa;
  Scripted_Ui_Scope ui_scope;
  Scripted_Ui_Services* const ui = &*ui_scope;
  std::vector<std::string> parts;
  int last_index = -1;
  int reports_shown = 0;
  std::string last_command_error;
};

}  // namespace e2e
