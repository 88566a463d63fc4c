/*
 * Shows file and folder dialogs through UiServices and keeps a chosen file selection as an
 * explorer-style buffer in m_strFile, which the path getters parse again. DoModal builds that
 * buffer and m_strFileTitle. GetStartPosition and GetNextPathName walk the buffer, and GetPathName
 * and GetFileDir read the first path through them. GetFileName, GetFileExt and GetFileTitle work
 * only from m_strFileTitle. SelectFolder is separate and only sets m_strFolder.
 */
#include "controls/FileDialogST.h"

#include "platform/ui/UiServices.h"

namespace
{
std::string NameOf(const std::string& path)
{
    // "/a/b.txt" gives "b.txt"; text without a '/' is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    // Keeps the trailing '/': "/a/b.txt" gives "/a/", and text without a '/' gives an empty
    // string.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The NUL-ended string at position, or empty beyond the buffer.
std::string StringAt(const std::string& buffer, std::size_t position)
{
    // A position at or past the end gives an empty string; without a NUL, the rest of the buffer
    // is taken.
    if (position >= buffer.size())
        return {};
    const std::size_t end = buffer.find('\0', position);
    return buffer.substr(position, end == std::string::npos ? std::string::npos : end - position);
}
} // namespace

CFileDialogST::CFileDialogST() = default;

CFileDialogST::CFileDialogST(BOOL openFileDialog, const std::string& defaultExt, const std::string& fileName,
    DWORD flags, const std::string& filter, CWnd* parent)
    : m_bOpen(openFileDialog != FALSE)
    , m_strDefaultExt(defaultExt)
    , m_strInitialName(fileName)
    , m_dwFlags(flags | OFN_EXPLORER)
    , m_strFilter(filter)
    , m_pParent(parent)
{
}

CFileDialogST::~CFileDialogST() = default;

int CFileDialogST::DoModal()
{
    FileDialogRequest request;
    request.open = m_bOpen;
    request.defaultExt = m_strDefaultExt;
    request.fileName = m_strInitialName;
    request.filters = ParseFileFilter(m_strFilter);
    request.flags = m_dwFlags;
    // A service success with an empty path is also treated as cancel, so m_strFile keeps its
    // earlier content.
    if (!UiServices().FileDialog(m_pParent, request) || request.path.empty())
        return IDCANCEL;
    m_strFile.clear();
    if ((m_dwFlags & OFN_ALLOWMULTISELECT) && request.paths.size() > 1) {
        // Folder of the first, then each name; names from another folder keep their full path.
        const std::string folder = FolderOf(request.paths.front());
        // The folder's trailing '/' is dropped, so "/a/" is stored as "/a"; the root "/" stays
        // "/", and GetNextPathName joins it without doubling the slash.
        m_strFile = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
        m_strFile.push_back('\0');
        // Every path, the first included, follows the folder entry. Paths from another folder keep
        // their leading '/', which GetNextPathName uses to return them unchanged.
        for (const std::string& path : request.paths) {
            m_strFile += FolderOf(path) == folder ? NameOf(path) : path;
            m_strFile.push_back('\0');
        }
    } else {
        m_strFile = request.path;
        m_strFile.push_back('\0');
    }
    // The extra NUL makes an empty entry, which tells the walk where the list ends.
    m_strFile.push_back('\0');
    // The title comes from request.path, even when several paths were chosen.
    m_strFileTitle = NameOf(request.path);
    return IDOK;
}

std::string CFileDialogST::GetPathName() const
{
    std::size_t position = GetStartPosition();
    // Works on a local copy of the position, so it returns only the first path.
    return position == kNoPosition ? std::string() : GetNextPathName(position);
}

std::string CFileDialogST::GetFileExt() const
{
    const std::size_t dot = m_strFileTitle.find_last_of('.');
    return dot == std::string::npos ? std::string() : m_strFileTitle.substr(dot + 1);
}

std::string CFileDialogST::GetFileTitle() const
{
    const std::size_t dot = m_strFileTitle.find_last_of('.');
    return dot == std::string::npos ? m_strFileTitle : m_strFileTitle.substr(0, dot);
}

std::string CFileDialogST::GetFileDir() const
{
    return FolderOf(GetPathName());
}

std::size_t CFileDialogST::GetStartPosition() const
{
    return m_strFile.empty() || m_strFile.front() == '\0' ? kNoPosition : 0;
}

std::string CFileDialogST::GetNextPathName(std::size_t& position) const
{
    if (position >= m_strFile.size() || m_strFile[position] == '\0') {
        position = kNoPosition;
        return {};
    }
    const std::string first = StringAt(m_strFile, 0);
    const std::size_t afterFirst = first.size() + 1;
    // A single path "/a/b.txt" is followed by two NULs, so the byte after it is NUL and the buffer
    // holds one full path.
    const bool several = afterFirst < m_strFile.size() && m_strFile[afterFirst] != '\0';
    if (!several) {
        position = kNoPosition;
        return first;
    }
    // Position 0 stands for the start; in a multiple selection, the first name comes after the
    // folder entry.
    if (position == 0)
        position = afterFirst;
    const std::string name = StringAt(m_strFile, position);
    const std::size_t next = position + name.size() + 1;
    // If the next entry is the closing empty one, the position becomes kNoPosition.
    position = next < m_strFile.size() && m_strFile[next] != '\0' ? next : kNoPosition;
    if (!name.empty() && name.front() == '/')
        return name;
    // Folder "/a" with name "b.txt" gives "/a/b.txt"; folder "/" gives "/b.txt".
    return first == "/" ? first + name : first + "/" + name;
}

int CFileDialogST::SelectFolder(const std::string& title, const std::string& startFolder, DWORD flags, CWnd* parent)
{
    FolderDialogRequest request;
    request.title = title;
    request.startFolder = startFolder;
    request.flags = flags;
    // An empty folder is treated as cancel, and m_strFolder keeps its earlier value.
    if (!UiServices().FolderDialog(parent, request) || request.folder.empty())
        return IDCANCEL;
    m_strFolder = request.folder;
    return IDOK;
}
