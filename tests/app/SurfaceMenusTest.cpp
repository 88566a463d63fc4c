// The top bar's menus and buttons and the windows they open: the menus per
// language and where they show, the commands reaching their handlers or the
// window factory, the level grid's life, the mix switch, the model variants,
// and the about and help windows.

#include <QApplication>
#include <QTimer>
#include <functional>

#include "SurfaceFixture.h"
#include "app/AboutSoftDlg.h"
#include "app/VersionDlg.h"
#include "app/ViewWindowFactory.h"
#include "dialogs/LimiterDlg.h"
#include "dialogs/SourceChangeDlg.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/KTV_OutData.h"
#include "res/LevelGridTemplate.h"
#include "res/MessageIds.h"
#include "res/ResourceIds.h"

namespace
{

using Images = std::array<UINT, 6>;

// Records what the view asks of it; its quick-preset window is a bare popup.
class RecordingFactory final : public IViewWindowFactory
{
public:
    // Holds the fixture's vector by reference. The view owns the factory and is destroyed in
    // TearDown, before the fixture's members.
    explicit RecordingFactory(std::vector<std::string>& calls)
        : m_calls(calls)
    {
    }
    // Each Create call records its name and returns a bare popup. Each Run call records its name
    // and returns IDOK.
    ModelessWindow CreateLevelGrid(CVelmarView&) override { return Made("level grid"); }
    ModelessWindow CreateQuickPresets(CVelmarView&) override { return Made("quick presets"); }
    int RunSceneManager(CVelmarView&) override { return Ran("scene manager"); }
    int RunLimiterSettings(CVelmarView&) override { return Ran("limiter settings"); }
    int RunReport(CVelmarView&) override { return Ran("report"); }
    int RunModelSelection(CVelmarView&) override { return Ran("model selection"); }

private:
    // The window is 10 by 10, but the returned size is 120 by 80. The placement check in the
    // command test expects 120 by 80, so the view sizes the window from the returned size.
    ModelessWindow Made(const std::string& what)
    {
        m_calls.push_back(what);
        auto window = std::make_unique<CWnd>();
        window->CreateEx(0, what, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        return { std::move(window), CSize(120, 80) };
    }
    int Ran(const std::string& what)
    {
        m_calls.push_back(what);
        return IDOK;
    }
    std::vector<std::string>& m_calls;
};

// The open, shown modal window of class T, or null.
template <class T> T* OpenWindow()
{
    // Returns the first visible top-level widget whose window casts to T. Hidden windows are
    // skipped, so a T that is closed but not yet destroyed is not found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* found = dynamic_cast<T*>(CWnd::FromWidget(w)))
                return found;
    return nullptr;
}

// Runs open(), which runs a modal T; once T shows, script(T&) runs inside its
// loop and must end it. False when no T showed.
template <class T> bool WithModal(const std::function<void()>& open, const std::function<void(T&)>& script)
{
    // open() blocks in T's modal loop, so the script can only run from timers, which that loop
    // still serves. The poll checks every 2 ms.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // seen makes the script run at most once.
        if (T* window = OpenWindow<T>(); window != nullptr && !seen) {
            seen = true;
            // Stopped before the script runs, because the script may run nested event loops that
            // would otherwise fire the poll again.
            poll.stop();
            script(*window);
        }
    });
    poll.start(2);
    // After 5 seconds, any T still open is ended with -99, so a script that never ends it, or a T
    // that shows late, cannot hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (T* window = OpenWindow<T>())
            window->EndDialog(-99);
    });
    guard.start(5000);
    // Returns only when the modal loop ends; seen then says whether the script ran.
    open();
    return seen;
}

class SurfaceMenusTest : public SurfaceFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion in the base SetUp returns early with view still null, hence the
        // check.
        SurfaceFixture::SetUp();
        // The firmware update and the preset windows are only recorded here.
        if (view != nullptr)
            view->held = { 32777, 32771, 32772, 32826, 32827 };
    }
    void TearDown() override
    {
        // Restores the globals these tests change. Each link group is reset to its own output, and
        // the locale to the value saved when the fixture was built.
        g_abDeviceIdentity.fill(0);
        g_SystemBlock[6] = 0;
        g_wModelVariant = 0;
        for (int n = 0; n < static_cast<int>(g_nLinkGroup.size()); ++n)
            g_nLinkGroup[static_cast<std::size_t>(n)] = n;
        g_nSystemLCID = m_locale;
        SurfaceFixture::TearDown();
    }
    // Installs a recording factory; returns its record.
    std::vector<std::string>& Record()
    {
        // Replaces the view's factory. Every later window request goes to the record rather than
        // opening a real window.
        view->SetWindowFactory(std::make_unique<RecordingFactory>(m_calls));
        return m_calls;
    }
    CRect WindowRect(const CWnd& w) const
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    std::vector<std::string> m_calls;
    // Read when the fixture is constructed, before any test changes it.
    LCID m_locale = g_nSystemLCID;
};

// Keeps the menu's order, so the comparison checks the order of entries as well as their texts and
// ids.
std::vector<std::pair<std::string, UINT>> Entries(const std::vector<MenuItem>& items)
{
    std::vector<std::pair<std::string, UINT>> out;
    for (const MenuItem& item : items)
        out.emplace_back(item.text, item.id);
    return out;
}

TEST_F(SurfaceMenusTest, TheMenusShowTheLanguagesEntriesByTheMenuButton)
{
    using E = std::vector<std::pair<std::string, UINT>>;
    const struct {
        bool chinese;
        E menu;
        E presets;
    } rows[] = {
        { true, E { { "固件更新", 32777 }, { "英文", 32774 }, { "关于", 32776 } },
            E { { "音效调用", 32771 }, { "音效保存", 32772 } } },
        { false, E { { "Firmware Update", 32777 }, { "Chinese", 32774 }, { "About", 32776 } },
            E { { "Open", 32827 }, { "Save", 32826 } } },
    };
    const CRect button = WindowRect(view->m_btnMenu);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chinese ? "zh" : "en");
        // Set directly, without a toggle, so that each row picks its language no matter what came
        // before.
        g_bChineseUI = row.chinese ? 1 : 0;
        view->SendMessage(WM_COMMAND, 2065);
        view->SendMessage(WM_COMMAND, 3415);
        // The last two popups recorded are the main menu and then the presets menu, in the order
        // they were sent.
        const auto& popups = m_services.Popups();
        ASSERT_GE(popups.size(), 2u);
        const auto& menu = popups[popups.size() - 2];
        const auto& presets = popups.back();
        EXPECT_EQ(Entries(menu.items), row.menu);
        EXPECT_EQ(Entries(presets.items), row.presets);
        // Both menus open 5 below the menu button. The main menu starts 10 left of it, and the
        // presets menu 50 right of it.
        EXPECT_EQ(menu.x, button.left - 10);
        EXPECT_EQ(menu.y, button.bottom + 5);
        EXPECT_EQ(presets.x, button.left + 50);
        EXPECT_EQ(presets.y, button.bottom + 5);
        EXPECT_EQ(menu.owner, view->GetSafeHwnd());
        EXPECT_EQ(presets.owner, view->GetSafeHwnd());
    }
}

TEST_F(SurfaceMenusTest, EachCommandReachesItsHandlerOrTheWindowFactory)
{
    // A chosen entry comes back to the view as its command.
    for (const UINT command : { 32777u, 32827u, 32826u }) {
        // Pre-answers the next popup, which then returns this entry as if it had been chosen.
        m_services.AnswerPopupMenu(command);
        // 32777 is on the main menu; the other two are on the presets menu.
        view->SendMessage(WM_COMMAND, command == 32777u ? 2065 : 3415);
        // The chosen command reaches the view later, so the test waits for it. These ids are held,
        // so they are only recorded.
        ASSERT_TRUE(RunUntil([&] {
            return !view->commands.empty() && view->commands.back().first == static_cast<int>(command);
        })) << command;
    }
    // Choosing the language entry must switch the interface to Chinese.
    m_services.AnswerPopupMenu(ID_LANGUAGE_TOGGLE);
    view->SendMessage(WM_COMMAND, 2065);
    ASSERT_TRUE(RunUntil([] { return g_bChineseUI.load() == 1; }));

    // Installed only now, so the menu commands above ran with the view's own factory.
    auto& calls = Record();
    const struct {
        UINT command;
        const char* call;
    } rows[] = {
        { 8801, "scene manager" },
        { 8802, "limiter settings" },
        { 8803, "report" },
        { 32775, "model selection" },
        { 3418, "level grid" },
        { 8805, "quick presets" },
    };
    // Each command must make exactly one factory call, and the right one.
    for (const auto& row : rows) {
        calls.clear();
        view->SendMessage(WM_COMMAND, row.command);
        EXPECT_EQ(calls, std::vector<std::string> { row.call }) << row.command;
    }
    // The quick presets below their button; a second press opens nothing.
    ASSERT_NE(view->QuickPresets(), nullptr);
    const CRect button = WindowRect(view->m_btnQuickPresets);
    // 2 below the button and at the button's left edge, sized 120 by 80 from the size the
    // recording factory returned.
    EXPECT_EQ(WindowRect(*view->QuickPresets()),
        CRect(button.left, button.bottom + 2, button.left + 120, button.bottom + 2 + 80));
    calls.clear();
    view->SendMessage(WM_COMMAND, 8805);
    EXPECT_TRUE(calls.empty());
    // It may close itself first: the closed notice then only forgets it.
    view->QuickPresets()->DestroyWindow();
    // The window is already destroyed, so the notice only clears the pointer; the second notice
    // finds nothing left to clear.
    view->SendMessage(WM_SOURCECHANGEDLG_CLOSED, 0, 0);
    EXPECT_EQ(view->QuickPresets(), nullptr);
    view->SendMessage(WM_SOURCECHANGEDLG_CLOSED, 0, 0);
    EXPECT_EQ(view->QuickPresets(), nullptr);
}

TEST_F(SurfaceMenusTest, TheLevelGridOpensOnceAndAgainAfterItsClosedNotice)
{
    const CRect output1 = WindowRect(view->m_btnSelect[0]);
    view->SendMessage(WM_COMMAND, 3418);
    // With the view's own factory, the grid is a CLimiterDlg.
    auto* grid = dynamic_cast<CLimiterDlg*>(view->LevelGrid());
    ASSERT_NE(grid, nullptr);
    const HWND first = grid->GetSafeHwnd();
    EXPECT_TRUE(grid->IsWindowVisible());
    // Placed at output 1's left edge and at y = 200, with a size of 1069 by 388.
    EXPECT_EQ(WindowRect(*grid), CRect(output1.left, 200, output1.left + 1069, 200 + 388));
    EXPECT_FALSE(grid->GetExStyle() & WS_EX_STATICEDGE);
    // Pressed again, and by the hidden second button: still the one grid.
    view->SendMessage(WM_COMMAND, 3418);
    view->SendMessage(WM_COMMAND, 8806);
    EXPECT_EQ(view->LevelGrid(), grid);

    // The notice destroys the window as well as forgetting it, as the handle check below shows.
    view->SendMessage(WM_LIMITERDLG_CLOSED, 0, 0);
    EXPECT_EQ(view->LevelGrid(), nullptr);
    EXPECT_FALSE(::IsWindow(first));
    view->SendMessage(WM_LIMITERDLG_CLOSED, 0, 0); // a second notice does nothing
    EXPECT_EQ(view->LevelGrid(), nullptr);

    // The hidden button's grid opens below that button, as a new window.
    const CRect button = WindowRect(view->m_btnLevelGrid2);
    // Opened from the hidden button, it is placed 2 below that button.
    view->SendMessage(WM_COMMAND, 8806);
    ASSERT_NE(view->LevelGrid(), nullptr);
    EXPECT_TRUE(::IsWindow(view->LevelGrid()->GetSafeHwnd()));
    EXPECT_EQ(WindowRect(*view->LevelGrid()).TopLeft(), CPoint(button.left, button.bottom + 2));
    // Its own close button closes it through the notice.
    view->LevelGrid()->SendMessage(WM_COMMAND, res::grid::kCloseButton);
    EXPECT_TRUE(RunUntil([&] { return view->LevelGrid() == nullptr; }));
}

TEST_F(SurfaceMenusTest, TheOpenLevelGridFollowsTheMixToggles)
{
    view->SendMessage(WM_COMMAND, 3418);
    ASSERT_NE(view->LevelGrid(), nullptr);
    // The grid's slider for output 2, column 1.
    auto& slider = dynamic_cast<CBitmapSlider&>(*view->LevelGrid()->GetDlgItem(res::grid::SliderId(2, 1)));
    const int before = slider.GetValue();
    // Output 2's mix toggle of column 1 (row 2): its level byte 1 goes to 100 or 0.
    view->SendMessage(WM_COMMAND, 7001 + 12 * 2 + 1);
    const int after = slider.GetValue();
    EXPECT_NE(after, before);
    // The toggle writes the level to one of its two ends, never to a value in between.
    EXPECT_TRUE(after == 100 || after == 0) << after;
    view->LevelGrid()->SendMessage(WM_COMMAND, res::grid::kCloseButton);
    EXPECT_TRUE(RunUntil([&] { return view->LevelGrid() == nullptr; }));
}

TEST_F(SurfaceMenusTest, TheQuickPresetsOpenBelowTheirButtonAndCloseThroughTheirNotice)
{
    const CRect button = WindowRect(view->m_btnQuickPresets);
    view->SendMessage(WM_COMMAND, 8805);
    auto* popup = dynamic_cast<CSourceChangeDlg*>(view->QuickPresets());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(WindowRect(*popup),
        CRect(button.left, button.bottom + 2, button.left + popup->GetWidth(), button.bottom + 2 + popup->GetHeight()));
    const HWND handle = popup->GetSafeHwnd();
    popup->SendMessage(WM_COMMAND, res::quick::kCloseButton);
    EXPECT_TRUE(RunUntil([&] { return view->QuickPresets() == nullptr; }));
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(SurfaceMenusTest, TheMixToggleFlipsByteSixAndTheButtonAndSendsNothingWithoutAProcessor)
{
    const struct {
        BYTE before;
        BYTE after;
    } rows[] = { { 0, 1 }, { 1, 0 }, { 3, 0 } }; // a crossover mode in byte 6 is overwritten
    for (const auto& row : rows) {
        g_SystemBlock[6] = row.before;
        view->SendMessage(WM_COMMAND, 3417);
        EXPECT_EQ(g_SystemBlock[6], row.after) << int(row.before);
        EXPECT_EQ(view->m_btnMixToggle.GetCheck() != FALSE, row.after == 1) << int(row.before);
    }
    // The queue is read under the link lock. It stays empty because the toggle queued nothing to
    // send.
    std::lock_guard lock(g_csLink);
    EXPECT_EQ(view->m_command.GetQueueSize(), 0);
}

TEST_F(SurfaceMenusTest, AModelVariantRenamesOutputsFiveAndSixAndSetsTheCentreCrossover)
{
    CKTV_OutData& output4 = *view->m_pData->GetOutput(4);
    for (const bool chinese : { true, false }) {
        SCOPED_TRACE(chinese ? "zh" : "en");
        g_bChineseUI = chinese ? 1 : 0;
        view->ApplyLanguage();
        // Output 0 is edited, so the crossover is checked in the model rather than in the edits.
        view->SelectOutput(0);
        view->ApplyModelVariant(1);
        EXPECT_TRUE(view->m_btnLink56.IsWindowVisible());
        EXPECT_EQ(view->m_btnSelect[4].GetBitmaps(),
            (chinese ? Images { 537, 537, 537, 536, 535, 535 } : Images { 543, 543, 543, 542, 541, 541 }));
        EXPECT_EQ(view->m_btnSelect[5].GetBitmaps(),
            (chinese ? Images { 540, 540, 540, 539, 538, 538 } : Images { 546, 546, 546, 545, 544, 544 }));
        EXPECT_EQ(output4.GetHighPass()->GetFreq(), 20);
        EXPECT_EQ(output4.GetLowPass()->GetFreq(), 500);
        // The pair linked, then variant 0 undoes the link.
        view->m_btnLink56.SetCheck(TRUE);
        // Outputs 5 and 6 are linked by putting both in group 4. Variant 0 must give output 6 back
        // its own group.
        g_nLinkGroup[4] = 4;
        g_nLinkGroup[5] = 4;
        view->m_btnSelect[4].SetCheck(TRUE);
        view->m_btnSelect[5].SetCheck(TRUE);
        view->ApplyModelVariant(0);
        EXPECT_EQ(g_nLinkGroup[4], 4);
        EXPECT_EQ(g_nLinkGroup[5], 5);
        EXPECT_FALSE(view->m_btnLink56.IsWindowVisible());
        EXPECT_FALSE(view->m_btnLink56.GetCheck());
        EXPECT_FALSE(view->m_btnSelect[4].GetCheck());
        EXPECT_FALSE(view->m_btnSelect[5].GetCheck());
        EXPECT_EQ(view->m_btnSelect[4].GetBitmaps(),
            (chinese ? Images { 427, 427, 427, 407, 417, 417 } : Images { 327, 327, 327, 307, 317, 317 }));
        EXPECT_EQ(view->m_btnSelect[5].GetBitmaps(),
            (chinese ? Images { 428, 428, 428, 408, 418, 418 } : Images { 328, 328, 328, 308, 318, 318 }));
        EXPECT_EQ(output4.GetHighPass()->GetFreq(), 256);
        EXPECT_EQ(output4.GetLowPass()->GetFreq(), 2000);
    }
    // The edited output of the pair keeps its select button.
    view->SelectOutput(4);
    view->m_btnLink56.SetCheck(TRUE);
    view->m_btnSelect[5].SetCheck(TRUE);
    view->ApplyModelVariant(0);
    EXPECT_TRUE(view->m_btnSelect[4].GetCheck());
    EXPECT_FALSE(view->m_btnSelect[5].GetCheck());
}

TEST_F(SurfaceMenusTest, AModelVariantShowsTheNewCrossoverWhenOutputFiveIsEdited)
{
    const struct {
        int variant;
        const char* hpf;
        const char* lpf;
    } rows[] = { { 1, "20Hz", "500Hz" }, { 0, "256Hz", "2000Hz" } };
    // Output 5 is being edited, so its crossover edits show the values each variant sets.
    view->SelectOutput(4);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variant);
        view->ApplyModelVariant(row.variant);
        EXPECT_EQ(view->m_editHpfFreq.GetWindowText(), row.hpf);
        EXPECT_EQ(view->m_editLpfFreq.GetWindowText(), row.lpf);
    }
    // Another output edited: its own crossover stays shown.
    view->SelectOutput(0);
    const std::string shown = view->m_editHpfFreq.GetWindowText();
    view->ApplyModelVariant(1);
    EXPECT_EQ(view->m_editHpfFreq.GetWindowText(), shown);
}

TEST_F(SurfaceMenusTest, TheVariantWordShowsOrHidesThePairsControlsAndLeavesTheCrossover)
{
    CKTV_OutData& output4 = *view->m_pData->GetOutput(4);
    const int highPass = output4.GetHighPass()->GetFreq();
    g_wModelVariant = 0; // variant 1
    view->SendMessage(WM_MODEL_VARIANT_CHANGED, 0, 0);
    EXPECT_EQ(view->m_nModelVariant, 1);
    for (CWnd* w : std::initializer_list<CWnd*> { &view->m_editDelay[4], &view->m_editDelay[5], &view->m_btnLink56,
             &view->m_btnPlace[3], &view->m_btnPlace[5] })
        EXPECT_TRUE(w->IsWindowVisible()) << w->GetDlgCtrlID();
    EXPECT_EQ(view->m_btnSelect[4].GetBitmaps(), (Images { 543, 543, 543, 542, 541, 541 }));
    g_wModelVariant = 255; // variant 0
    view->m_btnLink56.SetCheck(TRUE);
    g_nLinkGroup[5] = 4;
    view->SendMessage(WM_MODEL_VARIANT_CHANGED, 0, 0);
    EXPECT_EQ(view->m_nModelVariant, 0);
    for (CWnd* w : std::initializer_list<CWnd*> { &view->m_editDelay[4], &view->m_editDelay[5], &view->m_btnLink56 })
        EXPECT_FALSE(w->IsWindowVisible()) << w->GetDlgCtrlID();
    EXPECT_TRUE(view->m_btnPlace[3].IsWindowVisible());
    EXPECT_EQ(g_nLinkGroup[5], 5);
    EXPECT_FALSE(view->m_btnLink56.GetCheck());
    EXPECT_EQ(view->m_btnSelect[4].GetBitmaps(), (Images { 327, 327, 327, 307, 317, 317 }));
    // The variant word changes only what is shown and the link; unlike ApplyModelVariant, it
    // leaves the crossover as it was.
    EXPECT_EQ(output4.GetHighPass()->GetFreq(), highPass);
}

TEST_F(SurfaceMenusTest, TheAboutWindowShowsBothVersions)
{
    const struct {
        const char* name;
        std::string identity; // 18 bytes
        const char* shown;
    } rows[] = {
        { "processor", "ORVANTA-PRO-V1.07X", "ORVANTA-PRO-V1.07" },
        { "none", std::string(18, '\0'), "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Copies 18 bytes into the identity. For the processor row, the 18th byte is not shown,
        // leaving 17 characters.
        std::copy(row.identity.begin(), row.identity.end(), g_abDeviceIdentity.begin());
        std::string caption, software, device;
        // WithModal is true only if the about window actually appeared.
        EXPECT_TRUE(WithModal<CAboutSoftDlg>([&] { view->SendMessage(WM_COMMAND, ID_ABOUT_DEVICE); },
            [&](CAboutSoftDlg& about) {
                caption = about.GetWindowText();
                software = about.m_lblSoftVersion.GetWindowText();
                device = about.m_lblDeviceVersion.GetWindowText();
                about.EndDialog(IDOK);
            }));
        EXPECT_EQ(caption, "About");
        EXPECT_EQ(software, "KESTRON-PC-V2.2.5");
        EXPECT_EQ(device, row.shown);
    }
}

TEST_F(SurfaceMenusTest, TheHelpWindowSwitchesTheSurfaceAtOnceAndEndsOnlyByItsButtons)
{
    g_nSystemLCID = 2052; // a Chinese system switched to English
    // With the serial bytes at zero, the serial edit shows only its label.
    g_abDeviceSerial.fill(0);
    std::string language, serial, caption;
    bool stayed = false;
    EXPECT_TRUE(WithModal<CVersionDlg>([&] { view->SendMessage(WM_COMMAND, 8804); },
        [&](CVersionDlg& help) {
            language = help.m_btnLanguage.GetWindowText();
            serial = help.m_editSerial.GetWindowText();
            // Enter and then Escape are pressed on the language button; neither may end the
            // window.
            for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
                help.m_btnLanguage.SetFocus();
                Tap(help.m_btnLanguage, key);
            }
            // Runs the event loop for 20 ms, so that any close the keys queued would have taken
            // effect before the check.
            RunUntil([] { return false; }, 20);
            stayed = help.IsModal() && help.GetResult() == 0;
            // Cleared first, so the 1 found afterwards can only have been set by the language
            // button.
            g_bChineseMsg = 0;
            help.SendMessage(WM_COMMAND, 2278);
            caption = help.GetWindowText();
            // Ends the window with IDCANCEL, as the direct runs below confirm.
            help.SendMessage(WM_COMMAND, 8804);
        }));
    EXPECT_EQ(language, "中文");
    EXPECT_EQ(serial, "S/N:");
    EXPECT_TRUE(stayed);
    // The surface changed with the button, before the window closed.
    EXPECT_EQ(caption, "关于");
    EXPECT_EQ(g_bChineseUI.load(), 1);
    EXPECT_EQ(g_bChineseMsg.load(), 1);
    EXPECT_EQ(view->m_btnMenu.GetBitmaps()[0], 451u);
    // Quit ended it with IDCANCEL: no firmware update; the firmware button asks for one (32777).
    const auto updates = [&] { return std::count(view->commands.begin(), view->commands.end(), std::pair(32777, 0)); };
    EXPECT_EQ(updates(), 0);
    EXPECT_TRUE(WithModal<CVersionDlg>(
        [&] { view->SendMessage(WM_COMMAND, 8804); }, [&](CVersionDlg& help) { help.SendMessage(WM_COMMAND, 1874); }));
    EXPECT_EQ(updates(), 1);
    // Run directly: the results of its buttons and of the system menu's close.
    const struct {
        UINT message;
        WPARAM wParam;
        int result;
    } rows[] = { { WM_COMMAND, 8804, IDCANCEL }, { WM_COMMAND, 1874, IDOK }, { WM_SYSCOMMAND, SC_CLOSE, IDCANCEL } };
    for (const auto& row : rows) {
        CVersionDlg help;
        // A zero-delay timer fires inside DoModal's loop, so the message reaches the window while
        // it is modal.
        QTimer::singleShot(0, [&] { help.SendMessage(row.message, row.wParam, 0); });
        EXPECT_EQ(help.DoModal(), row.result) << row.wParam;
    }
}

} // namespace
