#pragma once

#include <string>
#include <string_view>

#include "toolkit/list_box.h"

namespace vdx::app {

class MainApplication;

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
// The box naming the file whose save or load failed.
void ShowFileError(const char* what, const std::string& name);

}  // namespace vdx::app
