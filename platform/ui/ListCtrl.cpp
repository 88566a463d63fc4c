/*
 * Presents a report-style list view built on a QTreeWidget: its top-level items are the rows and
 * its columns are the sub-items. The Delegate paints cells in colours chosen through NM_CUSTOMDRAW
 * and turns viewport paints and clicks into notifications. Header asks the parent with
 * HDN_BEGINTRACK before a column edge is dragged. Selection and focus changes reach
 * SelectionChanged through selection-model signals; it compares them with m_states and sends
 * LVN_ITEMCHANGED. m_formats runs parallel to the columns and m_states to the rows, and m_tree
 * exists only from CreateHost until WM_DESTROY, so methods check it for null.
 */
#include "platform/ui/ListCtrl.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/ControlColor.h"
#include "platform/ui/HostWidget.h"

namespace
{
Qt::Alignment Alignment(int format)
{
    // Only the low two bits choose the alignment; any other value aligns left, and cells are
    // always centred vertically.
    switch (format & 3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

// Paints each cell in the colours that custom drawing chose, and watches the
// viewport for the start of each paint and for clicks.
class CListCtrl::Delegate : public QStyledItemDelegate
{
public:
    Delegate(CListCtrl* owner, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_owner(owner)
    {
    }
    CListCtrl* m_owner;
    HWND m_hwnd = nullptr;

    // m_hwnd stays null until Connect stamps it at WM_CREATE. Before that, and once the handle no
    // longer maps to the owner, cells paint in plain style and no notifications go out.
    bool Alive() const { return m_hwnd != nullptr && CWnd::FromHandle(m_hwnd) == m_owner; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // Selected cells keep the style's highlight; custom colours apply only to unselected
        // cells.
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        if (Alive()) {
            QColor text;
            QColor back;
            m_owner->CellColors(index.row(), index.column(), selected, &text, &back);
            if (!selected) {
                // The background is filled before the base paint, so the style then draws the text
                // over it in the chosen colour.
                painter->fillRect(opt.rect, back);
                opt.palette.setColor(QPalette::Text, text);
            }
        }
        QStyledItemDelegate::paint(painter, opt, index);
        // Grid lines take each cell's right and bottom edges, so neighbouring cells share one
        // line.
        if (Alive() && (m_owner->m_lvExStyle & LVS_EX_GRIDLINES)) {
            painter->save();
            painter->setPen(ToQColor(GetSysColor(COLOR_3DLIGHT)));
            const QRect r = opt.rect;
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter->restore();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!Alive())
            return QStyledItemDelegate::eventFilter(watched, e);
        switch (e->type()) {
        case QEvent::Paint:
            // One CDDS_PREPAINT per viewport paint, sent before any cell of that paint is drawn.
            m_owner->BeginCustomDraw();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(e);
            const QModelIndex index = m_owner->m_tree->indexAt(me->position().toPoint());
            // A click away from every row gives row and column -1.
            const int row = index.isValid() ? index.row() : -1;
            const int col = index.isValid() ? index.column() : -1;
            // A left double click sends NM_DBLCLK, a left release NM_CLICK and a right release
            // NM_RCLICK; presses and other buttons send nothing.
            if (e->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
                m_owner->SendItemNotice(NM_DBLCLK, row, col);
            else if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
                m_owner->SendItemNotice(NM_CLICK, row, col);
            else if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::RightButton)
                m_owner->SendItemNotice(NM_RCLICK, row, col);
            break;
        }
        default:
            break;
        }
        // Returns the base result, so the event still reaches the view and clicks select as usual.
        return QStyledItemDelegate::eventFilter(watched, e);
    }
};

// Asks before the user drags a column edge (HDN_BEGINTRACK).
class CListCtrl::Header : public QHeaderView
{
public:
    Header(CListCtrl* owner, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_owner(owner)
    {
    }
    CListCtrl* m_owner;
    HWND m_hwnd = nullptr;

protected:
    int EdgeAt(int x) const
    {
        for (int i = 0; i < count(); ++i) {
            if (isSectionHidden(i))
                continue;
            // Compares x with the right edge of each shown section, in viewport coordinates,
            // allowing three pixels either side; the first match in index order wins.
            const int edge = sectionViewportPosition(i) + sectionSize(i);
            if (std::abs(x - edge) <= 3)
                return i;
        }
        return -1;
    }
    bool Refused(QMouseEvent* e)
    {
        // Checks only left-button presses on a control whose handle still maps to the owner.
        if (m_hwnd == nullptr || CWnd::FromHandle(m_hwnd) != m_owner || e->button() != Qt::LeftButton)
            return false;
        const int col = EdgeAt(e->position().toPoint().x());
        // A nonzero answer from the parent refuses the drag.
        return col >= 0 && m_owner->HeaderBeginTrack(col);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (Refused(e)) {
            // Accepting the event without passing it on keeps the header from starting the resize.
            e->accept();
            return;
        }
        QHeaderView::mousePressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Double clicks on an edge are refused the same way.
        if (Refused(e)) {
            e->accept();
            return;
        }
        QHeaderView::mouseDoubleClickEvent(e);
    }
};

int CHeaderCtrl::GetItemCount() const
{
    return m_list->GetColumnCount();
}

BOOL CHeaderCtrl::GetItem(int item, HDITEM* header) const
{
    if (header == nullptr)
        return FALSE;
    LVCOLUMN column;
    // Reads every column field, then copies only those header->mask asks for; for a missing column
    // it returns FALSE and leaves header untouched.
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    if (!m_list->GetColumn(item, &column))
        return FALSE;
    if (header->mask & HDI_WIDTH)
        header->cxy = column.cx;
    if (header->mask & HDI_TEXT)
        header->text = column.text;
    if (header->mask & HDI_FORMAT)
        header->fmt = column.fmt;
    return TRUE;
}

BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const
{
    if (column == nullptr || m_tree == nullptr || col < 0 || col >= m_tree->columnCount())
        return FALSE;
    if (column->mask & LVCF_FMT)
        column->fmt = static_cast<std::size_t>(col) < m_formats.size() ? m_formats[static_cast<std::size_t>(col)] : 0;
    if (column->mask & LVCF_WIDTH)
        column->cx = m_tree->columnWidth(col);
    if (column->mask & LVCF_TEXT)
        column->text = m_tree->headerItem()->text(col).toStdString();
    return TRUE;
}

CListCtrl::CListCtrl()
    : m_header(this)
    , m_textColor(GetSysColor(COLOR_WINDOWTEXT))
    , m_textBkColor(GetSysColor(COLOR_WINDOW))
    , m_bkColor(GetSysColor(COLOR_WINDOW))
{
}

CListCtrl::~CListCtrl()
{
    // Destroying the window here sends WM_DESTROY while this class's WindowProc is still the one
    // that runs.
    DestroyWindow();
}

QWidget* CListCtrl::CreateHost(QWidget* parent, bool topLevel)
{
    QWidget* host = CWnd::CreateHost(parent, topLevel);
    // The tree is a child of the host and is deleted with it; m_tree only points to it.
    m_tree = new QTreeWidget(host);
    // These settings make the tree look like a flat list: no expand decoration, and selection and
    // focus cover the whole row.
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setItemsExpandable(false);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setColumnCount(0);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The frame follows WS_BORDER or WS_EX_CLIENTEDGE as they stand at creation; ApplyLook does
    // not look at them again.
    m_tree->setFrameShape(
        (GetStyle() & WS_BORDER) || (GetExStyle() & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
    // Header and delegate are parented to the tree, so they go with it.
    auto* header = new Header(this, m_tree);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    m_tree->setHeader(header);
    auto* delegate = new Delegate(this, m_tree);
    m_tree->setItemDelegate(delegate);
    // The delegate also filters the viewport's events so it sees paints and clicks.
    m_tree->viewport()->installEventFilter(delegate);
    return host;
}

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        // Hooks up the handle stamps and signals once the handle exists, then applies the style
        // bits and colours.
        Connect();
        ApplyLook();
    } else if (message == WM_SETFONT) {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // The base handler stores the font first; it is then passed on to the tree.
        ApplyControlFont(m_tree, GetFont());
        return r;
    } else if (message == WM_STYLECHANGED) {
        ApplyLook();
    } else if (message == WM_DESTROY) {
        // The host's destruction takes the tree with it, so the pointer is dropped here and every
        // method then sees null.
        m_tree = nullptr; // goes with the hosting widget
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CListCtrl::Connect()
{
    if (m_tree == nullptr)
        return;
    // Stamps the handle so the delegate and header can tell whether the owner is still live.
    if (auto* d = dynamic_cast<Delegate*>(m_tree->itemDelegate()))
        d->m_hwnd = GetSafeHwnd();
    if (auto* h = dynamic_cast<Header*>(m_tree->header()))
        h->m_hwnd = GetSafeHwnd();
    const HWND self = GetSafeHwnd();
    // With m_tree as context, the connections end when the tree is deleted; each also checks that
    // the captured handle still maps to this object.
    QObject::connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, m_tree, [this, self] {
        if (CWnd::FromHandle(self) == this)
            SelectionChanged();
    });
    // Focus is part of the reported state, so a change of current item alone also starts the
    // comparison.
    QObject::connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, m_tree, [this, self] {
        if (CWnd::FromHandle(self) == this)
            SelectionChanged();
    });
    // A header click reports LVN_COLUMNCLICK with item -1 and the column as sub-item.
    QObject::connect(m_tree->header(), &QHeaderView::sectionClicked, m_tree, [this, self](int col) {
        if (CWnd::FromHandle(self) == this)
            SendItemNotice(LVN_COLUMNCLICK, -1, col);
    });
}

void CListCtrl::ApplyLook()
{
    if (m_tree == nullptr)
        return;
    const DWORD style = GetStyle();
    // The style bits set header visibility and selection mode; this reruns on WM_STYLECHANGED.
    m_tree->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    m_tree->setSelectionMode(
        (style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    QPalette palette = m_tree->palette();
    // m_bkColor paints the empty area as Base; m_textBkColor is applied per cell by the delegate.
    palette.setColor(QPalette::Base, ToQColor(m_bkColor));
    palette.setColor(QPalette::Text, ToQColor(m_textColor));
    m_tree->setPalette(palette);
    m_tree->viewport()->update();
}

BOOL CListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications whose sender is this control are forwarded to the parent, with the
    // control ID. The parent's answer becomes the result, which is how HeaderBeginTrack gets its
    // reply.
    if (header != nullptr && header->hwndFrom == GetSafeHwnd() && GetParent() != nullptr) {
        *result = GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), lParam);
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

void CListCtrl::OnSize(UINT type, int cx, int cy)
{
    if (m_tree != nullptr)
        m_tree->setGeometry(0, 0, cx, cy);
    CWnd::OnSize(type, cx, cy);
}

int CListCtrl::GetColumnCount() const
{
    return m_tree != nullptr ? m_tree->columnCount() : 0;
}

int CListCtrl::InsertColumn(int col, const std::string& heading, int format, int width, int)
{
    if (m_tree == nullptr || col < 0)
        return -1;
    const int count = m_tree->columnCount();
    // Positions past the end append: with two columns, col 9 becomes 2, and 2 is returned.
    col = std::min(col, count);
    QTreeWidgetItem* head = m_tree->headerItem();
    // QTreeWidget has no column insert, so the count grows and header text, alignment and width
    // shift right one place. The copy runs from the last column down so nothing is overwritten
    // before it is copied.
    m_tree->setColumnCount(count + 1);
    for (int c = count; c > col; --c) {
        head->setText(c, head->text(c - 1));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
        m_tree->setColumnWidth(c, m_tree->columnWidth(c - 1));
    }
    m_formats.insert(
        m_formats.begin() + std::min<std::ptrdiff_t>(col, static_cast<std::ptrdiff_t>(m_formats.size())), format & 3);
    head->setText(col, QString::fromStdString(heading));
    head->setTextAlignment(col, Alignment(format));
    // Every row's cells shift the same way, and the new cell starts empty with the column's
    // alignment.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        for (int c = count; c > col; --c) {
            item->setText(c, item->text(c - 1));
            item->setTextAlignment(c, Qt::Alignment(item->textAlignment(c - 1)));
        }
        item->setText(col, QString());
        item->setTextAlignment(col, Alignment(format));
    }
    if (width < 0)
        width = m_tree->fontMetrics().horizontalAdvance(QString::fromStdString(heading)) + 12;
    m_tree->setColumnWidth(col, width);
    return col;
}

BOOL CListCtrl::DeleteColumn(int col)
{
    if (m_tree == nullptr || col < 0 || col >= m_tree->columnCount())
        return FALSE;
    const int count = m_tree->columnCount();
    QTreeWidgetItem* head = m_tree->headerItem();
    // Moves header text, widths and every row's text one place left over the deleted column, then
    // drops the last column.
    for (int c = col; c + 1 < count; ++c) {
        head->setText(c, head->text(c + 1));
        m_tree->setColumnWidth(c, m_tree->columnWidth(c + 1));
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            m_tree->topLevelItem(i)->setText(c, m_tree->topLevelItem(i)->text(c + 1));
    }
    m_tree->setColumnCount(count - 1);
    if (static_cast<std::size_t>(col) < m_formats.size())
        m_formats.erase(m_formats.begin() + col);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int col, int width)
{
    if (m_tree == nullptr || col < 0 || col >= m_tree->columnCount() || width < 0)
        return FALSE;
    m_tree->setColumnWidth(col, width);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const
{
    if (m_tree == nullptr || col < 0 || col >= m_tree->columnCount())
        return 0;
    return m_tree->columnWidth(col);
}

int CListCtrl::GetItemCount() const
{
    return m_tree != nullptr ? m_tree->topLevelItemCount() : 0;
}

int CListCtrl::InsertItem(int item, const std::string& text)
{
    if (m_tree == nullptr || item < 0)
        return -1;
    // Positions past the end append; the return value is the index actually used.
    item = std::min(item, m_tree->topLevelItemCount());
    auto* row = new QTreeWidgetItem;
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (int c = 0; c < m_tree->columnCount(); ++c)
        row->setTextAlignment(c, Qt::Alignment(m_tree->headerItem()->textAlignment(c)));
    row->setText(0, QString::fromStdString(text));
    // m_inNotice stops selection signals fired by the insertion from being reported.
    m_inNotice = true;
    m_tree->insertTopLevelItem(item, row);
    m_inNotice = false;
    // m_states gains an empty entry at the same index so it stays parallel to the rows, and the
    // mark shifts so it still names the same row.
    m_states.insert(
        m_states.begin() + std::min<std::ptrdiff_t>(item, static_cast<std::ptrdiff_t>(m_states.size())), 0u);
    if (m_mark >= item)
        ++m_mark;
    return item;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const std::string& text)
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= GetColumnCount())
        return FALSE;
    m_tree->topLevelItem(item)->setText(subItem, QString::fromStdString(text));
    return TRUE;
}

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount() || subItem < 0 || subItem >= GetColumnCount())
        return {};
    return m_tree->topLevelItem(item)->text(subItem).toStdString();
}

BOOL CListCtrl::DeleteItem(int item)
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    m_inNotice = true;
    // takeTopLevelItem detaches the row and delete frees it, silenced under m_inNotice like an
    // insertion.
    delete m_tree->takeTopLevelItem(item);
    m_inNotice = false;
    if (static_cast<std::size_t>(item) < m_states.size())
        m_states.erase(m_states.begin() + item);
    if (m_mark == item)
        m_mark = -1;
    else if (m_mark > item)
        --m_mark;
    // Afterwards the stored states are read back from the tree, so state the tree changed quietly
    // during the removal is not reported later as a change.
    for (int i = 0; i < GetItemCount() && static_cast<std::size_t>(i) < m_states.size(); ++i)
        m_states[static_cast<std::size_t>(i)] = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    if (m_tree == nullptr)
        return FALSE;
    m_inNotice = true;
    // Clearing is silent as well, and states and mark reset with it.
    m_tree->clear();
    m_inNotice = false;
    m_states.clear();
    m_mark = -1;
    return TRUE;
}

BOOL CListCtrl::SetItemData(int item, std::uintptr_t data)
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    // The data sits in column 0 under Qt::UserRole; a row without data reads back as 0.
    m_tree->topLevelItem(item)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

std::uintptr_t CListCtrl::GetItemData(int item) const
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount())
        return 0;
    return static_cast<std::uintptr_t>(m_tree->topLevelItem(item)->data(0, Qt::UserRole).toULongLong());
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    if (m_tree == nullptr || item < -1 || item >= GetItemCount())
        return FALSE;
    // Item -1 applies the change to every row.
    const int first = item < 0 ? 0 : item;
    const int last = item < 0 ? GetItemCount() - 1 : item;
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* row = m_tree->topLevelItem(i);
        // In single-selection mode, selecting a row clears all the others through ClearAndSelect.
        // Unlike insertions, these changes go out as LVN_ITEMCHANGED through the selection
        // signals.
        if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
            m_tree->selectionModel()->select(
                m_tree->indexFromItem(row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else if (mask & LVIS_SELECTED)
            row->setSelected((state & LVIS_SELECTED) != 0);
        // Focus can only be given, not taken: a state without LVIS_FOCUSED leaves the current item
        // alone. NoUpdate moves focus without changing the selection.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            m_tree->selectionModel()->setCurrentIndex(m_tree->indexFromItem(row), QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount())
        return 0;
    const QTreeWidgetItem* row = m_tree->topLevelItem(item);
    // Only LVIS_SELECTED and LVIS_FOCUSED are tracked; mask picks among them.
    UINT state = 0;
    if (row->isSelected())
        state |= LVIS_SELECTED;
    if (m_tree->currentItem() == row)
        state |= LVIS_FOCUSED;
    return state & mask;
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    // The scan starts after start (-1 starts at row 0) and does not wrap. With flags 0 it returns
    // the next row; otherwise each flag set must hold, so LVNI_SELECTED from -1 finds the first
    // selected row.
    for (int i = std::max(0, start + 1); i < GetItemCount(); ++i) {
        const UINT state = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        if (((flags & LVNI_SELECTED) == 0 || (state & LVIS_SELECTED))
            && ((flags & LVNI_FOCUSED) == 0 || (state & LVIS_FOCUSED)))
            return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_SELECTED))
            ++n;
    return n;
}

int CListCtrl::SetSelectionMark(int item)
{
    const int old = m_mark;
    // An out-of-range item clears the mark to -1; the previous mark is returned.
    m_mark = (item >= 0 && item < GetItemCount()) ? item : -1;
    return old;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    if (m_tree == nullptr || item < 0 || item >= GetItemCount())
        return FALSE;
    // The second argument is ignored.
    m_tree->scrollToItem(m_tree->topLevelItem(item));
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    const DWORD old = m_lvExStyle;
    m_lvExStyle = exStyle;
    // Repaints so grid lines follow LVS_EX_GRIDLINES at once.
    if (m_tree != nullptr)
        m_tree->viewport()->update();
    return old;
}

BOOL CListCtrl::SetTextColor(COLORREF color)
{
    m_textColor = color;
    // ApplyLook refreshes the palette and repaints.
    ApplyLook();
    return TRUE;
}

BOOL CListCtrl::SetTextBkColor(COLORREF color)
{
    // The cell background is used by CellColors; ApplyLook triggers the repaint.
    m_textBkColor = color;
    ApplyLook();
    return TRUE;
}

BOOL CListCtrl::SetBkColor(COLORREF color)
{
    m_bkColor = color;
    ApplyLook();
    return TRUE;
}

void CListCtrl::BeginCustomDraw()
{
    // Resetting m_itemRow makes the first cell of each row ask for item colours again in this
    // paint.
    m_itemRow = -1;
    NMCUSTOMDRAW record;
    record.dwDrawStage = CDDS_PREPAINT;
    if (m_tree != nullptr) {
        const QRect r = m_tree->viewport()->rect();
        // QRect's right and bottom are inclusive, so one is added: a viewport 200 pixels wide
        // gives rc.right 200.
        record.rc = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    // The parent's answer decides whether CellColors asks about each item.
    m_prepaint = NotifyParent(&record.hdr, NM_CUSTOMDRAW);
}

void CListCtrl::CellColors(int row, int col, bool selected, QColor* text, QColor* back)
{
    *text = ToQColor(m_textColor);
    *back = ToQColor(m_textBkColor);
    // Without CDRF_NOTIFYITEMDRAW every cell uses the control's own text colours.
    if (!(m_prepaint & CDRF_NOTIFYITEMDRAW))
        return;
    const HWND self = GetSafeHwnd();
    // The item stage is sent once for a run of cells in the same row; its answer and colours are
    // cached for that row's other cells.
    if (row != m_itemRow) {
        m_itemRow = row;
        NMLVCUSTOMDRAW record;
        record.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        record.nmcd.dwItemSpec = static_cast<UINT_PTR>(row);
        record.nmcd.uItemState = selected ? CDIS_SELECTED : 0u;
        record.nmcd.lItemlParam = static_cast<LPARAM>(GetItemData(row));
        record.clrText = m_textColor;
        record.clrTextBk = m_textBkColor;
        // The parent may rewrite clrText and clrTextBk in the record, and these become the row
        // colours.
        m_itemAnswer = NotifyParent(&record.nmcd.hdr, NM_CUSTOMDRAW);
        m_rowText = ToQColor(record.clrText);
        m_rowBack = ToQColor(record.clrTextBk);
        // If the handle no longer maps to this object, the cell keeps the default colours.
        if (CWnd::FromHandle(self) != this)
            return;
    }
    *text = m_rowText;
    *back = m_rowBack;
    // The sub-item stage runs only if the item answer asked for it; it is sent for every cell and
    // starts from the row colours.
    if (!(m_itemAnswer & CDRF_NOTIFYSUBITEMDRAW))
        return;
    NMLVCUSTOMDRAW record;
    record.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    record.nmcd.dwItemSpec = static_cast<UINT_PTR>(row);
    record.nmcd.uItemState = selected ? CDIS_SELECTED : 0u;
    record.nmcd.lItemlParam = static_cast<LPARAM>(GetItemData(row));
    record.iSubItem = col;
    record.clrText = FromQColor(m_rowText);
    record.clrTextBk = FromQColor(m_rowBack);
    NotifyParent(&record.nmcd.hdr, NM_CUSTOMDRAW);
    *text = ToQColor(record.clrText);
    *back = ToQColor(record.clrTextBk);
}

void CListCtrl::SendItemNotice(UINT code, int item, int subItem)
{
    NMLISTVIEW record;
    record.iItem = item;
    record.iSubItem = subItem;
    // A click on a row moves the selection mark there; clicks away from rows (-1) and column
    // clicks leave it.
    if (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK) {
        if (item >= 0)
            m_mark = item;
    }
    NotifyParent(&record.hdr, code);
}

BOOL CListCtrl::HeaderBeginTrack(int col)
{
    NMHEADER record;
    // The record names this control as sender and goes to its own window, where OnNotify forwards
    // it to the parent and returns the answer.
    record.hdr.hwndFrom = GetSafeHwnd();
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = HDN_BEGINTRACKW;
    record.iItem = col;
    return SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record)) != 0;
}

void CListCtrl::SelectionChanged()
{
    // Skipped during silent inserts and deletes, and after WM_DESTROY.
    if (m_inNotice || m_tree == nullptr)
        return;
    const int count = GetItemCount();
    // New rows start with no stored state, so anything they already show counts as gained.
    m_states.resize(static_cast<std::size_t>(count), 0u);
    std::vector<UINT> now(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        now[static_cast<std::size_t>(i)] = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
    const HWND self = GetSafeHwnd();
    // Items losing state are reported first, then those gaining it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            // A handler may delete rows during a notification and shrink m_states; the walk then
            // ends.
            if (k >= m_states.size() || k >= now.size())
                return;
            const UINT before = m_states[k];
            const UINT after = now[k];
            // Pass 0 takes items that only lost bits, and pass 1 takes items that gained any.
            // Example: moving the selection from row 2 to row 5 first reports row 2 losing
            // SELECTED and FOCUSED, then row 5 gaining them.
            if (before == after || ((after & ~before) != 0) != (pass == 1))
                continue;
            // Stored before notifying, so a nested SelectionChanged started by the handler does
            // not report the same change again.
            m_states[k] = after;
            // A newly selected row becomes the selection mark.
            if ((after & LVIS_SELECTED) && !(before & LVIS_SELECTED))
                m_mark = i;
            NMLISTVIEW record;
            record.iItem = i;
            record.uChanged = LVIF_STATE;
            record.uOldState = before;
            record.uNewState = after;
            record.lParam = static_cast<LPARAM>(GetItemData(i));
            NotifyParent(&record.hdr, LVN_ITEMCHANGED);
            // Stops once the handle no longer maps to this object.
            if (CWnd::FromHandle(self) != this)
                return;
        }
    }
}
