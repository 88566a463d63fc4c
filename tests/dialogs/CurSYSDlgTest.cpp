// The limiter settings dialog: what it shows when it opens, its changes
// reaching the output and its link group, the keys that never close it, the
// source list, its texts in both languages and its background.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>

#include "controls/ControlMessages.h"
#include "controls/SharedDrawing.h"
#include "dialogs/CurSYSDlg.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "platform/ui/ComboBox.h"
#include "res/UiResources.h"
#include "tests/support/WindowHarness.h"

namespace
{

namespace lim = res::limiter;

// Fixture for the limiter dialog tests. Each test starts from the default data loaded from
// g_DeviceImage, with every output in its own link group, sync off and English texts. Every
// control message is collected in `messages`.
class LimiterSettingsTest : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        // Resources and the shared drawing objects are set up before any dialog is created.
        // ResetGlobals runs before the model loads, so the model reads the default image and not
        // what an earlier test left behind.
        res::RegisterUiResources();
        CreateSharedDrawingObjects();
        ResetGlobals();
        // The previous sink is kept so TearDown can put it back. The lambda captures this, so it
        // must not outlive the fixture.
        m_previousSink = SetControlMessageSink([this](const std::string& text) { messages.push_back(text); });
        data = std::make_unique<CKTV_Data>();
        data->LoadFromImage(&g_DeviceImage, 0);
    }
    void TearDown() override
    {
        // The dialog goes first because it holds a raw pointer to `data` through m_pData.
        dlg.reset();
        data.reset();
        // The sink is restored before the fixture dies, so no message can reach the destroyed
        // `messages` vector.
        SetControlMessageSink(m_previousSink);
        QCoreApplication::processEvents(); // re-arms the spins' range message
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        InitDefaultData();
        // Sets g_nLinkGroup[k] = k, so no two outputs share a group until a test gives them equal
        // entries.
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
    }
    // The model pointer is set before Create, because the first test reads the outputs' values
    // from the boxes right after Open. An ASSERT failure here returns only from Open, not from the
    // test.
    void Open()
    {
        dlg = std::make_unique<CCurSYSDlg>();
        dlg->m_pData = data.get();
        ASSERT_TRUE(dlg->Create(lim::kTemplate, nullptr));
        harness::ShowActive(*dlg);
    }
    CWnd& Item(UINT id)
    {
        CWnd* w = dlg->GetDlgItem(static_cast<int>(id));
        EXPECT_NE(w, nullptr) << id;
        return *w;
    }
    // The hidden controls shown, so that a test can type and click into them.
    CWnd& Revealed(UINT id)
    {
        CWnd& w = Item(id);
        w.ShowWindow(SW_SHOW);
        return w;
    }
    std::string Text(UINT id) { return Item(id).GetWindowText(); }
    // A dynamic_cast to a reference throws std::bad_cast if the item is not a combo box.
    CComboBox& List(UINT id) { return dynamic_cast<CComboBox&>(Item(id)); }
    std::vector<std::string> Entries(UINT id)
    {
        // The vector is sized from the list's count, then each slot is filled by its index.
        std::vector<std::string> entries(static_cast<size_t>(List(id).GetCount()));
        for (size_t i = 0; i < entries.size(); ++i)
            List(id).GetLBText(static_cast<int>(i), entries[i]);
        return entries;
    }
    CKTV_OutData& Out(int k) { return *data->GetOutput(k); }
    // The box typed over, then Enter.
    void TypeAndEnter(UINT boxId, const QString& text)
    {
        CWnd& box = Revealed(boxId);
        box.SetFocus();
        QApplication::processEvents();
        harness::TypeText(box, text);
        harness::KeyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    // The four stored limiter fields of one output. The defaulted == lets two whole snapshots be
    // compared at once.
    struct Limiter {
        int threshold, attack, release, stamp;
        bool operator==(const Limiter&) const = default;
    };
    std::vector<Limiter> Limiters()
    {
        std::vector<Limiter> all;
        // Reads all 10 outputs, more than the lim::kOutputs the dialog shows. This lets a test see
        // changes to outputs the dialog never displays, such as output 7.
        for (int k = 0; k < 10; ++k)
            all.push_back({ Out(k).GetLimitThreshold(), Out(k).GetLimitAttack(), Out(k).GetLimitRelease(),
                Out(k).GetLimiterStamp() });
        return all;
    }

    std::unique_ptr<CKTV_Data> data;
    std::unique_ptr<CCurSYSDlg> dlg;
    std::vector<std::string> messages;

private:
    ControlMessageSink m_previousSink;
};

// The stored values map to the shown texts as follows. A threshold of 0 reads -30.0dBu, 250 reads
// -5.0dBu, 300 reads 0.0dBu and 360 reads 6.0dBu; anything above 360 shows as 6.0dBu. An attack of
// 106 or more shows 100ms. A release of 0 to 5 selects that entry, and a larger one selects
// nothing (-1).
TEST_F(LimiterSettingsTest, OpeningShowsEachOutputsCurrentValuesWithinTheControlsRanges)
{
    struct Case {
        int threshold, attack, release;
        const char* thresholdText;
        const char* attackText;
        int selection;
    };
    // One case per shown output, so case k goes to output k and to the controls at each first id
    // plus k.
    const Case cases[lim::kOutputs] = {
        { 250, 2, 3, "-5.0dBu", "0.5ms", 3 },
        { 0, 0, 0, "-30.0dBu", "0.3ms", 0 },
        { 360, 106, 5, "6.0dBu", "100ms", 5 },
        { 1386, 10, 6, "6.0dBu", "4ms", -1 }, // the default threshold step, a release past the list
        { 361, 107, 255, "6.0dBu", "100ms", -1 },
        { 300, 7, 1, "0.0dBu", "1ms", 1 },
    };
    for (int k = 0; k < lim::kOutputs; ++k) {
        const Case& c = cases[k];
        Out(k).SetLimitThreshold(static_cast<WORD>(c.threshold));
        Out(k).SetLimitAttack(static_cast<BYTE>(c.attack));
        Out(k).SetLimitRelease(static_cast<BYTE>(c.release));
    }
    const std::vector<Limiter> before = Limiters();
    Open();
    for (int k = 0; k < lim::kOutputs; ++k) {
        SCOPED_TRACE(k);
        const UINT n = static_cast<UINT>(k);
        EXPECT_EQ(Text(lim::kFirstThresholdBox + n), cases[k].thresholdText);
        EXPECT_EQ(Text(lim::kFirstAttackBox + n), cases[k].attackText);
        EXPECT_EQ(List(lim::kFirstReleaseList + n).GetCurSel(), cases[k].selection);
        EXPECT_EQ(Entries(lim::kFirstReleaseList + n),
            (std::vector<std::string> { "Atk * 2", "Atk * 4", "Atk * 6", "Atk * 8", "Atk * 16", "Atk * 32" }));
    }
    // Out-of-range values at opening raise no range message from the controls.
    EXPECT_EQ(messages, std::vector<std::string> {}); // no range message
    EXPECT_EQ(Limiters(), before); // shown clamped, kept as stored

    // The output keeps its value until its control changes it.
    TypeAndEnter(lim::kFirstThresholdBox + 3, QStringLiteral("-10"));
    // -10 typed is stored as 200. This fits the table above, where each step is 0.1 dB counted up
    // from -30 dBu: (-10 + 30) × 10 = 200.
    EXPECT_EQ(Out(3).GetLimitThreshold(), 200);
}

TEST_F(LimiterSettingsTest, AChangeReachesTheGroupsModelAndControlsPendingWhenSynchronised)
{
    // Output 1 gets output 0's group and output 7 gets output 2's, so each pair should move
    // together.
    g_bLinkSynced = 1;
    g_nLinkGroup[1] = g_nLinkGroup[0];
    g_nLinkGroup[7] = g_nLinkGroup[2];
    Open();

    TypeAndEnter(lim::kFirstThresholdBox, QStringLiteral("-5"));
    EXPECT_EQ(Out(0).GetLimitThreshold(), 250);
    EXPECT_EQ(Out(1).GetLimitThreshold(), 250);
    // The linked output's shown box follows the change as well as its model value.
    EXPECT_EQ(Text(lim::kFirstThresholdBox + 1), "-5.0dBu");

    ASSERT_EQ(Out(0).GetLimitAttack(), 0);
    // The spin is shown as well as its box, so the Up key in the box steps the value through the
    // spin.
    Revealed(lim::kFirstAttackSpin);
    CWnd& attackBox = Revealed(lim::kFirstAttackBox);
    attackBox.SetFocus();
    QApplication::processEvents();
    harness::KeyClick(attackBox, Qt::Key_Up); // the spin's arrow key, in its box
    QApplication::processEvents();
    // One Up step takes the attack from 0 to 1. The linked box then reads 0.4ms, one step above
    // the 0.3ms shown for 0.
    EXPECT_EQ(Out(0).GetLimitAttack(), 1);
    EXPECT_EQ(Out(1).GetLimitAttack(), 1);
    EXPECT_EQ(Text(lim::kFirstAttackBox + 1), "0.4ms");

    CComboBox& release = List(lim::kFirstReleaseList);
    Revealed(lim::kFirstReleaseList).SetFocus();
    QApplication::processEvents();
    // The default release is entry 0, so one Down press should select entry 1.
    ASSERT_EQ(release.GetCurSel(), 0);
    harness::KeyClick(release, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Out(0).GetLimitRelease(), 1);
    EXPECT_EQ(Out(1).GetLimitRelease(), 1);
    EXPECT_EQ(List(lim::kFirstReleaseList + 1).GetCurSel(), 1);
    EXPECT_EQ(Out(0).GetLimiterStamp(), 1);
    EXPECT_EQ(Out(1).GetLimiterStamp(), 1);

    // Output 2 with output 7, which the dialog does not show: the model only.
    const std::vector<Limiter> before = Limiters();
    // 1.5 typed is stored as 315, which is (1.5 + 30) × 10. It reaches output 7 even though output
    // 7 has no control in the dialog.
    TypeAndEnter(lim::kFirstThresholdBox + 2, QStringLiteral("1.5"));
    EXPECT_EQ(Out(2).GetLimitThreshold(), 315);
    EXPECT_EQ(Out(7).GetLimitThreshold(), 315);
    EXPECT_EQ(Out(7).GetLimiterStamp(), 1);
    for (const int k : { 0, 1, 3, 4, 5 })
        EXPECT_EQ(Limiters()[static_cast<size_t>(k)], before[static_cast<size_t>(k)]) << k;
    for (const int k : { 3, 4, 5 })
        EXPECT_EQ(Text(lim::kFirstThresholdBox + static_cast<UINT>(k)), "6.0dBu") << k; // the default, clamped
}

TEST_F(LimiterSettingsTest, EnterAndEscapeCommitTheBoxAndNeverClose)
{
    int result = 0;
    // There is no Open here. RunModal creates and runs the dialog, and the lambda runs while the
    // modal loop is active.
    dlg = std::make_unique<CCurSYSDlg>();
    dlg->m_pData = data.get();
    bool openAfterKeys = false;
    result = harness::RunModal(*dlg, [&] {
        // -20 is stored as 100, which is (-20 + 30) × 10. Enter commits the value and leaves the
        // dialog open.
        TypeAndEnter(lim::kFirstThresholdBox + 4, QStringLiteral("-20"));
        EXPECT_EQ(Out(4).GetLimitThreshold(), 100);
        CWnd& attack = Revealed(lim::kFirstAttackBox + 4);
        attack.SetFocus();
        QApplication::processEvents();
        harness::TypeText(attack, QStringLiteral("50"));
        harness::KeyClick(attack, Qt::Key_Escape);
        QApplication::processEvents();
        // Escape commits the typed 50 as stored step 56 and moves focus off the box; the dialog
        // stays open.
        EXPECT_EQ(Out(4).GetLimitAttack(), 56);
        EXPECT_NE(CWnd::GetFocus(), &attack);
        openAfterKeys = dlg->IsWindowVisible() != FALSE;
        // Only the system close command ends the run, and it returns IDCANCEL.
        dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(LimiterSettingsTest, ChoosingASourceChangesNothing)
{
    g_bLinkSynced = 1;
    Open();
    const std::vector<Limiter> before = Limiters();
    // A copy of the system block, compared afterwards to show that choosing a source writes
    // nothing there either.
    const auto system = g_SystemBlock;
    CComboBox& source = List(lim::kSourceList);
    EXPECT_TRUE(source.IsWindowVisible());
    source.SetFocus();
    QApplication::processEvents();
    // The opened list holds two entries, so two Down presses end on the last one. This is true
    // whether the list opens with no selection or on its first entry.
    harness::KeyClick(source, Qt::Key_Down);
    harness::KeyClick(source, Qt::Key_Down);
    QApplication::processEvents();
    std::string chosen;
    source.GetLBText(source.GetCurSel(), chosen);
    EXPECT_EQ(chosen, "Hi.Level");
    EXPECT_EQ(Limiters(), before);
    EXPECT_EQ(g_SystemBlock, system);
}

TEST_F(LimiterSettingsTest, TextsAndSourceListsFollowTheLanguage)
{
    struct Case {
        bool chinese;
        const char* caption;
        const char* source;
        std::vector<std::string> sources, three;
        std::vector<std::string> groups, labels;
    };
    const Case cases[] = {
        { false, "Limiter", "Source", { "AUX", "Hi.Level" }, { "AUX", "Hi.Level", "Phone" },
            { "Front.Left", "Front.Right", "Rear.Left", "Rear.Right", "Center", "Sub" },
            { "DBu", "At.Time", "Re.Time", "DBu", "At.Time", "Re.Time" } },
        { true, "设置", "音源", { "AUX", "高电平" }, { "AUX", "高电平", "蓝牙" },
            { "前左", "前右", "后左", "后右", "中置", "超低" },
            { "限幅电平", "响应时间", "释放时间", "限幅电平", "响应时间", "释放时间" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The language is set before Open because the texts are chosen when the dialog is created.
        // Each Open replaces the previous dialog.
        g_bChineseUI = c.chinese ? 1 : 0;
        Open();
        EXPECT_EQ(dlg->GetWindowText(), c.caption);
        EXPECT_EQ(Text(lim::kSourceLabel), c.source);
        EXPECT_TRUE(Item(lim::kSourceLabel).IsWindowVisible());
        EXPECT_EQ(Entries(lim::kSourceList), c.sources);
        for (int k = 0; k < lim::kOutputs; ++k) {
            EXPECT_EQ(Text(lim::kFirstGroup + static_cast<UINT>(k)), c.groups[static_cast<size_t>(k)]);
            // The group boxes and threshold boxes start hidden, which is why the other tests
            // reveal them before typing.
            EXPECT_FALSE(Item(lim::kFirstGroup + static_cast<UINT>(k)).IsWindowVisible());
            EXPECT_FALSE(Item(lim::kFirstThresholdBox + static_cast<UINT>(k)).IsWindowVisible());
        }
        for (int i = 0; i < lim::kLabels; ++i)
            EXPECT_EQ(Text(lim::kFirstLabel + static_cast<UINT>(i)), c.labels[static_cast<size_t>(i)]);
        // At opening the list holds two sources. FillSourceList(FALSE) fills it with three, and
        // TRUE adds "NULL" as a fourth.
        dlg->FillSourceList(FALSE);
        EXPECT_EQ(Entries(lim::kSourceList), c.three);
        dlg->FillSourceList(TRUE);
        std::vector<std::string> four = c.three;
        four.push_back("NULL");
        EXPECT_EQ(Entries(lim::kSourceList), four);
    }
}

TEST_F(LimiterSettingsTest, RendersOnTheSharedBackgroundInBothLanguages)
{
    for (const int chinese : { 0, 1 }) {
        SCOPED_TRACE(chinese);
        g_bChineseUI = chinese;
        Open();
        const QImage image = dlg->GetWidget()->grab().toImage();
        ASSERT_FALSE(image.isNull());
        CRect label;
        Item(lim::kSourceLabel).GetWindowRect(&label);
        // The label's rectangle is converted from screen to client coordinates, so it can index
        // the pixels grabbed from the dialog's widget.
        dlg->ScreenToClient(&label);
        // Below the source row the dialog shows its background only.
        EXPECT_EQ(harness::PixelOf(image, 4, image.height() - 4), kBackgroundColor);
        // The label's text is drawn: some pixel of its box differs from the ground.
        bool inked = false;
        // The scan stops at the first pixel that differs from the background.
        for (int y = label.top; y < label.bottom && !inked; ++y)
            for (int x = label.left; x < label.right && !inked; ++x)
                inked = harness::PixelOf(image, x, y) != kBackgroundColor;
        EXPECT_TRUE(inked);
    }
}

} // namespace
