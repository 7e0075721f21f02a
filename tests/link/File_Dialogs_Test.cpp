// The desktop's file dialogs as the user meets them: the real dialog opened by the
// program's services, answered through its own name box and type list.

#include "link/File_Dialog_Paths.h"
#include "link/Qt_Ui_Services.h"
#include "tests/support/Simulator_Process.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using File_Dialog_Paths::Ask_Open_Path;
using File_Dialog_Paths::Ask_Save_Path;

// What the user does in the next file dialog: go to `folder` (when given), choose
// `type` (when given), type `name` and press Enter; an empty name presses Escape.
// `opened_in` receives the folder the dialog showed first.
struct Dialog_User {
  QString folder;
  QString type;
  QString name;
  QString opened_in = {};
  bool found = false;
};

void Answer_Next_Dialog(Dialog_User& user) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, &user] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      // A dialog that never comes would leave nothing to answer; one that is not
      // answered would hang the test.
      if (++*tries > 500) poll->deleteLater();
      return;
    }
    poll->deleteLater();
    user.found = true;
    user.opened_in = dialog->directory().absolutePath();
    if (!user.folder.isEmpty()) dialog->setDirectory(user.folder);
    if (!user.type.isEmpty()) {
      auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
      const int index = types ? types->findText(user.type) : -1;
      if (index >= 0) {
        // What a choice in the list does: both signals, as the box sends them.
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
      }
    }
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (user.name.isEmpty() || !name) {
      dialog->reject();
      return;
    }
    name->setFocus();
    QTest::keyClicks(name, user.name);
    QTest::keyClick(name, Qt::Key_Return);
    // Whatever the dialog made of it, it must not stay open.
    if (dialog->isVisible()) dialog->reject();
  });
  poll->start();
}

class File_Dialogs_Test : public ::testing::Test {
 protected:
  File_Dialogs_Test() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QDir(home.path()).mkpath("Documents");
    previous = Install_Ui_Services(std::make_unique<Qt_Ui_Services>());
  }
  ~File_Dialogs_Test() override { Install_Ui_Services(std::move(previous)); }

  // One dialog, answered by `user`; what the program got back.
  std::string Save(File_Kind kind, const std::string& filter, Dialog_User& user) {
    Answer_Next_Dialog(user);
    return Ask_Save_Path("Select file", kind, filter);
  }
  std::string Open(File_Kind kind, const std::string& filter, Dialog_User& user) {
    Answer_Next_Dialog(user);
    return Ask_Open_Path("Select file", kind, filter);
  }

  QString Folder(const char* name) {
    QDir(work.path()).mkpath(name);
    return QDir(work.path()).absoluteFilePath(name);
  }
  QString Documents() const { return QDir(home.path()).absoluteFilePath("Documents"); }

  QTemporaryDir store, home, work;
  Scoped_Env home_env{"HOME", home.path().toStdString()};
  Scoped_Env config_env{"XDG_CONFIG_HOME", (home.path() + "/.config").toStdString()};
  std::unique_ptr<Ui_Services> previous;
};

const std::string Plot_Types = "bitmap file (*.bmp);;JPEG file (*.jpg);;CSV file (*.csv)";

struct Extension_Case {
  const char* name;
  std::string filter;
  const char* type;  // chosen in the dialog; empty keeps the first
  const char* typed;
  const char* saved_as;
};

class Save_Extension : public File_Dialogs_Test, public ::testing::WithParamInterface<Extension_Case> {};

TEST_P(Save_Extension, TheChosenTypesExtensionCompletesABareName) {
  const Extension_Case& c = GetParam();
  Dialog_User user{Folder("out"), c.type, c.typed};
  const std::string path = Save(File_Kind::Plots, c.filter, user);
  ASSERT_TRUE(user.found);
  EXPECT_EQ(path, (Folder("out") + "/" + c.saved_as).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Names, Save_Extension,
    ::testing::Values(Extension_Case{"PlotAsCsv", Plot_Types, "CSV file (*.csv)", "pp_test", "pp_test.csv"},
                      Extension_Case{"PlotAsBitmap", Plot_Types, "", "pp_test", "pp_test.bmp"},
                      Extension_Case{"Settings", "QVS (Quorvel settings)(*.qvs)", "", "set1", "set1.qvs"},
                      Extension_Case{"OwnExtensionKept", Plot_Types, "JPEG file (*.jpg)", "pp_test.csv", "pp_test.csv"},
                      Extension_Case{"AnyTypeAddsNothing", "Text files (*.txt);;All files (*)", "All files (*)",
                                     "notes", "notes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(File_Dialogs_Test, EachKindOfFileReopensWhereTheLastOneWasTaken) {
  Dialog_User first{Folder("plots"), "", "burst"};
  ASSERT_EQ(Save(File_Kind::Plots, Plot_Types, first), (Folder("plots") + "/burst.bmp").toStdString());
  // Nothing taken yet: the user's documents, not the program's folder.
  EXPECT_EQ(first.opened_in, Documents());

  Dialog_User load_plot;
  EXPECT_EQ(Open(File_Kind::Plots, "CSV file (*.csv)", load_plot), "");
  EXPECT_EQ(load_plot.opened_in, Folder("plots"));
  Dialog_User settings;
  Open(File_Kind::Settings, "QVS (Quorvel settings)(*.qvs)", settings);
  EXPECT_EQ(settings.opened_in, Documents()) << "another kind of file keeps its own folder";

  // The next run of the program finds the folder in the settings store.
  QSettings().sync();
  Install_Ui_Services(std::make_unique<Qt_Ui_Services>());
  Dialog_User next_run;
  Save(File_Kind::Plots, Plot_Types, next_run);
  EXPECT_EQ(next_run.opened_in, Folder("plots"));
}

TEST_F(File_Dialogs_Test, AFolderThatIsGoneOrNoDocumentsFolderFallsBackToTheHomeFolders) {
  Dialog_User first{Folder("gone"), "", "table"};
  Save(File_Kind::Results_Tables, "CSV file (*.csv)", first);
  ASSERT_TRUE(QDir(Folder("gone")).removeRecursively());
  Dialog_User again;
  Save(File_Kind::Results_Tables, "CSV file (*.csv)", again);
  EXPECT_EQ(again.opened_in, Documents());

  ASSERT_TRUE(QDir(Documents()).removeRecursively());
  Dialog_User without_documents;
  Save(File_Kind::Results_Tables, "CSV file (*.csv)", without_documents);
  EXPECT_EQ(without_documents.opened_in, QDir(home.path()).absolutePath());
}

TEST_F(File_Dialogs_Test, ACancelledDialogRemembersNothing) {
  Dialog_User cancelled{Folder("elsewhere"), "", ""};
  EXPECT_EQ(Save(File_Kind::Diagnostic_Logs, "Text files (*.txt)", cancelled), "");
  Dialog_User next;
  Save(File_Kind::Diagnostic_Logs, "Text files (*.txt)", next);
  EXPECT_EQ(next.opened_in, Documents());
}

}  // namespace
