#pragma once

#include <string>
#include <string_view>

#include "app/dialogs/file_dialog.h"
#include "toolkit/list_box.h"

namespace vdx::app {

class MainApplication;

// The file dialog in the start directory, or in the home folder when the working folder
// was gone at the start (the user is told first: what is saved lands there); the path
// chosen, or empty. Without a home folder either, the user is told and nothing is asked.
std::string AskFileName(const char* title, const char* mask, FileMode mode);

// The load and save entries of the options page's menus but the picture: the file dialog
// for the command's kind of file, then the
// matching file operation of the application; the start directory is the working
// directory again afterwards.
void OnFileCommand(MainApplication& app);

// The six file operations. A save that fails leaves the old file as it was, a load that
// fails leaves the program's state as it was; both tell the user in a message box.
void SaveDataFile(MainApplication& app, const std::string& name);
void LoadDataFile(MainApplication& app, const std::string& name);
void SavePrinterDataFile(MainApplication& app, const std::string& name);
void LoadPrinterDataFile(MainApplication& app, const std::string& name);
void SaveFunctionsFile(MainApplication& app, const std::string& name);
void LoadFunctionsFile(MainApplication& app, const std::string& name);

// Adds the text at the end of the list unless the list holds it already.
void AddUnlisted(toolkit::ListBox& list, std::string_view text);

// The texts of the two message boxes.
inline constexpr char kNotSaved[] = "Datei konnte nicht gespeichert werden";
inline constexpr char kNotLoaded[] = "Datei konnte nicht geladen werden";
inline constexpr char kNoWorkingFolder[] = "Der Arbeitsordner existiert nicht mehr.";
inline constexpr char kInHomeFolder[] = "Dateien liegen im Benutzerordner:";
// The box naming the file whose save or load failed.
void ShowFileError(const char* what, const std::string& name);

}  // namespace vdx::app
