// The quick-preset popup and the scene manager, opened by the view, against
// the in-process emulator: a quick store names the processor's preset by its
// number and stores the current settings there; a delete clears only the name.

#include <algorithm>
#include <vector>

#include "ViewLinkFixture.h"
#include "dialogs/SourceChangeDlg.h"
#include "image/DeviceImage.h"
#include "platform/core/ByteOrder.h"
#include "res/MessageIds.h"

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

} // namespace
