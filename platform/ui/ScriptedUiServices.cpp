/*
 * Answers the user-interface questions of tests from queues filled in advance and records each
 * question with the answer it got. Each kind of question takes from its own queue, front first,
 * and an answer that does not fit its question is dropped and counted in m_mismatches. MessageBox
 * also runs the queued steps while the box is open, so a step may open a box over it or close it.
 * m_open lists the boxes still waiting, and m_boxes keeps every box ever shown.
 */
#include "platform/ui/ScriptedUiServices.h"

#include <QPrinter>
#include <algorithm>

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

namespace
{
// Keeps the owner in the records as a handle; a null owner records null.
HWND HandleOf(CWnd* wnd)
{
    return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

// Looks into submenus recursively; an entry counts as a submenu by its flag or by having items.
// Separators and grayed or disabled entries never match.
bool HasEnabledCommand(const std::vector<MenuItem>& items, UINT id)
{
    for (const MenuItem& item : items) {
        if ((item.flags & MF_POPUP) || !item.popup.empty()) {
            if (HasEnabledCommand(item.popup, id))
                return true;
        } else if (!(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && item.id == id) {
            return true;
        }
    }
    return false;
}
} // namespace

int ScriptedUiServices::MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // The MB_DEFBUTTONn bits, shifted right by 8, give the button's index: MB_DEFBUTTON2 (0x100)
    // is 1. The index is capped at the last button, so MB_DEFBUTTON3 on MB_OK gives index 0.
    const size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    int answer = buttons[def];
    // A scripted answer is used up even when it is not one of the box's buttons.
    if (!m_boxAnswers.empty()) {
        const int scripted = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        if (std::find(buttons.begin(), buttons.end(), scripted) != buttons.end())
            answer = scripted;
        else
            ++m_mismatches;
    }
    // The count is taken before this box joins m_open, so it counts only the boxes under it.
    const int under = ShowingMessageBoxes();
    m_boxes.push_back({ text, caption, type, HandleOf(owner), answer, under, false });
    // An index is kept rather than a reference because the steps may open more boxes and push onto
    // m_boxes, which can reallocate it.
    const std::size_t index = m_boxes.size() - 1;
    m_mostAtOnce = std::max(m_mostAtOnce, under + 1);
    m_open.push_back(index);
    // A box that a step opens runs this loop itself and takes the following steps first, so the
    // outer box resumes only after the inner one returns.
    while (!m_steps.empty() && !m_boxes[index].closed)
        RunNextStep();
    // The box is removed by value, because boxes opened and closed in between shift the positions
    // in m_open.
    m_open.erase(std::find(m_open.begin(), m_open.end(), index));
    if (m_boxes[index].closed) {
        // As a user closing it: Cancel where there is one, else its only button.
        const bool cancel = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
        // A closed box answers IDCANCEL unless it has a single button and that button is not
        // Cancel; for example, MB_YESNO closed gives IDCANCEL, while MB_OK gives IDOK.
        m_boxes[index].answer = cancel || buttons.size() != 1 ? IDCANCEL : buttons.front();
    }
    return m_boxes[index].answer;
}

bool ScriptedUiServices::RunNextStep()
{
    if (m_steps.empty())
        return false;
    // The step is taken off the queue before it runs, so a step that adds steps or calls
    // RunNextStep sees the queue without itself.
    const std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    return true;
}

int ScriptedUiServices::ShowingMessageBoxes() const
{
    return static_cast<int>(
        std::count_if(m_open.begin(), m_open.end(), [this](std::size_t i) { return !m_boxes[i].closed; }));
}

void ScriptedUiServices::CloseMessageBox(int index)
{
    // The index is a position in m_open in the order the boxes opened, closed boxes included; an
    // index out of range does nothing.
    if (index >= 0 && index < OpenMessageBoxes())
        m_boxes[m_open[static_cast<std::size_t>(index)]].closed = true;
}

bool ScriptedUiServices::FileDialog(CWnd*, FileDialogRequest& request)
{
    std::optional<std::vector<std::string>> answer;
    if (!m_fileAnswers.empty()) {
        answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    // An empty selection counts as Cancel.
    if (answer && answer->empty())
        answer.reset();
    if (answer) {
        request.path = answer->front();
        // paths is filled only for a multiple selection; a single choice sets only path.
        if (answer->size() > 1)
            request.paths = *answer;
    }
    m_fileDialogs.push_back(request);
    return answer.has_value();
}

bool ScriptedUiServices::FolderDialog(CWnd*, FolderDialogRequest& request)
{
    std::optional<std::string> answer;
    if (!m_folderAnswers.empty()) {
        answer = m_folderAnswers.front();
        m_folderAnswers.pop_front();
    }
    if (answer)
        request.folder = *answer;
    m_folderDialogs.push_back(request);
    return answer.has_value();
}

bool ScriptedUiServices::PrintDialog(CWnd*, PrintDialogRequest& request)
{
    // The request is recorded before it is answered, so the record holds the request as the caller
    // filled it.
    m_printDialogs.push_back(request);
    if (m_printAnswers.empty())
        return false;
    const PrintAnswer answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    // Cancel, or an answer with no printer to configure, returns false.
    if (!answer.ok || request.printer == nullptr)
        return false;
    QPrinter& printer = *request.printer;
    if (answer.resolution > 0)
        printer.setResolution(answer.resolution);
    if (answer.paperSize)
        printer.setPageSize(QPageSize(*answer.paperSize));
    // If either page number is set, the scripted range is used as it stands; 0 and 0 select the
    // request's whole range from minPage to maxPage.
    if (answer.fromPage > 0 || answer.toPage > 0) {
        request.fromPage = answer.fromPage;
        request.toPage = answer.toPage;
    } else {
        request.fromPage = request.minPage;
        request.toPage = request.maxPage;
    }
    request.printToFile = answer.printToFile;
    if (answer.printToFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(answer.fileName));
    }
    return true;
}

UINT ScriptedUiServices::TrackPopupMenu(CWnd* owner, const std::vector<MenuItem>& items, int x, int y, UINT flags)
{
    UINT answer = 0;
    if (!m_popupAnswers.empty()) {
        answer = m_popupAnswers.front();
        m_popupAnswers.pop_front();
        // An answer of 0 is accepted as it is; any other command must be an enabled entry
        // somewhere in the menu.
        if (answer != 0 && !HasEnabledCommand(items, answer)) {
            ++m_mismatches;
            answer = 0;
        }
    }
    m_popups.push_back({ items, x, y, flags, HandleOf(owner), answer });
    return answer;
}
