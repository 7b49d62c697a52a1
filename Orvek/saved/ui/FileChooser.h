#pragma once
// The file chooser of the saved-numbers screens (ticket pictures, CSV export and import).
// Tests and the gallery answer it through SetFileChooserHandler instead of a real dialog.
#include <functional>
#include <string>

class QWidget;

enum class FileChooserKind { TicketPicture, CsvOpen, CsvSave };

// Returns the chosen native path, empty when the user cancelled.
using FileChooserHandler = std::function<std::string(FileChooserKind kind)>;
// Installs a handler (null: real dialogs again); returns the one before.
FileChooserHandler SetFileChooserHandler(FileChooserHandler handler);

std::string ChooseFile(QWidget* parent, FileChooserKind kind);
