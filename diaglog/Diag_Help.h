#pragma once
// The log reader's two small windows: "About" and "Diag Log Help".

#include <string>

class QDialog;
class QWidget;

// The help text: each field of DiagHelp.txt after a line break. The file is looked
// for in the current folder, then in the program folder it ships in.
std::string Diag_Help_Text();

// Both open without blocking and stay until closed; the window is returned.
QDialog* Show_About(QWidget* parent);
QDialog* Show_Diag_Help(QWidget* parent);
