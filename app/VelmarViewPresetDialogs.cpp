// The preset menu's recall and store windows. Each is made for its run and
// run modally with the view; m_nPresetDlgMode tells the preset-name notice
// which window to relabel while its window is open. A preset store whose
// frames a closed link dropped is reported to the user.

#include "app/VelmarView.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "image/SharedGlobals.h"
#include "platform/ui/UiServices.h"
#include "res/MessageIds.h"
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
        MapMessage(WM_PRESET_STORE_UNFINISHED, &CVelmarView::OnPresetStoreUnfinished),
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

void CVelmarView::NoteWriteBatch(bool presetStore)
{
    ++m_nWriteBatches;
    if (presetStore)
        m_nStoreBatch = m_nWriteBatches;
}

void CVelmarView::NoteWriteBatchDone()
{
    if (m_nWriteBatchesDone < m_nWriteBatches)
        ++m_nWriteBatchesDone;
    if (m_nStoreBatch != 0 && m_nWriteBatchesDone >= m_nStoreBatch)
        m_nStoreBatch = 0;
}

void CVelmarView::NoteLinkEnded()
{
    if (m_bConnected)
        return;
    m_nWriteBatchesDone = m_nWriteBatches;
    if (m_nStoreBatch == 0)
        return;
    m_nStoreBatch = 0;
    PostMessage(WM_PRESET_STORE_UNFINISHED);
}

LRESULT CVelmarView::OnPresetStoreUnfinished(WPARAM, LPARAM)
{
    // The name goes last, so the processor still lists the preset under its old name.
    AfxMessageBox(g_bChineseUI.load() != 0
            ? "音效保存未完成：连接已断开，设备中的音效只写入了一部分，仍为原来的名称。请连接后重新保存。"
            : "The preset was not stored completely: the link ended during the store. The processor keeps "
              "part of the new settings under the preset's old name. Store it again once connected.");
    return 0;
}
