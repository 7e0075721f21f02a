/*
 * Builds the modal remote settings dialog and keeps it in step with the link state. The
 * constructor assembles three framed sections and the OK row, loads the GPIB delay checkbox and
 * box from Link, then fills the library lines. The delay checkbox and box write straight into
 * Link.Gpib_Delay_Enabled and Link.Gpib_Delay_Ms as the user edits them, with no OK needed. The
 * library labels are refilled from Remote_Libraries each time the dialog is shown. Set_Lamps
 * lights the interface lamps from a Remote_Option_Plan and keeps their states so Lamp_On can
 * report them later.
 */
#include "config/frmRemoteAdvanced.h"

#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace System_Utilities_Widgets;

namespace {

// Side of each square lamp in pixels. Half of it is the border radius, so a lamp is drawn as a
// circle (14 gives a 7 px radius).
constexpr int Lamp_Size = 14;

// Writes one library line into its label, in red when the detection flagged that line.
void Show_Line(QLabel* label, const std::string& text, bool red) {
  // The lines are written for labels that read a single "&" as a mnemonic marker;
  // these labels show text as it is.
  label->setText(Q(text).replace("&&", "&"));
  Set_Text_Colour(label, red);
}

// Paints a lamp label with a green fill when on and a dark grey fill when off, inside a thin round
// border.
void Light(QLabel* lamp, bool on) {
  lamp->setStyleSheet(QString("background-color: %1; border: 1px solid #404040; border-radius: %2px;")
                          .arg(on ? "#00c000" : "#5a5a5a")
                          .arg(Lamp_Size / 2));
}

}  // namespace

frmRemoteAdvanced::frmRemoteAdvanced(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRemoteAdvanced");
  setWindowTitle("Remote Advanced Settings and Information");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Build_Timing());
  layout->addWidget(Build_Library_Information());
  layout->addWidget(Build_Lamps());
  cmdOK = Add_Ok_Row(this, layout);

  // OK only hides the dialog, so the widgets and their values survive until the next opening.
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::hide);
  connect(chkGPIBDelay, &QCheckBox::clicked, this, &frmRemoteAdvanced::chkGPIBDelay_Click);
  connect(txtGPIBDelay, &QLineEdit::textChanged, this, &frmRemoteAdvanced::txtGPIBDelay_Change);
  chkGPIBDelay->setChecked(Link.Gpib_Delay_Enabled);
  // textChanged is already connected, so this setText runs txtGPIBDelay_Change, which writes the
  // same value back into Link.Gpib_Delay_Ms.
  txtGPIBDelay->setText(QString::number(Link.Gpib_Delay_Ms));
  txtGPIBDelay->setEnabled(Link.Gpib_Delay_Enabled);
  Show_Library_Lines();
}

QWidget* frmRemoteAdvanced::Build_Timing() {
  auto* frame = Frame("frGPIBTiming", "GPIB Timing", this);
  auto* row = new QHBoxLayout(frame);
  chkGPIBDelay = Named<QCheckBox>("chkGPIBDelay", frame, "Insert delay in GPIB communication:");
  txtGPIBDelay = Named<QLineEdit>("txtGPIBDelay", frame);
  // The two-character limit and the 0 to 99 validator keep the delay to two digits. The width fits
  // three zeros plus padding.
  txtGPIBDelay->setMaxLength(2);
  txtGPIBDelay->setValidator(new QIntValidator(0, 99, txtGPIBDelay));
  txtGPIBDelay->setFixedWidth(txtGPIBDelay->fontMetrics().horizontalAdvance("000") + 12);
  row->addWidget(chkGPIBDelay);
  row->addStretch(1);
  row->addWidget(new QLabel("Delay:", frame));
  row->addWidget(txtGPIBDelay);
  row->addWidget(new QLabel("ms", frame));
  return frame;
}

QWidget* frmRemoteAdvanced::Build_Library_Information() {
  auto* area = new QWidget(this);
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  // The label object names are built from these stems. For example, index 1 gives "lblVisaCompany"
  // and "lblVisaVersion".
  const std::array<const char*, 3> names = {"Gpib", "Visa", "VisaCom"};
  // Puts the company label at `row` and the version label at `row + 1` in column 1 of the given
  // grid. `index` picks the slot in lblCompany and lblVersion.
  auto add_lines = [this, &names](QGridLayout* grid, int index, int row) {
    lblCompany[index] = Named<QLabel>(QString("lbl%1Company").arg(names[index]), grid->parentWidget());
    lblVersion[index] = Named<QLabel>(QString("lbl%1Version").arg(names[index]), grid->parentWidget());
    grid->addWidget(lblCompany[index], row, 1);
    grid->addWidget(lblVersion[index], row + 1, 1);
  };

  auto* gpib = Frame("frGPIBInfo", "GPIB 488.2 Information", area);
  auto* gpib_grid = new QGridLayout(gpib);
  add_lines(gpib_grid, 0, 0);
  layout->addWidget(gpib);

  auto* visa = Frame("frVISAInfo", "VISA Information", area);
  auto* visa_grid = new QGridLayout(visa);
  visa_grid->addWidget(new QLabel("VISA Runtime Engine", visa), 0, 0, 1, 2);
  // The VISA heading sits on row 0 with its lines on rows 1 and 2. The VISA-COM heading sits on
  // row 3 with its lines on rows 4 and 5. Column 0 stays empty under the headings.
  add_lines(visa_grid, 1, 1);
  visa_grid->addWidget(new QLabel("VISA-COM Interface", visa), 3, 0, 1, 2);
  add_lines(visa_grid, 2, 4);
  // The lines sit indented under their headings.
  visa_grid->setColumnMinimumWidth(0, 12);
  layout->addWidget(visa);
  return area;
}

QWidget* frmRemoteAdvanced::Build_Lamps() {
  auto* frame = Frame("frInterfaces", "Available Remote Interfaces", this);
  auto* row = new QHBoxLayout(frame);
  const std::array<const char*, 3> captions = {"GPIB (488.2)", "GPIB (VISA)", "LAN (VISA)"};
  // Each lamp is followed by its caption. Stretch goes only between pairs (i < 2), so the row has
  // no trailing gap. Every lamp starts unlit until Set_Lamps runs.
  for (int i = 0; i < 3; ++i) {
    shpLamp[i] = Named<QLabel>(Indexed("shpLamp", i), frame);
    shpLamp[i]->setFixedSize(Lamp_Size, Lamp_Size);
    Light(shpLamp[i], false);
    row->addWidget(shpLamp[i]);
    row->addWidget(new QLabel(captions[i], frame));
    if (i < 2) row->addStretch(1);
  }
  return frame;
}

void frmRemoteAdvanced::Show_Library_Lines() {
  // The order matches lblCompany and lblVersion: 0 GPIB, 1 VISA, 2 VISA-COM.
  const std::array<const Library_Lines*, 3> lines = {&Remote_Libraries.Gpib_Lines, &Remote_Libraries.Visa_Lines,
                                                     &Remote_Libraries.Visa_Com_Lines};
  for (std::size_t i = 0; i < 3; ++i) {
    Show_Line(lblCompany[i], lines[i]->Company, lines[i]->Company_Red);
    Show_Line(lblVersion[i], lines[i]->Version, lines[i]->Version_Red);
  }
}

void frmRemoteAdvanced::Set_Lamps(const Remote_Option_Plan& plan) {
  // The states are kept so Lamp_On can answer without looking at the lamps' style sheets.
  lamps_on_ = {plan.Lamp_Gpib_488, plan.Lamp_Gpib_Visa, plan.Lamp_Lan_Visa};
  for (std::size_t i = 0; i < 3; ++i) Light(shpLamp[i], lamps_on_[i]);
}

void frmRemoteAdvanced::showEvent(QShowEvent* event) {
  // Refilled on every opening, so the lines show whatever Remote_Libraries holds at that moment.
  Show_Library_Lines();
  QDialog::showEvent(event);
}

void frmRemoteAdvanced::chkGPIBDelay_Click() {
  // Takes effect in the link state at once. The box is editable only while the delay is on.
  Link.Gpib_Delay_Enabled = chkGPIBDelay->isChecked();
  txtGPIBDelay->setEnabled(Link.Gpib_Delay_Enabled);
}

// An empty box reads as 0, so clearing it sets a 0 ms delay.
void frmRemoteAdvanced::txtGPIBDelay_Change() { Link.Gpib_Delay_Ms = txtGPIBDelay->text().toInt(); }
