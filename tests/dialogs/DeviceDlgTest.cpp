// The device number: the 250 new numbers and the one offered first, the
// device list from the link's table, the selection handlers, the texts, and
// the keys that close nothing.

#include <QApplication>
#include <string>

#include "StandbyDialogFixture.h"
#include "dialogs/DeviceDlg.h"
#include "platform/ui/ComboBox.h"
#include "res/StandbyDialogTemplates.h"

namespace
{

// Fixture on the standby-dialog setup, with helpers that reach a dialog's combo boxes and read
// their entries.
class DeviceDlgTest : public StandbyDialogTest
{
protected:
    // A missing list fails the test.
    CComboBox& List(CDeviceDlg& dlg, UINT id)
    {
        auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(list, nullptr);
        return *list;
    }
    static std::string Entry(CComboBox& list, int index)
    {
        std::string text;
        list.GetLBText(index, text);
        return text;
    }
};

TEST_F(DeviceDlgTest, TheNewNumberListOffersTheNumberBesideTheCurrentId)
{
    struct Case {
        int currentId;
        int newId;
        int selected;
    };
    // With current id 1 the list selects index 1, number 2; with 7 or 2 it selects index 0, number
    // 1. In each case the new id follows the selection.
    for (const Case c : { Case { 1, 2, 1 }, Case { 7, 1, 0 }, Case { 2, 1, 0 } }) {
        SCOPED_TRACE(c.currentId);
        g_nDeviceId = c.currentId;
        CDeviceDlg dlg;
        ASSERT_TRUE(dlg.Create());
        CComboBox& list = List(dlg, res::IDC_NEW_ID_LIST);
        // The list always holds the 250 numbers 1 to 250, whatever the current id.
        ASSERT_EQ(list.GetCount(), 250);
        EXPECT_EQ(Entry(list, 0), "1");
        EXPECT_EQ(Entry(list, 249), "250");
        EXPECT_EQ(list.GetCurSel(), c.selected);
        EXPECT_EQ(dlg.GetNewId(), c.newId);
        // The mode stays 0 until a button sets it.
        EXPECT_EQ(dlg.GetMode(), 0);
    }
}

TEST_F(DeviceDlgTest, TheDeviceListFollowsTheTableOfDeviceNumbers)
{
    {
        CDeviceDlg dlg;
        ASSERT_TRUE(dlg.Create());
        CComboBox& list = List(dlg, res::IDC_DEVICE_LIST);
        // With the default table the list holds all 250 numbers, and the first one becomes the
        // device id.
        ASSERT_EQ(list.GetCount(), 250);
        EXPECT_EQ(Entry(list, 0), "1");
        EXPECT_EQ(Entry(list, 249), "250");
        EXPECT_EQ(dlg.GetDeviceId(), 1);
    }
    {
        // Only slots 4 and 9 hold numbers, so the list has two entries in table order, 17 then 3,
        // and the first one, 17, becomes the device id.
        g_awDeviceIds.fill(0);
        g_awDeviceIds[4] = 17;
        g_awDeviceIds[9] = 3;
        CDeviceDlg dlg;
        ASSERT_TRUE(dlg.Create());
        CComboBox& list = List(dlg, res::IDC_DEVICE_LIST);
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(Entry(list, 1), "3");
        EXPECT_EQ(dlg.GetDeviceId(), 17);
    }
    {
        // An empty table gives no entries and device id 0.
        g_awDeviceIds.fill(0);
        CDeviceDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(List(dlg, res::IDC_DEVICE_LIST).GetCount(), 0);
        EXPECT_EQ(dlg.GetDeviceId(), 0);
        dlg.OnDeviceSelChange(); // nothing selected: the number stays
        EXPECT_EQ(dlg.GetDeviceId(), 0);
    }
}

TEST_F(DeviceDlgTest, TheSelectionHandlersReadTheSelectedNumbers)
{
    CDeviceDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // SetCurSel sends no selection notification, so the ids change only when the handlers are
    // called directly.
    List(dlg, res::IDC_NEW_ID_LIST).SetCurSel(99);
    List(dlg, res::IDC_DEVICE_LIST).SetCurSel(41);
    EXPECT_EQ(dlg.GetNewId(), 2) << "no notification reaches the handlers";
    dlg.OnNewIdSelChange();
    dlg.OnDeviceSelChange();
    // Each handler reads the index plus one: index 99 gives 100 and index 41 gives 42.
    EXPECT_EQ(dlg.GetNewId(), 100);
    EXPECT_EQ(dlg.GetDeviceId(), 42);
}

TEST_F(DeviceDlgTest, OkReadsTheModeAndTextsFollowTheLanguage)
{
    g_bChineseUI = 1;
    CDeviceDlg dlg;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetWindowText(), "设备");
        EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(res::IDC_DEVICE_CHANGE_ID))->GetWindowText(), "改变当前设备ID");
        EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(res::IDC_DEVICE_CONNECT))->GetWindowText(), "连接设备");
        EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindowText(), "确定");
        // The connect button sets mode 1, which OK keeps after the dialog closes.
        Click(dlg, res::IDC_DEVICE_CONNECT);
        Click(dlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.GetMode(), 1);

    g_bChineseUI = 0;
    CDeviceDlg english;
    ASSERT_TRUE(english.Create());
    EXPECT_EQ(english.GetWindowText(), "Device");
    EXPECT_EQ(english.GetDlgItem(IDOK)->GetWindowText(), "OK");
}

TEST_F(DeviceDlgTest, EnterAndEscapeMoveTheFocusToTheDialogAndCloseNothing)
{
    CDeviceDlg dlg;
    const int result = RunModal(dlg, [&] {
        ASSERT_TRUE(Activate(dlg));
        // With the focus on OK, each key moves the focus to the dialog itself and leaves the
        // result at 0 and the window open.
        for (const int key : { Qt::Key_Return, Qt::Key_Escape }) {
            SCOPED_TRACE(key);
            CWnd* ok = dlg.GetDlgItem(IDOK);
            ok->SetFocus();
            PressKey(ok, key);
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_TRUE(dlg.IsWindowVisible());
            EXPECT_EQ(CWnd::GetFocus(), &dlg);
        }
        // Ends the loop with IDABORT, which no key in this dialog could have produced.
        dlg.EndDialog(IDABORT);
    });
    EXPECT_EQ(result, IDABORT);
}

} // namespace
