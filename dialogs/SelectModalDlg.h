#pragma once
// The model selection: two picture buttons, one per model variant; the
// checked one is the view's variant. Choosing the other variant makes the
// view apply it, stores the variant word (g_wModelVariant: 255 for variant 0,
// 0 for variant 1) and ends the dialog, with IDOK for variant 0 and IDCANCEL
// for variant 1. Nothing in the program opens it yet. User-interface thread.

#include "controls/BitButton.h"
#include "dialogs/ModelVariantView.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"

class CSelectModalDlg : public CDialog
{
public:
    explicit CSelectModalDlg(CWnd* parent = nullptr);

    // The view whose variant is chosen; not owned. Without a view the variant
    // shows as 0 and the buttons change nothing.
    void SetView(IModelVariantView* view) { m_pView = view; }

    virtual void OnVariant0();
    virtual void OnVariant1();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    const MessageMap* GetMessageMap() const override;
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    // Applies the variant unless its button is checked already; false when nothing changed.
    bool Choose(int variant, CBitButton& button, WORD storedWord);

    IModelVariantView* m_pView = nullptr;
    CBitButton m_btnVariant0;
    CBitButton m_btnVariant1;
    CBitmap m_bmpBackCN;
    CBitmap m_bmpBackEN;
};
