// The firmware-update window over a USB link to the in-process emulator on
// virtual time: what it shows when it opens, its refusals while an update
// searches or runs, keys that close nothing, the search from its timer, a
// whole update that moves its bar, and the factory reset.

#include <QWidget>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "controls/SharedDrawing.h"
#include "dialogs/UpgradeDlg.h"
#include "image/SharedGlobals.h"
#include "link/KTVCommand.h"
#include "link/LinkMessages.h"
#include "link/UpgradeTransfer.h"
#include "link/UsbLink.h"
#include "model/KTV_Data.h"
#include "platform/core/Settings.h"
#include "platform/device/SerialPortInfo.h"
#include "platform/gdi/Resources.h"
#include "platform/ui/Edit.h"
#include "protocol/LinkGlobals.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/EmulatorHidDevice.h"
#include "tests/support/ProcessorEmulator.h"
#include "tests/support/RecordingUsbLinkView.h"
#include "tests/support/WindowHarness.h"

namespace
{
namespace ids = res::upgrade;
using harness::RunModal;

// This is the only path the source reports, and the only one it will open.
constexpr const char* kPath = "/dev/hidraw7";

// The processor alone, present or not.
class EmulatorSource final : public IHidDeviceSource
{
public:
    explicit EmulatorSource(ProcessorEmulator& emulator)
        : m_emulator(emulator)
    {
    }
    // The processor is listed only while present; an empty list lets a search run without ever
    // finding it.
    std::vector<HidDeviceInfo> Enumerate() override
    {
        if (!present)
            return {};
        return { { kProcessorVendorId, kProcessorProductId, kProcessorRelease, kPath } };
    }
    // Open fails as not found when the processor is absent or the path differs. Otherwise each
    // open gets a new device over the same emulator.
    HidOpenResult Open(const std::string& path) override
    {
        if (!present || path != kPath)
            return { nullptr, HidOpenError::NotFound, "not found" };
        return { std::make_unique<EmulatorHidDevice>(m_emulator), HidOpenError::None, "" };
    }
    // Atomic because the test flips it while the link's worker thread enumerates.
    std::atomic<bool> present { true };

private:
    ProcessorEmulator& m_emulator;
};

// Records every message the link posts to its owner. Posts arrive from the worker thread, so every
// access takes the mutex.
class PostedLinkMessages final : public ILinkOwner
{
public:
    void PostLinkMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        std::lock_guard lock(m_mutex);
        m_posts.emplace_back(message, lParam);
    }
    int Count(UINT message)
    {
        std::lock_guard lock(m_mutex);
        // Counts entries by the pair's message half, using a projection onto first.
        return static_cast<int>(std::ranges::count(m_posts, message, &std::pair<UINT, LPARAM>::first));
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<UINT, LPARAM>> m_posts;
};

// Keeps the transfer's message texts instead of showing them and ignores the bar range.
class RecordingHost final : public IUpgradeHost
{
public:
    void ShowMessageBox(const std::string& text) override { boxes.push_back(text); }
    void SetTransferBarRange(int, int) override { }
    std::vector<std::string> boxes;
};

// Builds a USB link and an update transfer over the emulator, with virtual time driving their
// timers, and points the main view at the transfer.
class UpgradeDlgTest : public harness::VirtualTimeTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        CreateSharedDrawingObjects();
        // g_liPerfFreq is set to the virtual clock's tick rate, so tick counts measured against it
        // follow virtual time.
        g_liPerfFreq = clk::kTicksPerSecond;
        g_bChineseUI = 0;
        g_nLinkType = LINK_USB;
        // The folder is named after the process and the test, so concurrent runs and separate test
        // cases do not share settings or files.
        folder = std::filesystem::temp_directory_path()
            / ("sabreli-upgrade-dlg-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Settings are redirected into the folder; the browse test reads the stored history back
        // from this path.
        SettingsStore::OverrideDefaultPath((folder / "settings.ini").string());
        engine.SetOwner(&owner);
        // The link is made before the transfer because the transfer is built over *link.
        link = std::make_unique<CUsbLink>(engine, model, owner, linkView, source);
        transfer = std::make_unique<CUpgradeTransfer>(engine, *link, owner, host);
        view.upgrade = transfer.get();
    }
    void TearDown() override
    {
        // Stopping runs under Stopped so that virtual deadlines keep moving while it waits. The
        // transfer, built over *link, is released before the link.
        Stopped([&] { link->StopLink(true); });
        transfer.reset();
        link.reset();
        {
            // The command queue is emptied while g_csLink is held.
            std::lock_guard lock(g_csLink);
            engine.ClearQueue();
        }
        SettingsStore::OverrideDefaultPath("");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // These process-wide update and link flags are cleared so one test's update state cannot
        // reach the next.
        g_strFirmwarePath.clear();
        g_bUpgrading = 0;
        g_bUpgradeDone = 0;
        g_bMainFirmwareLoaded = 0;
        g_bControllerFirmwareLoaded = 0;
        g_nLastUpgradeItem = 0;
        g_bHidOpen = 0;
        g_bLinkSynced = 0;
        g_bChineseUI = m_chinese;
        g_nLinkType = m_linkType;
        g_bReuseRunningLink = 0;
    }

    // Runs f while the clock moves to each deadline a waiting thread sets.
    template <class F> void Stopped(F f)
    {
        // f runs on its own thread while this thread polls with a zero timeout. On each pass it
        // moves the clock to the next deadline, waiting up to 20 for one, so f's waits can finish.
        // get rethrows anything f threw.
        auto done = std::async(std::launch::async, f);
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            Clock().AdvanceToNextDeadline(20);
        done.get();
    }

    std::string WriteFile(const std::string& name, std::size_t size)
    {
        const auto path = folder / name;
        std::ofstream out(path, std::ios::binary);
        // Each byte follows a repeating counter, so the size alone fixes the file's contents.
        for (std::size_t i = 0; i < size; ++i)
            out.put(static_cast<char>(i % 251));
        return path.string();
    }
    // The connected link, as the view has it before the window opens.
    void Connect()
    {
        ASSERT_TRUE(link->FindHidDevice());
        link->StartLink();
        view.connected = true;
    }
    // Sends the click as the window receives it: WM_COMMAND carrying BN_CLICKED and the button id.
    void Command(CUpgradeDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static std::string TextOf(CDialog& dlg, UINT id) { return dlg.GetDlgItem(static_cast<int>(id))->GetWindowText(); }
    // Returns the texts of every message box recorded so far, in the order they appeared.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : Services().Boxes())
            texts.push_back(box.text);
        return texts;
    }

    std::filesystem::path folder;
    ProcessorEmulator emulator;
    // source is declared after emulator because it holds a reference to it, and members are built
    // in declaration order.
    EmulatorSource source { emulator };
    PostedLinkMessages owner;
    RecordingView linkView;
    RecordingHost host;
    CKTVCommand engine;
    CKTV_Data model;
    std::unique_ptr<CUsbLink> link;
    std::unique_ptr<CUpgradeTransfer> transfer;
    RecordingMainView view;

private:
    // These are read when the fixture is built, before SetUp changes them, so TearDown restores
    // the values from before the test.
    const int m_chinese = g_bChineseUI;
    const int m_linkType = g_nLinkType;
};

// With one plain and one USB serial port, the USB one is preselected. The two global pointers are
// set only while the window exists.
TEST_F(UpgradeDlgTest, OpensWithThePathItsLinksAndTheUsbPortAndClearsTheLinksWhenItCloses)
{
    ScopedSerialPortSource ports([](std::vector<SerialPortInfo>& out) {
        for (const auto& [name, usb] : { std::pair { "ttyS0", 0 }, std::pair { "ttyUSB0", 1 } }) {
            SerialPortInfo port;
            port.portName = name;
            port.usb = usb;
            out.push_back(port);
        }
        return std::string();
    });
    g_strFirmwarePath = "/fw/dsp.MVA";
    {
        CUpgradeDlg dlg(view);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetWindowText(), "Device Firmware Update");
        EXPECT_EQ(TextOf(dlg, ids::kPathEdit), "/fw/dsp.MVA");
        EXPECT_NE(g_pUpgradeProgress.load(), nullptr);
        EXPECT_NE(g_pUpgradeStatus.load(), nullptr);
        EXPECT_EQ(dlg.GetPort(), "ttyUSB0");
        // The link's texts and steps reach the window from the worker's thread.
        std::thread([] {
            g_pUpgradeStatus.load()->SetText("Programming......");
            g_pUpgradeProgress.load()->SetRange(0, 10);
            g_pUpgradeProgress.load()->OffsetPos(3);
        }).join();
        harness::DeliverPosted();
        EXPECT_EQ(TextOf(dlg, ids::kStatusText), "Programming......");
        EXPECT_EQ(dlg.Bar().GetPos(), 3);
        dlg.DestroyWindow();
    }
    EXPECT_EQ(g_pUpgradeProgress.load(), nullptr);
    EXPECT_EQ(g_pUpgradeStatus.load(), nullptr);
}

TEST_F(UpgradeDlgTest, EscapeClosesTheIdleWindowAsCancelInBothLanguages)
{
    // Both languages are run in one test, each under its own trace.
    for (const int chinese : { 0, 1 }) {
        g_bChineseUI = chinese;
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        CUpgradeDlg dlg(view);
        bool escaped = false;
        const int result = RunModal(dlg, [&] {
            harness::KeyClick(*dlg.GetDlgItem(static_cast<int>(ids::kPathEdit)), Qt::Key_Escape);
            escaped = dlg.GetResult() == IDCANCEL;
            // If Escape did not end the window, it is ended here with -2, so the run returns and
            // the expectations fail instead of hanging.
            if (!escaped)
                dlg.EndDialog(-2);
        });
        EXPECT_TRUE(escaped);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_TRUE(BoxTexts().empty());
    }
}

TEST_F(UpgradeDlgTest, SearchRefusesClosingBrowsingAndResetKeepsEventsRunningAndEndsUnableToConnect)
{
    // The processor is absent, so the search never finds it and runs until it gives up.
    source.present = false;
    const std::string file = WriteFile("dsp.MVA", 100);
    CUpgradeDlg dlg(view);
    const int result = RunModal(dlg, [&] {
        dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
        Command(dlg, ids::kStartButton);
        ASSERT_TRUE(transfer->IsSearching());
        EXPECT_EQ(TextOf(dlg, ids::kStatusText), "Search for upgraded devices");

        // Close requests, browse and reset are refused; start and the keys do nothing.
        dlg.SendMessage(WM_CLOSE);
        Command(dlg, ids::kBrowseButton);
        Command(dlg, ids::kFactoryResetButton);
        Command(dlg, ids::kStartButton);
        harness::KeyClick(dlg, Qt::Key_Escape);
        harness::KeyClick(dlg, Qt::Key_Return);
        // Close, browse and reset each raise the same refusal, three boxes in all. The second
        // start and both keys raise none.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>(3, "Don't close up the update!"));
        EXPECT_TRUE(Services().FileDialogs().empty());
        EXPECT_TRUE(dlg.IsWindowVisible());

        // The window keeps handling events while it searches: a status text
        // posted from another thread shows at once.
        std::thread([] { g_pUpgradeStatus.load()->SetText("posted"); }).join();
        harness::DeliverPosted();
        EXPECT_EQ(TextOf(dlg, ids::kStatusText), "posted");

        // The search is stepped one kSearchStepMs period at a time; the cap of 1000 steps stops a
        // search that never ends from hanging the test.
        int steps = 0;
        while (transfer->IsSearching() && steps < 1000) {
            AdvanceMs(CUpgradeTransfer::kSearchStepMs);
            ++steps;
        }
        // The search ends after exactly 201 steps, with no update running and a single
        // unable-to-connect message on the link view.
        EXPECT_EQ(steps, 201);
        EXPECT_EQ(g_bUpgrading.load(), 0);
        EXPECT_EQ(linkView.Take(), std::vector<std::string> { "message 'unable to connect'" });
        Services().AnswerMessageBox(IDOK);
        dlg.SendMessage(WM_CLOSE); // no longer busy: it closes
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(host.boxes, std::vector<std::string> {}) << "the file was loaded once, without a message";
}

TEST_F(UpgradeDlgTest, UpdateRefusesClosingAndItsBarEndsFullOnSuccess)
{
    // The view reports no connection, but the emulator is present, so the search finds the
    // processor at once.
    const std::size_t size = 700; // three data blocks
    view.connected = false;
    const std::string file = WriteFile("DSP.MVA", size);
    CUpgradeDlg dlg(view);
    const int result = RunModal(dlg, [&] {
        dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
        Command(dlg, ids::kStartButton);
        ASSERT_EQ(g_bUpgrading.load(), 1) << "found at once";
        // The bar's upper end is size / 296 + 6 in integer division: 700 / 296 is 2, so the range
        // ends at 8.
        EXPECT_EQ(dlg.Bar().GetRangeUpper(), static_cast<int>(size / 296 + 6));
        EXPECT_EQ(dlg.Bar().GetPos(), 0);
        dlg.SendMessage(WM_CLOSE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string> { "Don't close up the update!" });

        // The wait is bounded by 20 seconds of real time. Each pass moves virtual time to the next
        // deadline and delivers whatever the worker posted.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (owner.Count(WM_LINK_UPGRADE_DONE) == 0 && std::chrono::steady_clock::now() < limit) {
            Clock().AdvanceToNextDeadline(20);
            harness::DeliverPosted();
        }
        ASSERT_EQ(owner.Count(WM_LINK_UPGRADE_DONE), 1);
        harness::DeliverPosted();
        // One step per accepted frame: ceil(700 / 296) + 3 = 6 of 8.
        EXPECT_EQ(dlg.Bar().GetPos(), 6);
        EXPECT_EQ(TextOf(dlg, ids::kStatusText), "Update successfully!");
        // The view's handler of the done message: the bar shows the whole.
        Stopped([&] { transfer->OnUpgradeDone(0, kUpgradeDoneCode); });
        harness::DeliverPosted();
        // Only after the done handler does the bar reach its upper end; the link is then
        // disconnected.
        EXPECT_EQ(dlg.Bar().GetPos(), dlg.Bar().GetRangeUpper());
        EXPECT_FALSE(link->IsConnected());
        Services().AnswerMessageBox(IDOK);
        dlg.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(host.boxes, std::vector<std::string> { "Update successfully!" });
    std::vector<int> items;
    for (const auto& step : emulator.UpgradeSteps())
        items.push_back(step.item);
    // The emulator saw six update frames, and the item sent three times matches the three blocks
    // of a 700-byte file.
    EXPECT_EQ(items, (std::vector<int> { 0xB0, 0xB1, 0xB2, 0xB2, 0xB2, 0xB3 }));
    // Connect links again afterwards.
    EXPECT_TRUE(link->FindHidDevice());
}

// A file without an update extension is refused before any transfer. The path stays shown, the
// link stays connected and the window is not busy.
TEST_F(UpgradeDlgTest, RefusedFileKeepsItsPathShownAndTheLinkUp)
{
    Connect();
    const std::string file = WriteFile("firmware.bin", 100);
    CUpgradeDlg dlg(view);
    ASSERT_TRUE(dlg.Create());
    dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
    Command(dlg, ids::kStartButton);
    EXPECT_EQ(TextOf(dlg, ids::kPathEdit), file);
    EXPECT_EQ(host.boxes, std::vector<std::string> { "Wrong type of update file!" });
    EXPECT_TRUE(link->IsConnected());
    EXPECT_FALSE(dlg.IsBusy());
    dlg.DestroyWindow();
}

TEST_F(UpgradeDlgTest, EveryMessageOfTheWindowFollowsTheLanguage)
{
    enum class Act { StartWithoutFile, StartWrongKind, CloseWhileUpdating, ResetNotConnected };
    const struct {
        const char* name;
        Act act;
        int chinese;
        std::string text;
    } rows[] = {
        { "no file, English", Act::StartWithoutFile, 0, "Hex File error!" },
        { "no file, Chinese", Act::StartWithoutFile, 1, "固件文件错误!" },
        { "wrong kind, English", Act::StartWrongKind, 0, "Wrong type of update file!" },
        { "wrong kind, Chinese", Act::StartWrongKind, 1, "升级文件类型错误！" },
        { "close while updating, English", Act::CloseWhileUpdating, 0, "Don't close up the update!" },
        { "close while updating, Chinese", Act::CloseWhileUpdating, 1, "更新中 请勿关闭!" },
        { "reset not connected, English", Act::ResetNotConnected, 0, "The device is not connected" },
        { "reset not connected, Chinese", Act::ResetNotConnected, 1, "设备未连接" },
    };
    const std::string wrongKind = WriteFile("firmware.hex", 100);
    // Each row opens a fresh window with no path and the view disconnected, and only boxes added
    // during this row are taken.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_bChineseUI = row.chinese;
        g_strFirmwarePath.clear();
        host.boxes.clear();
        const std::size_t before = Services().Boxes().size();
        view.connected = false;
        CUpgradeDlg dlg(view);
        RunModal(dlg, [&] {
            switch (row.act) {
            case Act::StartWithoutFile:
                Command(dlg, ids::kStartButton);
                break;
            case Act::StartWrongKind:
                dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(wrongKind);
                Command(dlg, ids::kStartButton);
                break;
            // The busy state is made by setting g_bUpgrading around the close request and clearing
            // it again.
            case Act::CloseWhileUpdating:
                g_bUpgrading = 1;
                dlg.SendMessage(WM_CLOSE);
                g_bUpgrading = 0;
                break;
            case Act::ResetNotConnected:
                Services().AnswerMessageBox(IDYES);
                Command(dlg, ids::kFactoryResetButton);
                break;
            }
            // Cases that leave the window open are ended here so RunModal returns.
            if (dlg.IsWindowVisible())
                dlg.EndDialog(IDCANCEL);
        });
        // A message may come from the transfer's host or from the window's own boxes, so both are
        // joined. Only the last text is compared.
        std::vector<std::string> texts = host.boxes;
        const auto& boxes = Services().Boxes();
        for (std::size_t i = before; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), row.text);
    }
}

// With no serial ports, the list holds the single entry NULL, which is selected and reported as
// the port.
TEST_F(UpgradeDlgTest, WithoutSerialPortsTheListHoldsNullAlone)
{
    ScopedSerialPortSource ports([](std::vector<SerialPortInfo>&) { return std::string(); });
    CUpgradeDlg dlg(view);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetPort(), "NULL");
    auto* list = dynamic_cast<CComboBox*>(dlg.GetDlgItem(static_cast<int>(ids::kPortList)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    std::string entry;
    list->GetLBText(0, entry);
    EXPECT_EQ(entry, "NULL");
    EXPECT_EQ(list->GetCurSel(), 0);
    dlg.DestroyWindow();
}

TEST_F(UpgradeDlgTest, BrowseShowsTheChosenFileAndKeepsThePathOnCancel)
{
    g_strFirmwarePath = "/old.MVA";
    CUpgradeDlg dlg(view);
    ASSERT_TRUE(dlg.Create());
    // std::nullopt answers the file dialog as cancelled, so the old path stays shown.
    Services().AnswerFileDialog(std::nullopt);
    Command(dlg, ids::kBrowseButton);
    EXPECT_EQ(TextOf(dlg, ids::kPathEdit), "/old.MVA");
    Services().AnswerFileDialog("/fw/new.contr");
    Command(dlg, ids::kBrowseButton);
    EXPECT_EQ(TextOf(dlg, ids::kPathEdit), "/fw/new.contr");
    ASSERT_EQ(Services().FileDialogs().size(), 2u);
    const auto& filters = Services().FileDialogs()[0].filters;
    ASSERT_EQ(filters.size(), 1u);
    // One filter accepts both extensions, each in lower and upper case.
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string> { "*.mva", "*.MVA", "*.contr", "*.CONTR" }));
    SettingsStore store(SettingsStore::DefaultPath());
    // The chosen path is stored in the settings under kHistoryKey and "Name".
    EXPECT_EQ(store.GetString(CUpgradeTransfer::kHistoryKey, "Name"), "/fw/new.contr");
    dlg.DestroyWindow();
}

// In each language, the background and the start button's face are compared pixel by pixel with
// that language's bitmaps.
TEST_F(UpgradeDlgTest, PaintsTheBackgroundAndButtonsOfItsLanguage)
{
    for (const int chinese : { 1, 0 }) {
        g_bChineseUI = chinese;
        g_strFirmwarePath = "/home/user/firmware/DSP-V3.MVA";
        CUpgradeDlg dlg(view);
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(SW_SHOW);

        dlg.UpdateWindow();
        const QImage shown = dlg.RenderWithChildren();
        // Screenshots are saved only when SABRELI_UPGRADE_SHOTS names a folder.
        if (const char* dir = std::getenv("SABRELI_UPGRADE_SHOTS"))
            dlg.GetWidget()->grab().toImage().save(
                QString::fromStdString(std::string(dir) + (chinese ? "/upgrade-cn.png" : "/upgrade-en.png")));
        const QImage back = LoadBitmapResource(chinese ? ids::kBackgroundChinese : ids::kBackgroundEnglish);
        ASSERT_EQ(back.width(), ids::kBackgroundWidth);
        EXPECT_EQ(harness::PixelOf(shown, 3, 200), FromQColor(back.pixelColor(3, 200)));
        CRect start;
        dlg.GetDlgItem(static_cast<int>(ids::kStartButton))->GetWindowRect(&start);
        // The button's screen rectangle is turned into client coordinates to index the rendered
        // image.
        dlg.ScreenToClient(&start);
        const QImage face = LoadBitmapResource(chinese ? ids::kStartChinese.normal : ids::kStartEnglish.normal);
        EXPECT_EQ(start.Size(), CSize(face.width(), face.height())) << "the whole face shows";
        // Pixels just inside the top-left and bottom-right corners must match the face's, so the
        // face is drawn at the button's position at its own size.
        EXPECT_EQ(harness::PixelOf(shown, start.left + 2, start.top + 2), FromQColor(face.pixelColor(2, 2)));
        EXPECT_EQ(harness::PixelOf(shown, start.right - 3, start.bottom - 3),
            FromQColor(face.pixelColor(face.width() - 3, face.height() - 3)));
        EXPECT_EQ(dlg.GetWindowText(), chinese ? "设备固件更新" : "Device Firmware Update");
        dlg.DestroyWindow();
    }
}

// One factory-reset case: the reply to the reset question, whether the view is connected, the
// run's expected result, the count of resets the view should record and the boxes expected after
// the question.
struct ResetCase {
    const char* name;
    int answer;
    bool connected;
    int result; // -1: the window stays open
    int resets;
    std::vector<std::string> boxes; // after the question
    int chinese = 0;
};

class UpgradeResetTest : public UpgradeDlgTest, public ::testing::WithParamInterface<ResetCase>
{
};

// Two answers are queued: c.answer replies to the reset question and IDOK to any box that follows.
// A window still open afterwards is ended with -1, which the No case expects as its result.
TEST_P(UpgradeResetTest, FactoryResetAsksThenQueuesOrSaysNotConnected)
{
    const ResetCase& c = GetParam();
    view.connected = c.connected;
    g_bChineseUI = c.chinese;
    CUpgradeDlg dlg(view);
    bool open = true;
    const int result = RunModal(dlg, [&] {
        Services().AnswerMessageBox(c.answer);
        Services().AnswerMessageBox(IDOK);
        Command(dlg, ids::kFactoryResetButton);
        open = dlg.IsWindowVisible() != FALSE;
        if (open)
            dlg.EndDialog(-1);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(view.factoryResets, c.resets);
    auto boxes = BoxTexts();
    ASSERT_FALSE(boxes.empty());
    // rfind with position 0 returns 0 only when the first box starts with the question's opening
    // words.
    EXPECT_EQ(boxes[0].rfind(c.chinese ? "恢复出厂设置后" : "After restoring the factory settings", 0), 0u);
    boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, c.boxes);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Answers, UpgradeResetTest,
    ::testing::Values(ResetCase { "No", IDNO, true, -1, 0, {} }, ResetCase { "YesConnected", IDYES, true, IDOK, 1, {} },
        ResetCase { "YesNotConnected", IDYES, false, IDOK, 0, { "The device is not connected" } },
        ResetCase { "YesNotConnectedChinese", IDYES, false, IDOK, 0, { "设备未连接" }, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace
{

// The port is preselected under its display name, yet starting over the serial link stores the
// port name it is opened by.
TEST_F(UpgradeDlgTest, AChosenSerialPortIsKeptByTheNameItIsOpenedBy)
{
    ScopedSerialPortSource ports([](std::vector<SerialPortInfo>& out) {
        SerialPortInfo port;
        port.portName = "ttyUSB0";
        port.displayName = "USB-SERIAL (ttyUSB0)";
        port.usb = 1;
        out.push_back(port);
        return std::string();
    });
    const std::string file = WriteFile("dsp.MVA", 100);
    CUpgradeDlg dlg(view);
    ASSERT_TRUE(dlg.Create());
    ASSERT_EQ(dlg.GetPort(), "USB-SERIAL (ttyUSB0)");
    // The radio buttons are set directly so that start takes the serial link.
    dynamic_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(ids::kRadioUsb)))->SetCheck(0);
    dynamic_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(ids::kRadioCom)))->SetCheck(1);
    dlg.GetDlgItem(static_cast<int>(ids::kPathEdit))->SetWindowText(file);
    Command(dlg, ids::kStartButton);
    EXPECT_EQ(g_nLinkType.load(), LINK_SERIAL);
    EXPECT_EQ(g_strComPort, "ttyUSB0");
    dlg.DestroyWindow();
    // TearDown does not restore g_strComPort, so it is reset here.
    g_strComPort = "NULL";
}

} // namespace
