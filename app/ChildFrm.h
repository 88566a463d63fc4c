#pragma once
// CChildFrame: the child frame of the main view, without system menu or
// border; the start-up maximises it, so it fills the main frame.

#include "platform/ui/FrameWnd.h"

class CChildFrame : public CMDIChildWnd
{
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
