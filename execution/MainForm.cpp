/*
 * Builds and wires the main window: an MDI area as the central widget, the configuration panel in
 * a fixed left dock that stays hidden until Load shows it, the status bar, and a timer that makes
 * the simulation banner blink. The constructor then builds the menus, connects the panel's signals
 * to Run_Controller, and installs the program-mode hook and an application-wide event filter.
 * Set_QV_Mode switches the menus, title and standard list between live mode (1) and simulation
 * mode (2). Tx_Options collects the panel's and the result windows' current choices for the
 * transmitter cycle. The destructor removes the hooks that the constructor installed.
 */
#include "execution/MainForm.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Save_Settings.h"
#include "config/Settings_Sync.h"
#include "config/Remote_Tab.h"
#include "config/TestSetupForm.h"
#include "network/Network_Setup.h"
#include "execution/Focus_Chain.h"
#include "execution/KR2270CTests.h"
#include "execution/Run_Controller.h"
#include "execution/Signal_Generator.h"
#include "execution/Run_Menu.h"
#include "execution/Rx_Tests.h"
#include "execution/Status_Bar.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "execution/frmTxNumeric.h"
#include "link/Connection.h"
#include "link/Measurement_Status_Check.h"
#include "link/Link_State.h"
#include "link/Screen_Fit.h"
#include "views/Imaging.h"
#include "views/Two_Gate_View.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

// Adds an action to the menu, which becomes its parent, and gives the action an object name as
// well as its caption.
QAction* Named_Action(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

}  // namespace

// rx_results_ and mdi_area_ are declared before result_windows_, so both are already built when
// result_windows_ receives them here.
MainForm::MainForm(QStringList command_words, Main_Window_Services services, QWidget* parent)
    : QMainWindow(parent),
      command_words_(std::move(command_words)),
      services_(std::move(services)),
      mdi_area_(new QMdiArea(this)),
      result_windows_(mdi_area_, &rx_results_) {
  setObjectName("MainForm");
  setWindowTitle("Tessaly Quorvel - Running in Simulation Mode");
  mdi_area_->setObjectName("MDIClient");
  mdi_area_->setBackground(Qt::white);
  setCentralWidget(mdi_area_);
  resize(1280, 800);

  // Created without a parent; setWidget below reparents the panel into the dock.
  panel_ = new TestSetupForm;
  Install_Network_Setup(panel_);
  panel_dock_ = new QDockWidget("Test Configuration", this);
  panel_dock_->setObjectName("TestSetupForm_Dock");
  // With no features and only the left area allowed, the dock cannot be closed, floated or moved.
  panel_dock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  panel_dock_->setAllowedAreas(Qt::LeftDockWidgetArea);
  panel_dock_->setWidget(panel_);
  addDockWidget(Qt::LeftDockWidgetArea, panel_dock_);
  panel_dock_->hide();

  status_bar_ = new Status_Bar(this);
  setStatusBar(status_bar_);

  // The first blink comes after 1500 ms; from then on, SimTimer_Timer sets each interval.
  SimTimer = new QTimer(this);
  SimTimer->setObjectName("SimTimer");
  SimTimer->setInterval(1500);
  connect(SimTimer, &QTimer::timeout, this, &MainForm::SimTimer_Timer);

  // Made at once: the transmitter cycle hands its traces to the power profile view
  // whether it is shown or not, and the view reads the panel's capture boxes.
  result_windows_.Window(0);
  // Build_Menus hands *panel_ to Run_Menu, so the panel must already exist here.
  Build_Menus();
  Connect_Panel();
  Install_Hooks();
  connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, this, [this](const Tx_Cycle_Result& result) {
    if (result.Numeric_Page) Show_Numeric_Page();
  });
  KR2270CTests::Install_Receiver_Tests(this);
  Signal_Generator::Install(this);
  Run_Controller::Attach(this);
  // Key presses go to the focused widget itself: only the application sees those
  // of every result window, and the showing of every dialog.
  qApp->installEventFilter(this);
}

MainForm::~MainForm() {
  // Run_Controller is detached first, so no run can reach this window while it is being destroyed.
  Run_Controller::Attach(nullptr);
  // The program mode is cleared only if it is still this window's own, so a mode that was
  // installed later is left in place.
  if (&Current_Program_Mode() == &program_mode_) Use_Program_Mode(nullptr);
  Use_Measurement_Status_Check(nullptr);
}

void MainForm::Build_Menus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("MenuFile");
  MenuFileSaveSettings = Named_Action(file, "MenuFileSaveSettings", "&Save Test Settings..");
  MenuFileLoadSettings = Named_Action(file, "MenuFileLoadSettings", "&Load Test Settings..");
  file->addSeparator();
  MenuFilePrint = Named_Action(file, "MenuFilePrint", "&Print...");
  MenuFilePrint->setShortcut(QKeySequence::Print);
  // Stays disabled until an MDI subwindow becomes active.
  MenuFilePrint->setEnabled(false);
  file->addSeparator();
  MenuFileExit = Named_Action(file, "MenuFileExit", "&Exit");

  QMenu* run = menuBar()->addMenu("&Run");
  run->setObjectName("MenuRun");
  new Run_Menu(run, *panel_);

  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->setObjectName("MenuTools");
  MenuToolsBootload = Named_Action(tools, "MenuToolsBootload", "Launch &Bootloader");
  MenuToolsDiagnostic = Named_Action(tools, "MenuToolsDiagnostic", "Launch &Diagnostics Tool");
  MenuToolsEngineering = Named_Action(tools, "MenuToolsEngineering", "Open Engineering Panel");
  MenuToolsEngineering->setVisible(false);
  MenuToolsCommandLog = Named_Action(tools, "MenuToolsCommandLog", "Command &log");

  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("MenuHelp");
  MenuHelpAbout = Named_Action(help, "MenuHelpAbout", "&About Tessaly Quorvel");

  connect(MenuFileSaveSettings, &QAction::triggered, this, [this] { Save_Settings::MenuFileSaveSettings_Click(*panel_); });
  connect(MenuFileLoadSettings, &QAction::triggered, this, [this] { Save_Settings::MenuFileLoadSettings_Click(*panel_); });
  connect(MenuFilePrint, &QAction::triggered, this, [this] {
    // If no subwindow is active, nothing is printed.
    if (QMdiSubWindow* window = mdi_area_->activeSubWindow()) Imaging::Print_Image(window);
  });
  connect(mdi_area_, &QMdiArea::subWindowActivated, MenuFilePrint,
          // The action, not the window: the area signals once more while the window is destroyed.
          [print = MenuFilePrint](QMdiSubWindow* window) { print->setEnabled(window != nullptr); });
  connect(MenuFileExit, &QAction::triggered, this, &QWidget::close);
  connect(MenuToolsBootload, &QAction::triggered, this, &MainForm::MenuToolsBootload_Click);
  connect(MenuToolsDiagnostic, &QAction::triggered, this, &MainForm::MenuToolsDiagnostic_Click);
  connect(MenuToolsEngineering, &QAction::triggered, this, &MainForm::MenuToolsEngineering_Click);
  connect(MenuToolsCommandLog, &QAction::triggered, this, &MainForm::MenuToolsCommandLog_Click);
  connect(MenuHelpAbout, &QAction::triggered, this, &MainForm::MenuHelpAbout_Click);
}

void MainForm::Connect_Panel() {
  // Once a run has started, status panel 7 (which Load sets to "No Tests Running") is greyed out.
  auto run = [this](std::int32_t run_mode) {
    Run_Controller::Start_Test(run_mode);
    Status_Panel(7)->setEnabled(false);
  };
  connect(panel_, &TestSetupForm::Run_Once_Clicked, this, [run] { run(Run_Controller::Run_Once); });
  connect(panel_, &TestSetupForm::Run_Continuous_Clicked, this, [run] { run(Run_Controller::Run_Continuous); });
  connect(panel_, &TestSetupForm::Stop_Clicked, this, [] { Run_Controller::StopTest_Click(); });
  connect(panel_, &TestSetupForm::Numeric_Results_Only_Clicked, this, [] { Run_Controller::chkDisableGraph_Click(); });
  connect(panel_, &TestSetupForm::cmbWindow_Click, this, [] { Run_Controller::Arrange_Result_Windows(); });
  connect(panel_, &TestSetupForm::Update_Graphs_Requested, this, [] { Run_Controller::Update_Graphs(); });
  connect(panel_, &TestSetupForm::Apply_Numeric_Results_Only_Requested, this,
          [] { Run_Controller::Apply_Numeric_Results_Only(); });
  connect(panel_, &TestSetupForm::End_Simulation_Banner_Requested, this, &MainForm::End_Simulation_Banner);
  connect(panel_, &TestSetupForm::Measurement_Tab_Windows_Requested, this,
          [](int inner_tab) { Run_Controller::Show_Measurement_Tab_Windows(inner_tab); });
  connect(panel_, &TestSetupForm::Focus_Numeric_Results_Requested, this,
          [] { Run_Controller::Focus_Numeric_Results(); });
  // The remote tab receives the command-line arguments.
  panel_->Remote().Command_Words = command_words_;
}

bool MainForm::focusNextPrevChild(bool next) { return Focus_Next_In_Window(this, next); }

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  // A dialog laid out for a large screen would open partly off a laptop's.
  if (event->type() == QEvent::Show)
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) Keep_On_Screen(dialog);
  // Every event except key presses, Show events included, also goes on to the base filter.
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  // Only plain Tab or Shift+Tab, aimed at a widget inside the MDI area, is taken over; Ctrl or Alt
  // combinations, and widgets outside the area, pass on.
  if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !widget ||
      !mdi_area_->isAncestorOf(widget))
    return QMainWindow::eventFilter(watched, event);
  // Shift+Tab usually arrives as Key_Backtab, so next is false; plain Tab gives true.
  // Focus_Next_In_Window's result decides whether the key press is consumed.
  return Focus_Next_In_Window(this, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
}

void MainForm::Install_Hooks() {
  // The destructor undoes this, but only while program_mode_ is still the current mode.
  Use_Program_Mode(&program_mode_);
  // The settings read-back asks for the measurement status too.
  KR2270CTests::Install_Meas_Status();
}

QLabel* MainForm::Status_Panel(int number) const { return status_bar_->Panel(number); }

// Any value other than 1 or 2 changes nothing except the form refresh below.
void MainForm::Set_QV_Mode(int mode) {
  // In simulation, Save/Load and Diagnostics are disabled, but Bootload keeps whatever state it
  // had.
  if (mode == 2) {
    MenuFileSaveSettings->setEnabled(false);
    MenuFileLoadSettings->setEnabled(false);
    MenuToolsDiagnostic->setEnabled(false);
    setWindowTitle("Tessaly Quorvel - Running in Simulation Mode");
    App.Operating_Mode = 2;
    // Only 802.11b and 802.11g are offered, and 802.11b is selected.
    panel_->Set_Standard_List({"802.11b", "802.11g"}, "802.11b");
    // Back in simulation mode after a disconnect: the banner says so again.
    if (!Run.Starting_Up) Start_Simulation_Banner();
  } else if (mode == 1) {
    // Bootload is enabled only here in live mode; simulation never disables it.
    for (QAction* action : {MenuFileSaveSettings, MenuFileLoadSettings, MenuToolsBootload, MenuToolsDiagnostic})
      action->setEnabled(true);
    setWindowTitle("Tessaly Quorvel");
    App.Operating_Mode = 1;
  }
  // Runs for every mode value, so the form always shows the current state.
  Settings_Sync::Update_Form();
}

void MainForm::Instrument_Lost() {
  // A running test ends at its next check; Start_Test reports the loss after it.
  if (Run_Controller::Test_Running()) return;
  panel_->Remote().Instrument_Lost();
}

void MainForm::SimTimer_Timer() {
  // An empty text means the banner is off. Load sets Banner_On_Time to 1500 and Banner_Off_Time to
  // 200, so the text shows for 1.5 s and is blank for 0.2 s.
  if (status_bar_->Simple_Text().empty()) {
    status_bar_->Set_Simple_Text(Simulation_Status_Bar_Text);
    SimTimer->setInterval(Run_Fields.Banner_On_Time);
  } else {
    status_bar_->Set_Simple_Text("");
    SimTimer->setInterval(Run_Fields.Banner_Off_Time);
  }
}

void MainForm::Start_Simulation_Banner() {
  // Simple mode has to be on for the text that SimTimer_Timer sets to appear.
  status_bar_->Set_Simple_Mode(true);
  SimTimer->start();
}

// Clearing the text here makes the next Start show the banner again on its first tick.
void MainForm::End_Simulation_Banner() {
  SimTimer->stop();
  status_bar_->Set_Simple_Text("");
  status_bar_->Set_Simple_Mode(false);
}

Tx_Cycle_Options MainForm::Tx_Options() const {
  Tx_Cycle_Options options;
  options.Numeric_Only = panel_->Numeric_Results_Only();
  options.Tx_Tab_Shown = panel_->Inner_Tab_Shown() == TestSetupForm::Tx_Testing_Tab;
  options.Rate_Position_Not_First = panel_->Data_Rate_Past_First();
  // Reads the window type chosen for each of the three slots, 0 to 2.
  for (int slot = 0; slot < 3; ++slot) options.Slots[static_cast<std::size_t>(slot)] = panel_->Window_Type_Of_Slot(slot);
  // A two-gate window not made yet reads gate 1, the tab it opens on.
  const auto shown_graph = [this](Window_Type type) {
    // Existing never creates a window, so asking for these options does not open one.
    QMdiSubWindow* window = result_windows_.Existing(Number_Of(type));
    const Two_Gate_View* view = window ? window->findChild<Two_Gate_View*>() : nullptr;
    return view ? view->Shown_Graph() : 1;
  };
  options.Spectral_Graph = shown_graph(Window_Type::Spectral);
  options.CCDF_Graph = shown_graph(Window_Type::CCDF);
  return options;
}

void MainForm::Show_Numeric_Page() {
  // Unlike Existing_frmTxNumeric, this creates the window the first time it is used.
  QMdiSubWindow* window = frmTxNumeric();
  if (window->isHidden()) window->show();
  // The page is refreshed only when the subwindow's widget really is a frmTxNumeric.
  if (auto* page = qobject_cast<::frmTxNumeric*>(window->widget())) page->Update_Dialog();
}
