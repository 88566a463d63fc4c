#include "app/VelmarView.h"

#include "app/AppGlobals.h"
#include "image/DeviceImage.h"
#include "link/LinkMessages.h"
#include "link/SerialLink.h"
#include "link/UsbLink.h"
#include "model/VelmarDoc.h"
#include "platform/gdi/Diagnostics.h"
#include "res/MessageIds.h"
#include "res/ResourceIds.h"

CVelmarView::CVelmarView()
    : CFormView(res::IDD_VELMAR_FORM)
{
}

const MessageMap* CVelmarView::GetMessageMap() const
{
    static const MessageMap map(CFormView::GetMessageMap(),
        JoinEntries({ WindowMessages(), LinkMessages(), UnitMessages(), StripMessages(), CrossoverMessages(),
            UpgradeMessages(), LanguageMessages(), MenuMessages(), RoleMessages(), NetworkMessages(), DelayMessages(),
            ModeFileMessages(), LinkGroupMessages(), PanelMessages(), PresetMessages() }));
    return &map;
}

CVelmarView::~CVelmarView()
{
    DestroyWindow();
    if (g_pMainView == this)
        g_pMainView = nullptr;
}

LRESULT CVelmarView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SKINBUTTON_REPEAT:
        OnSkinButtonRepeat(wParam, lParam);
        return 0;
    default:
        return CFormView::WindowProc(message, wParam, lParam);
    }
}

CVelmarDoc* CVelmarView::GetDocument() const
{
    auto* document = dynamic_cast<CVelmarDoc*>(CFormView::GetDocument());
    SABRELI_ASSERT(document != nullptr || CFormView::GetDocument() == nullptr);
    return document;
}

void CVelmarView::AttachDocumentData()
{
    CVelmarDoc* document = GetDocument();
    m_pData = document != nullptr ? &document->GetData() : nullptr;
}

void CVelmarView::OnInitialUpdate()
{
    // 1.
    CFormView::OnInitialUpdate();
    // 2. The frame shrinks to the surface where it is larger.
    m_bClosed = 0;
    ResizeParentToFit(TRUE);
    // 3. The link reports to this view.
    g_pMainView = this;
    m_hLinkWnd = GetSafeHwnd();
    m_command.SetOwner(this);
    // 4. The backgrounds.
    m_bmpBackCN.LoadBitmap(res::IDB_SURFACE_CN);
    m_bmpBackEN.LoadBitmap(res::IDB_SURFACE_EN);
    // 5.
    AttachDocumentData();
    m_nPresetDlgMode = 0;
    // The base folder with its data folder, and the data-file dialogs' names.
    m_szBaseFolder = DefaultBaseFolder();
    CreateDataFolder();
    PrepareFileNames();
    // 6.
    m_szFirmwareFolder = m_szBaseFolder;
    // 7. The response graph reports to the view and shows its parameter set.
    m_graph.SetNotifyWnd(this);
    m_graph.SetDataSource(m_pData);
    // 8.
    m_bConnected = 0;
    m_nModelVariant = 0;
    // 9. The controls' set-up, then the language.
    InitControls();
    ApplyLanguage();
    // 10. The ten outputs from the live image.
    if (m_pData != nullptr)
        for (std::size_t n = 0; n < image::kOutputCount; ++n)
            m_pData->GetOutRoute().LoadOutput(g_DeviceImage.Output(n), static_cast<int>(n));
    // 11.
    UpdateAllControls();
    // 12. The device notices, 13. the link and its worker.
    CreateUsbLink();
    CreateUpgradeTransfer();
    CreateSerialLink();
    RegisterHidNotification();
    // 14.
    ApplyViewMode();
    // 15.
    g_pLinkWnd = this;
    g_pSerialCommand = &m_command;
    // 16.
    m_msgBox.Create(this);
    // 17. The firmware folder and the stored history.
    LoadFirmwareHistory();
    // 18. The modeless windows come with their dialogs.
    // 19. The whole surface drags the main window, whatever the frame's size at this moment.
    const CSize surface = GetTemplateSize();
    m_rcDrag = CRect(0, 0, surface.cx, surface.cy);
    m_bDragging = 0;
    // 20. g_pProgressBar holds the progress window's bar since the window was made (step 26 of the set-up).
    // 21. The link's search runs once the window shows.
    PostMessage(WM_LINK_START, 0, 0);
}
