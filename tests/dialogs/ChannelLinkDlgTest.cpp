// The channel link dialogs: the source of linking all six outputs, the
// direction within a pair (its picture buttons as a radio pair, its close
// box, its caption by pair type and language), and their images.

#include <QImage>
#include <string>

#include "StandbyDialogFixture.h"
#include "controls/BitButton.h"
#include "dialogs/AllLinkDlg.h"
#include "dialogs/CHLinkDlg.h"
#include "platform/gdi/GdiObjects.h"
#include "res/ChannelLinkTemplates.h"
#include "res/SkinTable.h"

namespace
{

namespace lnk = res::chlink;
using ChannelLinkDlgTest = StandbyDialogTest;

int PictureChecked(CDialog& dlg, UINT id)
{
    // Gives -1 when the id names no CBitButton, so a wrong id shows up as -1 in the recorded
    // states.
    auto* button = dynamic_cast<CBitButton*>(dlg.GetDlgItem(static_cast<int>(id)));
    return button != nullptr ? button->GetCheck() : -1;
}

void Command(CDialog& dlg, UINT id)
{
    // This sends a BN_CLICKED command straight to the dialog and skips the button's own mouse
    // handling.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST_F(ChannelLinkDlgTest, AllLinkReturnsTheChosenSourceAndZeroUntouched)
{
    {
        CAll_Link_Dlg dlg;
        EXPECT_EQ(RunModal(dlg, [&] { Click(dlg, IDOK); }), IDOK);
        // Confirming without touching a radio leaves the source at 0, the first radio, which is
        // also checked on opening.
        EXPECT_EQ(dlg.m_nChoice, 0);
    }
    {
        CAll_Link_Dlg dlg;
        int afterClick = -1;
        EXPECT_EQ(RunModal(dlg,
                      [&] {
                          EXPECT_EQ(Checked(dlg, lnk::kFirstSourceRadio), 1);
                          // This relies on the source radio ids being consecutive: the fifth radio
                          // gives choice 4.
                          Click(dlg, lnk::kFirstSourceRadio + 4);
                          afterClick = dlg.m_nChoice;
                          Click(dlg, IDOK);
                      }),
            IDOK);
        // The choice is read right after the click, before OK, which shows the radio handler
        // updates m_nChoice and not only OK.
        EXPECT_EQ(afterClick, 4) << "a radio click reads the group at once";
        EXPECT_EQ(dlg.m_nChoice, 4);
    }
    {
        CAll_Link_Dlg dlg;
        EXPECT_EQ(RunModal(dlg, [&] { Click(dlg, IDCANCEL); }), IDCANCEL);
    }
}

TEST_F(ChannelLinkDlgTest, AllLinkTextsFollowTheLanguage)
{
    const struct {
        int chinese;
        const char* caption;
        const char* prompt;
        const char* first;
        const char* ok;
    } rows[] = {
        { 0, "Grouping of all channel", "Which channel data should be applied? ", "CH1.Front Left  be applied?", "OK" },
        { 1, "整车联调", "选择哪个通道为基准?", "以CH1前左为基准?", "确定" },
    };
    for (const auto& row : rows) {
        // g_bChineseUI is set before the dialog is constructed and run, so the texts are taken in
        // the chosen language.
        g_bChineseUI = row.chinese;
        CAll_Link_Dlg dlg;
        std::string caption, prompt, first, ok;
        RunModal(dlg, [&] {
            caption = dlg.GetWindowText();
            prompt = dlg.GetDlgItem(static_cast<int>(lnk::kAllPrompt))->GetWindowText();
            first = dlg.GetDlgItem(static_cast<int>(lnk::kFirstSourceRadio))->GetWindowText();
            ok = dlg.GetDlgItem(IDOK)->GetWindowText();
            Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(caption, row.caption);
        EXPECT_EQ(prompt, row.prompt);
        EXPECT_EQ(first, row.first);
        EXPECT_EQ(ok, row.ok);
    }
}

TEST_F(ChannelLinkDlgTest, PairChoicesActAsARadioPairAndOkReturnsTheChoice)
{
    CCH_Link_Dlg dlg;
    std::vector<std::string> states;
    auto record = [&] {
        // Each state reads "choice:LR", where L and R are the left and right picture buttons'
        // checks. From "0:10", repeating Left keeps it, and Right gives "1:01". A second Right
        // keeps "1:01", Left returns to "0:10", and the final Right before OK leaves the choice at
        // 1.
        states.push_back(std::to_string(dlg.m_nChoice) + ":" + std::to_string(PictureChecked(dlg, lnk::kLeftChoice))
            + std::to_string(PictureChecked(dlg, lnk::kRightChoice)));
    };
    const int result = RunModal(dlg, [&] {
        record();
        Command(dlg, lnk::kLeftChoice); // already checked: nothing
        record();
        Command(dlg, lnk::kRightChoice);
        record();
        Command(dlg, lnk::kRightChoice);
        record();
        Command(dlg, lnk::kLeftChoice);
        record();
        Command(dlg, lnk::kRightChoice);
        Command(dlg, lnk::kPairOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(states, (std::vector<std::string> { "0:10", "0:10", "1:01", "1:01", "0:10" }));
    EXPECT_EQ(dlg.m_nChoice, 1);
}

TEST_F(ChannelLinkDlgTest, PairCancelAndTheCloseBoxCancel)
{
    {
        CCH_Link_Dlg dlg;
        EXPECT_EQ(RunModal(dlg, [&] { Command(dlg, lnk::kPairCancel); }), IDCANCEL);
    }
    {
        CCH_Link_Dlg dlg;
        // WM_CLOSE from the close box must end the dialog with IDCANCEL, the same as the cancel
        // button.
        EXPECT_EQ(RunModal(dlg, [&] { dlg.SendMessage(WM_CLOSE); }), IDCANCEL);
    }
}

TEST_F(ChannelLinkDlgTest, PairCaptionFollowsTypeAndLanguage)
{
    // In English the caption depends on m_nType (0, 1 or 2); in Chinese all three types share one
    // caption.
    const struct {
        int chinese;
        int type;
        const char* caption;
    } rows[] = {
        { 0, 0, "Grouping of Front channel" },
        { 0, 1, "Grouping of Rear channel" },
        { 0, 2, "Grouping of Sub channel" },
        { 1, 0, "声场联调" },
        { 1, 1, "声场联调" },
        { 1, 2, "声场联调" },
    };
    for (const auto& row : rows) {
        g_bChineseUI = row.chinese;
        CCH_Link_Dlg dlg;
        // m_nType is set before RunModal, so the caption is chosen from it when the dialog opens.
        dlg.m_nType = row.type;
        std::string caption;
        RunModal(dlg, [&] {
            caption = dlg.GetWindowText();
            Command(dlg, lnk::kPairCancel);
        });
        EXPECT_EQ(caption, row.caption) << row.chinese << " " << row.type;
    }
}

TEST_F(ChannelLinkDlgTest, PairDialogShowsItsBackgroundAndPicturesOfTheLanguage)
{
    for (const int chinese : { 0, 1 }) {
        g_bChineseUI = chinese;
        CCH_Link_Dlg dlg;
        QImage shown;
        UINT okImage = 0, cancelImage = 0;
        RunModal(dlg, [&] {
            shown = dlg.RenderWithChildren();
            okImage
                = dynamic_cast<CBitButton*>(dlg.GetDlgItem(static_cast<int>(lnk::kPairOk)))->CurrentLook(false).bitmap;
            cancelImage = dynamic_cast<CBitButton*>(dlg.GetDlgItem(static_cast<int>(lnk::kPairCancel)))
                              ->CurrentLook(false)
                              .bitmap;
            Command(dlg, lnk::kPairCancel);
        });
        EXPECT_EQ(okImage, chinese ? lnk::kOkNormalChinese : lnk::kOkNormalEnglish);
        EXPECT_EQ(cancelImage, chinese ? lnk::kCancelNormalChinese : lnk::kCancelNormalEnglish);
        CBitmap background;
        background.LoadBitmap(chinese ? lnk::kBackgroundChinese : lnk::kBackgroundEnglish);
        const QImage expected = background.Image();
        // The background width is checked against lnk::kBackgroundWidth before the test compares
        // pixels at (5, 5) and (400, 10).
        ASSERT_EQ(expected.width(), lnk::kBackgroundWidth);
        // The title band of the background shows at the top-left corner.
        EXPECT_EQ(shown.pixel(5, 5), expected.pixel(5, 5));
        EXPECT_EQ(shown.pixel(400, 10), expected.pixel(400, 10));
    }
    // Every bitmap id in this range must have a skin table entry, and each loaded image must match
    // that entry's width and height.
    for (UINT id = 557; id <= 573; ++id) {
        const res::SkinEntry* skin = res::FindSkin(ResourceKind::Bitmap, id);
        ASSERT_NE(skin, nullptr) << id;
        CBitmap image;
        image.LoadBitmap(id);
        EXPECT_EQ(image.GetSize(), CSize(skin->width, skin->height)) << id;
    }
}

} // namespace
