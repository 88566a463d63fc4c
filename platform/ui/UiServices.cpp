/*
 * Provides the default Qt implementation of the modal service and the process-wide switch between
 * it and an installed replacement. It also holds helpers the services share: the buttons of a
 * message-box type, and the parsing and display of file filters. UiServices answers the installed
 * service when one is set, else a single function-local Qt instance. AfxMessageBox and
 * CWnd::MessageBox both go through it, with the application name as the fallback caption.
 */
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

namespace
{

QWidget* OwnerWidget(CWnd* owner)
{
    return owner != nullptr ? owner->GetWidget() : nullptr;
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Any answer not listed, IDNO included, becomes "&No". The ampersand marks the button's keyboard
// mnemonic in Qt.
const char* ButtonText(int answer)
{
    switch (answer) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    default:
        return "&No";
    }
}

// Builds Qt entries recursively. An entry with a non-empty popup list becomes a submenu even
// without MF_POPUP. Each command action carries its id in its data, which TrackPopupMenu reads
// back.
void AddItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if ((item.flags & MF_POPUP) || !item.popup.empty()) {
            QMenu* sub = menu->addMenu(Q(item.text));
            AddItems(sub, item.popup);
        } else {
            QAction* action = menu->addAction(Q(item.text));
            action->setData(item.id);
            action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            action->setCheckable((item.flags & MF_CHECKED) != 0);
            action->setChecked((item.flags & MF_CHECKED) != 0);
        }
    }
}

// Qt's dialogs and menus.
class QtUiServices : public IUiServices
{
public:
    int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) override
    {
        QMessageBox box(OwnerWidget(owner));
        box.setText(Q(text));
        box.setWindowTitle(Q(caption));
        // Only the icon bits are compared, so MB_ICONSTOP and MB_ICONERROR (both 0x10) give the
        // same icon; other values show none.
        switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        const std::vector<int> answers = MessageBoxButtons(type);
        std::vector<QPushButton*> buttons;
        for (int answer : answers) {
            const auto role = answer == IDCANCEL || answer == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
            buttons.push_back(box.addButton(QString::fromLatin1(ButtonText(answer)), role));
        }
        // The default-button bits select an index, clamped to the last button. MB_DEFBUTTON3
        // (0x200) gives index 2, but with MB_YESNO it falls back to index 1, No.
        const size_t def = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
        box.setDefaultButton(buttons[def]);
        // The box is listed while its exec loop runs, so CloseMessageBox can find it. The QPointer
        // turns null if the box is destroyed in the meantime.
        m_open.emplace_back(&box);
        box.exec();
        m_open.erase(std::find(m_open.begin(), m_open.end(), QPointer<QMessageBox>(&box)));
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i])
                return answers[i];
        // Closed without a button: Cancel where there is one, else the only answer.
        for (int answer : answers)
            if (answer == IDCANCEL)
                return IDCANCEL;
        return answers.size() == 1 ? answers.front() : IDCANCEL;
    }

    int OpenMessageBoxes() const override { return static_cast<int>(m_open.size()); }

    void CloseMessageBox(int index) override
    {
        // Rejecting ends that box's exec loop, and its MessageBox then maps the outcome to an
        // answer.
        if (index >= 0 && index < OpenMessageBoxes() && m_open[static_cast<std::size_t>(index)] != nullptr)
            m_open[static_cast<std::size_t>(index)]->reject();
    }

    bool FileDialog(CWnd* owner, FileDialogRequest& request) override
    {
        QStringList filters;
        for (const FileFilter& f : request.filters)
            filters << Q(FileDialogFilter(f));
        // Qt takes the filters joined by ";;", each as the text FileDialogFilter builds.
        QFileDialog dialog(OwnerWidget(owner), Q(request.title), QString(), filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Several files are allowed only for an open with OFN_ALLOWMULTISELECT. An open accepts
        // existing files only, while a save accepts any name.
        const bool many = request.open && (request.flags & OFN_ALLOWMULTISELECT) != 0;
        dialog.setFileMode(many ? QFileDialog::ExistingFiles
                : request.open  ? QFileDialog::ExistingFile
                                : QFileDialog::AnyFile);
        // A save asks before replacing a file only when its caller wants that.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & OFN_OVERWRITEPROMPT) == 0);
        if (!request.defaultExt.empty())
            dialog.setDefaultSuffix(Q(request.defaultExt));
        if (!request.fileName.empty())
            dialog.selectFile(Q(request.fileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        // path always gets the first selection. paths is appended to here and never cleared.
        request.path = dialog.selectedFiles().front().toStdString();
        if (many)
            for (const QString& file : dialog.selectedFiles())
                request.paths.push_back(file.toStdString());
        return true;
    }

    bool FolderDialog(CWnd* owner, FolderDialogRequest& request) override
    {
        const QString folder = QFileDialog::getExistingDirectory(
            OwnerWidget(owner), Q(request.title), Q(request.startFolder), QFileDialog::ShowDirsOnly);
        // Qt answers an empty string when the user cancels, which gives false.
        if (folder.isEmpty())
            return false;
        request.folder = folder.toStdString();
        return true;
    }

    bool PrintDialog(CWnd* owner, PrintDialogRequest& request) override
    {
        // Without a printer there is nothing to configure, so no dialog is shown.
        if (request.printer == nullptr)
            return false;
        QPrinter& printer = *request.printer;
        QPrintDialog dialog(&printer, OwnerWidget(owner));
        if (request.setupOnly) {
            dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
        } else {
            dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                | QAbstractPrintDialog::PrintShowPageSize);
            // The full dialog limits ranges to minPage through maxPage and preselects fromPage
            // through toPage on the printer.
            dialog.setMinMax(request.minPage, request.maxPage);
            printer.setFromTo(request.fromPage, request.toPage);
        }
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Only an explicit page range is read back. Any other choice means all pages, for example
        // 1 to kUnknownLastPage.
        if (printer.printRange() == QPrinter::PageRange) {
            request.fromPage = printer.fromPage();
            request.toPage = printer.toPage();
        } else {
            request.fromPage = request.minPage;
            request.toPage = request.maxPage;
        }
        // Printing to a file shows up as the printer's PDF output format.
        request.printToFile = printer.outputFormat() == QPrinter::PdfFormat;
        return true;
    }

    UINT TrackPopupMenu(CWnd* owner, const std::vector<MenuItem>& items, int x, int y, UINT flags) override
    {
        QMenu menu(OwnerWidget(owner));
        AddItems(&menu, items);
        QPoint at(x, y);
        const QSize size = menu.sizeHint();
        // The flags shift the point, using the menu's size hint, so it becomes the menu's right
        // edge or centre and its bottom or middle. A 120-wide menu with TPM_RIGHTALIGN at x 500
        // opens at x 380.
        if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        QAction* chosen = menu.exec(at);
        // Closing the menu without a choice answers 0, as does choosing an entry whose id is 0.
        return chosen != nullptr ? chosen->data().toUInt() : 0;
    }

private:
    // The boxes waiting in exec, the first opened first.
    std::vector<QPointer<QMessageBox>> m_open;
};

QtUiServices& QtServices()
{
    static QtUiServices services;
    return services;
}

// Null means the Qt service is active. SetUiServices never stores the Qt instance here, so that
// state has only one form.
IUiServices* g_services = nullptr;
std::string g_appName;

} // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case MB_ABORTRETRYIGNORE:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    default:
        return { IDOK };
    }
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<std::string> parts;
    std::string current;
    // Splits on each '|'. The empty part that "||" leaves stops the pair loop below, so anything
    // after it is ignored. An odd label left at the end, with no pattern part, is dropped.
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    std::vector<FileFilter> out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty())
            break; // "||" ends the list
        FileFilter f { parts[i], {} };
        std::string pattern;
        // The appended ';' flushes the last pattern. Each pattern is trimmed and empty ones are
        // skipped, so "*.a; ;*.b" gives two patterns.
        for (char c : parts[i + 1] + ';') {
            if (c == ';') {
                const std::string p = text::Trim(pattern);
                if (!p.empty())
                    f.patterns.push_back(p);
                pattern.clear();
            } else {
                pattern += c;
            }
        }
        if (!f.patterns.empty())
            out.push_back(std::move(f));
    }
    return out;
}

std::string FileDialogFilter(const FileFilter& filter)
{
    std::string joined;
    for (const std::string& p : filter.patterns)
        joined += (joined.empty() ? "" : " ") + p;
    // Where the label shows patterns: in trailing parentheses, else the whole label.
    const std::string& label = filter.label;
    // open and close bound the part of the label that should list the patterns: the whole label,
    // or the inside of the last '(' before a final ')'.
    std::size_t open = 0, close = label.size();
    if (!label.empty() && label.back() == ')') {
        open = label.rfind('(');
        // A final ')' with no '(' means the label shows no pattern list, so the patterns are
        // appended in parentheses.
        if (open == std::string::npos)
            return label + " (" + joined + ")";
        ++open;
        --close;
    }
    std::vector<std::string> shown;
    std::string token;
    for (char c : label.substr(open, close - open) + ' ') {
        if (c == ' ' || c == ';') {
            if (!token.empty())
                shown.push_back(std::exchange(token, {}));
        } else {
            token += c;
        }
    }
    // Comparing sorted copies ignores order. The label "Images (*.png *.jpg)" with patterns
    // "*.jpg;*.png" keeps its prefix and shows the filter's own order: "Images (*.jpg *.png)".
    std::vector<std::string> patterns = filter.patterns;
    std::ranges::sort(shown);
    std::ranges::sort(patterns);
    if (shown != patterns)
        return label + " (" + joined + ")";
    return label.substr(0, open) + joined + label.substr(close);
}

IUiServices& UiServices()
{
    return g_services != nullptr ? *g_services : QtServices();
}

IUiServices* SetUiServices(IUiServices* services)
{
    // The previous service is reported as the Qt instance rather than null, so ScopedUiServices
    // can restore it. Installing the Qt instance stores null, which clears the override.
    IUiServices* previous = g_services != nullptr ? g_services : &QtServices();
    g_services = services == &QtServices() ? nullptr : services;
    return previous;
}

void AfxSetAppName(const std::string& name)
{
    g_appName = name;
}

const std::string& AfxGetAppName()
{
    return g_appName;
}

int AfxMessageBox(const std::string& text, UINT type)
{
    return UiServices().MessageBox(nullptr, text, g_appName, type);
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    // An empty caption falls back to the application name, as AfxMessageBox uses.
    return UiServices().MessageBox(this, text, caption.empty() ? g_appName : caption, type);
}
