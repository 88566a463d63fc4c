#pragma once
// CCaptionView: the start view (template 227) with two skinned buttons that
// send the main frame its commands for view mode 1 (button 1781: 8000) and
// view mode 2 (button 1837: 8300). Its background is a bitmap that nothing
// loads. Only the main frame's command 32774 opens it.

#include "controls/xSkinButton.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/View.h"

class CCaptionView : public CFormView
{
public:
    CCaptionView();

    CxSkinButton m_btnMode2; // 1837
    CxSkinButton m_btnMode1; // 1781

    void OnButtonMode1();
    void OnButtonMode2();
    // Draws the background bitmap at the top-left corner in its own size.
    virtual void PaintBackground(CDC* dc);

protected:
    const MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaint() override;

private:
    CBitmap m_bmpBackground;
};
