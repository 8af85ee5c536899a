/*
 * Puts the program's file and folder questions behind FileChooser. Each public method gets the raw
 * answer from a virtual Ask function and then applies the same checks to it, whoever answered.
 * CQtFileChooser answers with a QFileDialog run through Run, which remembers the folder the last
 * dialog ended in. TheFileChooser prefers an installed chooser over a Qt one built on first use,
 * and SetFileChooser swaps the installed one.
 */
#include "ui/framework/FileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <system_error>

namespace pexon {
namespace {

// Null means the Qt dialogs; it changes only through SetFileChooser.
FileChooser* g_pInstalled = nullptr;

QString QtText(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

// File names are bytes on Linux: go through Qt's own file-name encoding both ways, so a name
// that is not valid UTF-8 still names the same file.
QString QtPath(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

// Only a regular file is ever replaced: saving "over" a folder, a device or a pipe is no
// choice the program acts on.
bool IsSomethingElse(const std::filesystem::path& path) {
    // The error_code form does not throw: a path whose status cannot be read counts, like one that
    // does not exist, as not something else. status follows links, so a link to a regular file
    // passes.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

void SetFilters(QFileDialog& dialog, const std::vector<FileFilter>& filters) {
    // An empty list leaves the dialog's own filter in place rather than setting an empty one.
    if (!filters.empty()) dialog.setNameFilter(QtText(QtFilterText(filters)));
}

}  // namespace

std::optional<std::filesystem::path> FileChooser::SaveFile(QWidget* pOwner, const SaveFileRequest& request) {
    std::optional<std::filesystem::path> answer = AskSaveFile(pOwner, request);
    // Checked before and after the suffix is added: a typed "profile" that is a folder is refused,
    // and so is "profile.bk" when that name is a folder. An answer ending in a separator has an
    // empty file name and counts as no choice.
    if (!answer || answer->filename().empty() || IsSomethingElse(*answer)) return std::nullopt;
    std::filesystem::path target = WithDefaultSuffix(std::move(*answer), request.defaultSuffix);
    if (IsSomethingElse(target)) return std::nullopt;
    return target;
}

std::optional<std::filesystem::path> FileChooser::OpenFile(QWidget* pOwner, const OpenFileRequest& request) {
    std::optional<std::filesystem::path> answer = AskOpenFile(pOwner, request);
    std::error_code ec;
    // is_regular_file follows links, and its error_code form reports false instead of throwing
    // when the check fails.
    if (!answer || !std::filesystem::is_regular_file(*answer, ec)) return std::nullopt;
    return answer;
}

std::optional<std::filesystem::path> FileChooser::ChooseFolder(QWidget* pOwner, const FolderRequest& request) {
    std::optional<std::filesystem::path> answer = AskFolder(pOwner, request);
    std::error_code ec;
    if (!answer || !std::filesystem::is_directory(*answer, ec)) return std::nullopt;
    return answer;
}

FileChooser& TheFileChooser() {
    // The real dialogs, unless a test put its answers in their place.
    static CQtFileChooser qtDialogs;
    // The installed chooser is looked up on every call, so installing or removing one takes effect
    // at once.
    return g_pInstalled ? *g_pInstalled : qtDialogs;
}

FileChooser* SetFileChooser(FileChooser* pChooser) {
    FileChooser* pPrevious = g_pInstalled;
    g_pInstalled = pChooser;
    return pPrevious;
}

std::u16string QtFilterText(const std::vector<FileFilter>& filters) {
    std::u16string text;
    for (const FileFilter& filter : filters) {
        if (!text.empty()) text += u";;";
        text += filter.name + u" (" + filter.pattern + u")";
    }
    return text;
}

std::filesystem::path WithDefaultSuffix(std::filesystem::path path, std::u16string_view suffix) {
    // std::filesystem gives a name whose only dot is its first character no extension, so
    // ".profile" becomes ".profile.bk"; "profile." has the extension "." and stays as it is.
    if (suffix.empty() || path.filename().empty() || path.has_extension()) return path;
    // The suffix goes through PathOf, so it is encoded the same way as the rest of the name.
    path += PathOf(QStringLiteral(".") + QtText(suffix));
    return path;
}

std::optional<std::filesystem::path> CQtFileChooser::Run(QFileDialog& dialog, const std::filesystem::path& startFolder) {
    std::filesystem::path start = startFolder;
    // The request's own folder, else the folder the last dialog ended in, else the home folder.
    if (start.empty()) start = !m_lastFolder.empty() ? m_lastFolder : PathOf(QDir::homePath());
    dialog.setDirectory(QtPath(start));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
    std::filesystem::path chosen = PathOf(files.front());
    // A folder dialog remembers the chosen folder itself, a file dialog the folder holding the
    // file. This happens before the caller's checks, so an answer they refuse still moves the next
    // start folder.
    m_lastFolder = dialog.fileMode() == QFileDialog::Directory ? chosen : chosen.parent_path();
    return chosen;
}

std::optional<std::filesystem::path> CQtFileChooser::AskSaveFile(QWidget* pOwner, const SaveFileRequest& request) {
    QFileDialog dialog(pOwner ? pOwner->window() : nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    SetFilters(dialog, request.filters);
    // The dialog appends the suffix itself too, so its question before replacing a file
    // names the file that will really be written.
    dialog.setDefaultSuffix(QtText(request.defaultSuffix));
    if (!request.proposedName.empty()) dialog.selectFile(QtText(request.proposedName));
    return Run(dialog, request.startFolder);
}

std::optional<std::filesystem::path> CQtFileChooser::AskOpenFile(QWidget* pOwner, const OpenFileRequest& request) {
    QFileDialog dialog(pOwner ? pOwner->window() : nullptr);
    dialog.setFileMode(QFileDialog::ExistingFile);
    SetFilters(dialog, request.filters);
    return Run(dialog, request.startFolder);
}

std::optional<std::filesystem::path> CQtFileChooser::AskFolder(QWidget* pOwner, const FolderRequest& request) {
    QFileDialog dialog(pOwner ? pOwner->window() : nullptr);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setWindowTitle(QtText(request.title));
    return Run(dialog, request.startFolder);
}

}  // namespace pexon
