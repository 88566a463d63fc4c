/*
 * Runs the preset store window. Slot clicks and right-click menu commands go to the CPresetSlots
 * member, which stores, recalls and deletes; the dialog itself sets up skins and captions and
 * handles the two file saves. OnInitDialog registers the window in g_pSourceSaveWnd and clears the
 * remembered slot. OnDestroy and the destructor both unregister it, but only while the global
 * still points at this window. The save button branches on the all-presets choice: one preset is
 * written at once through the document, while all presets are only requested from the processor
 * here, with the chosen path and title left in globals for the view. Without a view, neither save
 * writes or requests anything.
 */
#include "dialogs/SourceSaveDlg.h"

#include <cstring>
#include <filesystem>
#include <mutex>

#include "controls/PresetDialogs.h"
#include "controls/SharedDrawing.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/SharedGlobals.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "protocol/DeviceFrame.h"
#include "protocol/FrameBuilders.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"

namespace preset = res::preset;

namespace
{
// The channel number sent with the music-input request, the first read of each preset.
constexpr int kMusicChannel = 2;
// Output blocks 0 to 9 are read after the music input, giving 11 requests per preset.
constexpr int kOutputs = 10;
// The music input and the ten outputs of each of the six presets.
constexpr int kAllPresetsReads = CPresetSlots::kSlots * (1 + kOutputs);
// Dark captions on the light slot faces; a disabled slot keeps its face and a dimmer, still legible caption.
constexpr COLORREF kSlotText = RGB(30, 30, 40);
constexpr COLORREF kSlotTextLit = RGB(10, 10, 16);
// The disabled caption keeps a distinct grey, so a disabled slot reads differently from an enabled
// one on the same face.
constexpr COLORREF kSlotTextDisabled = RGB(88, 92, 104);

// The language follows g_bChineseMsg, the message flag, not g_bChineseUI, which picks the window's
// own texts.
std::string ReplaceQuestion(const std::string& path)
{
    return g_bChineseMsg ? "文件 " + path + " 已存在, 是否替换?" : "The file " + path + " exists. Replace it?";
}
} // namespace

CSourceSaveDlg::CSourceSaveDlg(IMainViewForDialogs* view)
    : CDialog(IDD, nullptr)
    , m_pView(view)
    , m_slots(*this, { &m_btnSlots[0], &m_btnSlots[1], &m_btnSlots[2], &m_btnSlots[3], &m_btnSlots[4], &m_btnSlots[5] })
{
    // The slots keep their own view pointer, so SetView must update both copies.
    m_slots.SetView(view);
}

CSourceSaveDlg::~CSourceSaveDlg()
{
    // This runs even if OnDestroy already cleared the pointer; the equality check makes the second
    // call do nothing.
    ReleaseWindowPointer();
    DestroyWindow();
}

void CSourceSaveDlg::ReleaseWindowPointer()
{
    // This clears the global only when it still holds this window, so it leaves another window's
    // registration alone.
    if (g_pSourceSaveWnd == this)
        g_pSourceSaveWnd = nullptr;
}

void CSourceSaveDlg::SetView(IMainViewForDialogs* view)
{
    m_pView = view;
    m_slots.SetView(view);
}

const MessageMap* CSourceSaveDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(
                preset::kFirstStoreSlot, preset::kFirstStoreSlot + CPresetSlots::kSlots - 1, &CSourceSaveDlg::OnSlot),
            MapCommand(preset::kSaveFileButton, &CSourceSaveDlg::OnSaveFile),
            MapCommand(preset::kAllPresetsChoice, &CSourceSaveDlg::OnChooseAllPresets),
            MapCommand(preset::kOnePresetChoice, &CSourceSaveDlg::OnChooseOnePreset),
            MapMessage(WM_PRESET_SLOT_RCLICK, &CSourceSaveDlg::OnSlotRightClick),
            MapCommand(preset::kMenuLoad, &CSourceSaveDlg::OnMenuLoad),
            MapCommand(preset::kMenuSave, &CSourceSaveDlg::OnMenuSave),
            MapCommand(preset::kMenuDelete, &CSourceSaveDlg::OnMenuDelete),
        });
    return &map;
}

void CSourceSaveDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(preset::kUnusedEdit), m_editUnused);
    // The mapping is id kFirstStoreSlot + s - 1 to m_btnSlots[s - 1], so slot 1's id binds
    // m_btnSlots[0]; only the order of the binding calls runs backwards.
    for (int s = CPresetSlots::kSlots; s >= 1; --s)
        DDX_Control(dx, static_cast<int>(preset::kFirstStoreSlot) + s - 1, m_btnSlots[static_cast<std::size_t>(s - 1)]);
    DDX_Control(dx, static_cast<int>(preset::kHiddenButton), m_btnHidden);
    DDX_Control(dx, static_cast<int>(preset::kSaveFileButton), m_btnSaveFile);
    DDX_Control(dx, static_cast<int>(preset::kAllPresetsChoice), m_btnAllPresets);
    DDX_Control(dx, static_cast<int>(preset::kOnePresetChoice), m_btnOnePreset);
}

BOOL CSourceSaveDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // From here on, slot buttons' right clicks can find this window through the global.
    g_pSourceSaveWnd = this;
    // This resets the remembered slot, so GetSlot returns 0 until the first right click of this
    // run.
    m_slots.ForgetSlot();
    m_bmChinese.LoadBitmap(preset::kBackgroundChinese);
    m_bmEnglish.LoadBitmap(preset::kBackgroundEnglish);
    const bool zh = g_bChineseUI != 0;
    SetWindowText(zh ? "音效保存" : "Source Save");
    const UINT* hidden = zh ? preset::kHiddenChinese : preset::kHiddenEnglish;
    m_btnHidden.SetBitmaps(hidden[0], hidden[1], hidden[2], 0, 0, 0);
    const UINT* save = zh ? preset::kSaveChinese : preset::kSaveEnglish;
    m_btnSaveFile.SetBitmaps(save[0], save[1], save[2], 0, 0, 0);
    for (CBitButton& slot : m_btnSlots) {
        slot.SetFonts(&g_fontArial16, &g_fontArial16, &g_fontArial16, nullptr, nullptr, nullptr);
        slot.SetTextColors(kSlotText, kSlotTextLit, kSlotTextLit, kSlotText, kSlotTextLit, kSlotTextLit);
        slot.SetBitmaps(preset::kSlotNormal, preset::kSlotHover, preset::kSlotPressed, 0, 0, 0);
        slot.SetDisabledBitmaps(preset::kSlotNormal, preset::kSlotNormal);
        slot.SetDisabledFont(&g_fontArial16);
        slot.SetDisabledTextColor(kSlotTextDisabled);
        slot.SetDisabledTextFormat(DT_CENTER);
    }
    for (CBitButton* choice : { &m_btnAllPresets, &m_btnOnePreset })
        choice->SetBitmaps(preset::kChoiceNormal, preset::kChoiceHover, preset::kChoiceChecked, preset::kChoiceChecked,
            preset::kChoiceChecked, preset::kChoiceChecked);
    m_btnAllPresets.SetCheck(FALSE);
    // One preset is the default choice at each opening.
    m_btnOnePreset.SetCheck(TRUE);
    // The window handle exists by now, so the guard in UpdateSlotNames lets the relabelling
    // through.
    UpdateSlotNames();
    return TRUE;
}

void CSourceSaveDlg::UpdateSlotNames()
{
    // The view may call this before the window is created or after it is gone; without a handle
    // there are no buttons to relabel.
    if (GetSafeHwnd() != nullptr)
        m_slots.UpdateSlotNames();
}

// ---------------------------------------------------------------- painting

BOOL CSourceSaveDlg::OnEraseBkgnd(CDC*)
{
    // The erase is skipped, because OnPaint draws the whole background bitmap.
    return TRUE;
}

void CSourceSaveDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, g_bChineseUI ? m_bmChinese : m_bmEnglish);
}

void CSourceSaveDlg::OnDestroy()
{
    ReleaseWindowPointer();
    m_bmChinese.DeleteObject();
    m_bmEnglish.DeleteObject();
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------- slots

void CSourceSaveDlg::OnSlot(int n)
{
    // n is the offset from the first store id, so the first button stores slot 1.
    m_slots.Store(n + 1);
}

LRESULT CSourceSaveDlg::OnSlotRightClick(WPARAM slot, LPARAM)
{
    // wParam carries the slot number that was clicked; the slots object remembers it for the menu
    // commands that follow.
    m_slots.OnRightClick(static_cast<int>(slot));
    return 0;
}

void CSourceSaveDlg::OnMenuLoad()
{
    m_slots.Recall();
}

void CSourceSaveDlg::OnMenuSave()
{
    m_slots.StoreRemembered();
}

void CSourceSaveDlg::OnMenuDelete()
{
    m_slots.Delete();
}

// ---------------------------------------------------------------- files

void CSourceSaveDlg::OnChooseAllPresets()
{
    // The two choices are kept exclusive by hand: each handler checks one and clears the other.
    m_btnAllPresets.SetCheck(TRUE);
    m_btnOnePreset.SetCheck(FALSE);
}

void CSourceSaveDlg::OnChooseOnePreset()
{
    m_btnOnePreset.SetCheck(TRUE);
    m_btnAllPresets.SetCheck(FALSE);
}

void CSourceSaveDlg::OnSaveFile()
{
    if (m_btnAllPresets.GetCheck())
        SaveAllPresetsFile();
    else
        SaveOnePresetFile();
}

std::string CSourceSaveDlg::AskSavePath(const char* filter, const char* ext, std::string* title)
{
    // This is a save dialog without an overwrite prompt, because the question is asked below about
    // the path with its extension added.
    CFileDialog dialog(FALSE, {}, {}, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter, this);
    if (dialog.DoModal() != IDOK)
        return {};
    const std::string path = fileio::WithExtension(dialog.GetPathName(), std::string(".") + ext);
    std::error_code ec;
    // With an error code, exists returns false on failure instead of throwing, so the file is then
    // treated as absent and nothing is asked.
    if (std::filesystem::exists(path, ec)
        && UiServices().MessageBox(
               this, ReplaceQuestion(path), AfxGetAppName(), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDOK)
        return {};
    // The caption names the file written, without its extension.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    *title = name.substr(0, name.size() - std::strlen(ext) - 1);
    return path;
}

void CSourceSaveDlg::SaveOnePresetFile()
{
    std::string title;
    const std::string path = AskSavePath("*.dsps|*.dsps||", "dsps", &title);
    if (path.empty() || m_pView == nullptr)
        return;
    // The current document settings are written directly; no processor read is involved.
    if (m_pView->GetVelmarDoc().SaveFile(DocFileKind::Preset, path) != DocFileResult::Ok) {
        UiServices().MessageBox(
            this, g_bChineseMsg ? "保存音乐文件错误!" : "Save MusicFile Error!", AfxGetAppName(), MB_OK);
        return;
    }
    // The caption changes only after a successful write.
    m_pView->ShowFileCaption(title);
}

void CSourceSaveDlg::SaveAllPresetsFile()
{
    if (m_pView == nullptr)
        return;
    // The connection is checked before the file dialog, so an unconnected processor never prompts
    // for a path.
    if (!m_pView->IsConnected()) {
        m_pView->ReportLinkFailure();
        return;
    }
    std::string title;
    const std::string path = AskSavePath("*.dspa|*.dspa||", "dspa", &title);
    if (path.empty())
        return;
    // The view writes the file to these once the last read arrives, possibly after this window has
    // closed.
    g_strPresetFilePath = path;
    g_strPresetFileTitle = title;

    // The link's lock is held for the whole batch, so the queued requests and the batch sequence
    // are set as one step.
    std::lock_guard lock(g_csLink);
    int sequence = 0;
    // The sequence counter is reset before any request of the batch is queued.
    m_pView->SetBatchSequence(sequence);
    for (int p = 1; p <= CPresetSlots::kSlots; ++p)
        for (int block = -1; block < kOutputs; ++block) {
            // Block -1 stands for the music input; blocks 0 to 9 request the outputs.
            auto request = block < 0 ? BuildRequestFrame(p, BLOCK_MUSIC, kMusicChannel, 0, 1)
                                     : BuildRequestFrame(p, BLOCK_OUTPUT, block, 0, 1);
            if (!request)
                continue;
            // Each built request gets the next number, 0 first; a request that fails to build
            // takes no number.
            request->SetSequence(sequence++);
            request->SetCountsProgress(1);
            // The counter is checked after the increment, so the request numbered kAllPresetsReads
            // - 1 (the 66th with six slots) is flagged as the batch's last.
            if (sequence == kAllPresetsReads)
                request->SetLastOfReadBatch(1);
            m_pView->QueuePacket(std::move(request));
        }
    m_pView->SetBatchSequence(sequence);
    // The progress runs over the full count of requests, whether or not all of them were built.
    m_pView->ShowBatchProgress(kAllPresetsReads);
}
