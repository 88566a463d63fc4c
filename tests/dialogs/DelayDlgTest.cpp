// The delay manager: the unit cycle, a delay change through the view, the
// listening positions and mode files, stored values out of range, the keys
// that never close it, and its pictures in both languages.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>

#include "controls/ControlMessages.h"
#include "controls/SharedDrawing.h"
#include "controls/SurfaceState.h"
#include "dialogs/DelayDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/core/ByteOrder.h"
#include "platform/gdi/Resources.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/WindowHarness.h"

namespace
{

namespace dly = res::delay;

// Fixture that opens the delay manager over a recording view whose model is loaded from the shared
// device image. Each test starts from default globals, with no linked outputs, Chinese off and
// delay unit 0.
class DelayManagerTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        CreateSharedDrawingObjects();
        ResetGlobals();
        // Control messages are collected in messages so a test can check that none was raised; the
        // previous sink comes back in TearDown.
        m_previousSink = SetControlMessageSink([this](const std::string& text) { messages.push_back(text); });
        data = std::make_unique<CKTV_Data>();
        // The view keeps a raw pointer to this model, so the model must outlive the view; TearDown
        // destroys the view before resetting data.
        data->LoadFromImage(&g_DeviceImage, 0);
        view.data = data.get();
        ASSERT_TRUE(view.Create(WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override
    {
        // The dialog goes before the view it was created over, and the model goes last, once
        // nothing points into it.
        dlg.reset();
        view.DestroyWindow();
        data.reset();
        SetControlMessageSink(m_previousSink);
        QCoreApplication::processEvents(); // re-arms the spins' range message
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        InitDefaultData();
        // Each output gets its own group number (0, 1, 2 and so on), so no two outputs start
        // linked.
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
        g_nDelayUnit = 0;
    }
    // Writes six 16-bit delays for position p, 12 bytes per position: position 2 starts at byte
    // 24, and its delay k sits at byte 24 + 2k.
    static void SetPosition(int p, std::array<int, 6> delays)
    {
        for (std::size_t k = 0; k < delays.size(); ++k)
            bytes::PutI16(&g_DelayPositions[12 * static_cast<std::size_t>(p) + 2 * k], static_cast<int16_t>(delays[k]));
    }
    // Marks position p as current; the dialog checks that position's button and shows its delays.
    static void SetCurrent(int p) { g_DelayPositions[image::kCurrentPositionByte] = static_cast<BYTE>(p); }

    // Builds the dialog without a window; modal tests stop here and let RunModal create it.
    void Make()
    {
        dlg = std::make_unique<CDelayDlg>(&view);
        dlg->SetView(&view);
    }
    void Open()
    {
        Make();
        ASSERT_TRUE(dlg->Create(dly::kTemplate, &view));
        harness::ShowActive(*dlg);
    }
    // Finds a child by id and casts it to T; a missing child or a wrong type fails the test with
    // the id in the message.
    template <class T = CWnd> T& Item(UINT id)
    {
        T* w = dynamic_cast<T*>(dlg->GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(w, nullptr) << id;
        return *w;
    }
    void ClickOn(UINT id)
    {
        harness::Click(Item(id), QPoint(4, 4));
        QApplication::processEvents();
    }
    // Texts of the six delay boxes from kFirstBox up, in the current unit.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (UINT i = 0; i < 6; ++i)
            texts.push_back(Item(dly::kFirstBox + i).GetWindowText());
        return texts;
    }
    // Check states of the four position buttons from kFirstPosition up.
    std::vector<BOOL> PositionChecks()
    {
        std::vector<BOOL> checks;
        for (UINT p = 0; p < 4; ++p)
            checks.push_back(Item<CXPButton>(dly::kFirstPosition + p).GetCheck());
        return checks;
    }
    // Focuses the box first so the typed text and Return reach it, and pumps events after each
    // step so the dialog has handled them before the caller checks.
    void TypeAndEnter(UINT boxId, const QString& text)
    {
        CWnd& box = Item(boxId);
        box.SetFocus();
        QApplication::processEvents();
        harness::TypeText(box, text);
        harness::KeyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    std::unique_ptr<CKTV_Data> data;
    RecordingMainView view;
    std::unique_ptr<CDelayDlg> dlg;
    std::vector<std::string> messages;

private:
    ControlMessageSink m_previousSink;
};

TEST_F(DelayManagerTest, TheUnitButtonCyclesTheUnitOfTheBoxesAndTheSurfacesLabels)
{
    // atOpening is the unit button's picture id just after opening; normal and hover are unit 0's
    // picture ids, to which the unit number is added.
    struct Case {
        bool chinese;
        UINT atOpening, normal, hover;
    };
    for (const Case& c : { Case { false, 8970, 8970, 8973 }, Case { true, 449, 8976, 8979 } }) {
        SCOPED_TRACE(c.chinese ? "Chinese" : "English");
        g_bChineseUI = c.chinese ? 1 : 0;
        g_nDelayUnit = 0;
        view.positionLabels.clear();
        // A stored 48 reads 1.000 at unit 0, so every box starts at 1.000.
        SetPosition(0, { 48, 48, 48, 48, 48, 48 });
        Open();
        EXPECT_EQ(Boxes(), std::vector<std::string>(6, "1.000"));
        CXPButton& unit = Item<CXPButton>(dly::kUnitButton);
        EXPECT_EQ(unit.CurrentBitmapId(), c.atOpening);
        const struct {
            int unit;
            const char* text;
        } steps[] = { { 1, "35" }, { 2, "14" }, { 0, "1.000" } };
        for (const auto& s : steps) {
            ClickOn(dly::kUnitButton);
            EXPECT_EQ(g_nDelayUnit, s.unit);
            EXPECT_EQ(Boxes(), std::vector<std::string>(6, s.text)) << s.unit;
            // The pointer may still rest over the button after the click, so either the normal or
            // the hover picture of the new unit is accepted.
            EXPECT_EQ(unit.CurrentBitmapId() == c.normal + static_cast<UINT>(s.unit)
                    || unit.CurrentBitmapId() == c.hover + static_cast<UINT>(s.unit),
                true)
                << unit.CurrentBitmapId();
        }
        // The surface's labels were refreshed after each change, in the new unit.
        const std::vector<std::string> labels(6, "delay 48");
        // One refresh per click, each tagged with the new unit and carrying all six labels built
        // from the stored 48.
        EXPECT_EQ(view.positionLabels,
            (std::vector<RecordingMainView::PositionLabels> { { 1, labels }, { 2, labels }, { 0, labels } }));
        EXPECT_TRUE(view.delaysSet.empty()); // the values stay
    }
}

TEST_F(DelayManagerTest, ABoxSetsItsOutputsDelayAtOnceAndCancelKeepsIt)
{
    // Output 5 is linked to output 4 and linking is on, to show that a delay still reaches only
    // its own output.
    g_bLinkSynced = 1;
    g_nLinkGroup[5] = g_nLinkGroup[4];
    Make();
    const int result = harness::RunModal(*dlg, [&] {
        // Typing 2 at unit 0 stores 2 × 48 = 96 for output 4, which reaches the view as a single
        // delay change.
        TypeAndEnter(dly::kFirstBox + 4, QStringLiteral("2"));
        EXPECT_EQ(view.delaysSet, (std::vector<RecordingMainView::DelaySet> { { 96, 4 } }));
        EXPECT_EQ(data->GetOutput(4)->GetDelay(), 96);
        EXPECT_EQ(data->GetOutput(4)->GetGainGroupStamp(), 1);
        EXPECT_EQ(data->GetOutput(5)->GetDelay(), 0); // delays are never copied to the group
        EXPECT_TRUE(dlg->IsWindowVisible());
        // Cancel closes the dialog but does not undo the delay that was already applied.
        ClickOn(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(data->GetOutput(4)->GetDelay(), 96);
    EXPECT_EQ(view.delaysSet.size(), 1u);
}

TEST_F(DelayManagerTest, EnterAndEscapeCommitTheBoxAndNeverClose)
{
    Make();
    bool open = false;
    const int result = harness::RunModal(*dlg, [&] {
        // Enter commits 1 to box 1 as 48; Escape then commits the typed 0.5 to box 2 as 24, and
        // neither key closes the dialog.
        TypeAndEnter(dly::kFirstBox + 1, QStringLiteral("1"));
        CWnd& box = Item(dly::kFirstBox + 2);
        box.SetFocus();
        QApplication::processEvents();
        harness::TypeText(box, QStringLiteral("0.5"));
        harness::KeyClick(box, Qt::Key_Escape);
        QApplication::processEvents();
        // Read inside the modal loop, because the window is gone once OK ends it.
        open = dlg->IsWindowVisible() != FALSE;
        ClickOn(IDOK);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(view.delaysSet, (std::vector<RecordingMainView::DelaySet> { { 48, 1 }, { 24, 2 } }));
}

TEST_F(DelayManagerTest, APositionButtonSelectsAnotherPositionOnlyAndShowsItsDelays)
{
    SetPosition(1, { 1, 2, 3, 4, 5, 6 });
    SetPosition(2, { 480, 0, 96, 48, 960, 24 });
    SetCurrent(1);
    Open();
    EXPECT_EQ(PositionChecks(), (std::vector<BOOL> { FALSE, TRUE, FALSE, FALSE }));
    // Clicking the position that is already current selects nothing and sends nothing.
    ClickOn(dly::kFirstPosition + 1);
    EXPECT_TRUE(view.positionsSelected.empty());
    EXPECT_TRUE(view.sent.empty());

    // Another position is selected through the view, which sends one SYS_SETUP message, and the
    // boxes load that position's delays: 480 reads 10.000, 96 reads 2.000 and 24 reads 0.500.
    ClickOn(dly::kFirstPosition + 2);
    EXPECT_EQ(view.positionsSelected, std::vector<int> { 2 });
    ASSERT_EQ(view.sent.size(), 1u);
    EXPECT_EQ(view.sent[0].item, SYS_SETUP);
    EXPECT_EQ(PositionChecks(), (std::vector<BOOL> { FALSE, FALSE, TRUE, FALSE }));
    EXPECT_EQ(Boxes(), (std::vector<std::string> { "10.000", "0.000", "2.000", "1.000", "20.000", "0.500" }));
    // Showing a position's stored delays sets no output's delay.
    EXPECT_TRUE(view.delaysSet.empty());
}

TEST_F(DelayManagerTest, OpeningAModeFileShowsItsPositionAndDelays)
{
    Open();
    // The hook writes position 3 and makes it current, as a loaded file would, so the dialog must
    // reread the positions after the load.
    view.onLoadModeFile = [] {
        SetPosition(3, { 24, 48, 72, 96, 120, 144 });
        SetCurrent(3);
    };
    ClickOn(dly::kOpenModeFile);
    EXPECT_EQ(view.modeFileLoads, 1);
    EXPECT_EQ(PositionChecks(), (std::vector<BOOL> { FALSE, FALSE, FALSE, TRUE }));
    EXPECT_EQ(Boxes(), (std::vector<std::string> { "0.500", "1.000", "1.500", "2.000", "2.500", "3.000" }));
    // Saving calls only the save and does not load again.
    ClickOn(dly::kSaveModeFile);
    EXPECT_EQ(view.modeFileSaves, 1);
    EXPECT_EQ(view.modeFileLoads, 1);
}

TEST_F(DelayManagerTest, StoredValuesOutOfRangeShowTheNearestWithoutAMessage)
{
    // 1000 and 32767 lie above the largest shown value, 960 (20.000), and -5 lies below 0, so each
    // one reads as the nearest bound.
    SetPosition(3, { 1000, -5, 960, 0, 32767, 48 });
    // A current position past the four buttons checks the last button, position 3.
    SetCurrent(9);
    const auto delays = [&] {
        std::vector<int> all;
        for (int k = 0; k < 10; ++k)
            all.push_back(data->GetOutput(k)->GetDelay());
        return all;
    };
    const std::vector<int> before = delays();
    Open();
    EXPECT_EQ(PositionChecks(), (std::vector<BOOL> { FALSE, FALSE, FALSE, TRUE }));
    EXPECT_EQ(Boxes(), (std::vector<std::string> { "20.000", "0.000", "20.000", "0.000", "20.000", "1.000" }));
    EXPECT_EQ(messages, std::vector<std::string> {});
    // Showing clamped values writes nothing back to the outputs and sends no delay change.
    EXPECT_EQ(delays(), before);
    EXPECT_TRUE(view.delaysSet.empty());
}

TEST_F(DelayManagerTest, RendersItsPicturesInBothLanguages)
{
    // Picture ids with the size each must load at; 362 and 363 are the English and Chinese
    // backgrounds used below.
    const std::pair<UINT, QSize> images[] = {
        { 362, { 540, 456 } },
        { 363, { 540, 456 } },
        { 379, { 20, 20 } },
        { 380, { 20, 20 } },
        { 381, { 20, 20 } },
        { 448, { 64, 22 } },
        { 449, { 64, 22 } },
    };
    for (const auto& [id, size] : images)
        EXPECT_EQ(LoadBitmapResource(id).size(), size) << id;
    // Two sets of six button pictures, starting at 3360 and at 3370, all 110 by 26.
    for (UINT base : { 3360u, 3370u })
        for (UINT id = base; id < base + 6; ++id)
            EXPECT_EQ(LoadBitmapResource(id).size(), QSize(110, 26)) << id;
    for (UINT id = 3380; id <= 3387; ++id)
        EXPECT_EQ(LoadBitmapResource(id).size(), QSize(110, 26)) << id;
    for (UINT id = 8970; id <= 8981; ++id)
        EXPECT_EQ(LoadBitmapResource(id).size(), QSize(64, 22)) << id;

    for (const int chinese : { 0, 1 }) {
        SCOPED_TRACE(chinese);
        g_bChineseUI = chinese;
        Open();
        EXPECT_EQ(dlg->GetWindowText(), chinese ? "延时管理" : "Delay Manager");
        CRect client;
        dlg->GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 540, 456));
        CRect frame;
        dlg->GetWindowRect(&frame);
        EXPECT_EQ(frame.TopLeft(), CPoint(10, 30));
        // The sixth spin is hidden while the fifth is shown.
        EXPECT_FALSE(Item(dly::kFirstSpin + 5).IsWindowVisible());
        EXPECT_TRUE(Item(dly::kFirstSpin + 4).IsWindowVisible());
        // The window shows its background where no control sits: the title's corner.
        const QImage shown = dlg->GetWidget()->grab().toImage();
        const QImage background = LoadBitmapResource(chinese ? 363 : 362);
        ASSERT_FALSE(shown.isNull());
        int same = 0;
        // Compares a 118 by 28 area of the title's corner, so all 28 × 118 = 3304 pixels must
        // match the background.
        for (int y = 8; y < 36; ++y)
            for (int x = 12; x < 130; ++x)
                same += harness::PixelOf(shown, x, y) == harness::PixelOf(background, x, y) ? 1 : 0;
        EXPECT_EQ(same, 28 * 118);
        // The buttons take their pictures' sizes.
        CRect ok;
        Item(IDOK).GetWindowRect(&ok);
        EXPECT_EQ(ok.Size(), CSize(110, 26));
        // The OK button's normal picture depends on the language: 3383 in English, 3387 in
        // Chinese.
        const UINT okNormal = chinese ? 3387 : 3383;
        EXPECT_EQ(Item<CXPButton>(IDOK).CurrentBitmapId(), okNormal);
        EXPECT_EQ(Item<CXPButton>(dly::kOpenModeFile).CurrentBitmapId(), chinese ? 3372u : 3362u);
        // Destroyed before the next language opens a new dialog.
        dlg.reset();
    }
}

} // namespace
