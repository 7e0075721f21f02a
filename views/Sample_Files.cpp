/*
 * Chooses the next sample file in a family by comparing only the last file's bare name with
 * numbers 01 to 04. Decides whether the DSSS samples apply from the configured standard or from
 * the data rate in its wire decimal form.
 */
#include "views/Sample_Files.h"

#include "config/Globals.h"
#include "platform/Folders.h"

#include <QFileInfo>

namespace Sample_Files {

namespace {

std::string Name(const std::string& family, int number, const std::string& extension) {
  // Numbers below 10 get a leading zero, so number 3 becomes "03".
  return family + (number < 10 ? "0" : "") + std::to_string(number) + extension;
}

}  // namespace

std::string Next(const std::string& last_file, const std::string& family, const std::string& extension) {
  const std::string last_name = QFileInfo(QString::fromStdString(last_file)).fileName().toStdString();
  int next = 1;
  // Only a match on 01 to 04 advances the sequence; any other name leaves next at 1.
  for (int number = 1; number <= 4; ++number)
    if (last_name == Name(family, number, extension)) next = number + 1;
  return platform::Shipped_File(Name(family, next, extension));
}

bool Dsss_Family() {
  const std::string rate = Globals::To_Wire_Decimal(Test_Config.Data_Rate);
  return Test_Config.WLAN_Std_Code == "B" || rate == "1" || rate == "2" || rate == "5.5" || rate == "11";
}

}  // namespace Sample_Files
