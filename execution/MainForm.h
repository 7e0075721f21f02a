#pragma once
// The main frame: the configuration panel docked at the left edge, the result
// windows in the MDI area to its right, the menus and the status bar; its start-up
// and exit sequences, the switch between live and simulation mode, and the
// companion programs.

#include "config/App_Program_Mode.h"
#include "execution/AboutDialog.h"
#include "execution/Main_Window_Services.h"
#include "execution/Result_Windows.h"
#include "execution/Rx_Result_Feed.h"
#include "execution/Tx_Cycle_Result.h"

#include <QMainWindow>
#include <QStringList>

#include <string>

class Command_Log_Window;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class Status_Bar;
class TestSetupForm;

// The shared text-file dialog of the file commands.
struct Open_File_Dialog_Setup {
  std::string Title = "Select a text file";
  std::string Filter = "TextFiles (*.txt)";
};

class MainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `command_words` are the program's command-line arguments.
  explicit MainForm(QStringList command_words = {}, Main_Window_Services services = {}, QWidget* parent = nullptr);
  ~MainForm() override;

  // The start-up sequence; shows the window (maximised unless `maximised` is false).
  void Load(bool maximised = true);
  // Starts the device-change watch; a watch that cannot start says so on the
  // radio's status panel.
  void SetUSBNotify();
  // 1 live, 2 simulation.
  void Set_QV_Mode(int mode);

  // The simulation banner's blink.
  void SimTimer_Timer();
  void Start_Simulation_Banner();
  void End_Simulation_Banner();

  void MenuToolsBootload_Click();
  void MenuToolsDiagnostic_Click();
  void MenuToolsEngineering_Click();
  void MenuToolsCommandLog_Click();
  void MenuHelpAbout_Click();
  // The About dialog filled for the present connection (not yet shown).
  AboutDialog* Make_About_Dialog();

  // The panel's and the result windows' choices the transmitter cycle runs with.
  Tx_Cycle_Options Tx_Options() const;

  // The connected instrument was lost: told to the user once no test runs any more.
  void Instrument_Lost();

  // Closing asks first; false keeps the program open.
  bool QueryUnload();
  void Unload();

  QMdiArea* Mdi_Area() const { return mdi_area_; }
  TestSetupForm* Panel() const { return panel_; }
  // What the runs started from this window hand over to.
  Test_Procedures& Procedures() const { return *services_.Procedures; }
  QDockWidget* Panel_Dock() const { return panel_dock_; }
  Status_Bar* StatusBar1() const { return status_bar_; }
  QLabel* Status_Panel(int number) const;
  // The window of a Window_Type; nullptr for type 2 and outside 0..7.
  // A result window is created on first use; Existing_Result_Window is nullptr
  // for one never used.
  QMdiSubWindow* Result_Window(int type) { return result_windows_.Window(type); }
  QMdiSubWindow* Existing_Result_Window(int type) const { return result_windows_.Existing(type); }
  QMdiSubWindow* frmTxNumeric() { return result_windows_.Numeric(); }
  QMdiSubWindow* Existing_frmTxNumeric() const { return result_windows_.Existing_Numeric(); }
  QMdiSubWindow* Rx_Result_Window(Rx_Window which) { return result_windows_.Receiver(which); }
  QMdiSubWindow* Existing_Rx_Result_Window(Rx_Window which) const { return result_windows_.Existing_Receiver(which); }
  // The receiver tests publish their results here; the receiver windows listen.
  Rx_Result_Feed& Rx_Results() { return rx_results_; }

  QAction* MenuFileSaveSettings;
  QAction* MenuFileLoadSettings;
  // Prints the active result window, the receiver windows included.
  QAction* MenuFilePrint;
  QAction* MenuFileExit;
  QAction* MenuToolsBootload;
  QAction* MenuToolsDiagnostic;
  QAction* MenuToolsEngineering;
  QAction* MenuToolsCommandLog;
  QAction* MenuHelpAbout;
  QTimer* SimTimer;
  Open_File_Dialog_Setup cmOpenFile;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  // Tab and Shift+Tab inside a result window (see Focus_Chain.h).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build_Menus();
  void Connect_Panel();
  void Install_Hooks();

  // The connect sequence's mode switch changes the windows too.
  class Window_Mode : public App_Program_Mode {
   public:
    explicit Window_Mode(MainForm& form) : form_(form) {}
    void Set_QV_Mode(int mode) override { form_.Set_QV_Mode(mode); }
    // The failed exchange is still on the stack: react once it has unwound.
    void Instrument_Lost() override {
      QMetaObject::invokeMethod(&form_, [form = &form_] { form->Instrument_Lost(); }, Qt::QueuedConnection);
    }

   private:
    MainForm& form_;
  };
  Window_Mode program_mode_{*this};
  void Set_Start_Up_Defaults();
  void Settle_Layouts();
  void Close_Instrument_Session();
  // "Numeric Results Only": the numeric page shows the cycle's results.
  void Show_Numeric_Page();

  QStringList command_words_;
  Main_Window_Services services_;
  Rx_Result_Feed rx_results_;
  QMdiArea* mdi_area_;
  TestSetupForm* panel_;
  QDockWidget* panel_dock_;
  Status_Bar* status_bar_;
  Result_Windows result_windows_;
  Command_Log_Window* command_log_ = nullptr;  // made on first use
  bool unloaded_ = false;
};
