#pragma once
// The windows that the surface's buttons and commands open, made in one
// place: the view asks its factory and never names the dialog classes, so
// tests install a recording factory and later windows join here.
// DefaultViewWindowFactory makes the dialogs: the level grid, the quick
// presets, the scene manager, the limiter settings, the report and the model
// selection.
// User-interface thread only.

#include <memory>

#include "platform/core/Geometry.h"

class CVelmarView;
class CWnd;

// A modeless window made by the factory: created (its window exists, with the
// view as parent) but not yet placed or shown, and the size it wants.
struct ModelessWindow {
    std::unique_ptr<CWnd> window;
    CSize size;
};

class IViewWindowFactory
{
public:
    virtual ~IViewWindowFactory() = default;

    // Modeless windows; an empty result when none is made.
    virtual ModelessWindow CreateLevelGrid(CVelmarView& view) = 0;
    virtual ModelessWindow CreateQuickPresets(CVelmarView& view) = 0;

    // Modal windows, run to their end; the result of the run.
    virtual int RunSceneManager(CVelmarView& view) = 0;
    virtual int RunLimiterSettings(CVelmarView& view) = 0;
    virtual int RunReport(CVelmarView& view) = 0;
    virtual int RunModelSelection(CVelmarView& view) = 0;
};

class DefaultViewWindowFactory final : public IViewWindowFactory
{
public:
    // CLimiterDlg on template 402 for the selected output and the view's data,
    // without its static edge.
    ModelessWindow CreateLevelGrid(CVelmarView& view) override;
    // CSourceChangeDlg on template 396 without caption or sizing frame.
    ModelessWindow CreateQuickPresets(CVelmarView& view) override;
    // CProgramDlg over the view.
    int RunSceneManager(CVelmarView& view) override;
    // CCurSYSDlg over the view's data.
    int RunLimiterSettings(CVelmarView& view) override;
    // CDataViewDlg over the view and its data.
    int RunReport(CVelmarView& view) override;
    // CSelectModalDlg over the view's model variant.
    int RunModelSelection(CVelmarView& view) override;
};
