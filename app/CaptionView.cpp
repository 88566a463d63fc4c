/*
 * Runs the start view. Its message map sends each button's click to a handler, which forwards the
 * matching view-mode command to the main window. Painting copies the background bitmap through a
 * memory device context.
 */
#include "app/CaptionView.h"

#include "platform/gdi/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/WindowDC.h"
#include "res/ResourceIds.h"

CCaptionView::CCaptionView()
    : CFormView(res::IDD_CAPTION_VIEW)
{
}

const MessageMap* CCaptionView::GetMessageMap() const
{
    static const MessageMap map(CFormView::GetMessageMap(),
        {
            MapCommand(res::IDC_START_MODE1, &CCaptionView::OnButtonMode1),
            MapCommand(res::IDC_START_MODE2, &CCaptionView::OnButtonMode2),
        });
    return &map;
}

void CCaptionView::DoDataExchange(CDataExchange* dx)
{
    CFormView::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(res::IDC_START_MODE2), m_btnMode2);
    DDX_Control(dx, static_cast<int>(res::IDC_START_MODE1), m_btnMode1);
}

void CCaptionView::OnButtonMode1()
{
    // SendMessage returns only after the main frame has handled the command, and that handler
    // first closes the active document.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_START_MODE1);
}

void CCaptionView::OnButtonMode2()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_START_MODE2);
}

void CCaptionView::OnPaint()
{
    CPaintDC dc(this);
    PaintBackground(&dc);
}

void CCaptionView::PaintBackground(CDC* dc)
{
    CDC memory;
    memory.CreateCompatibleDC(dc);
    // The previous object is selected back after the copy, so the memory context gives up the
    // background bitmap before it is destroyed.
    CBitmap* old = memory.SelectObject(&m_bmpBackground);
    const CSize size = m_bmpBackground.GetSize();
    dc->BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
