#pragma once
// CVelmarApp: the application. Its start-up prepares what every window
// shares (the language from the system locale, the elapsed-time clock's rate,
// the device image's defaults, the shared fonts and brush), registers the one
// document template (CVelmarDoc in a CChildFrame with a CVelmarView), creates
// the fixed-size main frame and opens the control surface at once. A command
// line ending in a registration switch ends the run before anything is made.
// User-interface thread.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/App.h"

class CMainFrame;
class CVelmarView;

class CVelmarApp : public CWinApp
{
public:
    // The settings key of the application's profile values and recent files.
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";

    CVelmarApp();
    ~CVelmarApp() override;

    // The whole command line: the program's path and its arguments joined with blanks.
    void SetCommandLine(const std::vector<std::string>& argv);
    const std::string& GetCommandLine() const { return m_strCmdLine; }

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Sets up the module and answers the registration switches: FALSE when a
    // switch ended the run.
    BOOL InitATL();
    // Shows the about box modally.
    void OnAppAbout();

    // The main view that the document template makes (tests observe through their own).
    virtual std::unique_ptr<CVelmarView> CreateMainView();
    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bATLInited = FALSE;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    std::string m_strCmdLine;
    std::vector<std::string> m_args; // the words after the program's path
    std::unique_ptr<CMainFrame> m_mainFrame;
};
