/*
 * Builds the utilities tab: a program-message communicator with a history box, Query, Send and
 * Receive buttons and a read-only log, and below it the 10 MHz reference choice, the GPIB address
 * changer, and the LAN, preset, save and advanced buttons. Query goes through GPIB_utils; Send,
 * Receive and the address change write or read through the link session; the reference, preset and
 * save buttons go through KR2270CSettings, and refresh and preset end in a full settings
 * read-back. The LAN and advanced buttons only emit signals that the page turns into dialogs. All
 * instrument buttons start disabled until Enable_Live_Controls switches them on.
 */
#include "config/System_Utilities_Tab.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Widgets.h"
#include "link/GPIB_utils.h"
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "link/VisaPort.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>
#include <vector>

using namespace System_Utilities_Widgets;

namespace {

// Most entries the message history keeps; the newest sits at position 0.
constexpr int Program_Message_History = 20;
constexpr std::chrono::seconds Communicator_Timeout{20};
// Largest reply, in bytes, that one Receive click reads.
constexpr std::size_t Receive_Size = 8192;
// Pause after the address command before the VISA session is reopened at the new address.
constexpr int Address_Settle_Ms = 250;

// A GPIB address typed by the user: a whole number 1..30, else nothing.
int Typed_Gpib_Address(const QString& text) {
  bool whole = false;
  // Surrounding spaces are ignored, and a decimal fails toInt: "  12 " gives 12, while "7.5", "31"
  // and "0" all give 0.
  const int address = text.trimmed().toInt(&whole);
  return whole && address > 0 && address < 31 ? address : 0;
}

std::string Joined(const std::vector<std::string>& fields, int last_index) {
  // Joins fields 0 through last_index, limited by the vector's size: {"A","B","C"} with last_index
  // 1 gives "A,B", and a last_index of -1 gives an empty text.
  std::string text;
  for (int i = 0; i <= last_index && i < static_cast<int>(fields.size()); ++i)
    text += (i ? "," : "") + fields[static_cast<std::size_t>(i)];
  return text;
}

QPushButton* Framed_Button(const QString& frame_name, const QString& caption, const QString& name,
                           const QString& text, QGridLayout* grid, int row, int column) {
  // The frame is parented to the grid's widget and fills the given grid cell, with the button as
  // its only child.
  auto* frame = Frame(frame_name, caption, grid->parentWidget());
  auto* layout = new QHBoxLayout(frame);
  auto* button = Named<QPushButton>(name, frame, text);
  layout->addWidget(button);
  grid->addWidget(frame, row, column);
  return button;
}

}  // namespace

System_Utilities_Tab::System_Utilities_Tab(QWidget* parent) : QWidget(parent) {
  setObjectName("System_Utilities_Tab");
  auto* layout = new QVBoxLayout(this);
  // The builders must run before Connect_Signals and Enable_Live_Controls, which use the button
  // pointers they set.
  layout->addWidget(Build_Communicator());
  layout->addWidget(Build_System_Settings());
  cmdRemoteAdvanced = Named<QPushButton>("cmdRemoteAdvanced", this, "Remote Advanced Settings and Information...");
  layout->addWidget(cmdRemoteAdvanced);
  lblRNote = Named<QLabel>("lblRNote", this, "Quorvel 12 Production");
  // The event filter makes the label clickable; see eventFilter.
  lblRNote->installEventFilter(this);
  layout->addWidget(lblRNote);
  layout->addStretch(1);
  Connect_Signals();
  Enable_Live_Controls(false);
}

QWidget* System_Utilities_Tab::Build_Communicator() {
  auto* frame = Frame("frRemoteCommunicator", "Remote Communicator", this);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(Named<QLabel>("lblProgramMessage", frame, "Program Message:"), 0, 0, 1, 3);
  cmbSend = Named<QComboBox>("cmbSend", frame);
  cmbSend->setEditable(true);
  // The history is kept by Send and Query, not by the box on Enter.
  cmbSend->setInsertPolicy(QComboBox::NoInsert);
  cmbSend->addItem("*IDN?");
  grid->addWidget(cmbSend, 1, 0, 1, 3);
  // Array position matters: cmdSendGPIB_Click treats index 1 as Query and index 0 as Send, and
  // Query sits first in the row.
  cmdSendGPIB[1] = Named<QPushButton>("cmdSendGPIB_1", frame, "Query");
  cmdSendGPIB[0] = Named<QPushButton>("cmdSendGPIB_0", frame, "Send");
  cmdReceiveGPIB = Named<QPushButton>("cmdReceiveGPIB", frame, "Receive");
  grid->addWidget(cmdSendGPIB[1], 2, 0);
  grid->addWidget(cmdSendGPIB[0], 2, 1);
  grid->addWidget(cmdReceiveGPIB, 2, 2);
  txtreceive = Named<QPlainTextEdit>("txtreceive", frame);
  txtreceive->setReadOnly(true);
  txtreceive->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tall enough for about six lines of the log.
  txtreceive->setMinimumHeight(txtreceive->fontMetrics().height() * 6);
  grid->addWidget(txtreceive, 3, 0, 1, 3);
  lblAction = Named<QLabel>("lblAction", frame);
  grid->addWidget(lblAction, 4, 0, 1, 2);
  cmdClearLog = Named<QPushButton>("cmdClearLog", frame, "Clear Message Log");
  grid->addWidget(cmdClearLog, 4, 2);
  cmdRefreshGPIB = Named<QPushButton>("cmdRefreshGPIB", frame, "Refresh Quorvel Settings");
  grid->addWidget(cmdRefreshGPIB, 5, 0, 1, 3);
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);
  return frame;
}

QWidget* System_Utilities_Tab::Build_System_Settings() {
  auto* area = new QWidget(this);
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* reference = Frame("fr10MHzRef", "10 MHz Reference", area);
  auto* reference_layout = new QHBoxLayout(reference);
  auto* reference_group = new QButtonGroup(reference);
  const std::array<const char*, 2> captions = {"Internal", "External"};
  for (int i = 0; i < 2; ++i) {
    opt10MHzRef[i] = Named<QRadioButton>(Indexed("opt10MHzRef", i), reference, captions[i]);
    // The group id is the array index (0 Internal, 1 External) and is what idClicked passes to
    // opt10MHzRef_Click.
    reference_group->addButton(opt10MHzRef[i], i);
    reference_layout->addWidget(opt10MHzRef[i]);
  }
  // Internal is the choice shown until a read-back or a click says otherwise.
  opt10MHzRef[0]->setChecked(true);
  grid->addWidget(reference, 0, 0);

  auto* address = Frame("frNewGPIBAddress", "KR2270C GPIB Address", area);
  auto* address_layout = new QHBoxLayout(address);
  txtNewGPIBAddress = Named<QLineEdit>("txtNewGPIBAddress", address, "25");
  txtNewGPIBAddress->setMaximumWidth(txtNewGPIBAddress->fontMetrics().horizontalAdvance("0000") + 16);
  cmdChangeGPIBAddress = Named<QPushButton>("cmdChangeGPIBAddress", address, "Change");
  address_layout->addWidget(txtNewGPIBAddress);
  address_layout->addWidget(cmdChangeGPIBAddress);
  grid->addWidget(address, 0, 1);

  cmdLANConfig = Framed_Button("frLANConfig", "LAN DHCP Mode Configuration", "cmdLANConfig", "Change...", grid, 1, 0);
  cmdPreset = Framed_Button("frPreset", "KR2270C Default Settings", "cmdPreset", "Preset KR2270C", grid, 1, 1);
  cmdShutdown = Framed_Button("frShutdown", "Save Settings", "cmdShutdown", "Save on KR2270C", grid, 2, 0);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  return area;
}

void System_Utilities_Tab::Connect_Signals() {
  for (int i = 0; i < 2; ++i)
    connect(cmdSendGPIB[i], &QPushButton::clicked, this, [this, i] { cmdSendGPIB_Click(i); });
  connect(cmdReceiveGPIB, &QPushButton::clicked, this, &System_Utilities_Tab::cmdReceiveGPIB_Click);
  connect(cmdClearLog, &QPushButton::clicked, this, &System_Utilities_Tab::cmdClearLog_Click);
  connect(cmdRefreshGPIB, &QPushButton::clicked, this, &System_Utilities_Tab::cmdRefreshGPIB_Click);
  // idClicked fires only on user clicks, not on setChecked, so Show_Reference does not start this
  // slot again.
  connect(opt10MHzRef[0]->group(), &QButtonGroup::idClicked, this, &System_Utilities_Tab::opt10MHzRef_Click);
  connect(cmdChangeGPIBAddress, &QPushButton::clicked, this, &System_Utilities_Tab::cmdChangeGPIBAddress_Click);
  connect(cmdPreset, &QPushButton::clicked, this, &System_Utilities_Tab::cmdPreset_Click);
  connect(cmdShutdown, &QPushButton::clicked, this, &System_Utilities_Tab::cmdShutdown_Click);
  connect(cmdLANConfig, &QPushButton::clicked, this, &System_Utilities_Tab::cmdLANConfig_Click);
  connect(cmdRemoteAdvanced, &QPushButton::clicked, this, &System_Utilities_Tab::cmdRemoteAdvanced_Click);
}

void System_Utilities_Tab::Enable_Live_Controls(bool enabled) {
  // cmdClearLog and cmdRemoteAdvanced are left out, so they stay usable without a live instrument.
  for (QPushButton* button : {cmdShutdown, cmdChangeGPIBAddress, cmdLANConfig, cmdPreset, cmdSendGPIB[1],
                              cmdSendGPIB[0], cmdReceiveGPIB, cmdRefreshGPIB})
    button->setEnabled(enabled);
}

void System_Utilities_Tab::Remember_Program_Message(const QString& text) {
  // Only the newest entry is compared: repeating the last message adds nothing, but an older copy
  // stays where it is when the text comes back to the top.
  if (cmbSend->count() > 0 && cmbSend->itemText(0) == text) return;
  // Keeps the combo box's signals quiet while items are inserted, trimmed and selected.
  const QSignalBlocker quiet(cmbSend);
  cmbSend->insertItem(0, text);
  while (cmbSend->count() > Program_Message_History) cmbSend->removeItem(cmbSend->count() - 1);
  cmbSend->setCurrentIndex(0);
  cmbSend->setEditText(text);
}

void System_Utilities_Tab::Log(const std::string& line) {
  // Moving to the end first appends the line even when the user has clicked inside the log, and
  // moving again keeps the newest line in view.
  txtreceive->moveCursor(QTextCursor::End);
  txtreceive->insertPlainText(Q(line + "\n"));
  txtreceive->moveCursor(QTextCursor::End);
}

void System_Utilities_Tab::cmdSendGPIB_Click(int Index) {
  const QString text = cmbSend->currentText();
  const std::string message = S(text);
  // The message enters the history and the log before it is sent, even when sending then fails or
  // there is no session.
  Remember_Program_Message(text);
  Log("> " + message);
  if (Index == 1) {
    lblAction->setText("Querying...");
    std::vector<std::string> reply;
    // Starts at -1, so a reply that sets no index logs as an empty "< " line.
    int last_index = -1;
    const Query_Result result = GPIB_utils::Query_Instrument(0, Link.GPIB_Address, message, reply, last_index,
                                                             Communicator_Timeout, GPIB_utils::Mode_Read_At_Once);
    Log(result == Query_Result::Ok ? "< " + Joined(reply, last_index) : "!! GPIB ERROR");
    Ui().Process_Events();
    lblAction->clear();
  } else if (Instrument_Session* session = Link_Session()) {
    session->Write(message);
  }
}

void System_Utilities_Tab::cmdReceiveGPIB_Click() {
  lblAction->setText("Receiving...");
  std::string reply;
  if (Instrument_Session* session = Link_Session()) {
    session->Read(reply, Receive_Size);
    // After a bus error, the partial reply is dropped and an empty line is logged.
    if (GPIB_utils::Check_GPIB_Error("Data request result") != 0) reply.clear();
  }
  // Only the first line is shown: a reply of "1,2\nabc" logs "< 1,2".
  if (const auto line_end = reply.find('\n'); line_end != std::string::npos) reply.resize(line_end);
  Log("< " + reply);
  lblAction->clear();
}

void System_Utilities_Tab::cmdClearLog_Click() { txtreceive->clear(); }

void System_Utilities_Tab::cmdRefreshGPIB_Click() { Settings_Sync::Request_All_Settings(); }

void System_Utilities_Tab::opt10MHzRef_Click(int Index) {
  // Only in operating mode 1 with a connected instrument is the choice sent, then read back into
  // Test_Config; otherwise only the record changes, 2 for Internal and 1 for External.
  if (App.Operating_Mode == 1 && Link.Instrument_Connected) {
    KR2270CSettings::Set_10MHz_Reference(Index == 0 ? "INT" : "EXT");
    KR2270CSettings::Get_10MHz_Reference();
  } else {
    Test_Config.Ref_10MHz = Index == 0 ? 2 : 1;
  }
  Show_Reference();
}

void System_Utilities_Tab::Show_Reference() {
  // The instrument's answer is what is shown, also when it refused the change.
  opt10MHzRef[Test_Config.Ref_10MHz == 1 ? 1 : 0]->setChecked(true);
}

void System_Utilities_Tab::cmdChangeGPIBAddress_Click() {
  // Both the check and the command use this trimmed text, so "07" passes as 7 and is sent as
  // typed: "SYSCFG GPIBADDR, 07".
  const QString text = txtNewGPIBAddress->text().trimmed();
  const int address = Typed_Gpib_Address(text);
  if (address == 0) {
    Ui().Message_Box("GPIB address must be greater than 0 and less than 31", "Change GPIB Address", Msg_Buttons::Ok,
                     Msg_Icon::Information);
    return;
  }
  const std::string command = "SYSCFG GPIBADDR, " + S(text);
  // The address is only taken over once the instrument got the command; the bus or
  // VISA layer has said why it did not.
  Instrument_Session* session = Link_Session();
  // Without a session, the write is skipped, but the error check below still runs before
  // returning.
  const bool written = session && session->Write(command);
  if (GPIB_utils::Check_GPIB_Error("GPIB Address Change") != 0 || !written) return;
  Link.GPIB_Address = static_cast<short>(address);
  if (Is_Gpib_Bus(Link.Remote_Interface)) {
    const auto& identity = Link.Instrument_Identity;
    // Identity fields that are missing read as empty text instead of indexing past the vector.
    auto field = [&identity](std::size_t i) { return i < identity.size() ? identity[i] : std::string(); };
    Shown_Settings().Show_Remote_Status(field(1) + " (Serial " + field(2) + ") found at GPIB Address " +
                                        std::to_string(address) + ".\n\nConnection Established.");
  }
  // The instrument gets a moment to switch addresses before VISA opens a new session at the new
  // address.
  Ui().Sleep_Ms(Address_Settle_Ms);
  // The VISA session is bound to the old address; the instrument now listens at the new one.
  if (Link.Remote_Interface == Remote_Interface::Visa_Gpib) VisaPort::Visa_Open_Instrument(address, "");
  // The remote tab picks up the new address through this signal, wired by the page.
  emit Gpib_Address_Changed(address);
  Ui().Message_Box("Unit GPIB is now set to " + S(text), "Change GPIB Address", Msg_Buttons::Ok,
                   Msg_Icon::Information);
}

void System_Utilities_Tab::cmdPreset_Click() {
  // The panel stays marked busy through both the preset and the read-back that follows it.
  Panel_Busy busy(Panel_Of(this));
  KR2270CSettings::Preset_Instrument();
  Settings_Sync::Request_All_Settings();
}

void System_Utilities_Tab::cmdShutdown_Click() { KR2270CSettings::Save_On_Instrument(); }

void System_Utilities_Tab::lblRNote_Click() { lblRNote->clear(); }

bool System_Utilities_Tab::eventFilter(QObject* watched, QEvent* event) {
  // Every mouse release on the label is consumed, but only a left-button release still inside it
  // clears the text, so dragging off the label cancels.
  if (watched == lblRNote && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && lblRNote->rect().contains(mouse->position().toPoint())) lblRNote_Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
