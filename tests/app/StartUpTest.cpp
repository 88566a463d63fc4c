// The start-up: its order, the registration switches of the command line, the
// language from the locale, and the about box.

#include <QFile>
#include <QTimer>

#include "AppFixture.h"
#include "app/AboutDlg.h"
#include "app/Splash.h"
#include "app/SystemLocale.h"
#include "app/VelmarModule.h"
#include "model/VelmarDoc.h"
#include "platform/core/Clock.h"
#include "res/UiResources.h"

namespace
{

using StartUpTest = AppFixture;

TEST_F(StartUpTest, DefaultsComeFirstTheLanguageFontsAndBrushBeforeTheInitialUpdateAndTheLinkStartAfterTheShow)
{
    // Values unlike the defaults, so the checks below show that InitInstance set the defaults:
    // panel kind becomes 3 and the channel 0.
    g_DeviceImage.bytes.fill(0xEE);
    g_nPanelKind = 0;
    g_nCurChannel = 7;
    RecordingApp app(m_trace);
    ASSERT_TRUE(app.InitInstance());
    // A default filled again after the view was made would undo this.
    g_DeviceImage.bytes[0] = 0x5A;
    // The three entries arrive in order; the link start is recorded only after the window is
    // shown.
    ASSERT_TRUE(RunUntil([&] { return m_trace.size() >= 3; }));
    EXPECT_EQ(m_trace,
        (Trace { "view made after the defaults", "initial update after language, fonts, brush",
            "link start, window shown" }));
    EXPECT_EQ(g_DeviceImage.bytes[0], 0x5A);
    EXPECT_EQ(g_nPanelKind, 3);
    EXPECT_EQ(g_nCurChannel, 0);
    // The performance frequency is taken from the clock's ticks per second.
    EXPECT_EQ(g_liPerfFreq, clk::kTicksPerSecond);
    EXPECT_TRUE(app.m_bATLInited);
    EXPECT_EQ(AfxGetMainWnd(), app.GetMainFrame());
    EXPECT_EQ(app.m_pDocTemplate->GetDocumentCount(), 1u);
    CVelmarView* view = app.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(g_pMainView, view);
    EXPECT_EQ(g_pLinkWnd, view);
    EXPECT_NE(view->m_pData, nullptr);
    // The view's data pointer refers to the document's own data.
    EXPECT_EQ(view->m_pData, &view->GetDocument()->GetData());
    EXPECT_TRUE(view->m_msgBox.IsCreated());
    // The frame has no menu, but both its small and its large icon are set.
    EXPECT_EQ(app.GetMainFrame()->GetMenu(), nullptr);
    EXPECT_FALSE(app.GetMainFrame()->GetIcon(FALSE).isNull());
    EXPECT_FALSE(app.GetMainFrame()->GetIcon(TRUE).isNull());
}

TEST_F(StartUpTest, ARegistrationSwitchEndingTheCommandLineEndsTheRunWithoutWindowOrSettings)
{
    // A switch ends the run only when it closes the command line, in any case; text after it, a
    // bare "/" or "-", or a path starts the app normally.
    const struct {
        const char* commandLine;
        bool starts;
    } rows[] = {
        { "app /RegServer", false },
        { "app -unregserver", false },
        { "app x/REGSERVER", false },
        { "app /RegServer x", true },
        { "app /", true },
        { "app -", true },
        { "app /home/user/hall.dsps", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.commandLine);
        // The settings file is removed first, so its absence shows that a registration run writes
        // no settings.
        QFile::remove(QString::fromStdString(SettingsPath()));
        Trace trace;
        RecordingApp app(trace, row.commandLine);
        if (!row.starts) {
            EXPECT_EQ(app.Run(), 0);
            EXPECT_EQ(app.GetMainFrame(), nullptr);
            EXPECT_FALSE(app.m_bATLInited);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsPath())));
            continue;
        }
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.GetMainFrame()->IsWindowVisible());
        // A file named is ignored: one new, unnamed document.
        ASSERT_EQ(app.m_pDocTemplate->GetDocumentCount(), 1u);
        EXPECT_EQ(app.m_pDocTemplate->GetDocument(0)->GetPathName(), "");
    }
}

TEST_F(StartUpTest, FindOneOfAnswersThePlaceBehindTheFirstCharacterOfTheSet)
{
    // The answer is the byte index just past the first match: in "app /x" the "/" is at 4, so 5 is
    // returned.
    EXPECT_EQ(CVelmarModule::FindOneOf("app /x", "-/"), 5u);
    EXPECT_EQ(CVelmarModule::FindOneOf("大厅-x", "-/"), 7u); // two three-byte characters, then "-"
    EXPECT_EQ(CVelmarModule::FindOneOf("app x", "-/"), std::nullopt);
    // No match, or an empty string, gives no position.
    EXPECT_EQ(CVelmarModule::FindOneOf("", "-/"), std::nullopt);
}

// Each locale with the LCID it must map to; the codeset and modifier do not change the id, and
// only zh_CN turns on the Chinese interface.
TEST_F(StartUpTest, OnlyChineseOfThePrcStartsInChinese)
{
    const struct {
        const char* locale;
        LCID id;
        int chinese;
    } rows[] = {
        { "zh_CN.UTF-8", 0x0804, 1 },
        { "zh_CN", 0x0804, 1 },
        { "zh_CN.GB18030@stroke", 0x0804, 1 },
        { "zh_TW.UTF-8", 0x0404, 0 },
        { "zh_HK.UTF-8", 0x0C04, 0 },
        { "zh_SG", 0x1004, 0 },
        { "en_US.UTF-8", 0x0409, 0 },
        { "de_DE.UTF-8", 0x0407, 0 },
        { "C", 0x007F, 0 },
        { "tlh_XX", kLcidUnknown, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        // LC_ALL is set for each row before InitInstance reads the locale.
        Keep("LC_ALL", row.locale);
        Trace trace;
        RecordingApp app(trace);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(g_nSystemLCID, row.id);
        EXPECT_EQ(g_bChineseUI.load(), row.chinese);
    }
}

TEST_F(StartUpTest, TheLocaleNameComesFromLcAllThenLcMessagesThenLang)
{
    // An empty LC_ALL is passed over for LC_MESSAGES, and an empty LC_MESSAGES for LANG.
    Keep("LC_ALL", "");
    Keep("LC_MESSAGES", "zh_TW.UTF-8");
    Keep("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(SystemLocaleName(), "zh_TW.UTF-8");
    Keep("LC_MESSAGES", "");
    EXPECT_EQ(SystemLocaleName(), "zh_CN.UTF-8");
}

TEST_F(StartUpTest, TheAboutBoxCaptionFollowsTheLanguage)
{
    // The UI resources are registered before the dialog is created from them.
    res::RegisterUiResources();
    for (int chinese : { 0, 1 }) {
        g_bChineseUI = chinese;
        CAboutDlg about;
        ASSERT_TRUE(about.Create());
        EXPECT_EQ(about.GetWindowText(), chinese ? "帮助" : "About");
        // The title text stays the same in both languages.
        EXPECT_EQ(about.m_title.GetWindowText(), "SABRELI-PRO");
    }
}

TEST_F(StartUpTest, TheSplashFlagFollowsTheCommandLine)
{
    // Either switch turns the splash off, even when another argument follows it.
    for (const auto& [commandLine, splash] : { std::pair { "app", TRUE }, std::pair { "app /Embedding", FALSE },
             std::pair { "app -automation x", FALSE } }) {
        SCOPED_TRACE(commandLine);
        Trace trace;
        RecordingApp app(trace, commandLine);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(CSplashWnd::IsSplashEnabled(), splash);
    }
}

} // namespace
