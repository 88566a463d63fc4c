#pragma once
// The document base: a file's contents with its path, title and modified
// flag. Reading and writing go through Serialize on an archive over the whole
// file (read whole, saved through a temporary file, so a failed save leaves
// the old file). Views observe it through IDocumentView; it knows no window.
// User-interface thread.

#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Types.h"

class CDocument;

// What a document tells its views.
class IDocumentView
{
public:
    virtual ~IDocumentView() = default;
    // sender is the view that caused the change (null: none); hint is the caller's.
    virtual void OnDocumentUpdate(IDocumentView* sender, LPARAM hint) = 0;
};

class CDocument
{
public:
    // Files larger than this are refused when opened.
    static constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u;

    CDocument() = default;
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // A new, empty document: DeleteContents, no path, title "Untitled", not modified.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize (after DeleteContents). FALSE when the
    // file cannot be read or Serialize throws; LastError() tells why and the
    // document is left empty (DeleteContents).
    virtual BOOL OnOpenDocument(const std::string& path);
    // Writes the file through Serialize; FALSE (LastError()) when it fails.
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void DeleteContents() { }
    // Stores or loads the contents; the base does nothing.
    virtual void Serialize(CArchive& ar);

    const std::string& GetPathName() const { return m_path; }
    // Also sets the title to the file name without its folder.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    BOOL IsModified() const { return m_modified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }
    const std::string& LastError() const { return m_lastError; }

    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);
    const std::vector<IDocumentView*>& Views() const { return m_views; }
    // OnDocumentUpdate on every view except sender.
    void UpdateAllViews(IDocumentView* sender, LPARAM hint = 0);

private:
    std::string m_path;
    std::string m_title;
    bool m_modified = false;
    std::string m_lastError;
    std::vector<IDocumentView*> m_views;
};
