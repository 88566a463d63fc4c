// Mode files (".klac": the current listening position and its six delays)
// and the delay manager's opener.

#include <filesystem>

#include "app/VelmarView.h"
#include "dialogs/DelayDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/SharedGlobals.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/UiServices.h"
#include "protocol/DeviceFrame.h"

namespace
{
constexpr const char* kModeExtension = ".klac";
constexpr const char* kModeFilter = "Mode files (*.klac)|*.klac||";

bool ChineseMessages()
{
    return g_bChineseMsg.load() != 0;
}

} // namespace

std::vector<MessageEntry> CVelmarView::ModeFileMessages()
{
    return {
        MapCommand(2070, &CVelmarView::LoadModeFile),
        MapCommand(2071, &CVelmarView::SaveModeFile),
        MapCommand(2246, &CVelmarView::OnDelayManager),
    };
}

void CVelmarView::LoadModeFile()
{
    // The dialog starts from m_szLoadModeName, the data folder with a "*.klac" pattern set by
    // PrepareFileNames.
    CFileDialog dialog(
        TRUE, {}, m_szLoadModeName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kModeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    CVelmarDoc* document = GetDocument();
    // A missing document and any result other than Ok both end in the error box, and nothing is
    // sent.
    if (document == nullptr || document->LoadFile(DocFileKind::Mode, dialog.GetPathName()) != DocFileResult::Ok) {
        AfxMessageBox(ChineseMessages() ? "读模式文件错误!" : "Read Mode File  Error");
        return;
    }
    // Only after a good load is the setup item sent and are the position labels redrawn from the
    // loaded table.
    SendSystemItem(SYS_SETUP, 0);
    ShowPositionDelays();
}

void CVelmarView::SaveModeFile()
{
    // The dialog takes new names and asks nothing: the name may still grow by the extension.
    CFileDialog dialog(FALSE, {}, m_szSaveModeName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, kModeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The existence check and the save both use the path after the extension is added.
    const std::string path = fileio::WithExtension(dialog.GetPathName(), kModeExtension);
    std::error_code error;
    // The error_code form of exists returns false when the check itself fails, so such a path is
    // saved without the question.
    if (std::filesystem::exists(path, error)) {
        const std::string question = ChineseMessages() ? "文件 " + path + " 已存在，是否替换?"
                                                       : "The file " + path + " already exists. Replace it?";
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
    }
    CVelmarDoc* document = GetDocument();
    // A failed save only shows the message; the file dialog is not reopened.
    if (document == nullptr || document->SaveFile(DocFileKind::Mode, path) != DocFileResult::Ok)
        AfxMessageBox(ChineseMessages() ? "保存模式文件错误!" : "Save Mode File Error!");
}

void CVelmarView::CallLoadModeFile()
{
    LoadModeFile();
}

void CVelmarView::CallSaveModeFile()
{
    SaveModeFile();
}

void CVelmarView::OnDelayManager()
{
    CDelayDlg dialog;
    dialog.SetView(this);
    // Runs modally with this view attached; the dialog's result is not used.
    dialog.DoModal();
}
