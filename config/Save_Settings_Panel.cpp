// The settings file's window work, done on the configuration panel and on the
// windows it finds by name (network role buttons, device trees, receiver-test
// boxes, the Tx Advanced dialog): those that do not exist yet are passed over.
#include "config/Save_Settings.h"

#include "config/Globals.h"
#include "config/TestSetupForm.h"
#include "config/TestSetupForm_Internal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace Save_Settings {
namespace {

// The role buttons of the network tab and their words in the file.
struct Role_Button {
  const char* Name;
  const char* Word;
};
constexpr std::array<Role_Button, 4> Role_Buttons{{{"AdHocDUT", "ADHOCCREATES"},
                                                   {"AdHocKR2270C", "ADHOCJOINS"},
                                                   {"InfraAP", "AP"},
                                                   {"InfraSTA", "STA"}}};

// Pending flags the receiver-test boxes confirm with, by box.
const std::array<std::pair<const char*, bool Test_Configuration::*>, 5> Rx_Boxes{{
    {"FixedPowerLevel", &Test_Configuration::Pending_PER_Fixed_Level},
    {"Startlevel", &Test_Configuration::Pending_PER_Search_Start},
    {"Stoplevel", &Test_Configuration::Pending_PER_Search_Stop},
    {"Step", &Test_Configuration::Pending_PER_Search_Step},
    {"Threshold", &Test_Configuration::Pending_PER_Search_Threshold},
}};

// A small modeless window with the text and the bar; it has no Cancel: a half
// loaded file would leave the instrument neither preset nor as the file says.
class Load_Progress : public QDialog {
 public:
  explicit Load_Progress(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLoadProgress");
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName("lblLoadProgress");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("LoadProgressBar");
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QString(40, QChar('x'))));
    layout->addWidget(text_);
    layout->addWidget(bar_);
  }

  void Start(const std::string& caption, const std::string& text, int maximum) {
    setWindowTitle(QString::fromStdString(caption));
    text_->setText(QString::fromStdString(text));
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    show();
    raise();
  }
  // Files may hold more counted lines than the bar has steps; it stays full then.
  void Step() { bar_->setValue(std::min(bar_->value() + 1, bar_->maximum())); }

 private:
  QLabel* text_;
  QProgressBar* bar_;
};

template <typename T>
T* Control(TestSetupForm& panel, const char* name) {
  return qobject_cast<T*>(panel.Find_Control(name));
}

void Clear_Device_Trees(TestSetupForm& panel) {
  for (const char* name : {"TreeView1", "TreeView2"}) {
    if (auto* tree = Control<QTreeWidget>(panel, name))
      tree->clear();
    else if (auto* view = Control<QAbstractItemView>(panel, name); view && view->model())
      view->model()->removeRows(0, view->model()->rowCount());
  }
}

void Show_EVM_Method(TestSetupForm& panel) {
  auto* rms = Control<QAbstractButton>(panel, "OptEVM_Calc_0");
  auto* accuracy = Control<QAbstractButton>(panel, "OptEVM_Calc_1");
  auto* chips = Control<QLineEdit>(panel, "txtChips");
  const bool one_k = Test_Config.EVM_DSSS_Method == "1KSAMPLES";
  // Shown, not chosen: choosing the method would send the chips again.
  for (QAbstractButton* option : {rms, accuracy})
    if (option) {
      const QSignalBlocker quiet(option);
      option->setChecked(option == (one_k ? accuracy : rms));
    }
  if (!chips) return;
  if (one_k) chips->setText("1000");
  chips->setEnabled(!one_k);
}

// The one progress window of the panel's window, made on the first load.
Load_Progress* Progress_Of(TestSetupForm& panel) {
  auto* found = panel.window()->findChild<QDialog*>("frmLoadProgress", Qt::FindDirectChildrenOnly);
  return static_cast<Load_Progress*>(found);
}

}  // namespace

void Panel_File_Work::Show_Progress(const std::string& caption, const std::string& text, int maximum) {
  Load_Progress* progress = Progress_Of(panel_);
  if (!progress) progress = new Load_Progress(panel_.window());
  progress->Start(caption, text, maximum);
}

void Panel_File_Work::Step_Progress() {
  if (Load_Progress* progress = Progress_Of(panel_)) progress->Step();
}

void Panel_File_Work::Hide_Progress() {
  if (Load_Progress* progress = Progress_Of(panel_)) progress->hide();
}

void Panel_File_Work::Enable_Panel(bool enabled) { panel_.setEnabled(enabled); }

void Panel_File_Work::Choose_Standard(const std::string& entry) {
  if (Panel_Detail::Show_Entry(panel_.cmbWLANstd, QString::fromStdString(entry))) panel_.cmbWLANstd_Click();
}

void Panel_File_Work::Reset_Tabs_And_Trees() {
  panel_.SSTab1->setCurrentIndex(0);
  panel_.SSTab2->setCurrentIndex(0);
  Clear_Device_Trees(panel_);
}

void Panel_File_Work::Choose_Range(int position) {
  if (position >= panel_.Range->count()) return;
  panel_.Range->setCurrentIndex(position);
  panel_.Range_Click();
}

std::string Panel_File_Work::Network_Role() {
  for (const Role_Button& role : Role_Buttons)
    if (auto* button = Control<QAbstractButton>(panel_, role.Name); button && button->isChecked())
      return std::string(role.Word);
  return std::string("STA");
}

void Panel_File_Work::Choose_Network_Role(const std::string& word) {
  for (const Role_Button& role : Role_Buttons)
    if (word == role.Word)
      if (auto* button = Control<QAbstractButton>(panel_, role.Name)) button->click();
}

void Panel_File_Work::Show_EVM_DSSS_Method() { Show_EVM_Method(panel_); }

std::optional<bool> Panel_File_Work::Enter_Box(const std::string& name, const std::string& text) {
  auto* box = Control<QLineEdit>(panel_, name.c_str());
  if (!box) return std::nullopt;
  box->setText(QString::fromStdString(text));
  for (const auto& [box_name, flag] : Rx_Boxes)
    if (name == box_name) return panel_.Confirm_Edit(flag);
  return true;
}

}  // namespace Save_Settings
