#pragma once
// What the file dialogs add to the desktop's own: the folder each kind of file was
// last taken from, kept across runs in the per-user settings store, and the
// extension of the chosen file type on a saved name that has none (the load
// dialogs filter on extensions, so a file saved without one could not be found;
// the desktop implementation of Ui_Services adds it).

#include <QString>

#include <string>

// What a file dialog is for: each kind reopens in the folder the user last took one
// from, so settings files and plots can live in different places.
enum class File_Kind { Settings, Plots, Results_Tables, Diagnostic_Logs };

namespace File_Dialog_Paths {

// The desktop's dialogs (Ui_Services), opened in `kind`'s folder, which they then
// remember for the next dialog of that kind; empty = cancelled.
std::string Ask_Open_Path(const std::string& title, File_Kind kind, const std::string& filter);
std::string Ask_Save_Path(const std::string& title, File_Kind kind, const std::string& filter);

// The extension of a type's first pattern ("csv" for "CSV file (*.csv)"); empty when
// the type names none ("All files (*)").
QString Filter_Extension(const QString& name_filter);

// `path` with the type's extension added when its name has none; a name with a dot
// already names its extension.
QString With_Extension(const QString& path, const QString& name_filter);

// Where a dialog for `kind` opens: the folder a file of that kind was last taken
// from while it still exists, else the user's documents folder (home without one).
// Never the program folder, which an installed program cannot write.
QString Start_Folder(File_Kind kind);

// Remembers the folder of `chosen_file` for the next dialog of `kind`.
void Remember_Folder(File_Kind kind, const QString& chosen_file);

}  // namespace File_Dialog_Paths
