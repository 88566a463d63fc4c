#include "platform/ui/SystemInfo.h"

#include <QGuiApplication>
#include <QScreen>

int GetSystemMetrics(int index)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (index) {
    case SM_CXSCREEN:
        return screen != nullptr ? screen->geometry().width() : 0;
    case SM_CYSCREEN:
        return screen != nullptr ? screen->geometry().height() : 0;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    default:
        return 0;
    }
}

CRect GetWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? CRect(screen->availableGeometry()) : CRect();
}

BOOL SystemParametersInfo(UINT action, UINT, void* out, UINT)
{
    if (action != SPI_GETWORKAREA || out == nullptr)
        return FALSE;
    *static_cast<RECT*>(out) = GetWorkArea();
    return TRUE;
}
