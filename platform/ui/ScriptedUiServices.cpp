#include "platform/ui/ScriptedUiServices.h"

#include <QPrinter>
#include <algorithm>

#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

namespace
{
HWND HandleOf(CWnd* wnd)
{
    return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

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
    const size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    int answer = buttons[def];
    if (!m_boxAnswers.empty()) {
        const int scripted = m_boxAnswers.front();
        m_boxAnswers.pop_front();
        if (std::find(buttons.begin(), buttons.end(), scripted) != buttons.end())
            answer = scripted;
        else
            ++m_mismatches;
    }
    m_boxes.push_back({ text, caption, type, HandleOf(owner), answer });
    return answer;
}

bool ScriptedUiServices::FileDialog(CWnd*, FileDialogRequest& request)
{
    std::optional<std::vector<std::string>> answer;
    if (!m_fileAnswers.empty()) {
        answer = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    if (answer && answer->empty())
        answer.reset();
    if (answer) {
        request.path = answer->front();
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
    m_printDialogs.push_back(request);
    if (m_printAnswers.empty())
        return false;
    const PrintAnswer answer = m_printAnswers.front();
    m_printAnswers.pop_front();
    if (!answer.ok || request.printer == nullptr)
        return false;
    QPrinter& printer = *request.printer;
    if (answer.resolution > 0)
        printer.setResolution(answer.resolution);
    if (answer.paperSize)
        printer.setPageSize(QPageSize(*answer.paperSize));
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
        if (answer != 0 && !HasEnabledCommand(items, answer)) {
            ++m_mismatches;
            answer = 0;
        }
    }
    m_popups.push_back({ items, x, y, flags, HandleOf(owner), answer });
    return answer;
}
