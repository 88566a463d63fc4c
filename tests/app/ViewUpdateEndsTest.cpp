// The firmware update through the view's firmware window against the
// in-process emulator on the manual clock: every way an update can start and
// end leaves it ended (window closable, link states equal) and Connect links
// again; an unanswered update ends on the link's failure notice with its bar
// where it stopped; an item left by a failed update does not hide a later
// unplug; the window runs its events during a controller item's pause, and
// an unplug ends the update without waiting the pause out.

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ViewLinkFixture.h"
#include "app/VelmarViewLinkIds.h"
#include "dialogs/UpgradeDlg.h"
#include "link/UpgradeTransfer.h"
#include "res/ResourceIds.h"
#include "res/UpgradeTemplate.h"

namespace
{

namespace ids = res::upgrade;

// Fixture for the update tests: each test gets its own temporary folder for firmware files, plus
// helpers that read the emulator's update items and the services' message boxes, and that take the
// processor off the bus or put it back.
class ViewUpdateEndsTest : public ViewLinkFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the folder and the performance frequency are set on a
        // started fixture; g_liPerfFreq is set to the manual clock's ticks per second.
        ViewLinkFixture::SetUp();
        // The folder name carries the process id and the test's name, so parallel processes and
        // the tests of one run never share files.
        folder = std::filesystem::temp_directory_path()
            / ("sabreli-view-update-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        g_liPerfFreq = clk::kTicksPerSecond;
    }
    void TearDown() override
    {
        ViewLinkFixture::TearDown();
        // The error_code overload of remove_all does not throw, so a folder that cannot be removed
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // The update globals go back to their empty state, so no test inherits a firmware path, a
        // finished update, a loaded firmware or a block count.
        g_strFirmwarePath.clear();
        g_bUpgradeDone = 0;
        g_bMainFirmwareLoaded = 0;
        g_bControllerFirmwareLoaded = 0;
        g_nUpgradeBlocks = 0;
    }
    // Writes size bytes into the test's folder, byte i being i % 251, and answers the full path.
    std::string WriteFile(const std::string& name, std::size_t size)
    {
        const auto path = folder / name;
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
        return path.string();
    }
    // The item of every update step the emulator received, in its order, with repeats kept.
    std::vector<int> UpgradeItems() const
    {
        std::vector<int> items;
        for (const auto& step : emulator.UpgradeSteps())
            items.push_back(step.item);
        return items;
    }
    // True if at least one step with this item reached the emulator.
    bool Sent(int item) const { return std::ranges::count(UpgradeItems(), item) > 0; }
    // The texts of every message box shown so far, in order; callers slice from a count taken
    // earlier to see only their own.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_services.Boxes())
            texts.push_back(box.text);
        return texts;
    }
    // The processor leaves the bus and the view hears of it.
    void Unplug()
    {
        // The emulator and the presence flag change before the removal notice, so the view handles
        // the notice with the processor already gone.
        emulator.Unplug();
        Processor().present = false;
        View().OnDeviceChange(DBT_DEVICEREMOVECOMPLETE, kProcessorPath);
    }
    // Sends the view no arrival notice: the view stays as it was until something links it.
    void Replug()
    {
        emulator.Replug();
        Processor().present = true;
    }
    // Opens the firmware window through the menu command and runs script in
    // it; answers what the window ended with (-1: script never ran).
    static void InWindow(CVelmarView& view, const std::function<void(CUpgradeDlg&)>& script)
    {
        bool ran = false;
        // The zero-delay timer fires once the command's modal loop runs, so the active modal
        // widget is the window the command opened.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CUpgradeDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
            // A failed assertion leaves the lambda with ran still false, which the check after the
            // command reports.
            ASSERT_NE(dialog, nullptr);
            ran = true;
            script(*dialog);
            // A window the script left open is ended here, so the command's modal loop returns.
            if (dialog->IsWindowVisible())
                dialog->EndDialog(-1);
        });
        // Returns only after the window's modal loop has ended.
        view.SendMessage(WM_COMMAND, ID_FIRMWARE_UPDATE, 0);
        EXPECT_TRUE(ran);
    }
    // Sends the control's BN_CLICKED command, as a click on it would.
    static void Press(CUpgradeDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The view's and the link's connected states agree.
    void ExpectOneLinkState() { EXPECT_EQ(View().m_bConnected != 0, Link().IsConnected()); }

    // Created in SetUp, removed with its files in TearDown.
    std::filesystem::path folder;
};

// How the link stands when the window opens.
enum class Begin { Linked, NotLinked, LinkedThenUnplugged };
// How the update ends.
enum class End { Answered, NoReply, UnplugMidTransfer, Restart };

// Runs all 3 x 4 = 12 pairs of a start and an end, each from a fresh Restart.
TEST_F(ViewUpdateEndsTest, EveryStartAndEveryEndLeaveTheUpdateEndedTheWindowClosableAndConnectLinking)
{
    const struct {
        const char* name;
        Begin begin;
    } begins[] = {
        { "linked", Begin::Linked },
        { "not linked", Begin::NotLinked },
        { "linked then unplugged", Begin::LinkedThenUnplugged },
    };
    // An empty box means no success box is expected; an empty shown means the view's message
    // window shows nothing.
    const struct {
        const char* name;
        End end;
        std::string box; // the update's own message box
        std::string shown; // the view's message window
    } ends[] = {
        { "answered", End::Answered, "Update successfully!", "" },
        { "no reply", End::NoReply, "", "unable to connect" },
        { "unplug mid-transfer", End::UnplugMidTransfer, "", "unable to connect" },
        { "restart after the start", End::Restart, "Update successfully!", "" },
    };
    for (const auto& begin : begins) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(begin.name) + ", " + end.name);
            Restart();
            if (begin.begin == Begin::NotLinked)
                Processor().present = false;
            if (end.end == End::Restart)
                emulator.SetRestartAfterStart(1000);
            CVelmarView& view = Start();
            if (begin.begin == Begin::NotLinked) {
                ::RunUntil([] { return false; }, 20);
                ASSERT_EQ(view.m_bConnected, 0);
                Processor().present = true;
            } else {
                ASSERT_TRUE(RunToSynced());
            }
            if (begin.begin == Begin::LinkedThenUnplugged) {
                // The view is told of the removal and unlinks; Replug then puts the processor back
                // without telling it, so the window opens on an unlinked view with the processor
                // present.
                Unplug();
                ASSERT_EQ(view.m_bConnected, 0);
                Replug();
            }
            // The trace, the box count and the plug count are taken here, so only this pair's
            // messages and plugs are counted.
            shown.clear();
            const std::size_t boxesBefore = m_services.Boxes().size();
            const int plugsBefore = emulator.PlugCount();
            const std::string file = WriteFile("dsp.MVA", 700); // three data blocks
            int closed = 0;
            InWindow(view, [&](CUpgradeDlg& dlg) {
                // The fault is set only inside the window, so the start phase links normally and
                // only the update goes unanswered.
                if (end.end == End::NoReply)
                    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
                dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
                Press(dlg, ids::kStartButton);
                // The link states are compared only once the update is running.
                ASSERT_TRUE(Run([] { return g_bUpgrading.load() != 0; }));
                ExpectOneLinkState();
                if (end.end == End::UnplugMidTransfer) {
                    // The clock stands once a data block has gone: the rest waits.
                    ASSERT_TRUE(Run([&] {
                        if (!Sent(UPG_MVA_DATA))
                            return false;
                        driver.Stop();
                        return true;
                    }));
                    ASSERT_FALSE(Sent(UPG_MVA_END));
                    // Only the start and a data block have gone; the unplug comes before the end
                    // item.
                    Unplug();
                }
                // The window must be idle and the flag cleared before the end state is read.
                ASSERT_TRUE(Run([&] { return !dlg.IsBusy() && g_bUpgrading.load() == 0; }));
                ::RunUntil([] { return false; }, 20);
                EXPECT_EQ(view.m_bConnected, 0);
                ExpectOneLinkState();
                // Every end leaves the view unlinked, the last item cleared and no worker running.
                EXPECT_EQ(g_nLastUpgradeItem.load(), 0);
                EXPECT_FALSE(Link().Worker().HasWorker());
                // The window is closed only after the update has ended; closed records whether it
                // went.
                dlg.SendMessage(WM_CLOSE);
                closed = dlg.IsWindowVisible() ? 0 : 1;
            });
            EXPECT_EQ(closed, 1) << "the window closes";
            // Answered and restart ends show nothing in the view; every other end shows one
            // "unable to connect".
            EXPECT_EQ(shown, end.shown.empty() ? Trace {} : Trace { end.shown });
            const auto boxes = Boxes();
            // Only the boxes shown during this pair.
            const auto mine
                = std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end());
            EXPECT_EQ(std::ranges::count(mine, "Update successfully!"), end.box.empty() ? 0 : 1);
            // The refusal box never shows, because the close came after the update had ended.
            EXPECT_EQ(std::ranges::count(mine, "Don't close up the update!"), 0);
            if (end.end == End::Restart) {
                EXPECT_EQ(emulator.PlugCount(), plugsBefore + 1) << "it left the bus and came back";
            }

            // The mid-transfer pair left the processor off the bus; it must be back before
            // Connect.
            if (end.end == End::UnplugMidTransfer)
                Replug();
            // The fault with 0 clears NoReply, so the new link gets its replies.
            emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
            view.SendMessage(WM_COMMAND, MAKEWPARAM(linkids::kConnectButton, BN_CLICKED), 0);
            // The view is marked linked as soon as Connect is handled; RunToSynced then waits for
            // the identity and the read-back.
            EXPECT_EQ(view.m_bConnected, 1);
            EXPECT_TRUE(RunToSynced()) << "Connect links again";
        }
    }
}

// Runs in both languages; the failure notice uses the language set after the link synced.
TEST_F(ViewUpdateEndsTest, AnUnansweredUpdateEndsOnTheLinksFailureNoticeWithTheBarWhereItStopped)
{
    const struct {
        const char* name;
        int chinese;
        const char* text;
    } rows[] = {
        { "English", 0, "unable to connect" },
        { "Chinese", 1, "无法连接设备" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Start();
        ASSERT_TRUE(RunToSynced());
        g_bChineseUI = row.chinese;
        shown.clear();
        const std::size_t boxesBefore = m_services.Boxes().size();
        const std::string file = WriteFile("dsp.MVA", 700); // three data blocks
        InWindow(view, [&](CUpgradeDlg& dlg) {
            dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
            Press(dlg, ids::kStartButton);
            // Once a data block has gone, the processor answers nothing more:
            // the worker gives up and posts its failure notice.
            ASSERT_TRUE(Run([&] {
                if (!Sent(UPG_MVA_DATA))
                    return false;
                emulator.SetFault(ProcessorEmulator::Fault::NoReply);
                return true;
            }));
            // Holds the bar's position on each turn while the update runs, so it ends as the last
            // position before the flag cleared.
            int stopped = -1;
            ASSERT_TRUE(Run([&] {
                if (g_bUpgrading.load() == 0)
                    return true;
                stopped = dlg.Bar().GetPos();
                return false;
            }));
            ::RunUntil([] { return false; }, 20);
            // Between zero and the block count: some blocks went, not all.
            EXPECT_GT(stopped, 0);
            EXPECT_LT(stopped, g_nUpgradeBlocks.load());
            EXPECT_EQ(dlg.Bar().GetPos(), stopped) << "the bar stays where it stopped";
            EXPECT_FALSE(Sent(UPG_MVA_END));
            EXPECT_EQ(view.m_bConnected, 0);
            EXPECT_FALSE(Link().Worker().HasWorker());
            // The failure notice closed the device as well as the view's link.
            EXPECT_FALSE(Link().IsDeviceOpen());
            dlg.SendMessage(WM_CLOSE);
            EXPECT_FALSE(dlg.IsWindowVisible());
        });
        EXPECT_EQ(shown, Trace { row.text });
        const auto boxes = Boxes();
        // No success box in the row's language.
        EXPECT_EQ(std::count(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end(),
                      row.chinese ? "固件更新完成!" : "Update successfully!"),
            0);
    }
}

TEST_F(ViewUpdateEndsTest, AfterAFailedUpdateANormalLinkClosesOnTheRemovalNotice)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    const std::string file = WriteFile("dsp.MVA", 300);
    InWindow(view, [&](CUpgradeDlg& dlg) {
        // The start goes out, its reply never comes: the update fails after 0xB0.
        emulator.SetFault(ProcessorEmulator::Fault::NoReply);
        dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
        Press(dlg, ids::kStartButton);
        ASSERT_TRUE(Run([&] { return Sent(UPG_MVA_START); }));
        ASSERT_TRUE(Run([&] { return !dlg.IsBusy(); }));
        dlg.SendMessage(WM_CLOSE);
    });
    // Only the start item went before the update failed.
    EXPECT_EQ(UpgradeItems(), std::vector<int> { UPG_MVA_START });
    // The fault is cleared and Connect links again, so the removal below meets a normal link.
    emulator.SetFault(ProcessorEmulator::Fault::NoReply, 0);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(linkids::kConnectButton, BN_CLICKED), 0);
    ASSERT_TRUE(RunToSynced());
    shown.clear();

    // The notice itself closes the link, not a reply time-out later.
    const std::int64_t before = clk::NowMs();
    Unplug();
    // Checked right after Unplug with no events run between: handling the notice closes the link
    // itself.
    EXPECT_EQ(view.m_bConnected, 0);
    EXPECT_FALSE(Link().IsDeviceOpen());
    EXPECT_EQ(shown, Trace { "unable to connect" });
    EXPECT_LT(clk::NowMs() - before, 1000);
}

// Notes the clock at each tick of its window timer.
class Ticker : public CWnd
{
public:
    // The clock time in milliseconds at each tick, oldest first.
    std::vector<std::int64_t> ticks;
    // The longest clock time between two ticks, from the first on.
    std::int64_t LongestGap(std::size_t from = 0) const
    {
        // from is the index of the span's first tick; with fewer than two ticks from there on, the
        // gap is 0.
        std::int64_t gap = 0;
        for (std::size_t k = from + 1; k < ticks.size(); ++k)
            gap = std::max(gap, ticks[k] - ticks[k - 1]);
        return gap;
    }

protected:
    // The timer id is ignored: every timer of this window adds a tick.
    void OnTimer(UINT_PTR) override { ticks.push_back(clk::NowMs()); }
};

TEST_F(ViewUpdateEndsTest, DuringAControllerItemsPauseTheWindowAnswersAndEveryEndEndsTheUpdate)
{
    enum class Road { RemovalNotice, GoneWithoutNotice, NoReply };
    const struct {
        const char* name;
        Road road;
    } rows[] = {
        { "removal notice", Road::RemovalNotice },
        { "gone without notice", Road::GoneWithoutNotice },
        { "no reply", Road::NoReply },
    };
    // At 250 ms per tick, the 3000 ms run below should give at least 3000 / 250 - 1 = 11 ticks.
    constexpr std::int64_t kTickMs = 250;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        CVelmarView& view = Start();
        ASSERT_TRUE(RunToSynced());
        shown.clear();
        const std::string file = WriteFile("hand.contr", 300);
        InWindow(view, [&](CUpgradeDlg& dlg) {
            Ticker ticker;
            // A child of the dialog, so its timer is served by the dialog's event loop.
            ASSERT_TRUE(ticker.Create(WS_CHILD, CRect(0, 0, 1, 1), &dlg, 9001));
            dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
            Press(dlg, ids::kStartButton);
            // The reader pauses after the controller's start.
            ASSERT_TRUE(Run([&] {
                if (!Sent(UPG_CONTR_START))
                    return false;
                // Stopping the driver holds the clock at the pause's start, so only the run below
                // moves it.
                driver.Stop();
                return true;
            }));
            ASSERT_EQ(g_bUpgrading.load(), 1);
            const std::size_t items = UpgradeItems().size();
            ticker.SetTimer(1, kTickMs);
            ASSERT_TRUE(RunFor(3000));
            EXPECT_EQ(UpgradeItems().size(), items) << "still in the pause";
            EXPECT_EQ(g_bUpgrading.load(), 1);
            EXPECT_GE(ticker.ticks.size(), 3000 / kTickMs - 1);
            // A gap of 1000 ms or more would mean the window's events stopped during the pause.
            EXPECT_LT(ticker.LongestGap(), 1000) << "the window thread ran its events";
            // Closing is refused while the update runs.
            const std::int64_t posted = clk::NowMs();
            dlg.PostMessage(WM_CLOSE);
            // The refusal box must come within 1000 ms of clock, and the window stays open.
            ASSERT_TRUE(Run([&] { return !Boxes().empty() && Boxes().back() == "Don't close up the update!"; }));
            EXPECT_LT(clk::NowMs() - posted, 1000);
            EXPECT_TRUE(dlg.IsWindowVisible());

            if (row.road == Road::RemovalNotice) {
                // Should the stop wait out the pause, a guard moves the clock
                // (long after a passing test has returned) and the test fails on the time.
                driver.Stop();
                std::atomic<bool> returned { false };
                // The guard waits 5 real seconds; if Unplug has not returned by then, it moves the
                // clock 1000 ms at a time until it does, so a stop that waits out the pause ends
                // with the clock moved.
                std::thread guard([&] {
                    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                    while (!returned && std::chrono::steady_clock::now() < limit)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    while (!returned) {
                        clock.AdvanceMs(1000);
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                });
                const std::int64_t before = clk::NowMs();
                Unplug();
                returned = true;
                guard.join();
                EXPECT_EQ(clk::NowMs(), before) << "no pause was waited out";
            } else {
                if (row.road == Road::GoneWithoutNotice) {
                    // The processor is gone but the view gets no notice; only the link's failure
                    // can end the update.
                    emulator.Unplug();
                    Processor().present = false;
                } else {
                    emulator.SetFault(ProcessorEmulator::Fault::NoReply);
                }
                // The pause runs out, the reply never comes: the link's failure notice ends it.
                const std::size_t from = ticker.ticks.size() - 1;
                ASSERT_TRUE(Run([] { return g_bUpgrading.load() == 0; }));
                // More than 20 ticks: over 5000 ms of clock passed while the window kept running
                // its events.
                EXPECT_GT(ticker.ticks.size() - from, 20u);
                EXPECT_LT(ticker.LongestGap(from), 1000) << "the window thread ran its events";
            }
            // The timer is killed before the ticker leaves scope.
            ticker.KillTimer(1);
            EXPECT_EQ(g_bUpgrading.load(), 0);
            EXPECT_EQ(view.m_bConnected, 0);
            EXPECT_EQ(shown, Trace { "unable to connect" });
            dlg.SendMessage(WM_CLOSE);
            EXPECT_FALSE(dlg.IsWindowVisible());
        });
    }
}

} // namespace
