// The level grid's cells: edits from sliders and value boxes reach the
// outputs' level bytes and stamps, the refresh from the model, and Enter.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/controls/WindowTestSupport.h"
#include "tests/dialogs/LevelGridFixture.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace gridtest
{
namespace
{

// Fixture that opens the grid over output 3 loaded with known, all-different level bytes, plus
// helpers that drive single cells the way user input does.
class LevelGridCells : public LevelGridFixture
{
protected:
    // Output 3's level bytes 0..11 in the image before the grid opens.
    static constexpr std::array<BYTE, 12> kOutput3 { 10, 20, 30, 40, 50, 60, 65, 75, 11, 22, 33, 44 };

    // Writes the bytes into the image, reloads the model from it, and only then opens the grid, so
    // the grid's first fill already shows them.
    void OpenWithOutput3()
    {
        for (int p = 0; p < 12; ++p)
            SetImageLevel(3, p, kOutput3[static_cast<std::size_t>(p)]);
        Reload();
        Open();
    }
    // What a slider posts after a drag, a key or a wheel step, delivered.
    void MoveSlider(int g, int p, int value)
    {
        // The value is set on the slider and also carried as the message's LPARAM, so the handler
        // finds it whichever of the two it reads.
        Slider(g, p).SetValue(value);
        dlg->SendMessage(WM_SLIDER_MOVED, grid::SliderId(g, p), static_cast<LPARAM>(value));
    }
    // Focus to the box, the text typed over its selection, the focus to another box.
    void TypeIntoBox(int g, int p, const QString& text)
    {
        // Focusing the box first makes the typed text replace its selected contents.
        Box(g, p).SetFocus();
        QApplication::processEvents();
        // With empty text nothing is typed, so the box keeps its shown value and only the focus
        // change happens.
        if (!text.isEmpty())
            TypeText(Box(g, p), text);
        // Moving the focus away is what commits the box; output 0's box hands the focus to output
        // 1's, so the focus always leaves the edited box.
        Box(g == 0 ? 1 : 0, 0).SetFocus();
        QApplication::processEvents();
    }
    void PressEnter()
    {
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Press and release both go to the widget that holds the focus; processEvents then runs
        // the focus move that the dialog makes in answer.
        QApplication::sendEvent(focus->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(focus->GetWidget(), &release);
        QApplication::processEvents();
    }
    int FocusedId() const
    {
        const CWnd* focus = CWnd::GetFocus();
        // 0 stands for no focused window.
        return focus != nullptr ? focus->GetDlgCtrlID() : 0;
    }
};

TEST_F(LevelGridCells, SliderMoveWritesItsByteAndStampsGroupAOnlyWhileSynchronised)
{
    // Runs synchronised first, then not; the end of each pass destroys the grid and clears the
    // refresh count and output 3's stamp A, so the second pass sees only its own write.
    for (const int synced : { 1, 0 }) {
        SCOPED_TRACE(synced ? "synchronised" : "not synchronised");
        g_bLinkSynced = synced;
        OpenWithOutput3();
        MoveSlider(3, 5, 70);
        EXPECT_EQ(Level(3, 5), 70);
        EXPECT_EQ(Box(3, 5).GetWindowText(), "70");
        // Stamp A is set only while synchronised, yet the byte, the box text and the single mix
        // refresh change in both passes.
        EXPECT_EQ(Out(3).GetLevelsAStamp() != 0, synced != 0);
        EXPECT_EQ(Out(3).GetLevelsBStamp(), 0);
        for (int p = 0; p < 12; ++p) {
            if (p != 5) {
                EXPECT_EQ(Level(3, p), kOutput3[static_cast<std::size_t>(p)]) << "position " << p;
            }
        }
        for (int g = 0; g < 10; ++g) {
            if (g != 3) {
                EXPECT_EQ(Out(g).GetLevelsAStamp(), 0) << "output " << g;
            }
        }
        EXPECT_EQ(view.mixRefreshes, 1);
        dlg.reset();
        view.mixRefreshes = 0;
        Out(3).SetLevelsAStamp(0);
    }
}

TEST_F(LevelGridCells, ChangeAtPosition9StoresByte9AndStampsGroupBOnly)
{
    g_bLinkSynced = 1;
    OpenWithOutput3();
    // Position 9 has no shown cell, so the change handler is called directly after the slider's
    // value is set.
    Slider(3, 9).SetValue(55); // a hidden cell, reached directly
    dlg->OnLevelChanged(grid::SliderId(3, 9));
    EXPECT_EQ(Level(3, 9), 55);
    EXPECT_NE(Out(3).GetLevelsBStamp(), 0);
    EXPECT_EQ(Out(3).GetLevelsAStamp(), 0);
    for (int p = 0; p < 12; ++p) {
        if (p != 9) {
            EXPECT_EQ(Level(3, p), kOutput3[static_cast<std::size_t>(p)]) << "position " << p;
        }
    }
}

TEST_F(LevelGridCells, ValueBoxCommitsTheTypedNumberHeldToTheRange)
{
    struct Row {
        const char* name;
        QString typed;
        BYTE level; // output 3, position 5 afterwards
        const char* shown;
        bool written;
    };
    // 250 is held to 100; "abc" and empty text leave the 60 that the slider set, and nothing is
    // written.
    const Row rows[] = {
        { "a number", "42", 42, "42", true },
        { "above the range", "250", 100, "100", true },
        { "no number", "abc", 60, "60", false },
        { "nothing typed", "", 60, "60", false },
    };
    g_bLinkSynced = 1;
    OpenWithOutput3();
    // Made active before the focus is moved between its boxes.
    ShowActive(*dlg);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Out(3).SetLevelsAStamp(0);
        MoveSlider(3, 5, 60);
        // Setting 60 through the slider stamps group A while synchronised, so the stamp and the
        // refresh count are cleared after it and measure only the typed text.
        Out(3).SetLevelsAStamp(0);
        view.mixRefreshes = 0;
        TypeIntoBox(3, 5, row.typed);
        EXPECT_EQ(Level(3, 5), row.level);
        EXPECT_EQ(Box(3, 5).GetWindowText(), row.shown);
        EXPECT_EQ(Slider(3, 5).GetValue(), row.level);
        EXPECT_EQ(Out(3).GetLevelsAStamp() != 0, row.written);
        EXPECT_EQ(view.mixRefreshes, row.written ? 1 : 0);
    }
}

TEST_F(LevelGridCells, KeyAndWheelStepsOfASliderReachTheModel)
{
    OpenWithOutput3();
    CBitmapSlider& slider = Slider(3, 2); // shows 30
    harness::KeyClick(slider, Qt::Key_Left); // reversed arrows: Left steps up
    // Delivers the move message the slider posted, which is what writes the model.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Level(3, 2), 31);
    EXPECT_EQ(Box(3, 2).GetWindowText(), "31");
    // Two notches down from 31 give 29.
    Wheel(slider, 120); // one notch away from the user steps down
    Wheel(slider, 120);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Level(3, 2), 29);
    EXPECT_EQ(Box(3, 2).GetWindowText(), "29");
}

TEST_F(LevelGridCells, ChangeAtOnePositionKeepsTheOtherBytesOfItsOutput)
{
    g_bLinkSynced = 1;
    OpenWithOutput3();
    // 150 lies above the grid's ceiling of 100, so the slider shows 100 while the model's byte
    // stays 150.
    SetImageLevel(3, 2, 150); // above the grid's range: shown as 100
    Reload();
    dlg->UpdateGrid();
    ASSERT_EQ(Slider(3, 2).GetValue(), 100);

    // Writing position 5 rewrites its group; the checks below show the other bytes, the 150
    // included, are taken from the model and not from the sliders.
    MoveSlider(3, 5, 70);
    EXPECT_EQ(Level(3, 2), 150);
    EXPECT_EQ(Level(3, 10), 33) << "positions 10 and 11 are never loaded into the grid";
    EXPECT_EQ(Level(3, 11), 44);

    // The clamped slider taking the focus re-sends its group but keeps the byte.
    Out(3).SetLevelsAStamp(0);
    ShowActive(*dlg);
    Slider(3, 2).SetFocus();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Level(3, 2), 150);
    EXPECT_NE(Out(3).GetLevelsAStamp(), 0);

    MoveSlider(3, 2, 90); // the user changes that cell
    // Once the user moves that cell, its new value replaces the 150.
    EXPECT_EQ(Level(3, 2), 90);
}

TEST_F(LevelGridCells, RefreshAfterAPresetReadShowsPositions0To9HeldToTheRange)
{
    g_bLinkSynced = 1;
    Open();
    const int before10 = Slider(4, 10).GetValue(), before11 = Slider(4, 11).GetValue();
    // Every byte gets its own value g * 10 + p + 1; output 4 position 3 holds 44, so a cell
    // showing another cell's byte would fail.
    for (int g = 0; g < 10; ++g)
        for (int p = 0; p < 12; ++p)
            SetImageLevel(g, p, static_cast<BYTE>(g * 10 + p + 1));
    SetImageLevel(7, 6, 150);
    Reload();
    dlg->UpdateGrid();
    for (int g = 0; g < 10; ++g)
        for (int p = 0; p < 10; ++p) {
            // Output 7 position 6 holds 150 and is expected at the ceiling of 100.
            const int expected = g == 7 && p == 6 ? 100 : g * 10 + p + 1;
            EXPECT_EQ(Slider(g, p).GetValue(), expected) << g << ", " << p;
            EXPECT_EQ(Box(g, p).GetWindowText(), std::to_string(expected)) << g << ", " << p;
        }
    // Positions 10 and 11 are not refreshed from the model.
    EXPECT_EQ(Slider(4, 10).GetValue(), before10);
    EXPECT_EQ(Slider(4, 11).GetValue(), before11);
    // A refresh from the model posts no control message, stamps no group, asks for no mix refresh
    // and leaves the clamped byte at 150.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Level(7, 6), 150);
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(Out(g).GetLevelsAStamp(), 0);
        EXPECT_EQ(Out(g).GetLevelsBStamp(), 0);
    }
    EXPECT_EQ(view.mixRefreshes, 0);
}

TEST_F(LevelGridCells, EnterCommitsTheBoxAndMovesOneShownBoxOn)
{
    g_bLinkSynced = 1;
    Open();
    ShowActive(*dlg);
    Box(0, 3).SetFocus();
    QApplication::processEvents();
    TypeText(Box(0, 3), QStringLiteral("33"));
    PressEnter();
    // Enter commits 33 and moves the focus to the box with id 2586.
    EXPECT_EQ(FocusedId(), 2586);
    EXPECT_EQ(Level(0, 3), 33);
    EXPECT_TRUE(dlg->IsWindowVisible()) << "Enter closes nothing";

    Box(9, 7).SetFocus(); // the last shown box
    QApplication::processEvents();
    PressEnter();
    // From the last shown box the focus wraps round to 2582, where the cycle below starts and
    // ends.
    EXPECT_EQ(FocusedId(), 2582);

    // Once round every shown box: 79 presses, no hidden box on the way.
    std::vector<int> visited;
    // 79 presses: 10 outputs by 8 positions give 80 shown boxes, less the one hidden box.
    for (int n = 0; n < 79; ++n) {
        PressEnter();
        visited.push_back(FocusedId());
        const CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->IsWindowVisible()) << FocusedId();
    }
    EXPECT_EQ(visited.back(), 2582);
    // Id 2656 must be met exactly once on the round, and the hidden box not at all.
    EXPECT_EQ(std::count(visited.begin(), visited.end(), 2656), 1);
    EXPECT_EQ(std::count(visited.begin(), visited.end(), static_cast<int>(grid::kHiddenBox)), 0);
}

TEST_F(LevelGridCells, TabAndEscapeNeitherMoveTheFocusNorClose)
{
    Open();
    ShowActive(*dlg);
    Box(2, 2).SetFocus();
    QApplication::processEvents();
    // Neither key moves the focus off the box or closes the grid.
    for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Escape }) {
        harness::KeyClick(Box(2, 2), key);
        QApplication::processEvents();
        EXPECT_EQ(FocusedId(), static_cast<int>(grid::BoxId(2, 2))) << key;
        EXPECT_TRUE(dlg->IsWindowVisible()) << key;
    }
}

TEST_F(LevelGridCells, CellsOfColumns10And11ChangeNothing)
{
    g_bLinkSynced = 1;
    Open();
    const auto before = [&] {
        std::vector<CKTV_OutData::Levels> all;
        for (int g = 0; g < 10; ++g)
            all.push_back(Out(g).GetLevels());
        return all;
    }();
    // Columns 10 and 11 lie beyond outputs 0..9; a slider change, a spin command and a box command
    // there must leave every output's bytes, stamps and the mix alone.
    for (const int g : { 10, 11 }) {
        Slider(g, 0).SetValue(80);
        dlg->OnLevelChanged(grid::SliderId(g, 0));
        dlg->SendMessage(WM_COMMAND, grid::SpinId(g, 3));
        dlg->SendMessage(WM_COMMAND, grid::BoxId(g, 11));
    }
    for (int g = 0; g < 10; ++g) {
        EXPECT_EQ(Out(g).GetLevels(), before[static_cast<std::size_t>(g)]) << g;
        EXPECT_EQ(Out(g).GetLevelsAStamp(), 0);
        EXPECT_EQ(Out(g).GetLevelsBStamp(), 0);
    }
    EXPECT_EQ(view.mixRefreshes, 0);
}

} // namespace
} // namespace gridtest
