/*
 * Answers screen questions from Qt's primary screen. A process-wide override of the work area is
 * read by both GetWorkArea and SystemParametersInfo.
 */
#include "platform/ui/SystemInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <optional>

int GetSystemMetrics(int index)
{
    // When Qt reports no primary screen, both screen sizes answer 0.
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

namespace
{
// Empty until OverrideWorkArea sets it. It holds a copy, so the caller's rectangle need not
// outlive the call.
std::optional<CRect> g_workArea;
}

void OverrideWorkArea(const CRect* area)
{
    g_workArea = area != nullptr ? std::optional<CRect>(*area) : std::nullopt;
}

CRect GetWorkArea()
{
    if (g_workArea)
        return *g_workArea;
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
