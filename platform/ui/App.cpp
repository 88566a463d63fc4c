/*
 * Runs the document and view framework on Qt. A process-wide pointer gives AfxGetApp and
 * AfxGetMainWnd the single CWinApp. Each CDocTemplate makes a document, a frame and a view
 * together, keeps them in its open list, and moves closed ones to a second list until a zero-delay
 * timer deletes them. CWinApp::Run drives InitInstance, a local event loop that EndRun stops, and
 * then the closing of every template's documents before ExitInstance. Profile values and the
 * recent-file list go to the settings store under the path built by ProfileKey.
 */
#include "platform/ui/App.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "platform/gdi/Diagnostics.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiServices.h"

namespace
{
// Set by the CWinApp constructor; the destructor clears it only while it still points at that
// object.
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

// ---------------------------------------------------------------- CDocTemplate

CDocTemplate::CDocTemplate(UINT resourceId, DocMaker makeDoc, FrameMaker makeFrame, ViewMaker makeView)
    : m_resourceId(resourceId)
    , m_makeDoc(std::move(makeDoc))
    , m_makeFrame(std::move(makeFrame))
    , m_makeView(std::move(makeView))
{
}

CDocTemplate::~CDocTemplate()
{
    // Destroys the frames still open and deletes the entries already waiting for deletion, before
    // the owning vectors go away.
    CloseAllDocuments();
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, BOOL makeVisible)
{
    return OpenIn(path, m_resourceId, m_makeView, makeVisible);
}

CDocument* CDocTemplate::OpenNewDocument(UINT frameResourceId, const ViewMaker& makeView, BOOL makeVisible)
{
    // An empty path makes OpenIn create a new document; a zero frame id or an empty view maker
    // falls back to the template's own.
    return OpenIn(
        {}, frameResourceId != 0 ? frameResourceId : m_resourceId, makeView ? makeView : m_makeView, makeVisible);
}

CDocument* CDocTemplate::OpenIn(
    const std::string& path, UINT frameResourceId, const ViewMaker& makeView, BOOL makeVisible)
{
    // All three makers run before any check; on an early return the unique_ptrs in open delete
    // whatever was made.
    Open open { m_makeDoc(), m_makeFrame(), makeView() };
    if (!open.document || !open.frame || !open.view)
        return nullptr;
    if (path.empty()) {
        // A refused new document returns null without a message box; only a failed file read
        // reports.
        if (!open.document->OnNewDocument())
            return nullptr;
    } else if (!open.document->OnOpenDocument(path)) {
        AfxMessageBox("Failed to open document.\n" + path + "\n" + open.document->LastError(), MB_ICONEXCLAMATION);
        return nullptr;
    }
    CWnd* main = AfxGetMainWnd();
    // When the main window is an MDI frame, the new frame gets WS_CHILD and the main window as
    // parent; otherwise it is top-level with no parent.
    const bool child = dynamic_cast<CMDIFrameWnd*>(main) != nullptr;
    const DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | (child ? WS_CHILD : 0);
    if (!open.frame->LoadFrame(frameResourceId, style, child ? main : nullptr))
        return nullptr;
    if (!open.view->CreateView(open.frame.get(), open.document.get())) {
        // The frame's window exists by now, so it is destroyed before the unique_ptrs in open
        // delete the objects.
        open.frame->DestroyWindow();
        return nullptr;
    }
    open.frame->SetActiveView(open.view.get());
    open.frame->RecalcLayout();
    // Runs after the active view and the layout are set, so the initial update finds the view in
    // place.
    open.frame->InitialUpdateFrame(open.document.get(), makeVisible);
    m_open.push_back(std::move(open));
    // The document lives in its own unique_ptr, so this pointer stays valid while m_open grows,
    // until the document is closed.
    return m_open.back().document.get();
}

BOOL CDocTemplate::CloseDocument(CDocument* document)
{
    auto it = std::find_if(m_open.begin(), m_open.end(), [&](const Open& o) { return o.document.get() == document; });
    // A null document, or one held by another template, gives FALSE.
    if (document == nullptr || it == m_open.end())
        return FALSE;
    Open closed = std::move(*it);
    m_open.erase(it);
    // The entry leaves m_open first, so GetDocumentCount and GetDocument no longer see it while
    // its frame is destroyed.
    closed.frame->DestroyWindow();
    m_closed.push_back(std::move(closed));
    std::weak_ptr<int> alive = m_alive;
    // The weak copy of m_alive expires when this template is destroyed, so a timer firing later
    // never touches a dead this. Several closes before the loop runs queue several timers; the
    // first one empties m_closed and the others find nothing.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (!alive.expired())
            DeleteClosed();
    });
    return TRUE;
}

void CDocTemplate::DeleteClosed()
{
    while (!m_closed.empty()) {
        Open open = std::move(m_closed.back());
        m_closed.pop_back();
        // View first, then the frame that hosted it, and last the document they show.
        open.view.reset();
        open.frame.reset();
        open.document.reset();
    }
}

void CDocTemplate::CloseAllDocuments()
{
    // Pending closed entries are deleted here, so no waiting timer is relied on.
    DeleteClosed();
    // Windows first (the frame takes its view along), then the objects.
    for (Open& open : m_open)
        open.frame->DestroyWindow();
    while (!m_open.empty()) {
        Open open = std::move(m_open.back());
        m_open.pop_back();
        open.view.reset();
        open.frame.reset();
        open.document.reset();
    }
}

CDocument* CDocTemplate::GetDocument(size_t index) const
{
    return index < m_open.size() ? m_open[index].document.get() : nullptr;
}

// ---------------------------------------------------------------- CWinApp

CWinApp::CWinApp(std::string appName)
    : m_pszAppName(std::move(appName))
    , m_settings(SettingsStore::DefaultPath())
{
    SABRELI_ASSERT(g_app == nullptr);
    g_app = this;
    AfxSetAppName(m_pszAppName);
}

CWinApp::~CWinApp()
{
    // Runs before g_app is cleared, so code reached while the documents close still finds this
    // object through AfxGetApp.
    for (auto& t : m_templates)
        t->CloseAllDocuments();
    if (g_app == this)
        g_app = nullptr;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    // Qt then does not quit the application when its last window closes; the local loop below ends
    // only through EndRun.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!InitInstance()) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->DestroyWindow();
        return ExitInstance();
    }
    // Without a created main window the loop is skipped and the documents are closed at once.
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) {
        QEventLoop loop;
        // EndRun quits the loop only while this pointer is set; outside Run it does nothing.
        m_runLoop = &loop;
        loop.exec();
        m_runLoop = nullptr;
    }
    // The documents close before ExitInstance, so the settings are saved after the last document
    // is gone.
    for (auto& t : m_templates)
        t->CloseAllDocuments();
    return ExitInstance();
}

void CWinApp::EndRun()
{
    if (m_runLoop != nullptr)
        m_runLoop->quit();
}

std::string CWinApp::ProfileKey() const
{
    // With registry key "Lab" and application "Viewer" this gives Software\Lab\Viewer; the profile
    // calls add the section, as in Software\Lab\Viewer\Options.
    if (m_pszRegistryKey.empty())
        return "Software\\" + m_pszAppName;
    return "Software\\" + m_pszRegistryKey + "\\" + m_pszAppName;
}

std::string CWinApp::GetProfileString(
    const std::string& section, const std::string& entry, const std::string& defaultValue) const
{
    return m_settings.GetString(ProfileKey() + "\\" + section, entry).value_or(defaultValue);
}

BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return m_settings.SetString(ProfileKey() + "\\" + section, entry, value) ? TRUE : FALSE;
}

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const
{
    return m_settings.GetInt(ProfileKey() + "\\" + section, entry).value_or(defaultValue);
}

BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return m_settings.SetInt(ProfileKey() + "\\" + section, entry, value) ? TRUE : FALSE;
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent)
{
    // The old list is dropped first, so a later call with 0 leaves no list and
    // SaveStdProfileSettings writes nothing.
    m_recent.reset();
    if (maxRecent == 0)
        return;
    m_recent = std::make_unique<CRecentFileList>(static_cast<int>(maxRecent), ProfileKey() + "\\Recent File List");
    m_recent->ReadList(m_settings);
}

BOOL CWinApp::SaveStdProfileSettings()
{
    // Having no list counts as success.
    return m_recent == nullptr || m_recent->WriteList(m_settings) ? TRUE : FALSE;
}

void CWinApp::AddToRecentFileList(const std::string& path)
{
    if (m_recent != nullptr)
        m_recent->Add(path);
}

CDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

CDocTemplate* CWinApp::GetDocTemplate(size_t index) const
{
    return index < m_templates.size() ? m_templates[index].get() : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path)
{
    if (m_templates.empty())
        return nullptr;
    // Only the first template is used, and only a file that opened with a non-empty path goes into
    // the recent list.
    CDocument* document = m_templates.front()->OpenDocumentFile(path);
    if (document != nullptr && !path.empty())
        AddToRecentFileList(path);
    return document;
}

void CWinApp::OnFileNew()
{
    OpenDocumentFile({});
}

BOOL CWinApp::CloseDocument(CDocument* document)
{
    for (auto& t : m_templates)
        if (t->CloseDocument(document))
            return TRUE;
    return FALSE;
}

void CWinApp::OnFileOpen()
{
    // Any existing file may be chosen, and the main window is the dialog's parent.
    CFileDialog dialog(TRUE, {}, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All Files (*.*)|*||", m_pMainWnd);
    if (dialog.DoModal() == IDOK)
        OpenDocumentFile(dialog.GetPathName());
}
