#pragma once
// The application: one object per process (AfxGetApp), its start-up and
// shut-down hooks, its document templates, its settings and recent files.
//
// Run() calls InitInstance; when that returns TRUE and made a main window
// (m_pMainWnd), the event loop runs until the main window is destroyed; then
// ExitInstance, whose base saves the recent-file list, gives the exit code.
// After a FALSE from InitInstance the main window (if any) is destroyed and
// ExitInstance runs at once.
//
// Settings: after SetRegistryKey(key) the profile values live under the key
// path "Software\\<key>\\<application name>\\<section>" of the settings store
// (SettingsStore::DefaultPath() unless SetSettingsPath chose another file);
// without a registry key under "Software\\<application name>\\<section>".
// LoadStdProfileSettings(n) reads the recent-file list ("Recent File List",
// "File1".."Filen"). User-interface thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Document.h"
#include "platform/core/RecentFileList.h"
#include "platform/core/Settings.h"
#include "platform/ui/MessageMap.h"

class CWnd;
class CFrameWnd;
class QEventLoop;
class CView;

// Makes a document, its frame and its view, and opens documents with them.
// The frame is a child frame of the application's main window when that is
// an MDI frame, otherwise a top-level frame. The template owns what it made.
class CDocTemplate
{
public:
    using DocMaker = std::function<std::unique_ptr<CDocument>()>;
    using FrameMaker = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewMaker = std::function<std::unique_ptr<CView>()>;

    CDocTemplate(UINT resourceId, DocMaker makeDoc, FrameMaker makeFrame, ViewMaker makeView);
    ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // A new document (empty path) or one read from path, in a new frame with
    // a new view; the view's initial update runs and the frame is shown when
    // makeVisible. Null when the document cannot be read (a message box says
    // so) or a window cannot be created; nothing is left behind then.
    CDocument* OpenDocumentFile(const std::string& path, BOOL makeVisible = TRUE);
    // A new document as OpenDocumentFile({}), in a frame loaded from
    // frameResourceId with a view made by makeView (the template's own makers
    // when 0 or empty).
    CDocument* OpenNewDocument(UINT frameResourceId, const ViewMaker& makeView, BOOL makeVisible = TRUE);
    // Destroys the document's frame (with its view) at once; the objects are
    // deleted once the event loop runs again (a handler of the closed view
    // may still be on the stack). FALSE when the document is not this
    // template's.
    BOOL CloseDocument(CDocument* document);
    // Destroys every frame (with its view) and deletes the documents.
    void CloseAllDocuments();
    size_t GetDocumentCount() const { return m_open.size(); }
    CDocument* GetDocument(size_t index) const;
    UINT GetResourceId() const { return m_resourceId; }

private:
    struct Open {
        std::unique_ptr<CDocument> document;
        std::unique_ptr<CFrameWnd> frame;
        std::unique_ptr<CView> view;
    };
    UINT m_resourceId;
    DocMaker m_makeDoc;
    FrameMaker m_makeFrame;
    ViewMaker m_makeView;
    CDocument* OpenIn(const std::string& path, UINT frameResourceId, const ViewMaker& makeView, BOOL makeVisible);
    void DeleteClosed();

    std::vector<Open> m_open;
    std::vector<Open> m_closed; // windows destroyed, objects waiting for deletion
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // for deferred deletion
};

class CWinApp : public CCmdTarget
{
public:
    // The name is also the caption of AfxMessageBox.
    explicit CWinApp(std::string appName);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // Saves the recent-file list; returns the exit code (0).
    virtual int ExitInstance();
    // Needs a QApplication; returns the exit code.
    int Run();
    // Ends the event loop of Run (the main window calls it when destroyed).
    void EndRun();

    // --- settings ---
    void SetRegistryKey(const std::string& key) { m_pszRegistryKey = key; }
    // The file of the settings store (default SettingsStore::DefaultPath()).
    void SetSettingsPath(const std::string& iniPath) { m_settings = SettingsStore(iniPath); }
    SettingsStore& Settings() { return m_settings; }
    // "Software\\<key>\\<app>" (or "Software\\<app>"): the application's key path.
    std::string ProfileKey() const;
    std::string GetProfileString(
        const std::string& section, const std::string& entry, const std::string& defaultValue = {}) const;
    BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    // The stored integer, or defaultValue when missing or not an integer.
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);
    // Reads the recent-file list of maxRecent entries (0: none kept).
    void LoadStdProfileSettings(UINT maxRecent = 4);
    void AddToRecentFileList(const std::string& path);
    const CRecentFileList* GetRecentFileList() const { return m_recent.get(); }
    BOOL SaveStdProfileSettings();

    // --- documents ---
    CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    CDocTemplate* GetDocTemplate(size_t index = 0) const;
    // Opens a document through the first template; a file opened goes into
    // the recent-file list. Null on failure.
    CDocument* OpenDocumentFile(const std::string& path);
    // The standard New and Open commands (to map where the application wants them).
    void OnFileNew();
    // Asks for a file (through the file dialog service), then opens it.
    void OnFileOpen();
    // Closes the document through the template that holds it (CDocTemplate::CloseDocument).
    BOOL CloseDocument(CDocument* document);

    // --- commands ---

    CWnd* m_pMainWnd = nullptr;
    const std::string m_pszAppName;
    std::string m_pszRegistryKey;

private:
    SettingsStore m_settings;
    std::unique_ptr<CRecentFileList> m_recent;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    QEventLoop* m_runLoop = nullptr;
};

// The application object, or null when none exists.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
