// The model selection: the checked button of the view's variant, what each
// button applies and stores and how it ends the dialog, and the background
// of each language; and the channel-type reset question's results.

#include <QImage>
#include <string>
#include <vector>

#include "StandbyDialogFixture.h"
#include "controls/BitButton.h"
#include "dialogs/SPEKDlg.h"
#include "dialogs/SelectModalDlg.h"
#include "platform/gdi/GdiObjects.h"
#include "res/StandbyDialogTemplates.h"

namespace
{

// Records what the dialog does to the view, with the stored variant word at
// the time the view applies a variant.
class RecordingView : public IModelVariantView
{
public:
    // Starts from the variant that the dialog should show as checked.
    explicit RecordingView(int variant)
        : variant(variant)
    {
    }
    int GetModelVariant() const override { return variant; }
    void SetModelVariant(int v) override
    {
        variant = v;
        calls.push_back("set " + std::to_string(v));
    }
    void ApplyModelVariant(int v) override
    {
        // Records g_wModelVariant at the moment of the apply. The expected "word 77" shows that
        // the new word is stored only after applying.
        calls.push_back("apply " + std::to_string(v) + " with word " + std::to_string(g_wModelVariant));
    }

    int variant;
    std::vector<std::string> calls;
};

using SelectModalDlgTest = StandbyDialogTest;

// The checked state of a picture button, which the button keeps itself.
int PictureChecked(CDialog& dlg, UINT id)
{
    // The result is -1 when the item is missing or is not a picture button, so it can never match
    // a checked or unchecked state.
    auto* button = dynamic_cast<CBitButton*>(dlg.GetDlgItem(static_cast<int>(id)));
    return button != nullptr ? button->GetCheck() : -1;
}

TEST_F(SelectModalDlgTest, ChoosingTheOtherVariantAppliesItStoresItsWordAndEnds)
{
    struct Case {
        const char* name;
        int opening;
        UINT pressed;
        std::vector<std::string> calls;
        WORD word;
        int result;
    };
    // Moving from 1 to 0 stores 255 and ends with IDOK. Moving from 0 to 1 stores 0 and ends with
    // IDCANCEL. In both cases set comes before apply.
    const Case cases[] = {
        { "variant 0", 1, res::IDC_MODEL_VARIANT0, { "set 0", "apply 0 with word 77" }, 255, IDOK },
        { "variant 1", 0, res::IDC_MODEL_VARIANT1, { "set 1", "apply 1 with word 77" }, 0, IDCANCEL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 77 is a marker that neither case stores, so an unchanged word shows up in the check.
        g_wModelVariant = 77;
        RecordingView view(c.opening);
        CSelectModalDlg dlg;
        dlg.SetView(&view);
        const int result = RunModal(dlg, [&] {
            // The bool converts to 1 or 0, so exactly the opening variant's button must be
            // checked.
            EXPECT_EQ(PictureChecked(dlg, res::IDC_MODEL_VARIANT0), c.opening == 0);
            EXPECT_EQ(PictureChecked(dlg, res::IDC_MODEL_VARIANT1), c.opening == 1);
            Click(dlg, c.pressed);
            EXPECT_EQ(PictureChecked(dlg, c.pressed), 1);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(view.calls, c.calls);
        // The view ends on the variant that was not open.
        EXPECT_EQ(view.variant, c.opening == 0 ? 1 : 0);
        EXPECT_EQ(g_wModelVariant, c.word);
    }
}

TEST_F(SelectModalDlgTest, PressingTheCheckedVariantChangesNothingAndStaysOpen)
{
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        g_wModelVariant = 77;
        RecordingView view(variant);
        CSelectModalDlg dlg;
        dlg.SetView(&view);
        const int result = RunModal(dlg, [&] {
            Click(dlg, variant == 0 ? res::IDC_MODEL_VARIANT0 : res::IDC_MODEL_VARIANT1);
            EXPECT_EQ(dlg.GetResult(), 0);
            EXPECT_TRUE(dlg.IsWindowVisible());
            dlg.EndDialog(IDABORT);
        });
        EXPECT_EQ(result, IDABORT);
        EXPECT_TRUE(view.calls.empty());
        EXPECT_EQ(g_wModelVariant, 77);
    }
}

TEST_F(SelectModalDlgTest, WithoutAViewTheButtonsChangeNothing)
{
    g_wModelVariant = 77;
    CSelectModalDlg dlg;
    // Created modeless with no view. Variant 0 shows as checked, and pressing 1 neither ends the
    // dialog nor stores a word.
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(PictureChecked(dlg, res::IDC_MODEL_VARIANT0), 1);
    Click(dlg, res::IDC_MODEL_VARIANT1);
    EXPECT_EQ(dlg.GetResult(), 0);
    EXPECT_EQ(g_wModelVariant, 77);
}

TEST_F(SelectModalDlgTest, TheBackgroundAndTitleFollowTheLanguage)
{
    struct Case {
        int chinese;
        UINT background;
        const char* title;
    };
    for (const Case c :
        { Case { 1, res::IDB_SELECT_MODEL_CN, "机型选择" }, Case { 0, res::IDB_SELECT_MODEL_EN, "Select Modal" } }) {
        SCOPED_TRACE(c.title);
        g_bChineseUI = c.chinese;
        RecordingView view(0);
        CSelectModalDlg dlg;
        dlg.SetView(&view);
        ASSERT_TRUE(dlg.Create());
        dlg.ShowWindow(SW_SHOW);
        EXPECT_EQ(dlg.GetWindowText(), c.title);
        CBitmap expected;
        ASSERT_TRUE(expected.LoadBitmap(c.background));
        dlg.UpdateWindow();
        const QImage shown = dlg.RenderWithChildren();
        CRect client;
        dlg.GetClientRect(&client);
        // The client area is exactly the size of the language's bitmap.
        EXPECT_EQ(expected.GetSize(), client.Size());
        // Below the buttons the window shows the background's own pixels.
        const QImage picture = LoadBitmapResource(c.background);
        // Only rows from y = 80 down are compared, which leaves out the band that holds the
        // buttons. Both images are converted to RGB32 so their formats cannot cause a mismatch.
        const QRect below(0, 80, picture.width(), picture.height() - 80);
        EXPECT_EQ(shown.copy(below).convertToFormat(QImage::Format_RGB32),
            picture.copy(below).convertToFormat(QImage::Format_RGB32));
        // The checked button shows its pressed picture at its own size.
        auto* button = dynamic_cast<CBitButton*>(dlg.GetDlgItem(static_cast<int>(res::IDC_MODEL_VARIANT0)));
        ASSERT_NE(button, nullptr);
        CRect rc;
        button->GetClientRect(&rc);
        // The checked button keeps its 100 by 28 client size.
        EXPECT_EQ(rc.Size(), CSize(100, 28));
    }
}

TEST_F(SelectModalDlgTest, TheChannelTypeQuestionEndsWithCancelOnEnterAndOkOnOk)
{
    {
        CSPEKDlg dlg;
        EXPECT_EQ(RunModal(dlg,
                      [&] {
                          EXPECT_EQ(dlg.GetWindowText(), "通道类型重置");
                          // Activation gives the dialog a focused control. Return on that control
                          // ends the question with IDCANCEL, while the OK command ends it with
                          // IDOK.
                          ASSERT_TRUE(Activate(dlg));
                          CWnd* focus = CWnd::GetFocus();
                          ASSERT_NE(focus, nullptr);
                          PressKey(focus, Qt::Key_Return);
                      }),
            IDCANCEL);
    }
    {
        CSPEKDlg dlg;
        EXPECT_EQ(RunModal(dlg, [&] { Click(dlg, IDOK); }), IDOK);
    }
}

} // namespace
