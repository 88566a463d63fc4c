// The worked example of docs/window-layer.md: a dialog from a template table,
// three kinds of bound members, a message map with a control range, and a
// message posted by a worker thread; then its test. Keep the two in step.

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "platform/ui/Dialog.h"
#include "platform/ui/StdControls.h"
#include "tests/support/WindowHarness.h"

namespace
{

// ---- the dialog ----

constexpr UINT IDD_BANDS = 9500;
constexpr UINT IDC_NAME = 1001, IDC_BYPASS = 1002, IDC_LEVEL = 1003, IDC_MEASURE = 1004;
constexpr UINT IDC_BAND0 = 1100; // five band buttons, 1100 to 1104
constexpr int kBands = 5;
// The worker's result: wParam the level in percent.
constexpr UINT WM_LEVEL_MEASURED = WM_APP + 0x40;

DialogTemplate BandsTemplate()
{
    DialogTemplate t;
    t.id = IDD_BANDS;
    t.cx = 180;
    t.cy = 90;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Bands";
    t.fontFace = "Arial";
    t.fontPoints = 8;
    t.items = {
        { IDC_NAME, "Edit", 10, 10, 100, 12, "", WS_VISIBLE | WS_TABSTOP },
        { IDC_BYPASS, "Button", 120, 10, 50, 12, "Bypass", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX },
        { IDC_LEVEL, "msctls_progress32", 10, 30, 100, 8, "", WS_VISIBLE },
        { IDC_MEASURE, "Button", 120, 28, 50, 14, "Measure", WS_VISIBLE | WS_TABSTOP },
        { static_cast<UINT>(IDOK), "Button", 120, 70, 50, 14, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON },
    };
    for (int n = 0; n < kBands; ++n)
        t.items.push_back({ IDC_BAND0 + n, "Button", 10 + 20 * n, 50, 18, 14, std::to_string(n + 1), WS_VISIBLE });
    return t;
}

class CBandsDlg : public CDialog
{
public:
    CBandsDlg()
        : CDialog(IDD_BANDS)
    {
    }
    ~CBandsDlg() override { JoinWorker(); }

    std::string m_strName = "Band set";
    int m_nBypass = 0;
    int m_nSelected = -1;
    int m_nNameChanges = 0;

    CEdit m_edName;
    CButton m_btnBypass;
    CProgressCtrl m_level;

protected:
    const MessageMap* GetMessageMap() const override
    {
        static const MessageMap map(CDialog::GetMessageMap(),
            {
                MapCommandRange(IDC_BAND0, IDC_BAND0 + kBands - 1, &CBandsDlg::OnBand),
                MapNotification(IDC_NAME, EN_CHANGE, &CBandsDlg::OnNameChange),
                MapCommand(IDC_MEASURE, &CBandsDlg::OnMeasure),
                MapMessage(WM_LEVEL_MEASURED, &CBandsDlg::OnLevelMeasured),
            });
        return &map;
    }

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_NAME, m_edName);
        DDX_Control(dx, IDC_BYPASS, m_btnBypass);
        DDX_Control(dx, IDC_LEVEL, m_level);
        DDX_Text(dx, IDC_NAME, m_strName);
        DDX_Check(dx, IDC_BYPASS, m_nBypass);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_level.SetRange32(0, 100);
        return TRUE;
    }

    void OnDestroy() override
    {
        JoinWorker();
        CDialog::OnDestroy();
    }

    void OnBand(int n) { m_nSelected = n; }
    void OnNameChange() { ++m_nNameChanges; }

    // The worker holds only the handle: it posts, and a closed dialog drops the message.
    void OnMeasure()
    {
        JoinWorker();
        const HWND hwnd = GetSafeHwnd();
        m_worker = std::thread([hwnd] { ::PostMessage(hwnd, WM_LEVEL_MEASURED, 42, 0); });
    }

    LRESULT OnLevelMeasured(WPARAM percent, LPARAM)
    {
        m_level.SetPos(static_cast<int>(percent));
        return 0;
    }

private:
    void JoinWorker()
    {
        if (m_worker.joinable())
            m_worker.join();
    }
    std::thread m_worker;
};

// ---- its test ----

class WorkedExampleTest : public harness::WindowTest
{
protected:
    void SetUp() override { RegisterDialogTemplate(BandsTemplate()); }
};

TEST_F(WorkedExampleTest, TheBandsDialogRoutesClicksTypingAndTheWorkersResult)
{
    CBandsDlg dialog;
    const int result = harness::RunModal(dialog, [&] {
        // Loaded from the members.
        EXPECT_EQ(dialog.m_edName.GetWindowText(), "Band set");
        EXPECT_EQ(dialog.m_btnBypass.GetCheck(), BST_UNCHECKED);

        harness::Click(*dialog.GetDlgItem(IDC_BAND0 + 3), QPoint(4, 4));
        EXPECT_EQ(dialog.m_nSelected, 3);

        dialog.m_edName.SetSel(0, -1);
        harness::TypeText(dialog.m_edName, "Front");
        EXPECT_GT(dialog.m_nNameChanges, 0);
        harness::Click(dialog.m_btnBypass, QPoint(5, 10));
        EXPECT_EQ(dialog.m_btnBypass.GetCheck(), BST_CHECKED);

        harness::Click(*dialog.GetDlgItem(IDC_MEASURE), QPoint(4, 4));
        // A real thread: wait for its message, with a deadline.
        EXPECT_TRUE(harness::RunUntil([&] { return dialog.m_level.GetPos() == 42; }));

        harness::Click(*dialog.GetDlgItem(IDOK), QPoint(4, 4));
    });
    EXPECT_EQ(result, IDOK);
    // Saved to the members on OK.
    EXPECT_EQ(dialog.m_strName, "Front");
    EXPECT_EQ(dialog.m_nBypass, 1);
}

} // namespace
