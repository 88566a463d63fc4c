// Mode files (".klac": the current listening position and its six delays)
// and the delay manager's opener.

#include <filesystem>
#include <stdexcept>

#include "app/VelmarView.h"
#include "dialogs/DelayDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/SharedGlobals.h"
#include "model/VelmarDoc.h"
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

// The delay manager's view of the main view: the delay members, the items and
// captions the view has; the link batches, the parameter files, the firmware
// update and the factory reset are not the delay manager's and refuse.
class DelayManagerView final : public IMainViewForDialogs
{
public:
    explicit DelayManagerView(CVelmarView& view)
        : m_view(view)
    {
    }
    std::string FormatDelay(int steps) const override { return m_view.FormatDelay(steps); }
    void UpdateMixButtons() override { m_view.UpdateMixButtons(); }
    void SendSystemItem(int item, int source) override { m_view.SendSystemItem(item, source); }
    bool IsConnected() const override { return m_view.m_bConnected != 0; }
    void ReportLinkFailure() override { m_view.ReportLinkFailure(); }
    void DownloadPreset(int, int) override { Refuse(); }
    void RequestPresetReadback(int) override { Refuse(); }
    void QueuePacket(std::unique_ptr<CSendData>) override { Refuse(); }
    int GetBatchSequence() const override { Refuse(); }
    void SetBatchSequence(int) override { Refuse(); }
    void ShowBatchProgress(int) override { Refuse(); }
    void ShowPresetCaption() override { m_view.ShowPresetCaption(); }
    void ShowFileCaption(const std::string& title) override { m_view.ShowFileCaption(title); }
    CVelmarDoc& GetVelmarDoc() override
    {
        if (CVelmarDoc* document = m_view.GetDocument())
            return *document;
        Refuse();
    }
    void SetOutputDelay(int steps, int output) override { m_view.SetOutputDelay(steps, output); }
    void SelectDelayPosition(int position) override { m_view.SelectDelayPosition(position); }
    void ShowPositionDelays() override { m_view.ShowPositionDelays(); }
    void CallLoadModeFile() override { m_view.CallLoadModeFile(); }
    void CallSaveModeFile() override { m_view.CallSaveModeFile(); }
    int CallSavePresetFile() override { Refuse(); }
    int CallLoadPresetFile() override { Refuse(); }
    int CallLoadAllPresetsFile() override { Refuse(); }
    int ReadAllPresetsToFile() override { Refuse(); }
    CUpgradeTransfer& FirmwareUpgrade() override { Refuse(); }
    void QueueFactoryReset() override { Refuse(); }

private:
    [[noreturn]] static void Refuse() { throw std::logic_error("not offered to the delay manager"); }

    CVelmarView& m_view;
};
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
    CFileDialog dialog(
        TRUE, {}, m_szLoadModeName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, kModeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    CVelmarDoc* document = GetDocument();
    if (document == nullptr || document->LoadFile(DocFileKind::Mode, dialog.GetPathName()) != DocFileResult::Ok) {
        AfxMessageBox(ChineseMessages() ? "读模式文件错误!" : "Read Mode File  Error");
        return;
    }
    SendSystemItem(SYS_SETUP, 0);
    ShowPositionDelays();
}

void CVelmarView::SaveModeFile()
{
    // The dialog takes new names and asks nothing: the name may still grow by the extension.
    CFileDialog dialog(FALSE, {}, m_szSaveModeName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, kModeFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    std::string path = dialog.GetPathName();
    if (path.find(kModeExtension) == std::string::npos)
        path += kModeExtension;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const std::string question = ChineseMessages() ? "文件 " + path + " 已存在，是否替换?"
                                                       : "The file " + path + " already exists. Replace it?";
        if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
    }
    CVelmarDoc* document = GetDocument();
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
    DelayManagerView view(*this);
    CDelayDlg dialog;
    dialog.SetView(&view);
    dialog.DoModal();
}
