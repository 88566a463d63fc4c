#pragma once
// The fixture of the standby dialogs' tests: the program's templates and
// shared drawing objects, message boxes answered by a script, and the
// process-wide values these dialogs read or write restored after each test.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/SharedGlobals.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScriptedUiServices.h"
#include "res/UiResources.h"

class StandbyDialogTest : public ::testing::Test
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

    ScriptedUiServices services;
    ScopedUiServices useServices { services };

private:
    const int m_chinese = g_bChineseUI;
    const int m_linkType = g_nLinkType;
    const int m_reuse = g_bReuseRunningLink;
    const int m_deviceId = g_nDeviceId;
    const std::array<WORD, kDeviceIdCount> m_deviceIds = g_awDeviceIds;
    const WORD m_variantWord = g_wModelVariant;
    const LONGLONG m_perfFreq = g_liPerfFreq;
};

// Runs action inside the dialog's modal loop once it is open; a dialog still
// open after five seconds ends with -99, so a fault cannot hang the test.
inline int RunModal(CDialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, [&] { action(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.EndDialog(-99);
    });
    guard.start(5000);
    return dialog.DoModal();
}

// Makes the window the active one (so that focus changes are immediate);
// true when it is within two seconds.
inline bool Activate(CWnd& window)
{
    QWidget* widget = window.GetWidget();
    widget->activateWindow();
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != widget && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return QApplication::activeWindow() == widget;
}

// A key pressed and released on the window, as Qt delivers it.
inline void PressKey(CWnd* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target->GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target->GetWidget(), &release);
}

// Presses a button as a click does: its check changes, then BN_CLICKED.
inline void Click(CDialog& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(button, nullptr) << id;
    button->SendMessage(BM_CLICK);
}

inline int Checked(CDialog& dialog, UINT id)
{
    CWnd* button = dialog.GetDlgItem(static_cast<int>(id));
    return button != nullptr ? static_cast<int>(button->SendMessage(BM_GETCHECK)) : -1;
}
