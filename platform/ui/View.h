#pragma once
// Views: CView shows a document inside a frame (a child window with id
// AFX_IDW_PANE_FIRST); CFormView is a view made from a dialog template, with
// the dialog's data exchange and dialog keys (Enter, Escape: see
// DialogItems::HandleDialogKey), which come after the accelerators of the
// frames around it. User-interface thread.

#include "platform/core/Document.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Wnd.h"

class CFrameWnd;

// The id of a frame's view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CView : public CWnd, public IDocumentView
{
public:
    ~CView() override;
    // Creates the view's window filling parent's client area and joins document (may be null).
    virtual BOOL CreateView(CWnd* parent, CDocument* document, UINT id = AFX_IDW_PANE_FIRST);
    CDocument* GetDocument() const { return m_document; }
    // The nearest frame window among the parents, or null.
    CFrameWnd* GetParentFrame() const;
    // First update after the document is loaded; the base calls OnUpdate(null, 0).
    virtual void OnInitialUpdate();
    // The document changed; the base invalidates the view.
    virtual void OnUpdate(CView* sender, LPARAM hint);
    void OnDocumentUpdate(IDocumentView* sender, LPARAM hint) override;

protected:
    void SetDocument(CDocument* document);

private:
    CDocument* m_document = nullptr;
};

class CFormView : public CView, public ITemplateWindow
{
public:
    explicit CFormView(UINT templateId)
        : m_templateId(templateId)
    {
    }
    // Creates the view and the template's controls; FALSE when the template
    // is not registered or a control cannot be created.
    BOOL CreateView(CWnd* parent, CDocument* document, UINT id = AFX_IDW_PANE_FIRST) override;
    UINT GetTemplateId() const { return m_templateId; }
    // The base loads the data (UpdateData(FALSE)).
    void OnInitialUpdate() override;
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // The template's client size in pixels (empty when it is not registered).
    CSize GetTemplateSize() const;
    // Sizes the parent frame so that the view shows the whole template; with
    // shrinkOnly the frame only gets smaller, in each direction.
    void ResizeParentToFit(BOOL shrinkOnly = TRUE);
    const DialogItems& TemplateItems() const override { return m_items; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    virtual void DoDataExchange(CDataExchange*) { }

private:
    UINT m_templateId;
    DialogItems m_items;
};
