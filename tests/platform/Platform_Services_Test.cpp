/*
 * Checks the Qt-based platform helpers. They cover locale separators for given locales and for the
 * system locale, and the program folder with its environment override. They also cover where
 * shipped files are looked up, and the per-user data folder, including its private fallback when
 * the standard location cannot be created.
 */
#include "link/Misc.h"
#include "platform/Folders.h"
#include "platform/Locale_Info.h"
#include "tests/platform/Env_Override.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Locale_Info, SeparatorsFollowTheLocale) {
  const struct {
    QLocale locale;
    std::string decimal, thousands;
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), ".", ","},
               {QLocale(QLocale::German, QLocale::Germany), ",", "."},
               {QLocale(QLocale::German, QLocale::Switzerland), ".", "\u2019"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(platform::Locale_Info(platform::Locale_Decimal_Separator, c.locale), c.decimal);
    EXPECT_EQ(platform::Locale_Info(platform::Locale_Thousand_Separator, c.locale), c.thousands);
  }
}

TEST(Locale_Info, UserLocaleAndUnknownItems) {
  const QLocale user = QLocale::system();
  EXPECT_EQ(Misc::Get_Locale_Info(platform::Locale_Decimal_Separator),
            user.decimalPoint().toStdString());
  // An item id the helper does not know yields an empty string.
  EXPECT_EQ(Misc::Get_Locale_Info(0x7FFF), "");
}

TEST(Folders, ProgramFolderHonoursTheOverride) {
  {
    Env_Override dir("QUORVEL_PROGRAM_DIR", "/opt/quorvel/bin/");
    // The trailing slash of the override is dropped.
    EXPECT_EQ(platform::Program_Folder(), "/opt/quorvel/bin");
  }
  Env_Override none("QUORVEL_PROGRAM_DIR", nullptr);
  EXPECT_EQ(platform::Program_Folder(), QCoreApplication::applicationDirPath().toStdString());
}

// Shipped files are found beside the program (the build tree) first, then where an
// install puts them; a file in neither place is named beside the program.
TEST(Folders, ShippedFilesBesideTheProgramOrInstalled) {
  QTemporaryDir prefix;
  ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")) && QDir().mkpath(prefix.filePath("share/quorvel")));
  const auto touch = [&](const char* path) {
    QFile file(prefix.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  touch("share/quorvel/txnum.txt");
  touch("share/quorvel/KR2270x_Error.txt");
  // KR2270x_Error.txt exists in both places, so the copy in bin wins. txnum.txt exists only under
  // share. DiagHelp.txt exists nowhere and is still reported under bin.
  touch("bin/KR2270x_Error.txt");
  Env_Override dir("QUORVEL_PROGRAM_DIR", prefix.filePath("bin").toStdString().c_str());
  // cleanPath normalises the expected paths so the comparison does not depend on separators or a
  // trailing slash.
  const QString bin = QDir::cleanPath(prefix.filePath("bin"));
  const QString share = QDir::cleanPath(prefix.filePath("share/quorvel"));
  EXPECT_EQ(QString::fromStdString(platform::Shipped_File("KR2270x_Error.txt")), bin + "/KR2270x_Error.txt");
  EXPECT_EQ(QString::fromStdString(platform::Shipped_File("txnum.txt")), share + "/txnum.txt");
  EXPECT_EQ(QString::fromStdString(platform::Shipped_File("DiagHelp.txt")), bin + "/DiagHelp.txt");
}

// Without a per-user data folder the files go to a folder of this run's own, which
// other users can neither read nor plant links in, never to the shared temp folder.
TEST(Folders, UserDataFallbackIsPrivateToTheUser) {
  // /dev/null is not a directory, so nothing can be created under this path, and the standard data
  // location is unusable.
  Env_Override unusable("XDG_DATA_HOME", "/dev/null/data");
  const QString folder = QString::fromStdString(platform::User_Data_Folder());
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_NE(QDir(folder), QDir(QDir::tempPath()));
  const QFileInfo info(folder);
  EXPECT_TRUE(info.isDir());
  EXPECT_FALSE(info.isSymLink());
  // None of the group or other permission bits may be set.
  EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions{});
  EXPECT_EQ(QString::fromStdString(platform::User_Data_Folder()), folder) << "one folder per run";
}

TEST(Folders, UserDataFolderIsWritable) {
  // Test mode points QStandardPaths at a test location, so the probe does not touch real user
  // data. It is switched off at once so that later tests see the normal paths.
  QStandardPaths::setTestModeEnabled(true);
  const QString folder = QString::fromStdString(platform::User_Data_Folder());
  QStandardPaths::setTestModeEnabled(false);
  ASSERT_FALSE(folder.isEmpty());
  QFile probe(QDir(folder).filePath("write-probe.tmp"));
  ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
  probe.close();
  EXPECT_TRUE(probe.remove());
}
