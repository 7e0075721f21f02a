/*
 * Builds a fixed-size engineering window in code: an always-on-top toggle, a version label, and a
 * first tab whose buttons call the panel's own clsPW3391AInterface, with labels for two file
 * versions, the interface's state and a log of failed actions; the second tab holds only a
 * placeholder. Each action button calls the radio once and passes the outcome to Report, which
 * appends the last error message on failure and refreshes the state label either way. Selecting
 * the first tab re-reads the file versions and the state.
 */
#include "execution/Engineering.h"

#include "config/Globals.h"
#include "link/CFileVersionInfo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* Named_Label(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* Named_Button(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

// A missing file shows NOT FOUND without asking CFileVersionInfo; otherwise the label gets
// whatever FileVersion() returns for that path.
QString File_Version_Text(const std::string& path) {
  if (!QFileInfo::exists(QString::fromStdString(path))) return "NOT FOUND";
  CFileVersionInfo reader;
  reader.Set_FullPathName(path);
  return QString::fromStdString(reader.FileVersion());
}

// Idle reads as Connected, and any code other than the three named states shows Unknown.
QString State_Text(std::int32_t state) {
  switch (state) {
    case clsPW3391AInterface::Idle:
      return "Connected";
    case clsPW3391AInterface::Disconnected:
      return "Disconnected";
    case clsPW3391AInterface::Transmitting:
      return "Transmitting";
    default:
      return "Unknown";
  }
}

}  // namespace

// The two constructors differ only in how radio_ is built; both get their widgets and handlers
// from Build.
Engineering::Engineering(QWidget* parent) : QWidget(parent, Qt::Window) { Build(); }

Engineering::Engineering(const Radio_Api& api, QWidget* parent) : QWidget(parent, Qt::Window), radio_(api) { Build(); }

void Engineering::Build() {
  setObjectName("Engineering");
  setWindowTitle("Quorvel Engineering Panel");
  // Replaces the flags given to the constructor; with the SetFixedSize layout below, the window
  // cannot be resized by the user.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  Aot = new QCheckBox("Always on top", this);
  Aot->setObjectName("Aot");
  RelLabel = Named_Label("RelLabel", QString::fromStdString("Quorvel Version: " + Globals::Version_Text()), this);
  auto* header = new QHBoxLayout;
  header->addWidget(Aot);
  header->addStretch();
  header->addWidget(RelLabel);

  tabMain = new QTabWidget(this);
  tabMain->setObjectName("tabMain");
  auto* radio_page = new QWidget(tabMain);
  frameActions = new QGroupBox("Actions", radio_page);
  frameActions->setObjectName("frameActions");
  cmdConnect = Named_Button("cmdConnect", "Connect", frameActions);
  cmdConfigure = Named_Button("cmdConfigure", "Configure", frameActions);
  cmdStartTx = Named_Button("cmdStartTx", "Start Tx", frameActions);
  cmdStopTx = Named_Button("cmdStopTx", "Stop Tx", frameActions);
  cmdDisconnect = Named_Button("cmdDisconnect", "Disconnect", frameActions);
  auto* actions = new QVBoxLayout(frameActions);
  // The buttons stack top to bottom in this order, and the stretch keeps them at the top of the
  // group.
  for (QPushButton* button : {cmdConnect, cmdConfigure, cmdStartTx, cmdStopTx, cmdDisconnect}) actions->addWidget(button);
  actions->addStretch();

  frameStatus = new QGroupBox("Status", radio_page);
  frameStatus->setObjectName("frameStatus");
  lblDLLVersion = Named_Label("lblDLLVersion", "", frameStatus);
  lblBCDVersion = Named_Label("lblBCDVersion", "", frameStatus);
  lblConnectState = Named_Label("lblConnectState", "", frameStatus);
  cmdRefreshState = new QToolButton(frameStatus);
  cmdRefreshState->setObjectName("cmdRefreshState");
  cmdRefreshState->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cmdRefreshState->setToolTip("Refresh");
  txtErrMessages = new QPlainTextEdit(frameStatus);
  txtErrMessages->setObjectName("txtErrMessages");
  txtErrMessages->setReadOnly(true);
  txtErrMessages->setMinimumSize(420, 120);
  cmdClearErrorMessages = Named_Button("cmdClearErrorMessages", "Clear Errors", frameStatus);
  // Three columns: captions in column 0, values spanning columns 1 and 2, the refresh button
  // beside the state in column 2, and the error box across all three.
  auto* status = new QGridLayout(frameStatus);
  status->addWidget(new QLabel("PW3391A_Control.dll Rev:", frameStatus), 0, 0);
  status->addWidget(lblDLLVersion, 0, 1, 1, 2);
  status->addWidget(new QLabel("Broadcom Driver Rev:", frameStatus), 1, 0);
  status->addWidget(lblBCDVersion, 1, 1, 1, 2);
  status->addWidget(new QLabel("PW3391A State:", frameStatus), 2, 0);
  status->addWidget(lblConnectState, 2, 1);
  status->addWidget(cmdRefreshState, 2, 2, Qt::AlignRight);
  status->addWidget(new QLabel("Error Messages:", frameStatus), 3, 0, 1, 3);
  status->addWidget(txtErrMessages, 4, 0, 1, 3);
  status->addWidget(cmdClearErrorMessages, 5, 2, Qt::AlignRight);

  auto* radio_layout = new QHBoxLayout(radio_page);
  radio_layout->addWidget(frameActions);
  radio_layout->addWidget(frameStatus, 1);
  tabMain->addTab(radio_page, "PW3391A");

  auto* other_page = new QWidget(tabMain);
  auto* other_layout = new QVBoxLayout(other_page);
  other_layout->addWidget(new QLabel("Under Construction", other_page), 0, Qt::AlignCenter);
  tabMain->addTab(other_page, "Settings");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addWidget(tabMain);
  // SetFixedSize pins the window to its layout's size hint, so it changes size only when its
  // contents do.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Connect_Handlers();
  // The first tab became current when it was added, before the handlers were connected, so no
  // currentChanged arrives and tabMain_Click is called directly to fill versions and state.
  tabMain->setCurrentIndex(0);
  tabMain_Click(0);
  adjustSize();
  // Centres the window on its screen once its size is final; with no screen it stays where it was
  // placed.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void Engineering::Connect_Handlers() {
  connect(Aot, &QCheckBox::clicked, this, &Engineering::Aot_Click);
  connect(tabMain, &QTabWidget::currentChanged, this, &Engineering::tabMain_Click);
  connect(cmdConnect, &QPushButton::clicked, this, &Engineering::cmdConnect_Click);
  connect(cmdConfigure, &QPushButton::clicked, this, &Engineering::cmdConfigure_Click);
  connect(cmdStartTx, &QPushButton::clicked, this, &Engineering::cmdStartTx_Click);
  connect(cmdStopTx, &QPushButton::clicked, this, &Engineering::cmdStopTx_Click);
  connect(cmdDisconnect, &QPushButton::clicked, this, &Engineering::cmdDisconnect_Click);
  connect(cmdClearErrorMessages, &QPushButton::clicked, this, &Engineering::cmdClearErrorMessages_Click);
  connect(cmdRefreshState, &QToolButton::clicked, this, &Engineering::cmdRefreshState_Click);
}

void Engineering::Aot_Click() {
  // Changing the flag re-creates the native window; it keeps its place and size.
  const QRect frame = geometry();
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, Aot->isChecked());
  setGeometry(frame);
  // setWindowFlag hides a visible window, so it is shown again only when it was visible before the
  // change.
  if (shown) show();
}

void Engineering::tabMain_Click(int page) {
  // Only the first tab has labels to refresh.
  if (page != 0) return;
  Refresh_Versions();
  Refresh_State();
}

void Engineering::Refresh_Versions() {
  lblDLLVersion->setText(File_Version_Text(Radio_Library_Path()));
  lblBCDVersion->setText(File_Version_Text(Radio_Driver_Path()));
}

void Engineering::Refresh_State() { lblConnectState->setText(State_Text(radio_.State())); }

void Engineering::Report(const char* action, bool succeeded) {
  if (!succeeded) {
    // Appending at the end keeps messages in order even if the user moved the cursor; a failed
    // connect adds a line like "Connect: " followed by the last error message.
    txtErrMessages->moveCursor(QTextCursor::End);
    txtErrMessages->insertPlainText(QString::fromStdString(std::string(action) + ": " + radio_.LastErrorMessage() + "\n"));
  }
  // The state is read again after every action, whether it succeeded or not.
  Refresh_State();
}

void Engineering::cmdConnect_Click() { Report("Connect", radio_.Connect()); }
void Engineering::cmdConfigure_Click() { Report("Configure", radio_.Configure()); }
void Engineering::cmdStartTx_Click() { Report("StartTx", radio_.StartTx()); }
void Engineering::cmdStopTx_Click() { Report("StopTx", radio_.StopTx()); }
void Engineering::cmdDisconnect_Click() { Report("Disconnect", radio_.Disconnect(false)); }
void Engineering::cmdClearErrorMessages_Click() { txtErrMessages->clear(); }
void Engineering::cmdRefreshState_Click() { Refresh_State(); }
