// The output equaliser panel on the surface: its creation inside frame 1368,
// its part of the output selection, the surface's buttons that reach it, and
// the answers to what the panel asks of the surface.

#include "app/VelmarView.h"
#include "dialogs/MainViewForDialogs.h"
#include "res/MessageIds.h"

namespace
{
constexpr UINT kAllBypassProxy = 2299, kEqModeProxy = 2306, kAllBypassButton = 2388;
} // namespace

std::vector<MessageEntry> CVelmarView::PanelMessages()
{
    return {
        MapCommand(kAllBypassProxy, &CVelmarView::OnAllBypassProxy),
        MapCommand(kEqModeProxy, &CVelmarView::OnEqModeProxy),
        MapCommand(kAllBypassButton, &CVelmarView::OnAllBypass),
    };
}

void CVelmarView::CreateOutputPanel()
{
    if (m_outputPanel.GetSafeHwnd() != nullptr || !m_outputPanel.Create(res::panel::kTemplate, &m_tabPanel))
        return;
    m_outputPanel.InitControls();
    // Its skins and lists in the start-up language (the language switch applies it again).
    m_outputPanel.ApplyLanguage();
    m_outputPanel.Show(SW_HIDE);
    CRect client;
    m_tabPanel.GetClientRect(&client);
    m_outputPanel.MoveWindow(client, TRUE);
    HidePanelControlsBelowItsFrame();
}

void CVelmarView::HidePanelControlsBelowItsFrame()
{
    // The controls the panel's template places below its bypass row lie outside
    // the tab frame: they stay hidden and work through their messages only.
    CRect frame;
    m_outputPanel.GetClientRect(&frame);
    for (CWnd* child : m_outputPanel.GetChildren()) {
        CRect r;
        child->GetWindowRect(&r);
        m_outputPanel.ScreenToClient(&r);
        if (r.top >= frame.bottom)
            child->ShowWindow(SW_HIDE);
    }
}

void CVelmarView::ShowPanelOutput()
{
    if (m_outputPanel.GetSafeHwnd() == nullptr)
        return;
    m_outputPanel.SetHost(&m_panelHost);
    // The resets are the view's as the dialogs' view (null until the view is one).
    m_outputPanel.SetDialogView(this);
    m_outputPanel.SetData(m_pData);
    m_outputPanel.UpdateFromModel();
    m_outputPanel.Show(SW_SHOW);
    HidePanelControlsBelowItsFrame();
}

CWnd* CVelmarView::PanelEntry()
{
    if (m_outputPanel.GetSafeHwnd() == nullptr)
        return nullptr;
    // In graphic mode the frequency edits are disabled: band 1's gain edit takes the focus.
    CWnd* freq = m_outputPanel.GetDlgItem(static_cast<int>(res::panel::kFirstFreqEdit));
    if (freq != nullptr && !freq->IsWindowEnabled())
        return m_outputPanel.GetDlgItem(static_cast<int>(res::panel::kFirstGainEdit));
    return freq;
}

void CVelmarView::OnAllBypassProxy()
{
    if (m_outputPanel.GetSafeHwnd() != nullptr)
        m_outputPanel.PostMessage(WM_SKINBUTTON_REPEAT, 0, 0);
}

void CVelmarView::OnEqModeProxy()
{
    if (m_outputPanel.GetSafeHwnd() != nullptr)
        m_outputPanel.PostMessage(WM_XPBUTTON_REPEAT, 0, 0);
}

void CVelmarView::OnAllBypass()
{
    m_outputPanel.CallAllBypass();
}

// ---------------------------------------------------------------- the panel's host

void CVelmarView::CPanelHost::RedrawGraph(int item)
{
    m_view.m_graph.Redraw(item);
}

BOOL CVelmarView::CPanelHost::GetAllBypassCheck() const
{
    return m_view.m_btnAllBypass.GetCheck();
}

void CVelmarView::CPanelHost::SetAllBypassCheck(BOOL checked)
{
    m_view.m_btnAllBypass.SetCheck(checked);
}

void CVelmarView::CPanelHost::SetEqModeCheck(BOOL graphic)
{
    m_view.m_btnEqModeProxy.SetCheck(graphic);
}

void CVelmarView::CPanelHost::SilenceAllOutputs(BOOL on)
{
    m_view.SilenceAllOutputs(on);
}

void CVelmarView::CPanelHost::SilenceLinkGroup(int output, BOOL on)
{
    m_view.SilenceLinkGroup(output, on);
}

void CVelmarView::CPanelHost::ResendOutputBracketed(int output)
{
    m_view.ResendOutputBracketed(output);
}
