/*
 * Builds every window the view opens. The two modeless windows are created as children of the
 * view, lose some frame styles, and are returned with the size each dialog reports; if Create
 * fails, the result is empty. The four modal dialogs are built on the stack, given the view, its
 * data or both, and run with DoModal, and the run's result is passed back. Dialogs reach the view
 * only through IMainViewForDialogs, except the model selection, which goes through the
 * VariantOfView adapter.
 */
#include "app/ViewWindowFactory.h"

#include "app/VelmarView.h"
#include "controls/SurfaceState.h"
#include "dialogs/CurSYSDlg.h"
#include "dialogs/DataViewDlg.h"
#include "dialogs/LimiterDlg.h"
#include "dialogs/MainViewForDialogs.h"
#include "dialogs/ProgramDlg.h"
#include "dialogs/SelectModalDlg.h"
#include "dialogs/SourceChangeDlg.h"
#include "platform/ui/Styles.h"
#include "res/LevelGridTemplate.h"

namespace
{
// What the dialogs ask of the view.
IMainViewForDialogs* DialogView(CVelmarView& view)
{
    // CVelmarView converts to IMainViewForDialogs, so the dialogs receive the view's own address.
    return &view;
}

// The view's model variant as the model selection sees it.
class VariantOfView final : public IModelVariantView
{
public:
    // Holds a reference to the view, so it must not outlive it; reads and writes go straight to
    // m_nModelVariant, and ApplyModelVariant is passed on to the view.
    explicit VariantOfView(CVelmarView& view)
        : m_view(view)
    {
    }
    int GetModelVariant() const override { return m_view.m_nModelVariant; }
    void SetModelVariant(int variant) override { m_view.m_nModelVariant = variant; }
    void ApplyModelVariant(int variant) override { m_view.ApplyModelVariant(variant); }

private:
    CVelmarView& m_view;
};
} // namespace

ModelessWindow DefaultViewWindowFactory::CreateLevelGrid(CVelmarView& view)
{
    auto grid = std::make_unique<CLimiterDlg>();
    grid->SetView(DialogView(view));
    grid->SetChannel(g_nCurChannel);
    grid->SetData(view.m_pData);
    // On failure the unique_ptr destroys the dialog and the caller gets an empty ModelessWindow.
    if (!grid->Create(res::grid::kTemplate, &view))
        return {};
    grid->ModifyStyleEx(WS_EX_STATICEDGE, 0);
    // The size comes from the dialog's own GetWidth and GetHeight.
    const CSize size(grid->GetWidth(), grid->GetHeight());
    return { std::move(grid), size };
}

ModelessWindow DefaultViewWindowFactory::CreateQuickPresets(CVelmarView& view)
{
    auto popup = std::make_unique<CSourceChangeDlg>();
    popup->SetView(DialogView(view));
    if (!popup->Create(CSourceChangeDlg::IDD, &view))
        return {};
    popup->ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
    const CSize size(popup->GetWidth(), popup->GetHeight());
    return { std::move(popup), size };
}

int DefaultViewWindowFactory::RunSceneManager(CVelmarView& view)
{
    CProgramDlg dialog;
    dialog.SetView(DialogView(view));
    return dialog.DoModal();
}

int DefaultViewWindowFactory::RunLimiterSettings(CVelmarView& view)
{
    CCurSYSDlg dialog;
    dialog.m_pData = view.m_pData;
    return dialog.DoModal();
}

int DefaultViewWindowFactory::RunReport(CVelmarView& view)
{
    CDataViewDlg dialog;
    dialog.m_pView = DialogView(view);
    dialog.m_pData = view.m_pData;
    return dialog.DoModal();
}

int DefaultViewWindowFactory::RunModelSelection(CVelmarView& view)
{
    // variant is declared before dialog, so it is destroyed after the dialog and the pointer given
    // to SetView stays valid throughout DoModal.
    VariantOfView variant(view);
    CSelectModalDlg dialog;
    dialog.SetView(&variant);
    return dialog.DoModal();
}
