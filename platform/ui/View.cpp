/*
 * Implements the document views. A CView is a child window that fills its parent's client area and
 * registers with one document at a time through AddView and RemoveView. Document notifications
 * become OnUpdate calls, whose base only invalidates the window. A CFormView also needs its dialog
 * template to be registered: it builds the template's controls once the window exists, and loads
 * data through DoDataExchange before the first update. It can size its frame to the template's
 * pixel size, and it offers keys to the enclosing frames before its own dialog-key handling.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/FrameWnd.h"

CView::~CView()
{
    // The view leaves the document before its window goes, so the document keeps no pointer to a
    // view that is being destroyed.
    if (m_document != nullptr)
        m_document->RemoveView(this);
    DestroyWindow();
}

BOOL CView::CreateView(CWnd* parent, CDocument* document, UINT id)
{
    if (parent == nullptr)
        return FALSE;
    CRect client;
    parent->GetClientRect(&client);
    if (!Create(WS_CHILD | WS_VISIBLE, client, parent, id))
        return FALSE;
    SetDocument(document);
    return TRUE;
}

void CView::SetDocument(CDocument* document)
{
    // The view leaves the old document first, so through this method it is listed by at most one
    // document.
    if (m_document != nullptr)
        m_document->RemoveView(this);
    m_document = document;
    if (m_document != nullptr)
        m_document->AddView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0);
}

void CView::OnUpdate(CView*, LPARAM)
{
    Invalidate(TRUE);
}

void CView::OnDocumentUpdate(IDocumentView* sender, LPARAM hint)
{
    // The sender becomes null when it is not a CView, the same as the call made by
    // OnInitialUpdate.
    OnUpdate(dynamic_cast<CView*>(sender), hint);
}

BOOL CFormView::CreateView(CWnd* parent, CDocument* document, UINT id)
{
    // The template is looked up before any window exists, so an unregistered id fails without
    // leaving a window behind.
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    if (dialogTemplate == nullptr) {
        ReportError("form view template " + std::to_string(m_templateId) + " is not registered");
        return FALSE;
    }
    if (!CView::CreateView(parent, document, id))
        return FALSE;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    // Building can fail after the window was created, so that window is destroyed here.
    if (!m_items.Build(this, *dialogTemplate)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

CSize CFormView::GetTemplateSize() const
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    if (dialogTemplate == nullptr)
        return {};
    const CDialogUnits units = dialogTemplate->Units();
    return { units.ToPixelsX(dialogTemplate->cx), units.ToPixelsY(dialogTemplate->cy) };
}

void CFormView::ResizeParentToFit(BOOL shrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    const CSize form = GetTemplateSize();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr || form.cx <= 0)
        return;
    CRect frameRect, client;
    frame->GetWindowRect(&frameRect);
    GetClientRect(&client);
    // Frame size minus client size is the frame's border, and adding the form size fits the client
    // to the form. For example, a frame 800 wide with a client 780 wide and a form 500 wide gives
    // 520.
    int cx = frameRect.Width() + form.cx - client.Width();
    int cy = frameRect.Height() + form.cy - client.Height();
    if (shrinkOnly) {
        // With a frame 800 wide, a needed width of 520 stays 520 and a needed width of 900 stays
        // 800.
        cx = std::min(cx, frameRect.Width());
        cy = std::min(cy, frameRect.Height());
    }
    frame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CFormView::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // If any exchange step marked the exchange as failed, the whole update returns FALSE.
    return dx.Failed() ? FALSE : TRUE;
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    // The frames' accelerators come before the form's dialog keys.
    for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w); frame != nullptr && frame->PreTranslateMessage(msg))
            return TRUE;
    return m_items.HandleDialogKey(this, *msg) ? TRUE : FALSE;
}
