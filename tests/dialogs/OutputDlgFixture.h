#pragma once
// The output equaliser panel over a parameter set loaded from the start-up
// image, inside a shown parent window, with a host that records what the
// panel asks of the surface and a recording main view for the resets.

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <future>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "controls/ControlMessages.h"
#include "controls/SurfaceState.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/OutputPanelHost.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/WindowHarness.h"

namespace paneltest
{
namespace panel = res::panel;

// Records the surface's side: its buttons' states, graph redraws, and the
// silencing and resends with whether this thread held g_csLink for them.
class RecordingHost final : public IOutputPanelHost
{
public:
    BOOL allBypass = FALSE;
    BOOL eqMode = FALSE;
    std::vector<int> redraws;
    std::vector<std::string> calls;

    void RedrawGraph(int item) override { redraws.push_back(item); }
    BOOL GetAllBypassCheck() const override { return allBypass; }
    void SetAllBypassCheck(BOOL checked) override { allBypass = checked; }
    void SetEqModeCheck(BOOL graphic) override { eqMode = graphic; }
    void SilenceAllOutputs(BOOL on) override { Record("all " + std::to_string(on)); }
    void SilenceLinkGroup(int output, BOOL on) override
    {
        Record("group " + std::to_string(output) + " " + std::to_string(on));
    }
    void ResendOutputBracketed(int output) override { Record("resend " + std::to_string(output)); }

private:
    // Another thread cannot take the lock while the panel holds it.
    static bool LockHeld()
    {
        return !std::async(std::launch::async, [] {
            const bool got = g_csLink.TryLock();
            if (got)
                g_csLink.Unlock();
            return got;
        }).get();
    }
    void Record(const std::string& call) { calls.push_back(call + (LockHeld() ? "" : " unlocked")); }
};

class OutputDlgFixture : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        ResetGlobals();
        m_previousSink = SetControlMessageSink([this](const std::string& text) { messages.push_back(text); });
        data = std::make_unique<CKTV_Data>();
        data->LoadFromImage(&g_DeviceImage, 0);
        ASSERT_TRUE(view.Create(WS_POPUP, CRect(0, 0, 1060, 260), nullptr, 0));
        dlg = std::make_unique<COutputDlg>();
        ASSERT_TRUE(dlg->Create(panel::kTemplate, &view));
        dlg->InitControls();
        dlg->ApplyLanguage();
        dlg->SetHost(&host);
        dlg->SetData(data.get());
        dlg->SetDialogView(&view);
        dlg->UpdateFromModel();
        dlg->Show(SW_SHOW);
        harness::ShowActive(view);
    }
    void TearDown() override
    {
        dlg.reset();
        view.DestroyWindow();
        data.reset();
        SetControlMessageSink(m_previousSink);
        QCoreApplication::processEvents();
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        g_nCurChannel = 0;
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
        g_bChineseMsg = 0;
    }
    // Makes output `current` the panel's, in a link group with `members`.
    void Select(int current, std::initializer_list<int> members = {})
    {
        for (const int m : members)
            g_nLinkGroup[static_cast<std::size_t>(m)] = current;
        g_nCurChannel = current;
        dlg->UpdateFromModel();
    }
    template <class T = CWnd> T& Control(UINT id) { return *dynamic_cast<T*>(dlg->GetDlgItem(static_cast<int>(id))); }
    // A value typed into an edit: the edit reports to the panel as it loses the focus.
    void Type(UINT edit, const std::string& text)
    {
        CWnd& box = Control(edit);
        box.SetFocus();
        box.SendMessage(EM_SETSEL, 0, -1);
        harness::TypeText(box, QString::fromStdString(text));
        dlg->SetFocus();
        QApplication::processEvents();
    }
    // A list entry chosen as by the user: the selection, then the list's notice.
    void Choose(UINT list, int entry)
    {
        Control<CComboBox>(list).SetCurSel(entry);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), 0);
    }
    void Click(UINT button)
    {
        CWnd& b = Control(button);
        harness::Click(b, QPoint(4, 4));
        QApplication::processEvents();
    }
    CFilter& BandOf(int output, int n) { return *data->GetOutput(output)->GetEqBand(n); }
    std::string Text(UINT id) { return Control(id).GetWindowText(); }

    RecordingHost host;
    RecordingMainView view;
    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<COutputDlg> dlg;
    std::vector<std::string> messages;

private:
    ControlMessageSink m_previousSink;
};

} // namespace paneltest
