// The preset menu's recall and store windows. Each is made for its run and
// run modally with the view; m_nPresetDlgMode tells the preset-name notice
// which window to relabel while its window is open.

#include "app/VelmarView.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "res/ResourceIds.h"

namespace
{
constexpr int kNoPresetDialog = 0, kRecallDialog = 1, kStoreDialog = 2;
} // namespace

std::vector<MessageEntry> CVelmarView::PresetMessages()
{
    return {
        MapCommand(ID_PRESET_RECALL, &CVelmarView::OnPresetOpen),
        MapCommand(ID_PRESET_OPEN, &CVelmarView::OnPresetOpen),
        MapCommand(ID_PRESET_STORE, &CVelmarView::OnPresetSave),
        MapCommand(ID_PRESET_SAVE, &CVelmarView::OnPresetSave),
    };
}

void CVelmarView::OnPresetOpen()
{
    m_nPresetDlgMode = kRecallDialog;
    CSourceLoadDlg dialog;
    dialog.SetView(this);
    if (dialog.DoModal() == IDOK)
        m_nPresetDlgMode = kNoPresetDialog;
}

void CVelmarView::OnPresetSave()
{
    m_nPresetDlgMode = kStoreDialog;
    CSourceSaveDlg dialog;
    dialog.SetView(this);
    if (dialog.DoModal() == IDOK)
        m_nPresetDlgMode = kNoPresetDialog;
}
