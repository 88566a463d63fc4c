#pragma once
// A thin wrapper of the file open and save dialogs and the folder picker,
// shown through the replaceable service (platform/ui/UiServices.h), with the
// chosen path taken apart and a multiple selection walked name by name.
//
// The selection is kept as the dialog's file buffer in the explorer style:
// one full path, or for several files the folder followed by each name, each
// ended by a NUL, the whole ended by a second NUL. Paths use '/'; this
// platform has no drive letters, so the drive is always empty.
//
// User-interface thread only.

#include <cstddef>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/CommonDialogs.h"

class CWnd;

class CFileDialogST
{
public:
    static constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

    // An open dialog without extension, name or filter.
    CFileDialogST();
    // filter: "label|*.a;*.b||"; defaultExt without the dot; fileName the
    // initial name. OFN_EXPLORER is added to flags.
    CFileDialogST(BOOL openFileDialog, const std::string& defaultExt, const std::string& fileName = {},
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const std::string& filter = {}, CWnd* parent = nullptr);
    virtual ~CFileDialogST();

    // Shows the dialog; IDOK (1) when it returned a name, else IDCANCEL (2).
    int DoModal();

    // The chosen file (the first of several): full path; name with extension;
    // extension without the dot; name without extension; folder with its
    // trailing '/'; drive (always empty here). Empty before IDOK.
    std::string GetPathName() const;
    std::string GetFileName() const { return m_strFileTitle; }
    std::string GetFileExt() const;
    std::string GetFileTitle() const;
    std::string GetFileDir() const;
    std::string GetFileDrive() const { return {}; }

    // Walks the selection: the position of the first path (kNoPosition when
    // nothing was chosen), then each full path in turn, the position moving
    // on to the next (kNoPosition after the last).
    std::size_t GetStartPosition() const;
    std::string GetNextPathName(std::size_t& position) const;

    // The folder picker, preselecting startFolder; IDOK (1) and the folder
    // kept when one was chosen, else IDCANCEL (2).
    int SelectFolder(
        const std::string& title, const std::string& startFolder = {}, DWORD flags = 0, CWnd* parent = nullptr);
    std::string GetSelectedFolder() const { return m_strFolder; }

private:
    bool m_bOpen = true;
    std::string m_strDefaultExt;
    std::string m_strInitialName;
    DWORD m_dwFlags = OFN_EXPLORER;
    std::string m_strFilter;
    CWnd* m_pParent = nullptr;
    std::string m_strFile; // the explorer-style buffer
    std::string m_strFileTitle;
    std::string m_strFolder;
};
