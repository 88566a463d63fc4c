// The surface's parameter files: the preset file (".dsps") and the
// all-presets file (".sxba", the format of ".dspa"), through the document's
// whole-file forms. Messages follow g_bChineseMsg; the caption changes only
// when a command succeeds. The file dialogs accept new names and ask
// nothing; the view asks before replacing the file it actually writes.

#include <filesystem>

#include "app/VelmarView.h"
#include "image/SharedGlobals.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/UiServices.h"

namespace
{
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr const char* kPresetFilter = "*.dsps|*.dsps||";
constexpr const char* kAllPresetsFilter = "*.sxba|*.sxba||";

void ShowFileMessage(const char* chinese, const char* english)
{
    AfxMessageBox(g_bChineseMsg ? chinese : english, MB_OK);
}

std::string ReplaceQuestion(const std::string& path)
{
    return g_bChineseMsg ? "文件 " + path + " 已存在, 是否替换?" : "The file " + path + " exists. Replace it?";
}

// The file's name without its folder and its last extension.
std::string FileTitle(const std::string& path)
{
    const std::filesystem::path p(path);
    return p.has_extension() ? p.stem().string() : p.filename().string();
}

// The chosen path of an open dialog; empty when cancelled.
std::string AskOpenPath(CWnd* owner, const std::string& initial, const char* filter)
{
    CFileDialog dialog(TRUE, {}, initial, kOpenFlags, filter, owner);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::string();
}
} // namespace

std::string CVelmarView::AskSavePath(
    const std::string& initial, const std::string& defaultExt, const std::string& filter, const std::string& ext)
{
    CFileDialog dialog(FALSE, defaultExt, initial, kSaveFlags, filter, this);
    if (dialog.DoModal() != IDOK)
        return {};
    const std::string path = fileio::WithExtension(dialog.GetPathName(), ext);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)
        && UiServices().MessageBox(
               this, ReplaceQuestion(path), AfxGetAppName(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDOK)
        return {};
    return path;
}

int CVelmarView::SavePresetFile()
{
    const std::string path = AskSavePath(m_szSavePresetName, {}, kPresetFilter, ".dsps");
    if (path.empty() || GetDocument() == nullptr)
        return 0;
    if (GetDocument()->SaveFile(DocFileKind::Preset, path) != DocFileResult::Ok) {
        ShowFileMessage("保存音乐文件错误!", "Save MusicFile Error!");
        return 0;
    }
    ShowFileCaption(FileTitle(path));
    return 1;
}

int CVelmarView::LoadPresetFile()
{
    const std::string path = AskOpenPath(this, m_szLoadPresetName, kPresetFilter);
    if (path.empty() || GetDocument() == nullptr)
        return 0;
    // A refused file has changed nothing: nothing is sent or shown.
    if (GetDocument()->LoadFile(DocFileKind::Preset, path) != DocFileResult::Ok) {
        ShowFileMessage("文件错误!", "error for file!");
        return 0;
    }
    DownloadPreset(0, 0);
    ShowFileCaption(FileTitle(path));
    UpdateAllControls();
    return 1;
}

int CVelmarView::AskAllPresetsPath()
{
    const std::string path = AskSavePath(m_szSaveAllName, "sxba", kAllPresetsFilter, ".sxba");
    if (path.empty())
        return 0;
    g_strPresetFilePath = path;
    g_strPresetFileTitle = FileTitle(path);
    return 1;
}

int CVelmarView::WriteAllPresetsFile()
{
    if (GetDocument() == nullptr || g_strPresetFilePath.empty()
        || GetDocument()->SaveFile(DocFileKind::Bank, g_strPresetFilePath) != DocFileResult::Ok) {
        ShowFileMessage("保存文件错误!", "save File Error!");
        return 0;
    }
    ShowFileCaption(g_strPresetFileTitle);
    return 1;
}

int CVelmarView::LoadAllPresetsFile()
{
    const std::string path = AskOpenPath(this, m_szLoadAllName, kAllPresetsFilter);
    if (path.empty() || GetDocument() == nullptr)
        return 0;
    // The loader takes a listening position past the four as the last one.
    if (GetDocument()->LoadFile(DocFileKind::Bank, path) != DocFileResult::Ok) {
        ShowFileMessage("读所有音乐文件错误!", "Read all MusicFile Error");
        return 0;
    }
    DownloadAll();
    UpdateAllControls();
    ShowFileCaption(FileTitle(path));
    return 1;
}

int CVelmarView::ReadAllPresetsToFile()
{
    if (!IsConnected()) {
        ReportLinkFailure();
        return 0;
    }
    if (!CallAskAllPresetsPath())
        return 0;
    return QueueAllPresetsRead() ? 1 : 0;
}
