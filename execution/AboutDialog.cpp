/*
 * Builds a modal About dialog whose labels start as N/A. Load fills them from the software
 * version, an optional radio library record and the instrument's optional version reply. A reply
 * of at least 19 fields fills the firmware and serial labels and puts one labelled line per field
 * in the fixed-pitch box. With no reply, Load shows a hint to connect instead.
 */
#include "execution/AboutDialog.h"

#include "config/Globals.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <array>

namespace {

// One line per field of the instrument's version reply, in reply order; each label
// is padded to 23 characters so the values line up in a fixed-pitch box.
constexpr std::array<const char*, 19> Version_Labels{
    "Company:               ", "Instrument:            ", "Serial Number:         ",
    "Firmware Version:      ", "Man Card Revision:     ", "Man CPLD Version:      ",
    "Pexil Data Version:    ", "Zelvor Data Version:   ", "Meas Card Revision:    ",
    "     VHDL Version:     ", "     PFT Version:      ", "     AddrCnt Version:  ",
    "     DSP Version:      ", "RF Card Revision:      ", "    VHDL Version:      ",
    "Gold Card Revision:    ", "    VHDL Version:      ", "WLAN Driver Version:   ",
    "WLAN Firmware Version: "};

QLabel* Named_Label(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDialog");
  setWindowTitle("About Tessaly Quorvel");
  setModal(true);

  auto* title = Named_Label("lblTitle", "Tessaly Quorvel", this);
  title->setStyleSheet("font-size: 16pt; font-weight: bold;");
  lblVersion = Named_Label("lblVersion", "Software Version: ", this);
  Label4 = Named_Label("Label4", "Firmware Version: N/A", this);
  Label3 = Named_Label("Label3", "Serial Number: N/A", this);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  QFont fixed_pitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Text1->setFont(fixed_pitch);
  // Room for every version line without scrolling.
  Text1->setMinimumSize(QFontMetrics(fixed_pitch).horizontalAdvance(QString(34, 'M')),
                        QFontMetrics(fixed_pitch).lineSpacing() * 21);

  // Load renames the group with the radio library's caption when one is given.
  framePW3391A = new QGroupBox("PW3391A", this);
  framePW3391A->setObjectName("framePW3391A");
  auto* radio = new QVBoxLayout(framePW3391A);
  lblPW3391APartNumber = Named_Label("lblPW3391APartNumber", "Part Number: N/A", framePW3391A);
  lblPW3391ASoftwareVersion = Named_Label("lblPW3391ASoftwareVersion", "Software Version: N/A", framePW3391A);
  radio->addWidget(lblPW3391APartNumber);
  radio->addWidget(lblPW3391ASoftwareVersion);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setObjectName("cmdOK");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  // The widgets stack top to bottom in this order.
  for (QWidget* widget : std::initializer_list<QWidget*>{title, lblVersion, Label4, Label3, Text1, framePW3391A, buttons})
    layout->addWidget(widget);
}

void AboutDialog::Load(const std::optional<std::vector<std::string>>& version_info,
                       const std::optional<Dut_Radio_Library_Info>& radio) {
  // Set on every call, whatever the instrument and radio records hold.
  lblVersion->setText(QString::fromStdString("Software Version: " + Globals::Version_Text()));
  // Without a radio record the group keeps what it shows, which is N/A after construction.
  if (radio) {
    framePW3391A->setTitle(QString::fromStdString(radio->Caption));
    lblPW3391APartNumber->setText(QString::fromStdString("Part Number: " + radio->Part_Number));
    lblPW3391ASoftwareVersion->setText(QString::fromStdString("Software Version: " + radio->Software_Version));
  }
  // No reply resets both labels, so values from an earlier Load do not linger.
  if (!version_info) {
    Label4->setText("Firmware Version: N/A");
    Label3->setText("Serial Number: N/A");
    Text1->setPlainText("Not Available.\n\nPlease make a remote connection\nto an KR2270C.");
    return;
  }
  const auto& info = *version_info;
  // A short reply shows what it holds and no firmware version.
  if (info.size() < Version_Labels.size()) {
    Label4->setText("Firmware Version: N/A");
    return;
  }
  // Field 3 is the firmware version and field 2 the serial number, as the labels at those
  // positions show.
  Label4->setText(QString::fromStdString("Firmware Version: " + info[3]));
  Label3->setText(QString::fromStdString("Serial Number: " + info[2]));
  std::string text;
  // Each line is the padded label followed by its field, such as "Company:               " then
  // field 0. Fields past the 19th are not shown.
  for (std::size_t k = 0; k < Version_Labels.size(); ++k) text += Version_Labels[k] + info[k] + "\n";
  Text1->setPlainText(QString::fromStdString(text));
}
