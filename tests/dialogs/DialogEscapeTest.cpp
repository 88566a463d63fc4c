// Escape closes the modal windows as Cancel, so a window whose painted title
// band has no close box never traps a user without a window manager (the
// firmware window's case is in UpgradeDlgTest). The windows that keep Escape
// for their fields (delay manager, scene manager, limiter settings, device
// number) are not in the table.

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "StandbyDialogFixture.h"
#include "dialogs/AllLinkDlg.h"
#include "dialogs/CHLinkDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/DataViewDlg.h"
#include "dialogs/InputSourceNameDlg.h"
#include "dialogs/LockDataDlg.h"
#include "dialogs/SelectModalDlg.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "model/KTV_Data.h"
#include "tests/dialogs/RecordingMainView.h"

namespace
{

class DialogEscapeTest : public StandbyDialogTest
{
protected:
    void SetUp() override
    {
        StandbyDialogTest::SetUp();
        data.LoadFromImage(&g_DeviceImage, 0);
        view.Create(WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0);
    }
    void TearDown() override
    {
        view.DestroyWindow();
        StandbyDialogTest::TearDown();
    }
    CKTV_Data data;
    RecordingMainView view;
    std::string name = "Source1";
};

// Escape where the keyboard focus is (the window itself when nothing in it has the focus).
void PressEscape(CDialog& dlg)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && dlg.GetWidget()->isAncestorOf(focus))
        QTest::keyClick(focus, Qt::Key_Escape);
    else
        harness::KeyClick(dlg, Qt::Key_Escape);
}

TEST_F(DialogEscapeTest, EscapeClosesTheModalWindowsAsCancel)
{
    const struct Row {
        const char* name;
        std::function<std::unique_ptr<CDialog>()> make;
    } rows[] = {
        { "joint tuning", [] { return std::make_unique<CCH_Link_Dlg>(); } },
        { "link all", [] { return std::make_unique<CAll_Link_Dlg>(); } },
        { "connect", [] { return std::make_unique<CConnectDlg>(); } },
        { "link monitor", [] { return std::make_unique<CLockDataDlg>(); } },
        { "model", [] { return std::make_unique<CSelectModalDlg>(); } },
        { "preset name",
            [&] {
                auto dlg = std::make_unique<CInputSourceNameDlg>();
                dlg->SetNameBuffer(&name);
                return dlg;
            } },
        { "preset store", [&] { return std::make_unique<CSourceSaveDlg>(&view); } },
        { "preset recall", [&] { return std::make_unique<CSourceLoadDlg>(&view); } },
        { "report",
            [&] {
                auto dlg = std::make_unique<CDataViewDlg>();
                dlg->m_pView = &view;
                dlg->m_pData = &data;
                return dlg;
            } },
    };
    for (const bool chinese : { false, true }) {
        g_bChineseUI = chinese ? 1 : 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (chinese ? ", Chinese" : ""));
            std::unique_ptr<CDialog> dlg = row.make();
            const int result = RunModal(*dlg, [&] {
                PressEscape(*dlg);
                if (dlg->GetSafeHwnd() != nullptr && dlg->GetResult() == 0)
                    dlg->EndDialog(-2); // Escape left it open
            });
            EXPECT_EQ(result, IDCANCEL);
        }
    }
}

} // namespace
