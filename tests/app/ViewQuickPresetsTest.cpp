// The quick-preset popup and the scene manager, opened by the view, against
// the in-process emulator: a quick store names the processor's preset by its
// number and stores the current settings there; a delete clears only the name;
// the scene manager stores its named preset.

#include <QTimer>
#include <algorithm>
#include <vector>

#include "ViewLinkFixture.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/ProgramDlg.h"
#include "dialogs/SourceChangeDlg.h"
#include "image/DeviceImage.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"
#include "res/SceneManagerTemplate.h"

namespace
{

using ViewQuickPresets = ViewLinkFixture;

std::vector<BYTE> NameOf(PresetImage preset)
{
    const auto header = preset.Header();
    return { header.begin(), header.begin() + static_cast<std::ptrdiff_t>(image::kPresetNameSize) };
}

std::vector<BYTE> Field(const std::string& text)
{
    std::vector<BYTE> field(image::kPresetNameSize, 0);
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

TEST_F(ViewQuickPresets, StoringQuickPresetThreeNamesItThreeAndDeletingTwoClearsOnlyItsName)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    const PresetImage presetTwo = emulator.Preset(2);
    view.m_pData->GetOutput(4)->SetGain(17);

    view.SendMessage(WM_COMMAND, 8805);
    auto* popup = dynamic_cast<CSourceChangeDlg*>(view.QuickPresets());
    ASSERT_NE(popup, nullptr);
    popup->SendMessage(WM_COMMAND, 707); // store quick preset 3
    ASSERT_TRUE(Run([&] { return NameOf(emulator.Preset(3)) == Field("3") && !g_bBatchBusy.load(); }));
    ASSERT_TRUE(Run([&] { return bytes::GetU16(&emulator.Preset(3).Output(4)[image::out::kGain]) == 17; }));

    m_services.AnswerMessageBox(IDOK);
    popup->SendMessage(WM_COMMAND, 705); // delete quick preset 2
    ASSERT_TRUE(Run([&] { return NameOf(emulator.Preset(2)) == Field(""); }));
    PresetImage expected = presetTwo;
    std::fill_n(expected.Header().begin(), image::kPresetNameSize, BYTE { 0 });
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), emulator.Preset(2).bytes.begin()))
        << "only the name changes";

    // The close box: the view destroys the popup once.
    view.SendMessage(WM_SOURCECHANGEDLG_CLOSED, 0, 0);
    EXPECT_EQ(view.QuickPresets(), nullptr);
}

TEST_F(ViewQuickPresets, TheSceneManagerStoresItsNamedPresetOnTheProcessor)
{
    CVelmarView& view = Start();
    ASSERT_TRUE(RunToSynced());
    view.m_pData->GetOutput(2)->SetGain(19);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* scene = dynamic_cast<CProgramDlg*>(g_pModalOwner);
        ASSERT_NE(scene, nullptr);
        ran = true;
        scene->GetDlgItem(static_cast<int>(res::scene::kNameEdit))->SetWindowText("Ballads");
        scene->SendMessage(WM_COMMAND, res::scene::kStore); // preset 1, the current one
        EXPECT_TRUE(Run([&] { return NameOf(emulator.Preset(1)) == Field("Ballads") && !g_bBatchBusy.load(); }));
        EXPECT_TRUE(scene->IsWindowEnabled()) << "the batch's end enables it again";
        scene->EndDialog(IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, 8801);
    ASSERT_TRUE(ran);
    EXPECT_EQ(bytes::GetU16(&emulator.Preset(1).Output(2)[image::out::kGain]), 19);
    EXPECT_EQ(g_pModalOwner, nullptr);
}

} // namespace
