#pragma once
// The fixture of the standby dialogs' tests: the program's templates and
// shared drawing objects, message boxes answered by a script, and the
// process-wide values these dialogs read or write restored after each test.

#include <QPoint>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include "controls/SharedDrawing.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/ui/Dialog.h"
#include "protocol/LinkGlobals.h"
#include "res/UiResources.h"
#include "tests/support/WindowHarness.h"

using harness::RunModal;

class StandbyDialogTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        CreateSharedDrawingObjects();
    }
    void TearDown() override
    {
        g_bChineseUI = m_chinese;
        g_nLinkType = m_linkType;
        g_bReuseRunningLink = m_reuse;
        g_nDeviceId = m_deviceId;
        g_awDeviceIds = m_deviceIds;
        g_wModelVariant = m_variantWord;
        g_liPerfFreq = m_perfFreq;
    }

private:
    const int m_chinese = g_bChineseUI;
    const int m_linkType = g_nLinkType;
    const int m_reuse = g_bReuseRunningLink;
    const int m_deviceId = g_nDeviceId;
    const std::array<WORD, kDeviceIdCount> m_deviceIds = g_awDeviceIds;
    const WORD m_variantWord = g_wModelVariant;
    const LONGLONG m_perfFreq = g_liPerfFreq;
};

// Shows the dialog and makes it the active window (so that focus changes are
// immediate); true when it is.
inline bool Activate(CWnd& window)
{
    harness::ShowActive(window);
    return QApplication::activeWindow() == window.GetWidget();
}

// A key pressed and released on the window, as Qt delivers it.
inline void PressKey(CWnd* target, int key)
{
    harness::KeyClick(*target, static_cast<Qt::Key>(key));
}

// The left button pressed and released on the dialog's button, near its left
// end (where a radio button or check box has its mark).
inline void Click(CDialog& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr) << id;
    CRect client;
    button->GetClientRect(&client);
    harness::Click(*button, QPoint(std::min(6, client.Width() / 2), client.Height() / 2));
}

inline int Checked(CDialog& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
    return button != nullptr ? static_cast<int>(button->SendMessage(BM_GETCHECK)) : -1;
}
