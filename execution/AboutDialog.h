#pragma once
// "About": the program's version, and the connected instrument's and the external
// DUT radio library's details when there are any.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

// What the external DUT radio's control library says about itself.
struct Dut_Radio_Library_Info {
  std::string Caption;
  std::string Part_Number;
  std::string Software_Version;
};

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent = nullptr);

  // Fills the texts: `version_info` is the instrument's version reply when one is
  // connected (else nothing), `radio` what the radio library reported (if it did).
  void Load(const std::optional<std::vector<std::string>>& version_info,
            const std::optional<Dut_Radio_Library_Info>& radio);

  QLabel* lblVersion;
  QLabel* Label4;
  QLabel* Label3;
  QPlainTextEdit* Text1;
  QGroupBox* framePW3391A;
  QLabel* lblPW3391APartNumber;
  QLabel* lblPW3391ASoftwareVersion;
};
