#pragma once
// CMainFrame: the main window, 1284 x 690 pixels without caption, border,
// sizing frame or menu. It is created at (0, 0), centred on the work area
// while it is created and moved back to (0, 0) at every display change; its
// window region cuts 2 pixels on every side, so the 1280 x 686 surface is
// what shows. Closing it stops the main view's link first.
//
// Its start-view commands (8000 and 8300 open the main view in view mode 1
// or 2, 32774 the start view) each close the active document first; the
// surface takes 32774 itself, so nothing reaches them while it exists.
// User-interface thread.

#include "platform/ui/FrameWnd.h"

class CMainFrame : public CMDIFrameWnd
{
public:
    static constexpr int kWidth = 1284, kHeight = 690;
    // What the window region cuts on every side, and the sunken edge of the child frames' area.
    static constexpr int kEdge = 2;

    CMainFrame();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CRect MDIClientRect() const override;

    void OnOpenMainViewMode1(); // 8000
    void OnOpenMainViewMode2(); // 8300
    void OnReopenStartView(); // 32774

protected:
    const MessageMap* GetMessageMap() const override;
    int OnCreate() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;
    LRESULT OnDisplayChange(WPARAM colourDepth, LPARAM resolution);

private:
    void OpenMainView(int viewMode);
};
