// The open level grid follows every road that changes the outputs' level
// bytes: the recall window's and the view's file loads, the read-backs of a
// recall, of the link's start and of a factory reset, and the roles and the
// crossover mode. Against the in-process emulator on the manual clock.

#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "ViewLinkFixture.h"
#include "controls/BitmapSlider.h"
#include "controls/NumSpin.h"
#include "controls/PresetDialogs.h"
#include "dialogs/SourceLoadDlg.h"
#include "model/VelmarDoc.h"
#include "res/LevelGridTemplate.h"
#include "res/PresetRecallTemplate.h"
#include "res/ResourceIds.h"

namespace
{

constexpr UINT kLevelGridButton = 3418;
constexpr UINT kConnectButton = 1413;
constexpr UINT kCrossoverModeList = 3966;
constexpr int kOutput = 2;
constexpr int kPosition = 1; // level group A
constexpr int kShown = 33; // what the grid shows before the road
constexpr int kLoaded = 77; // what a file or the processor holds

class ViewLevelGridTest : public ViewLinkFixture
{
protected:
    std::string Path(const std::string& name) const { return (m_files.path() + "/").toStdString() + name; }
    static int ModelLevel(CVelmarView& view)
    {
        return view.m_pData->GetOutput(kOutput)->GetLevels()[static_cast<std::size_t>(kPosition)];
    }
    static void SetModelLevel(CVelmarView& view, int level)
    {
        CKTV_OutData::Levels levels = view.m_pData->GetOutput(kOutput)->GetLevels();
        levels[static_cast<std::size_t>(kPosition)] = static_cast<BYTE>(level);
        view.m_pData->GetOutput(kOutput)->SetLevelsA(levels);
    }
    static int GridSlider(CVelmarView& view)
    {
        auto& slider
            = dynamic_cast<CBitmapSlider&>(*view.LevelGrid()->GetDlgItem(res::grid::SliderId(kOutput, kPosition)));
        return slider.GetValue();
    }
    static int GridSpin(CVelmarView& view)
    {
        auto& spin = dynamic_cast<CNumSpin&>(*view.LevelGrid()->GetDlgItem(res::grid::SpinId(kOutput, kPosition)));
        return spin.GetPos();
    }
    // The processor's live image (or preset n) with the level at kLoaded.
    void SetProcessorLevel(int preset)
    {
        PresetImage image = preset == 0 ? emulator.Live() : emulator.Preset(preset);
        image.Output(kOutput)[image::out::kLevelsA + kPosition] = kLoaded;
        if (preset == 0)
            emulator.SetLive(image);
        else
            emulator.SetPreset(preset, image);
    }
    // Preset and bank files of the current model with the level at kLoaded.
    void MakeFiles(CVelmarView& view)
    {
        const int level = ModelLevel(view);
        SetModelLevel(view, kLoaded);
        CVelmarDoc& doc = view.GetVelmarDoc();
        ASSERT_EQ(doc.SaveFile(DocFileKind::Preset, Path("loud.dsps")), DocFileResult::Ok);
        for (const char* name : { "loud.dspa", "loud.sxba" })
            ASSERT_EQ(doc.SaveFile(DocFileKind::Bank, Path(name)), DocFileResult::Ok);
        SetModelLevel(view, level);
    }
    // The recall window's open button picks the file.
    void OpenFromRecallWindow(CVelmarView& view, const std::string& file)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDialog*>(g_pSourceLoadWnd);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            m_services.AnswerFileDialog(Path(file));
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(res::recall::kOpenFileButton, BN_CLICKED), 0);
            if (dialog->GetSafeHwnd() != nullptr && dialog->GetResult() == 0)
                dialog->EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRESET_RECALL, 0), 0);
        EXPECT_TRUE(ran);
    }
    // A recall of preset n from the recall window, to the end of its read-back.
    void RecallPreset(CVelmarView& view, int n)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CDialog*>(g_pSourceLoadWnd);
            ASSERT_NE(dialog, nullptr);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(res::recall::kFirstSlot + n - 1, BN_CLICKED), 0);
            ASSERT_EQ(g_bLinkSynced.load(), 0);
            EXPECT_TRUE(RunToSynced());
            dialog->EndDialog(IDCANCEL);
        });
        view.SendMessage(WM_COMMAND, MAKEWPARAM(ID_PRESET_RECALL, 0), 0);
    }

    QTemporaryDir m_files;
};

TEST_F(ViewLevelGridTest, TheOpenGridShowsTheLevelsAfterEveryRoadThatChangesThem)
{
    struct Road {
        const char* name;
        // Changes the level; returns what the model then holds (-1: any value but kShown).
        std::function<int(CVelmarView&)> change;
    };
    const Road roads[] = {
        { "the recall window opens a preset file",
            [this](CVelmarView& v) {
                OpenFromRecallWindow(v, "loud.dsps");
                return kLoaded;
            } },
        { "the recall window opens a bank file",
            [this](CVelmarView& v) {
                OpenFromRecallWindow(v, "loud.dspa");
                return kLoaded;
            } },
        { "the view loads a preset file",
            [this](CVelmarView& v) {
                m_services.AnswerFileDialog(Path("loud.dsps"));
                EXPECT_EQ(v.CallLoadPresetFile(), 1);
                return kLoaded;
            } },
        { "the view loads a bank file",
            [this](CVelmarView& v) {
                m_services.AnswerFileDialog(Path("loud.sxba"));
                EXPECT_EQ(v.CallLoadAllPresetsFile(), 1);
                return kLoaded;
            } },
        { "a recall's read-back",
            [this](CVelmarView& v) {
                SetProcessorLevel(3);
                RecallPreset(v, 3);
                return kLoaded;
            } },
        { "the read-back of the next link's start",
            [this](CVelmarView& v) {
                v.SendMessage(WM_COMMAND, kConnectButton);
                EXPECT_EQ(v.m_bConnected, 0);
                SetProcessorLevel(0);
                v.SendMessage(WM_COMMAND, kConnectButton);
                EXPECT_TRUE(RunToSynced());
                return kLoaded;
            } },
        { "a factory reset's read-back",
            [this](CVelmarView& v) {
                EXPECT_TRUE(v.QueueFactoryReset());
                EXPECT_TRUE(RunToSynced());
                return static_cast<int>(emulator.Live().Output(kOutput)[image::out::kLevelsA + kPosition]);
            } },
        { "a role chosen for the output",
            [](CVelmarView& v) {
                v.SelectOutput(kOutput);
                v.SendMessage(WM_COMMAND, ID_ROLE_NONE); // "空": 25 on the first four level bytes
                return 25;
            } },
        { "a crossover mode",
            [](CVelmarView& v) {
                v.m_cbCrossoverMode.SetCurSel(1);
                v.SendMessage(WM_COMBOBTN_SELCHANGE, kCrossoverModeList, 1);
                return -1;
            } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Restart();
        CVelmarView& view = Start();
        ASSERT_TRUE(RunToSynced());
        MakeFiles(view);
        SetModelLevel(view, kShown);
        view.SendMessage(WM_COMMAND, kLevelGridButton);
        ASSERT_NE(view.LevelGrid(), nullptr);
        ASSERT_EQ(GridSlider(view), kShown);

        const int expected = road.change(view);
        const int level = ModelLevel(view);
        if (expected >= 0) {
            EXPECT_EQ(level, expected);
        }
        EXPECT_NE(level, kShown) << "the road changed the level";
        ASSERT_NE(view.LevelGrid(), nullptr);
        EXPECT_EQ(GridSlider(view), std::min(level, 100));
        EXPECT_EQ(GridSpin(view), std::min(level, 100));
        EXPECT_TRUE(shown.empty());
    }
}

} // namespace
