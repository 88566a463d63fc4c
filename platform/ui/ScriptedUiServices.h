#pragma once
// The service for tests (see UiServices.h): records every question and
// answers from scripts, in order. Unscripted questions get the answer of a
// user who presses Enter or Escape at once: a message box its default button
// (MB_DEFBUTTONn), a file, folder or print dialog Cancel, a popup menu no entry.
// Steps given to RunUnderMessageBoxes run under the boxes as the events
// under a modal box do, so a box may open over another or be closed by them.

#include <QPageSize>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/UiServices.h"

class ScriptedUiServices : public IUiServices
{
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT type = 0;
        HWND owner = nullptr;
        int answer = 0;
        int openWith = 0; // boxes showing (open and not closed) under it when it opened
        bool closed = false; // closed by CloseMessageBox
    };
    // What a user does in the print dialog.
    struct PrintAnswer {
        bool ok = true; // false: Cancel
        int fromPage = 0, toPage = 0; // a page range; 0, 0: all pages
        bool printToFile = false;
        std::string fileName; // with printToFile: the file the dialog names; empty: none
        int resolution = 0; // dots per inch; 0 keeps the printer's
        std::optional<QPageSize::PageSizeId> paperSize; // none keeps the printer's
    };
    struct Popup {
        std::vector<MenuItem> items;
        int x = 0, y = 0;
        UINT flags = 0;
        HWND owner = nullptr;
        UINT answer = 0;
    };

    // The next message box answers this (which must be one of its buttons,
    // otherwise the box answers its default button and a mismatch is counted).
    void AnswerMessageBox(int answer) { m_boxAnswers.push_back(answer); }
    // The next file dialog chooses this path; nullopt cancels.
    void AnswerFileDialog(std::optional<std::string> path)
    {
        m_fileAnswers.push_back(path ? std::optional<std::vector<std::string>>({ *path }) : std::nullopt);
    }
    // The next file dialog chooses these files (a multiple selection; path is the first).
    void AnswerFileDialogFiles(std::vector<std::string> paths) { m_fileAnswers.push_back(std::move(paths)); }
    // The next folder dialog chooses this folder; nullopt cancels.
    void AnswerFolderDialog(std::optional<std::string> folder) { m_folderAnswers.push_back(std::move(folder)); }
    // The next print dialog answers OK (all pages, the printer as it is) or Cancel.
    void AnswerPrintDialog(bool ok)
    {
        PrintAnswer answer;
        answer.ok = ok;
        m_printAnswers.push_back(answer);
    }
    // The next print dialog answers this, configuring the printer.
    void AnswerPrintDialog(const PrintAnswer& answer) { m_printAnswers.push_back(answer); }
    // The next popup chooses this command (0: none); a command that is not an
    // enabled entry of the popup chooses none and counts a mismatch.
    void AnswerPopupMenu(UINT command) { m_popupAnswers.push_back(command); }

    // Steps that run while a box is open: each box opened while steps remain
    // takes them one by one (a box that a step opens takes the next ones, as
    // a box opened in a modal box's loop runs its own) until it is closed or
    // none remain; then it answers. RunNextStep runs one with no box open.
    void RunUnderMessageBoxes(std::vector<std::function<void()>> steps)
    {
        m_steps.insert(m_steps.end(), steps.begin(), steps.end());
    }
    bool RunNextStep();
    size_t PendingSteps() const { return m_steps.size(); }
    // Boxes open and not closed at this moment; the most there have been at once.
    int ShowingMessageBoxes() const;
    int MostMessageBoxesAtOnce() const { return m_mostAtOnce; }

    const std::vector<Box>& Boxes() const { return m_boxes; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    const std::vector<FolderDialogRequest>& FolderDialogs() const { return m_folderDialogs; }
    const std::vector<PrintDialogRequest>& PrintDialogs() const { return m_printDialogs; }
    const std::vector<Popup>& Popups() const { return m_popups; }
    // Scripted answers that did not fit their question.
    int Mismatches() const { return m_mismatches; }
    // Scripted answers not used yet.
    size_t PendingAnswers() const
    {
        return m_boxAnswers.size() + m_fileAnswers.size() + m_folderAnswers.size() + m_printAnswers.size()
            + m_popupAnswers.size();
    }

    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override;
    int OpenMessageBoxes() const override { return static_cast<int>(m_open.size()); }
    void CloseMessageBox(int index) override;
    bool FileDialog(CWnd* owner, FileDialogRequest& request) override;
    bool FolderDialog(CWnd* owner, FolderDialogRequest& request) override;
    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override;
    UINT TrackPopupMenu(CWnd* owner, const std::vector<MenuItem>& items, int x, int y, UINT flags) override;

private:
    std::deque<int> m_boxAnswers;
    std::deque<std::optional<std::vector<std::string>>> m_fileAnswers;
    std::deque<std::optional<std::string>> m_folderAnswers;
    std::deque<PrintAnswer> m_printAnswers;
    std::deque<UINT> m_popupAnswers;
    std::vector<Box> m_boxes;
    std::vector<std::size_t> m_open; // indexes into m_boxes of the boxes waiting, the first opened first
    std::deque<std::function<void()>> m_steps;
    int m_mostAtOnce = 0;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<FolderDialogRequest> m_folderDialogs;
    std::vector<PrintDialogRequest> m_printDialogs;
    std::vector<Popup> m_popups;
    int m_mismatches = 0;
};
