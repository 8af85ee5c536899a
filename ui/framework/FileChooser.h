// FileChooser: the file and folder dialogs of the program (exporting and importing profiles
// and macros, macro folders). Windows ask through the chooser in use and never open a dialog
// of their own, so a test answers in the user's place.
//
// The program uses the Qt dialogs (CQtFileChooser) unless something else is installed with
// SetFileChooser; that default in FileChooser.cpp is the one place the real dialogs come in.
// Tests install their own answers (tests/ui/framework/ScriptedFileChooser.h).
//
// The rules that hold whoever answers are applied here, after the answer:
// - a saved file without a suffix gets the default one ("profile" becomes "profile.bk"); a
//   name with a suffix of its own keeps it;
// - an opened file must be a regular file (or a link to one): a folder, a device or a pipe
//   is not read, and counts as no choice;
// - a chosen folder must be an existing folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace pexon {

// One entry of a dialog's file-type list: "bk" with "*.bk" shows as "bk (*.bk)".
struct FileFilter {
    std::u16string name;
    std::u16string pattern;  // "*.bk"; several patterns separated by blanks
};

struct SaveFileRequest {
    std::vector<FileFilter> filters;
    std::u16string defaultSuffix;       // without the dot: "bk"
    std::u16string proposedName;        // the file name the dialog starts with
    std::filesystem::path startFolder;  // empty: the chooser's own choice
};

struct OpenFileRequest {
    std::vector<FileFilter> filters;
    std::filesystem::path startFolder;
};

struct FolderRequest {
    std::u16string title;  // may be empty
    std::filesystem::path startFolder;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;

    // The file to write, or nothing (cancelled). The dialog asks before an existing file is
    // replaced.
    std::optional<std::filesystem::path> SaveFile(QWidget* pOwner, const SaveFileRequest& request);
    // The file to read, or nothing (cancelled, or not a regular file).
    std::optional<std::filesystem::path> OpenFile(QWidget* pOwner, const OpenFileRequest& request);
    // An existing folder, or nothing.
    std::optional<std::filesystem::path> ChooseFolder(QWidget* pOwner, const FolderRequest& request);

protected:
    // What the user answered, before the rules above.
    virtual std::optional<std::filesystem::path> AskSaveFile(QWidget* pOwner, const SaveFileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> AskOpenFile(QWidget* pOwner, const OpenFileRequest& request) = 0;
    virtual std::optional<std::filesystem::path> AskFolder(QWidget* pOwner, const FolderRequest& request) = 0;
};

// The chooser in use: the installed one, else the Qt dialogs.
FileChooser& TheFileChooser();
// Installs a chooser (null: the Qt dialogs again) and returns the one it replaces. Window
// thread only; the chooser must outlive its installation.
FileChooser* SetFileChooser(FileChooser* pChooser);

// The dialogs' filter text of a list: "bk (*.bk);;mck (*.mck)".
std::u16string QtFilterText(const std::vector<FileFilter>& filters);
// A path whose file name has no suffix gets ".<suffix>"; others come back unchanged.
std::filesystem::path WithDefaultSuffix(std::filesystem::path path, std::u16string_view suffix);

// The Qt file dialogs, modal on the owner's window. Starts where the last dialog of the
// program ended when the request names no folder, else in the user's home folder.
class CQtFileChooser final : public FileChooser {
protected:
    std::optional<std::filesystem::path> AskSaveFile(QWidget* pOwner, const SaveFileRequest& request) override;
    std::optional<std::filesystem::path> AskOpenFile(QWidget* pOwner, const OpenFileRequest& request) override;
    std::optional<std::filesystem::path> AskFolder(QWidget* pOwner, const FolderRequest& request) override;

private:
    // Runs the dialog from the start folder and remembers where it ended.
    std::optional<std::filesystem::path> Run(QFileDialog& dialog, const std::filesystem::path& startFolder);

    std::filesystem::path m_lastFolder;
};

}  // namespace pexon
