#pragma once
// Running from an installed package. The package's folder is read-only and shared by every
// user of the machine, so each user runs from an install folder of their own in their data
// folder, laid out from the package's read-only copy (data, skins) at the first start. A
// build's install folder, and the handheld's, have no marker and are used as they are.
#include <string>

// The marker file beside the executable that says it runs from a package. Its first line is
// the folder of the package's read-only install copy, relative to the executable's folder.
inline constexpr char kPackageMarkerName[] = "orvek-package";

struct UserInstall {
    bool fromPackage = false;
    std::string folder;  // the user's install folder (native path), when fromPackage
    int filesAdded = 0;  // files copied in by this start
};

// Without a marker beside the executable: nothing happens, true. With one: the user's
// install folder is $XDG_DATA_HOME/orvek (~/.local/share/orvek when unset); every file of
// the package's copy that is missing there is added (a newer package never replaces a
// user's history, day files or settings), and the program then runs from that folder
// (AppGlobals.installPath, the log, the hive and the one-instance rule follow it). False
// with *error when the folder cannot be laid out; nothing already there is touched.
bool PrepareUserInstall(UserInstall* result, std::string* error);

// The package's read-only install copy (native path) once PrepareUserInstall found the
// program running from a package; empty otherwise.
std::string PackageCopyFolder();
