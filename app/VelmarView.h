#pragma once
// CVelmarView: the main control surface, a form view on template 101 that
// fills the child frame of the main window. It owns the surface's controls
// and the link's command engine, and is the window the link reports to
// (ILinkOwner: messages are posted, from any thread).
//
// One class over several files, one per concern, each with its handlers:
//   VelmarView.cpp        members, construction, the initial update, the document
//   VelmarViewWindow.cpp  painting, the window drag, minimise and close, destruction
//   VelmarViewFiles.cpp   the data folder and the data-file dialogs' initial names
//   VelmarViewLink.cpp    the link's owner window, stopping the link
// User-interface thread, except PostLinkMessage.

#include <atomic>
#include <string>

#include "controls/MsgBox.h"
#include "link/KTVCommand.h"
#include "link/LinkOwner.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/ui/View.h"

class CKTV_Data;
class CVelmarDoc;

class CVelmarView : public CFormView, public ILinkOwner
{
public:
    // The folder under the base folder that the data-file dialogs open in.
    static constexpr const char* kDataFolderName = "DataFile";

    CVelmarView();
    ~CVelmarView() override;

    // --- VelmarView.cpp ---
    void OnInitialUpdate() override;
    // m_pData := the parameter set of the view's document.
    void AttachDocumentData();
    // The view's document (a CVelmarDoc; null before the view joins one).
    CVelmarDoc* GetDocument() const;

    // --- VelmarViewWindow.cpp ---
    void OnButtonMinimize(); // 2282
    void OnButtonClose(); // 2281
    // The held buttons' repeat notice: nothing to do on the surface.
    void OnSkinButtonRepeat(WPARAM id, LPARAM count);

    // --- VelmarViewFiles.cpp ---
    // The six initial names: the base folder, then DataFile and the pattern of each dialog.
    void PrepareFileNames();
    // Creates the base folder's DataFile when it does not exist; FALSE when it cannot be made.
    BOOL CreateDataFolder();
    // The base folder: the application's folder in the user's data directory ($XDG_DATA_HOME/sabreli).
    static std::string DefaultBaseFolder();

    // --- VelmarViewLink.cpp ---
    void PostLinkMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Stops the link's worker (full: also forgets it and leaves the link
    // closed); TRUE after a full stop.
    virtual BOOL StopLink(BOOL full);
    // Releases this copy's claim on the device.
    virtual void ClearUsbNameReg();

    // --- state ---
    CKTVCommand m_command;
    CMsgBox m_msgBox;
    CBitmap m_bmpBackCN; // 285
    CBitmap m_bmpBackEN; // 284
    CKTV_Data* m_pData = nullptr;
    int m_nCurOut = 0;
    int m_bConnected = 0;
    int m_nPresetDlgMode = 0; // 0 none, 1 the recall dialog runs, 2 the store dialog runs
    int m_nModelVariant = 0;
    int m_bClosed = 0; // the close button has stopped the link
    CRect m_rcDrag; // presses here drag the main window
    int m_bDragging = 0;
    CPoint m_ptDragStart;
    std::string m_szBaseFolder;
    std::string m_szSavePresetName, m_szSaveAllName, m_szLoadPresetName, m_szLoadAllName, m_szLoadModeName,
        m_szSaveModeName;
    std::string m_szFirmwareFolder;

protected:
    // The whole table: each file's part, joined (VelmarView.cpp).
    const MessageMap* GetMessageMap() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // --- VelmarViewWindow.cpp ---
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    // --- each file's part of the message map ---
    static std::vector<MessageEntry> WindowMessages(); // VelmarViewWindow.cpp

    // The window the link posts to; cleared when the window goes (read by the worker).
    std::atomic<HWND> m_hLinkWnd { nullptr };
};
