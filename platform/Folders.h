#pragma once
// Where the program's own files are and where it may write. Paths are UTF-8,
// without a trailing separator.

#include <string>

namespace platform {

// The executable's folder, which holds the shipped files (error-message file,
// templates, sample files). QUORVEL_PROGRAM_DIR overrides it, so tests run from
// the build tree find the copied resources.
std::string Program_Folder();

// Where a file the program ships (error messages, templates, help, samples) is:
// beside the program as in the build tree, else in share/quorvel beside the bin
// folder of an installed program. When it is in neither, the path beside the
// program, for a message that names it.
std::string Shipped_File(const std::string& name);

// A folder the user's program may write its own files to (debug dumps and the
// like); created when missing. Falls back to a private folder made for this run in
// the temporary folder when the per-user data folder cannot be made.
std::string User_Data_Folder();

}  // namespace platform
