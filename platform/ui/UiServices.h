#pragma once
// The replaceable service behind every modal question of the window layer:
// message boxes, file open/save dialogs, the print dialog and popup menus.
// The installed service answers them: by default Qt's dialogs and menus;
// tests install ScriptedUiServices (ScriptedUiServices.h), which records what
// was asked and answers as scripted, so nothing modal blocks a test.
// User-interface thread only.

#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Messages.h"

class CWnd;
class QPrinter;
struct MenuItem;

// Message-box types (buttons, icon, default button)
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF, MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
               MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0, MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100,
               MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;

// The answers a message box of this type can give, in button order.
std::vector<int> MessageBoxButtons(UINT type);

struct FileFilter {
    std::string label; // "Preset files (*.dsps)"
    std::vector<std::string> patterns; // "*.dsps"
};
// Parses "label|*.a;*.b|label|*.c||"; a pair without patterns is dropped.
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// The filter as the file dialog shows it and reads its patterns (from the
// trailing parentheses, else the whole text; separated by spaces): a label
// that already shows exactly its patterns, alone or in trailing parentheses,
// keeps its text with them separated by spaces ("Mode files (*.klac)",
// "*.a;*.b" gives "*.a *.b"); any other label gets " (*.a *.b)" appended.
std::string FileDialogFilter(const FileFilter& filter);

struct FileDialogRequest {
    bool open = true; // false: save
    std::string title; // empty: the service's own
    std::string defaultExt; // without the dot; added to a typed name without extension
    std::string fileName; // initial name or path
    std::vector<FileFilter> filters;
    DWORD flags = 0;
    std::string path; // the answer: the chosen file's full path
    // With OFN_ALLOWMULTISELECT (open only): every chosen file's full path, path the first.
    std::vector<std::string> paths;
};

struct FolderDialogRequest {
    std::string title; // shown above the folder tree
    std::string startFolder; // preselected when the dialog opens; empty for none
    DWORD flags = 0;
    std::string folder; // the answer: the chosen folder
};

constexpr int kUnknownLastPage = 0xFFFF;

struct PrintDialogRequest {
    bool setupOnly = false; // the print-setup dialog
    QPrinter* printer = nullptr; // owned by the caller; the dialog configures it
    // The pages there are (kUnknownLastPage: not known yet).
    int minPage = 1, maxPage = kUnknownLastPage;
    // In: the range proposed; the answer: the pages chosen (all pages: minPage to maxPage).
    int fromPage = 1, toPage = kUnknownLastPage;
    // The answer: print to a file. The printer's output file name names it when
    // the dialog asked for one; empty, the caller asks.
    bool printToFile = false;
};

class IUiServices
{
public:
    virtual ~IUiServices() = default;
    // Returns the button chosen: IDOK, IDCANCEL, IDYES... (one of MessageBoxButtons(type)).
    virtual int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // The message boxes waiting for their answer now: each waits in its own
    // loop, which runs the events meanwhile, so one may open over another.
    virtual int OpenMessageBoxes() const = 0;
    // Closes open box number index (0 the first that opened of those still
    // waiting) as a user closing it would: its MessageBox answers Cancel
    // where it has that button, else its only button. Nothing without such a box.
    virtual void CloseMessageBox(int index) = 0;
    // True when the user chose a file; request.path holds it.
    virtual bool FileDialog(CWnd* owner, FileDialogRequest& request) = 0;
    // True when the user chose a folder; request.folder holds it.
    virtual bool FolderDialog(CWnd* owner, FolderDialogRequest& request) = 0;
    // True when the user confirmed; request.printer is configured.
    virtual bool PrintDialog(CWnd* owner, PrintDialogRequest& request) = 0;
    // The chosen command id of the popup's entries at (x, y) (screen), 0 when none.
    virtual UINT TrackPopupMenu(CWnd* owner, const std::vector<MenuItem>& items, int x, int y, UINT flags) = 0;
};

// The installed service.
IUiServices& UiServices();
// Installs a service (not owned; null reinstalls Qt's); returns the previous one.
IUiServices* SetUiServices(IUiServices* services);

// Installs a service for the lifetime of this object.
class ScopedUiServices
{
public:
    explicit ScopedUiServices(IUiServices& services)
        : m_previous(SetUiServices(&services))
    {
    }
    ~ScopedUiServices() { SetUiServices(m_previous); }
    ScopedUiServices(const ScopedUiServices&) = delete;
    ScopedUiServices& operator=(const ScopedUiServices&) = delete;

private:
    IUiServices* m_previous;
};

// The application's name: the caption of AfxMessageBox (set by CWinApp).
void AfxSetAppName(const std::string& name);
const std::string& AfxGetAppName();
// A message box with the application's name as caption.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
