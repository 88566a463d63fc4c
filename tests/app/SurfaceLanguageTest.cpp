// The surface's language switch (the images of every language-dependent
// button, the word lists keeping their selections, the message language
// following the interface language) and the view mode applied again on a
// change of the screen's work area.

#include <QGuiApplication>
#include <QScreen>
#include <array>
#include <functional>

#include "SurfaceFixture.h"
#include "app/MainFrm.h"
#include "model/FilterTypes.h"
#include "model/KTV_Data.h"
#include "model/Music_InData.h"
#include "platform/ui/SystemInfo.h"
#include "res/ResourceIds.h"

namespace
{

using Images = std::array<UINT, 6>;
using SurfaceLanguageTest = SurfaceFixture;

// A skinned push button stores an unchecked image for each checked id of 0.
Images Resolved(Images images)
{
    // Each checked image (indexes 3 to 5) left at 0 takes the unchecked image three places before
    // it; for example, {451, 443, 443, 0, 0, 0} becomes {451, 443, 443, 451, 443, 443}.
    for (std::size_t k = 3; k < 6; ++k)
        if (images[k] == 0)
            images[k] = images[k - 3];
    return images;
}

// One button's expectation: a name for failure messages, a getter for the images it shows, and the
// six images expected in each language.
struct ImageRow {
    std::string name;
    // A callable, so the images are read when the check runs, after the language switch, rather
    // than when the rows are built.
    std::function<Images()> shown;
    Images chinese;
    Images english;
};

// The getters capture the view by reference, so the rows must not outlive it; a new list is built
// for each check.
std::vector<ImageRow> LanguageRows(CVelmarView& v)
{
    // The rows passed through Resolved have no checked images of their own; the others list all
    // six.
    std::vector<ImageRow> rows = {
        { "menu 2065", [&] { return v.m_btnMenu.GetBitmaps(); }, Resolved({ 451, 443, 443, 0, 0, 0 }),
            Resolved({ 766, 765, 765, 0, 0, 0 }) },
        { "preset 3415", [&] { return v.m_btnPreset.GetBitmaps(); }, Resolved({ 692, 693, 693, 0, 0, 0 }),
            Resolved({ 771, 770, 770, 0, 0, 0 }) },
        { "level grid 3418", [&] { return v.m_btnLevelGrid.GetBitmaps(); }, Resolved({ 696, 697, 697, 0, 0, 0 }),
            Resolved({ 773, 772, 772, 0, 0, 0 }) },
        { "EQ reset 2331", [&] { return v.m_btnEqReset.GetBitmaps(); }, Resolved({ 390, 389, 389, 0, 0, 0 }),
            Resolved({ 553, 554, 554, 0, 0, 0 }) },
        { "all bypass 2388", [&] { return v.m_btnAllBypass.GetBitmaps(); }, { 430, 429, 429, 422, 421, 421 },
            { 549, 550, 550, 551, 552, 552 } },
        { "joint tuning 2247", [&] { return v.m_btnJointTuning.GetBitmaps(); }, { 755, 698, 698, 699, 698, 698 },
            { 767, 768, 768, 769, 768, 768 } },
        { "hidden 2306", [&] { return v.m_btnEqModeProxy.GetBitmaps(); }, { 3318, 3319, 3319, 3316, 3317, 3317 },
            { 3312, 3313, 3313, 3310, 3311, 3311 } },
        { "hidden 2228", [&] { return v.m_btnReset.GetBitmaps(); }, { 3302, 3303, 3303, 3302, 3303, 3303 },
            { 3300, 3301, 3301, 3300, 3301, 3301 } },
        { "hidden 2299", [&] { return v.m_btnAllBypassProxy.GetBitmaps(); }, { 8812, 8813, 8813, 8810, 8811, 8811 },
            { 8822, 8823, 8823, 8820, 8821, 8821 } },
    };
    // Every polarity button expects the same set per language. n is captured by value so that each
    // getter reads its own button and not the loop variable after the loop ends.
    for (UINT n = 0; n < 10; ++n)
        rows.push_back({ "polarity " + std::to_string(1944 + n), [&v, n] { return v.m_btnPolarity[n].GetBitmaps(); },
            { 3324, 3327, 3327, 3326, 3325, 3325 }, { 3320, 3323, 3323, 3322, 3321, 3321 } });
    // Output select 1..6: in English the set-up's images, after Chinese too.
    for (UINT n = 0; n < 6; ++n)
        rows.push_back({ "select " + std::to_string(6703 + n), [&v, n] { return v.m_btnSelect[n].GetBitmaps(); },
            { 423 + n, 423 + n, 423 + n, 403 + n, 413 + n, 413 + n },
            { 656 + n, 656 + n, 656 + n, 640 + n, 615 + n, 615 + n } });
    // Outputs 7..10 keep the set-up's images in both languages.
    for (UINT n = 6; n < 10; ++n)
        rows.push_back({ "select " + std::to_string(6703 + n), [&v, n] { return v.m_btnSelect[n].GetBitmaps(); },
            { 656 + n, 656 + n, 656 + n, 640 + n, 615 + n, 615 + n },
            { 656 + n, 656 + n, 656 + n, 640 + n, 615 + n, 615 + n } });
    // The four hidden buttons are matched by position to k - 1. Each getter keeps its own pointer,
    // so the array may go out of scope.
    CXPButton* hidden[] = { &v.m_btnScenes, &v.m_btnLimiter, &v.m_btnReport, &v.m_btnHelp };
    // k starts at 1, so the names and images begin at 8801, 8701 and 8721.
    for (UINT k = 1; k <= 4; ++k)
        rows.push_back({ "hidden " + std::to_string(8800 + k), [b = hidden[k - 1]] { return b->GetBitmaps(); },
            { 8700 + k, 8710 + k, 8710 + k, 8700 + k, 8710 + k, 8710 + k },
            { 8720 + k, 8730 + k, 8730 + k, 8720 + k, 8730 + k, 8730 + k } });
    return rows;
}

// Checks every row against the language's column, then checks the Connect button in both
// synchronised states.
void ExpectLanguageImages(CVelmarView& v, bool chinese)
{
    for (const ImageRow& row : LanguageRows(v))
        EXPECT_EQ(row.shown(), chinese ? row.chinese : row.english) << row.name << (chinese ? " (zh)" : " (en)");
    // The Connect button by the synchronised state of the moment.
    for (const int synced : { 0, 1 }) {
        // Setting the flag alone changes no image. ApplyLanguage reads it again, and the expected
        // checked images come from the resource table for that state, with the unchecked ones at
        // 0.
        g_bLinkSynced = synced;
        v.ApplyLanguage();
        const res::ConnectButtonImages c = res::ConnectButtonImagesFor(synced != 0, chinese);
        EXPECT_EQ(v.m_btnConnect.GetBitmaps(), (Images { c.checkedNormal, c.checkedHover, c.checkedPressed, 0, 0, 0 }))
            << "synchronised " << synced;
    }
    // Leaves the state unsynchronised, as the fixture started, so that later checks and tests do
    // not inherit 1.
    g_bLinkSynced = 0;
}

TEST_F(SurfaceLanguageTest, EveryLanguageDependentButtonShowsTheImagesOfTheLanguage)
{
    // The fixture starts in English. This is a precondition for reading the toggle's direction
    // below.
    ASSERT_EQ(g_bChineseUI.load(), 0);
    ExpectLanguageImages(*view, false);
    view->SendMessage(WM_COMMAND, ID_LANGUAGE_TOGGLE);
    ASSERT_EQ(g_bChineseUI.load(), 1);
    ExpectLanguageImages(*view, true);
    // The delay manager is checked only here, in Chinese.
    EXPECT_EQ(view->m_btnDelayManager.GetBitmaps(), (Images { 3352, 3353, 3353, 3352, 3353, 3353 }));
    // Back to English: the select buttons 1..6 leave their Chinese images too.
    view->SendMessage(WM_COMMAND, ID_LANGUAGE_TOGGLE);
    // The second toggle also catches images left over from Chinese, such as those of select
    // buttons 1 to 6.
    ASSERT_EQ(g_bChineseUI.load(), 0);
    ExpectLanguageImages(*view, false);
}

TEST_F(SurfaceLanguageTest, TheListsAreRefilledInTheLanguageKeepingTheirSelections)
{
    // The selections are set before any toggle. The rows below expect bytes 0 and 4 to come back
    // as the source and noise-gate selections.
    view->m_cbHpfType.SetCurSel(2);
    view->m_cbLpfType.SetCurSel(1);
    g_SystemBlock[0] = 3;
    g_SystemBlock[4] = 5;
    const struct {
        const char* name;
        CComBoxBtn& selector;
        int count;
        int selection;
        const char* chinese;
        const char* english;
    } rows[] = {
        { "high-pass type", view->m_cbHpfType, 3, 2, "巴特沃斯", "Butter_W" },
        { "low-pass type", view->m_cbLpfType, 3, 1, "贝塞尔", "Bessel" },
        { "input source", view->m_cbSource, 7, 3, "光纤", "Optical" },
        { "noise gate", view->m_cbNoiseGate, 9, 5, "等级5", "Grade5" },
        { "delay unit", view->m_cbDelayUnit, 2, 0, "毫秒", "Ms" },
    };
    // The first toggle goes to Chinese and the second returns to English, as the assertion
    // confirms each time.
    for (const bool chinese : { true, false }) {
        view->SendMessage(WM_COMMAND, ID_LANGUAGE_TOGGLE);
        ASSERT_EQ(g_bChineseUI.load() != 0, chinese);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (chinese ? " (zh)" : " (en)"));
            // The count is the same in both languages, so a refill replaces the entries rather
            // than adding to them.
            EXPECT_EQ(row.selector.GetCount(), row.count);
            EXPECT_EQ(row.selector.GetCurSel(), row.selection);
            EXPECT_EQ(row.selector.GetWindowText(), chinese ? row.chinese : row.english);
        }
        // The two selectors' lists are their own: 3965 and 3967, reporting to the view.
        EXPECT_NE(view->m_cbSource.GetDropWnd(), nullptr);
        EXPECT_NE(view->m_cbNoiseGate.GetDropWnd(), nullptr);
        EXPECT_NE(view->m_cbSource.GetDropWnd(), view->m_cbNoiseGate.GetDropWnd());
    }
    // A source byte outside the list selects nothing new.
    g_SystemBlock[0] = 9;
    // Called directly, without a toggle, so the lists are refilled in the current language
    // (English).
    view->ApplyLanguage();
    EXPECT_EQ(view->m_cbSource.GetCount(), 7);
    // Asserts only that the out-of-range byte is not taken as the selection, not which entry stays
    // selected.
    EXPECT_NE(view->m_cbSource.GetCurSel(), 9);
}

TEST_F(SurfaceLanguageTest, TheMessageLanguageFollowsEveryLanguageCommand)
{
    const struct {
        const char* name;
        std::function<void()> command;
    } rows[] = {
        { "menu command 32774", [&] { view->SendMessage(WM_COMMAND, ID_LANGUAGE_TOGGLE); } },
        { "hidden button 8800", [&] { view->SendMessage(WM_COMMAND, 8800); } },
    };
    for (const auto& row : rows) {
        // Two rounds per command, so each command is checked switching both to and from Chinese.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(row.name);
            const int before = g_bChineseUI.load();
            g_bChineseMsg = before; // a stale copy would stay equal to the old language
            row.command();
            EXPECT_EQ(g_bChineseUI.load(), before ? 0 : 1);
            EXPECT_EQ(g_bChineseMsg.load(), g_bChineseUI.load());
        }
    }
}

// ---- the view mode on setting changes ----

class SurfaceSettingChangeTest : public SurfaceFixture
{
protected:
    // Spoils what the view mode sets, and stamps nothing.
    void Spoil()
    {
        // Each value below is set to something ExpectApplied does not accept, so a passing check
        // shows the view mode was applied again.
        m_app->GetMainFrame()->SetWindowText("spoilt");
        view->m_szSavePresetName.clear();
        view->m_szLoadPresetName.clear();
        view->m_szSaveAllName.clear();
        view->m_szLoadAllName.clear();
        view->m_szLoadModeName.clear();
        view->m_szSaveModeName.clear();
        // ExpectApplied wants channel 3 and select button 3 checked, so applying the mode must
        // copy this current output into the channel.
        view->m_nCurOut = 3;
        g_nCurChannel = 0;
        // The mode's band kinds changed by hand: a second set-up would set and stamp them again.
        CMusic_InData* music = view->m_pData->GetMusicInput(0);
        music->GetEqBand(6)->SetKind(kLowShelf);
        music->GetEqBand(8)->SetKind(kLowShelf);
        // With the marks cleared, any band found pending afterwards could only have been marked by
        // the mode being applied again.
        view->m_pData->ClearAllModified();
    }
    void ExpectApplied(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(m_app->GetMainFrame()->GetWindowText(), g_strAppTitle);
        // The base folder plus the data folder name and a slash; each name is a file mask in that
        // folder.
        const std::string folder = view->m_szBaseFolder + "/" + CVelmarView::kDataFolderName + "/";
        EXPECT_EQ(view->m_szSavePresetName, folder + "*.dsps");
        EXPECT_EQ(view->m_szLoadPresetName, folder + "*.dsps");
        EXPECT_EQ(view->m_szSaveAllName, folder + "*.dspa");
        EXPECT_EQ(view->m_szLoadAllName, folder + "*.dspa");
        EXPECT_EQ(view->m_szLoadModeName, folder + "*.klac");
        EXPECT_EQ(view->m_szSaveModeName, folder + "*.klac");
        EXPECT_EQ(g_nCurChannel, 3);
        EXPECT_TRUE(view->m_btnSelect[3].GetCheck());
        CMusic_InData* music = view->m_pData->GetMusicInput(0);
        // Bands 6 and 8 keep the kinds set by hand and stay unmarked, which shows the filter
        // set-up did not run again.
        for (const int band : { 6, 8 }) {
            EXPECT_EQ(music->GetEqBand(band)->GetKind(), kLowShelf) << band;
            EXPECT_FALSE(music->GetEqBand(band)->IsPending()) << band;
        }
    }
};

TEST_F(SurfaceSettingChangeTest, AWorkAreaChangeAppliesTheViewModeAgainWithoutTheFilterSetUp)
{
    // Both the work-area flag and 0 must apply the mode.
    for (const WPARAM flags : { WPARAM(SPI_SETWORKAREA), WPARAM(0) }) {
        Spoil();
        view->SendMessage(WM_SETTINGCHANGE, flags, 0);
        ExpectApplied("flags " + std::to_string(flags));
    }
    // From the screen: the main window has it, its frames pass it to the view.
    Spoil();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The signal is emitted directly, standing in for a real change of the screen's work area.
    emit screen->availableGeometryChanged(QRect(0, 0, 1920, 1000));
    ExpectApplied("work area of the screen");
    // Another setting changes nothing.
    Spoil();
    // A flag other than the two above must leave every spoilt value in place.
    view->SendMessage(WM_SETTINGCHANGE, 0x2A, 0);
    EXPECT_EQ(m_app->GetMainFrame()->GetWindowText(), "spoilt");
    EXPECT_TRUE(view->m_szSavePresetName.empty());
    EXPECT_EQ(g_nCurChannel, 0);
}

} // namespace
