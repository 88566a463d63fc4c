/*
 * Hosts the combo box in a QComboBox subclass that reports when its list opens and closes.
 * Callbacks attached at WM_CREATE look up the window's object by handle and send CBN_
 * notifications to the parent. Every change made from code sets m_quiet, so Qt's index signal does
 * not send CBN_SELCHANGE. Insertions and deletions restore the selection and the edit text that Qt
 * would otherwise move. LimitText counts bytes in CP936 through a validator.
 */
#include "platform/ui/ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/ControlColor.h"
#include "platform/ui/HostWidget.h"

namespace
{
// A QComboBox that tells its window when the list opens and closes.
class ComboHost : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called with true before the list shows and with false after it hides, so m_dropped covers
    // exactly the open time.
    std::function<void(bool)> dropped;
    void showPopup() override
    {
        if (dropped)
            dropped(true);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (dropped)
            dropped(false);
    }
};

class ByteLimit : public QValidator
{
public:
    using QValidator::QValidator;
    std::size_t limit = 0;
    State validate(QString& input, int&) const override
    {
        // A limit of 0 means no limit. "ab" plus one Chinese character is 4 bytes in CP936, so a
        // limit of 3 rejects it.
        return limit == 0 || text::Utf8ToCp936(input.toStdString()).size() <= limit ? Acceptable : Invalid;
    }
};
} // namespace

QWidget* CComboBox::CreateHost(QWidget* parent, bool)
{
    auto* w = new HostWidget<ComboHost>(this, true, parent);
    const DWORD type = GetStyle() & 3;
    // Of the low two style bits, only the simple and drop-down types get an edit field; the
    // drop-down list type has none.
    w->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    w->setInsertPolicy(QComboBox::NoInsert);
    w->setMaxVisibleItems(30);
    if (w->lineEdit() != nullptr)
        w->lineEdit()->setText(QString::fromStdString(CWnd::GetWindowText()));
    return w;
}

QComboBox* CComboBox::Combo() const
{
    return qobject_cast<QComboBox*>(GetWidget());
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        if (auto* combo = dynamic_cast<ComboHost*>(GetWidget())) {
            const HWND self = GetSafeHwnd();
            // The box starts with no selection.
            combo->setCurrentIndex(-1);
            // Each reaches the window's object now, which is a bound member after SubclassWindow.
            combo->dropped = [self](bool open) {
                auto* owner = dynamic_cast<CComboBox*>(CWnd::FromHandle(self));
                if (owner == nullptr)
                    return;
                owner->m_dropped = open;
                owner->NotifyParent(open ? CBN_DROPDOWN : CBN_CLOSEUP);
            };
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [self] {
                auto* owner = dynamic_cast<CComboBox*>(CWnd::FromHandle(self));
                // Changes made from code set m_quiet, so only the user's changes report
                // CBN_SELCHANGE.
                if (owner != nullptr && !owner->m_quiet)
                    owner->NotifyParent(CBN_SELCHANGE);
            });
            if (QLineEdit* edit = combo->lineEdit()) {
                QObject::connect(edit, &QLineEdit::textEdited, combo, [self] {
                    auto* owner = dynamic_cast<CComboBox*>(CWnd::FromHandle(self));
                    if (owner == nullptr)
                        return;
                    owner->NotifyParent(CBN_EDITUPDATE);
                    // The first notice may let the parent replace or destroy the object, so the
                    // second one is sent only when the handle still maps to it.
                    if (CWnd::FromHandle(self) == owner)
                        owner->NotifyParent(CBN_EDITCHANGE);
                });
            }
        }
    }
    if (message == WM_SETFONT) {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        ApplyControlFont(GetWidget(), GetFont());
        return r;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CComboBox::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    NotifyParent(CBN_SETFOCUS);
}

void CComboBox::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    NotifyParent(CBN_KILLFOCUS);
}

void CComboBox::OnTextChanged()
{
    QComboBox* combo = Combo();
    if (combo == nullptr)
        return;
    const QString text = QString::fromStdString(CWnd::GetWindowText());
    if (combo->lineEdit() != nullptr) {
        combo->lineEdit()->setText(text);
        return;
    }
    // A list without an edit field selects the item of that text, if any.
    m_quiet = true;
    // findText ignores case here; when nothing matches it gives -1, which clears the selection.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    m_quiet = false;
}

std::string CComboBox::GetWindowText() const
{
    const QComboBox* combo = Combo();
    // The current text of the box replaces the stored window text.
    return combo != nullptr ? combo->currentText().toStdString() : CWnd::GetWindowText();
}

int CComboBox::AddString(const std::string& text)
{
    int at = GetCount();
    if (GetStyle() & CBS_SORT) {
        const QString t = QString::fromStdString(text);
        at = 0;
        // The new item goes after every item that compares equal or lower without case, so equal
        // items keep their order; adding "banana" to "apple", "Cherry" gives index 1.
        while (at < GetCount() && Combo()->itemText(at).compare(t, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    return InsertString(at, text);
}

int CComboBox::InsertString(int index, const std::string& text)
{
    QComboBox* combo = Combo();
    // -1 appends; an index past the end is an error.
    if (combo == nullptr || index < -1 || index > GetCount())
        return CB_ERR;
    if (index == -1)
        index = GetCount();
    m_quiet = true;
    const QString edit = combo->lineEdit() != nullptr ? combo->lineEdit()->text() : QString();
    const int cur = combo->currentIndex();
    combo->insertItem(index, QString::fromStdString(text));
    // Qt selects the first item added to an empty box; the original keeps no selection.
    combo->setCurrentIndex(cur < 0 ? -1 : (cur >= index ? cur + 1 : cur));
    if (combo->lineEdit() != nullptr)
        combo->lineEdit()->setText(edit);
    m_quiet = false;
    return index;
}

int CComboBox::DeleteString(int index)
{
    QComboBox* combo = Combo();
    if (combo == nullptr || index < 0 || index >= GetCount())
        return CB_ERR;
    m_quiet = true;
    const int cur = combo->currentIndex();
    combo->removeItem(index);
    // Removing the selected item leaves no selection; a later selection moves down by one.
    combo->setCurrentIndex(cur == index ? -1 : (cur > index ? cur - 1 : cur));
    m_quiet = false;
    return GetCount();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo()) {
        m_quiet = true;
        combo->clear();
        if (combo->lineEdit() != nullptr)
            combo->lineEdit()->clear();
        m_quiet = false;
    }
}

int CComboBox::GetCount() const
{
    return Combo() != nullptr ? Combo()->count() : 0;
}

int CComboBox::GetCurSel() const
{
    return Combo() != nullptr ? Combo()->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    QComboBox* combo = Combo();
    if (combo == nullptr || index < -1 || index >= GetCount())
        return CB_ERR;
    m_quiet = true;
    combo->setCurrentIndex(index);
    if (index < 0 && combo->lineEdit() != nullptr)
        combo->lineEdit()->clear();
    m_quiet = false;
    // -1 clears the selection and the edit field, yet still returns CB_ERR.
    return index < 0 ? CB_ERR : index;
}

int CComboBox::GetLBText(int index, std::string& text) const
{
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    text = Combo()->itemText(index).toStdString();
    // The length counts the bytes of the UTF-8 string.
    return static_cast<int>(text.size());
}

int CComboBox::GetLBTextLen(int index) const
{
    std::string text;
    return GetLBText(index, text);
}

int CComboBox::SetItemData(int index, std::uintptr_t data)
{
    if (index < 0 || index >= GetCount())
        return CB_ERR;
    Combo()->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return CB_OKAY;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    // An invalid index gives CB_ERR converted to the unsigned type.
    if (index < 0 || index >= GetCount())
        return static_cast<std::uintptr_t>(CB_ERR);
    return static_cast<std::uintptr_t>(Combo()->itemData(index).toULongLong());
}

int CComboBox::Find(int start, const std::string& text, bool exact) const
{
    const int n = GetCount();
    if (n == 0)
        return CB_ERR;
    const QString wanted = QString::fromStdString(text);
    // The search starts after start and wraps around; with 5 items and start 3 it checks 4, 0, 1,
    // 2, 3.
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const QString item = Combo()->itemText(i);
        // Both tests ignore case; the exact one compares the whole text, and the other only the
        // prefix.
        if (exact ? item.compare(wanted, Qt::CaseInsensitive) == 0 : item.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return CB_ERR;
}

int CComboBox::FindString(int start, const std::string& text) const
{
    return Find(start, text, false);
}

int CComboBox::FindStringExact(int start, const std::string& text) const
{
    return Find(start, text, true);
}

int CComboBox::SelectString(int start, const std::string& text)
{
    // Selects by prefix match, as FindString does.
    const int i = FindString(start, text);
    if (i != CB_ERR)
        SetCurSel(i);
    return i;
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (QComboBox* combo = Combo()) {
        if (show)
            combo->showPopup();
        else
            combo->hidePopup();
    }
}

BOOL CComboBox::GetDroppedState() const
{
    // Set by the popup callback, so it follows the list opened by the user as well as by
    // ShowDropDown.
    return m_dropped ? TRUE : FALSE;
}

BOOL CComboBox::LimitText(int maxBytes)
{
    QComboBox* combo = Combo();
    if (combo == nullptr || combo->lineEdit() == nullptr)
        return FALSE;
    auto* limit = new ByteLimit(combo);
    // A negative maximum becomes 0, which ByteLimit treats as no limit.
    limit->limit = static_cast<std::size_t>(std::max(0, maxBytes));
    combo->setValidator(limit);
    return TRUE;
}
