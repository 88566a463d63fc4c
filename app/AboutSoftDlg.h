#pragma once
// The about window (template 528): the program's version text beside the
// version the processor reported, over background 529, captioned by the
// interface language. The opener sets m_strDeviceVersion and runs it modally.
// User-interface thread only.

#include <string>

#include "controls/FontStatic.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Dialog.h"

class CAboutSoftDlg : public CDialog
{
public:
    // The program's version as the window shows it.
    static constexpr const char* kSoftwareVersion = "KESTRON-PC-V2.2.5";

    explicit CAboutSoftDlg(CWnd* parent = nullptr);

    CBitmap m_bmpBackground; // 529
    CFontStatic m_lblSoftVersion; // 2595
    CFontStatic m_lblDeviceVersion; // 2596
    CFontStatic m_lblSoftLabel; // 2593
    CFontStatic m_lblDeviceLabel; // 2594
    std::string m_strDeviceVersion;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
};
