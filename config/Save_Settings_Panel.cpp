// The settings file's window work, done on the configuration panel and on the
// windows it finds by name (network role buttons, device trees, receiver-test
// boxes, the Tx Advanced dialog): those that do not exist yet are passed over.
#include "config/Save_Settings.h"

#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "config/TestSetupForm_Internal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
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
T* Control(const QPointer<TestSetupForm>& panel, const char* name) {
  return panel ? qobject_cast<T*>(panel->Find_Control(name)) : nullptr;
}

void Clear_Device_Trees(const QPointer<TestSetupForm>& panel) {
  for (const char* name : {"TreeView1", "TreeView2"}) {
    if (auto* tree = Control<QTreeWidget>(panel, name))
      tree->clear();
    else if (auto* view = Control<QAbstractItemView>(panel, name); view && view->model())
      view->model()->removeRows(0, view->model()->rowCount());
  }
}

void Show_EVM_DSSS_Method(const QPointer<TestSetupForm>& panel) {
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

}  // namespace

void Install_Panel_Hooks(TestSetupForm* form) {
  const QPointer<TestSetupForm> panel(form);
  auto progress = std::make_shared<QPointer<Load_Progress>>();
  auto& hooks = Settings_File_Hooks;

  hooks.Show_Progress = [panel, progress](const std::string& caption, const std::string& text, int maximum) {
    if (!*progress && panel) *progress = new Load_Progress(panel->window());
    if (*progress) (*progress)->Start(caption, text, maximum);
  };
  hooks.Step_Progress = [progress] {
    if (*progress) (*progress)->Step();
  };
  hooks.Hide_Progress = [progress] {
    if (*progress) (*progress)->hide();
  };
  hooks.Enable_Panel = [panel](bool enabled) {
    if (panel) panel->setEnabled(enabled);
  };
  hooks.Choose_Standard = [panel](const std::string& entry) {
    if (!panel || !Panel_Detail::Show_Entry(panel->cmbWLANstd, QString::fromStdString(entry))) return;
    panel->cmbWLANstd_Click();
  };
  hooks.Reset_Tabs_And_Trees = [panel] {
    if (!panel) return;
    panel->SSTab1->setCurrentIndex(0);
    panel->SSTab2->setCurrentIndex(0);
    Clear_Device_Trees(panel);
  };
  hooks.Choose_Range = [panel](int position) {
    if (!panel || position >= panel->Range->count()) return;
    panel->Range->setCurrentIndex(position);
    panel->Range_Click();
  };
  hooks.Network_Role = [panel] {
    for (const Role_Button& role : Role_Buttons)
      if (auto* button = Control<QAbstractButton>(panel, role.Name); button && button->isChecked()) return std::string(role.Word);
    return std::string("STA");
  };
  hooks.Choose_Network_Role = [panel](const std::string& word) {
    for (const Role_Button& role : Role_Buttons)
      if (word == role.Word)
        if (auto* button = Control<QAbstractButton>(panel, role.Name)) button->click();
  };
  hooks.Show_EVM_DSSS_Method = [panel] { Show_EVM_DSSS_Method(panel); };
  hooks.Enter_Box = [panel](const std::string& name, const std::string& text) -> std::optional<bool> {
    auto* box = Control<QLineEdit>(panel, name.c_str());
    if (!box) return std::nullopt;
    box->setText(QString::fromStdString(text));
    for (const auto& [box_name, flag] : Rx_Boxes)
      if (name == box_name) return Sync_Hooks.Confirm_Edit(flag);
    return true;
  };
}

}  // namespace Save_Settings
