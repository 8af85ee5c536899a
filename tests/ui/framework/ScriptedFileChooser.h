// A file chooser that answers in the user's place: the test queues the answers (a path, or
// a cancel) and reads back what each dialog was asked. Installed for the life of the object;
// the chooser installed before comes back when it goes. An ask with no answer left is
// answered with a cancel and counted.
#pragma once

#include "ui/framework/FileChooser.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace pexon::test {

class CScriptedFileChooser final : public FileChooser {
public:
    enum class AskKind { Save, Open, Folder };
    struct Ask {
        AskKind kind;
        SaveFileRequest save;  // the request of its kind; the others stay empty
        OpenFileRequest open;
        FolderRequest folder;
    };

    CScriptedFileChooser() { m_pPrevious = SetFileChooser(this); }
    ~CScriptedFileChooser() override { SetFileChooser(m_pPrevious); }
    CScriptedFileChooser(const CScriptedFileChooser&) = delete;
    CScriptedFileChooser& operator=(const CScriptedFileChooser&) = delete;

    void Answer(std::filesystem::path path) { m_answers.emplace_back(std::move(path)); }
    void Cancel() { m_answers.emplace_back(std::nullopt); }

    const std::vector<Ask>& Asked() const { return m_asked; }
    // Asks that found no answer queued.
    int Unanswered() const { return m_nUnanswered; }

protected:
    std::optional<std::filesystem::path> AskSaveFile(QWidget*, const SaveFileRequest& request) override {
        m_asked.push_back({AskKind::Save, request, {}, {}});
        return Next();
    }
    std::optional<std::filesystem::path> AskOpenFile(QWidget*, const OpenFileRequest& request) override {
        m_asked.push_back({AskKind::Open, {}, request, {}});
        return Next();
    }
    std::optional<std::filesystem::path> AskFolder(QWidget*, const FolderRequest& request) override {
        m_asked.push_back({AskKind::Folder, {}, {}, request});
        return Next();
    }

private:
    std::optional<std::filesystem::path> Next() {
        if (m_answers.empty()) {
            ++m_nUnanswered;
            return std::nullopt;
        }
        std::optional<std::filesystem::path> answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }

    FileChooser* m_pPrevious = nullptr;
    std::deque<std::optional<std::filesystem::path>> m_answers;
    std::vector<Ask> m_asked;
    int m_nUnanswered = 0;
};

}  // namespace pexon::test
