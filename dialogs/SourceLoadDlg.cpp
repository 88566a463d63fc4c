/*
 * Runs the preset recall window. Its six slot buttons are wired into a CPresetSlots helper that
 * handles right-click menus and relabelling, while left clicks ask the view to read the
 * processor's preset back. The open button loads a one-preset or all-presets file into the
 * document and sends it on. g_pSourceLoadWnd points at the window from OnInitDialog until
 * OnDestroy or the destructor, whichever runs first.
 */
#include "dialogs/SourceLoadDlg.h"

#include "controls/PresetDialogs.h"
#include "controls/SharedDrawing.h"
#include "dialogs/MainViewForDialogs.h"
#include "image/SharedGlobals.h"
#include "model/VelmarDoc.h"
#include "platform/core/FileIo.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowDC.h"
#include "protocol/LinkGlobals.h"
#include "res/MessageIds.h"
#include "res/PresetStoreTemplates.h"

namespace recall = res::recall;

namespace
{
// Dark captions on the light slot faces, as in the store window.
constexpr COLORREF kSlotText = RGB(30, 30, 40);
constexpr COLORREF kSlotTextLit = RGB(10, 10, 16);
constexpr COLORREF kSlotTextDisabled = RGB(88, 92, 104);
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
} // namespace

// The dialog has no parent. The helper receives the six buttons in slot order before they are
// attached to controls, and gets the same view as the dialog.
CSourceLoadDlg::CSourceLoadDlg(IMainViewForDialogs* view)
    : CDialog(IDD, nullptr)
    , m_pView(view)
    , m_slots(*this, { &m_btnSlots[0], &m_btnSlots[1], &m_btnSlots[2], &m_btnSlots[3], &m_btnSlots[4], &m_btnSlots[5] })
{
    m_slots.SetView(view);
}

CSourceLoadDlg::~CSourceLoadDlg()
{
    // Clears the global before destroying, as OnDestroy does, so it is released whichever path
    // runs.
    ReleaseWindowPointer();
    DestroyWindow();
}

void CSourceLoadDlg::ReleaseWindowPointer()
{
    // Only a pointer to this object is cleared, so another window's registration is left alone.
    if (g_pSourceLoadWnd == this)
        g_pSourceLoadWnd = nullptr;
}

void CSourceLoadDlg::SetView(IMainViewForDialogs* view)
{
    m_pView = view;
    m_slots.SetView(view);
}

const MessageMap* CSourceLoadDlg::GetMessageMap() const
{
    static const MessageMap map(CDialog::GetMessageMap(),
        {
            MapCommandRange(recall::kFirstSlot, recall::kFirstSlot + CPresetSlots::kSlots - 1, &CSourceLoadDlg::OnSlot),
            MapCommand(recall::kOpenFileButton, &CSourceLoadDlg::OnOpenFile),
            MapMessage(WM_PRESET_SLOT_RCLICK, &CSourceLoadDlg::OnSlotRightClick),
            MapCommand(res::preset::kMenuLoad, &CSourceLoadDlg::OnMenuLoad),
            MapCommand(res::preset::kMenuSave, &CSourceLoadDlg::OnMenuSave),
            MapCommand(res::preset::kMenuDelete, &CSourceLoadDlg::OnMenuDelete),
        });
    return &map;
}

void CSourceLoadDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, static_cast<int>(recall::kUnusedEdit), m_editUnused);
    // Slots are attached from last to first. Slot s uses id kFirstSlot + s - 1, so slot 6 binds
    // kFirstSlot + 5 to m_btnSlots[5].
    for (int s = CPresetSlots::kSlots; s >= 1; --s)
        DDX_Control(dx, static_cast<int>(recall::kFirstSlot) + s - 1, m_btnSlots[static_cast<std::size_t>(s - 1)]);
    DDX_Control(dx, static_cast<int>(recall::kHiddenButton), m_btnHidden);
    DDX_Control(dx, static_cast<int>(recall::kOpenFileButton), m_btnOpenFile);
}

BOOL CSourceLoadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_pSourceLoadWnd = this;
    m_bmChinese.LoadBitmap(recall::kBackgroundChinese);
    m_bmEnglish.LoadBitmap(recall::kBackgroundEnglish);
    const bool zh = g_bChineseUI != 0;
    SetWindowText(zh ? "音效调用" : "Source Load");
    // The first three entries of each language's table fill the normal, hover and pressed images.
    const UINT* hidden = zh ? res::preset::kHiddenChinese : res::preset::kHiddenEnglish;
    m_btnHidden.SetBitmaps(hidden[0], hidden[1], hidden[2], 0, 0, 0);
    const UINT* open = zh ? recall::kOpenChinese : recall::kOpenEnglish;
    m_btnOpenFile.SetBitmaps(open[0], open[1], open[2], 0, 0, 0);
    for (CBitButton& slot : m_btnSlots) {
        slot.SetFonts(&g_fontArial16, &g_fontArial16, &g_fontArial16, nullptr, nullptr, nullptr);
        slot.SetTextColors(kSlotText, kSlotTextLit, kSlotTextLit, kSlotText, kSlotTextLit, kSlotTextLit);
        slot.SetBitmaps(res::preset::kSlotNormal, res::preset::kSlotHover, res::preset::kSlotPressed, 0, 0, 0);
        // A disabled slot keeps the normal face, with a greyer, centred caption.
        slot.SetDisabledBitmaps(res::preset::kSlotNormal, res::preset::kSlotNormal);
        slot.SetDisabledFont(&g_fontArial16);
        slot.SetDisabledTextColor(kSlotTextDisabled);
        slot.SetDisabledTextFormat(DT_CENTER);
    }
    // Forgetting before relabelling starts each run with no remembered slot.
    m_slots.ForgetSlot();
    UpdateSlotNames();
    return TRUE;
}

void CSourceLoadDlg::UpdateSlotNames()
{
    // The handle test covers calls both before creation and after destruction.
    if (GetSafeHwnd() != nullptr)
        m_slots.UpdateSlotNames();
}

// ---------------------------------------------------------------- painting

BOOL CSourceLoadDlg::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSourceLoadDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawBitmap(dc, g_bChineseUI ? m_bmChinese : m_bmEnglish);
}

void CSourceLoadDlg::OnDestroy()
{
    // The bitmaps are freed here because OnInitDialog loads them again on the next run of the same
    // object.
    ReleaseWindowPointer();
    m_bmChinese.DeleteObject();
    m_bmEnglish.DeleteObject();
    CDialog::OnDestroy();
}

// ---------------------------------------------------------------- slots

void CSourceLoadDlg::OnSlot(int n)
{
    // A recall still running has cleared the flag: further clicks wait for it.
    if (g_bLinkSynced && m_pView != nullptr)
        m_pView->RequestPresetReadback(n + 1);
}

LRESULT CSourceLoadDlg::OnSlotRightClick(WPARAM slot, LPARAM)
{
    // wParam carries the slot index posted with WM_PRESET_SLOT_RCLICK; the helper keeps it for the
    // menu commands that follow.
    m_slots.OnRightClick(static_cast<int>(slot));
    return 0;
}

void CSourceLoadDlg::OnMenuLoad()
{
    // All three menu commands act on the slot kept from the last right click.
    m_slots.Recall();
}

void CSourceLoadDlg::OnMenuSave()
{
    m_slots.StoreRemembered();
}

void CSourceLoadDlg::OnMenuDelete()
{
    m_slots.Delete();
}

// ---------------------------------------------------------------- files

void CSourceLoadDlg::OnOpenFile()
{
    CFileDialog dialog(TRUE, {}, {}, kOpenFlags, "*.dsps;*.dspa|*.dsps;*.dspa||", this);
    // A cancelled dialog or a missing view ends here with nothing loaded.
    if (dialog.DoModal() != IDOK || m_pView == nullptr)
        return;
    const std::string path = dialog.GetPathName();
    // The extension in any case, as a save may have written it.
    if (fileio::HasExtension(path, ".dsps"))
        OpenPresetFile(path, dialog.GetFileTitle());
    else if (fileio::HasExtension(path, ".dspa"))
        OpenAllPresetsFile(path, dialog.GetFileTitle());
}

void CSourceLoadDlg::ShowFileError(const char* chinese, const char* english)
{
    // The text is chosen by the message-language flag, not the interface-language one.
    UiServices().MessageBox(this, g_bChineseMsg ? chinese : english, AfxGetAppName(), MB_OK);
}

void CSourceLoadDlg::OpenPresetFile(const std::string& path, const std::string& title)
{
    // A refused file has changed nothing: no transfer, no refresh.
    if (m_pView->GetVelmarDoc().LoadFile(DocFileKind::Preset, path) != DocFileResult::Ok) {
        ShowFileError("文件错误!", "error for file!");
        return;
    }
    // After a successful load the view transfers the preset, shows the file title and refreshes
    // the controls. The bank path below refreshes before setting the caption.
    m_pView->DownloadPreset(0, 0);
    m_pView->ShowFileCaption(title);
    m_pView->UpdateAllControls();
}

void CSourceLoadDlg::OpenAllPresetsFile(const std::string& path, const std::string& title)
{
    // The loader limits the listening position to 0..3 before anything reads it.
    if (m_pView->GetVelmarDoc().LoadFile(DocFileKind::Bank, path) != DocFileResult::Ok) {
        ShowFileError("读所有音乐文件错误!", "Read all MusicFile Error");
        return;
    }
    m_pView->DownloadAll();
    m_pView->UpdateAllControls();
    m_pView->ShowFileCaption(title);
}
