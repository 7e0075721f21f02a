#pragma once
// Shared by the configuration panel's source files only.

#include "config/TestSetupForm.h"

#include <QString>
#include <QStringList>

#include <string>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Panel_Detail {

QLabel* Named_Label(const QString& name, const QString& text, QWidget* parent);
QPushButton* Named_Button(const QString& name, const QString& text, QWidget* parent);
// `widest_entry`: characters of the longest entry the list will ever hold, when
// it is filled later.
QComboBox* Named_List(const QString& name, const QStringList& entries, QWidget* parent, int widest_entry = 0);
QLineEdit* Named_Box(const QString& name, const QString& text, const QString& tool_tip, QWidget* parent);
// The name of member `index` of a control array.
QString Indexed(const char* name, int index);

// Texts with the line breaks the information frames were written with.
QString Lines(std::initializer_list<const char*> lines);

// Replaces a list's entries without its change signals firing.
void Refill(QComboBox* list, const QStringList& entries);
// Shows the entry with this text; false (and no change) when the list has none.
bool Show_Entry(QComboBox* list, const QString& text);

// The busy pattern of the panel's handlers: the whole panel disabled and the
// hourglass up, waiting window events run first; undone on every way out.
class Busy_Panel {
 public:
  explicit Busy_Panel(QWidget* panel);
  ~Busy_Panel();
  Busy_Panel(const Busy_Panel&) = delete;
  Busy_Panel& operator=(const Busy_Panel&) = delete;

 private:
  QWidget* panel_;
};

// Instrument words of the 802.11n PPDU type list entries, in list order of the
// full list.
struct Ppdu_Type_Word {
  const char* Text;
  const char* Word;
};
inline constexpr Ppdu_Type_Word Ppdu_Type_Words[] = {{"20 MHz", "20MHZ"},
                                                      {"40 MHz", "40MHZ"},
                                                      {"40 MHz Upper", "40MHZU"},
                                                      {"40 MHz Lower", "40MHZL"},
                                                      {"40 MHz Duplicate", "40MHZD"}};

// DSSS rates against the OFDM ones: switching between them changes the windows
// and ranges a signal offers.
bool Is_DSSS_Rate(const std::string& rate_text);

// Channel number (and offset, for 40 MHz 802.11n entries) at the start of a
// channel list text ("6, +1 (2447 MHz)").
int Leading_Number(const std::string& text);

}  // namespace Panel_Detail
