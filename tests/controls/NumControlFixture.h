#pragma once
// A shown parent window that records what its controls report, with a
// numeric edit (id kEditId) and a plain edit to move the focus to, for the
// numeric edit and spin tests.

#include <QApplication>
#include <gtest/gtest.h>

#include "controls/NumEdit.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/TestApp.h"

class NumControlFixture : public WindowTest
{
protected:
    static constexpr int kEditId = 5241;
    static constexpr int kOtherId = 5300;

    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 120), nullptr, 0, "Owner"));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent, kEditId));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 110, 80), &parent, kOtherId));
        parent.GetWidget()->activateWindow();
        RunUntil([&] { return QApplication::activeWindow() == parent.GetWidget(); }, 500);
        Focus(other); // the edit, first in line, would have it
        parent.reports.clear();
    }

    // WM_COMMAND notifications with code 0 from the control id (the numeric controls' own).
    int Commands(int id) const
    {
        int n = 0;
        for (const Report& r : parent.reports)
            n += r.message == WM_COMMAND && r.id == id && r.code == 0;
        return n;
    }
    static void Focus(CWnd& w)
    {
        w.SetFocus();
        ASSERT_TRUE(RunUntil([&] { return CWnd::GetFocus() == &w; }, 500));
    }

    RecordingOwner parent;
    CNumEdit edit;
    CEdit other;
};
