/*
 * Builds the document's life cycle on fileio. Open reads the whole file and feeds it to Serialize
 * through a loading archive. Save serializes into a byte buffer and hands it to SaveWholeFile.
 * Both set path, title and the modified flag only on success. Views are unowned pointers held in a
 * plain vector.
 */
#include "platform/core/Document.h"

#include <algorithm>

#include "platform/core/FileIo.h"

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_path.clear();
    m_title = "Untitled";
    m_modified = false;
    m_lastError.clear();
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path)
{
    m_lastError.clear();
    std::optional<std::vector<BYTE>> bytes = fileio::ReadWholeFile(path, kMaxFileBytes, &m_lastError);
    if (!bytes) {
        DeleteContents();
        return FALSE;
    }
    // Cleared again before loading so that Serialize always fills an empty document; each failure
    // path clears it too, while path and title keep their previous values.
    DeleteContents();
    try {
        CArchive ar(*bytes, CArchive::load);
        Serialize(ar);
    } catch (const CArchiveException& e) {
        m_lastError = e.what();
        DeleteContents();
        return FALSE;
    }
    SetPathName(path);
    m_modified = false;
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path)
{
    m_lastError.clear();
    std::vector<BYTE> bytes;
    try {
        CArchive ar(bytes, CArchive::store);
        Serialize(ar);
    } catch (const CArchiveException& e) {
        m_lastError = e.what();
        return FALSE;
    }
    if (!fileio::SaveWholeFile(path, bytes, &m_lastError))
        return FALSE;
    SetPathName(path);
    m_modified = false;
    return TRUE;
}

void CDocument::Serialize(CArchive&) { }

void CDocument::SetPathName(const std::string& path)
{
    m_path = path;
    const size_t slash = path.find_last_of('/');
    m_title = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CDocument::AddView(IDocumentView* view)
{
    if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocument::RemoveView(IDocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocument::UpdateAllViews(IDocumentView* sender, LPARAM hint)
{
    // Iterates a copy, so a view that adds or removes views inside OnDocumentUpdate cannot
    // invalidate the loop.
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* v : views)
        if (v != sender)
            v->OnDocumentUpdate(sender, hint);
}
