#pragma once
// An open level grid over a parameter set loaded from the start-up image,
// with a recording view; start-up globals before and after every test, and
// the controls' messages recorded.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "controls/ControlMessages.h"
#include "dialogs/LimiterDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"
#include "tests/support/WindowHarness.h"

namespace gridtest
{
namespace grid = res::grid;

class LevelGridFixture : public harness::WindowTest
{
protected:
    void SetUp() override
    {
        res::RegisterUiResources();
        ResetGlobals();
        m_previousSink = SetControlMessageSink([this](const std::string& text) { messages.push_back(text); });
        m_data = std::make_unique<CKTV_Data>();
        m_data->LoadFromImage(&g_DeviceImage, 0);
        ASSERT_TRUE(view.Create(WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override
    {
        dlg.reset();
        m_data.reset();
        view.DestroyWindow();
        SetControlMessageSink(m_previousSink);
        QCoreApplication::processEvents(); // re-arms the spins' range message
        ResetGlobals();
    }
    static void ResetGlobals()
    {
        InitDefaultData();
        std::iota(g_nLinkGroup.begin(), g_nLinkGroup.end(), 0);
        g_bLinkSynced = 0;
        g_bChineseUI = 0;
        g_bChineseMsg = 0;
    }

    // Sets level byte p of output g in the live image; Reload brings the image into the model.
    static void SetImageLevel(int g, int p, BYTE v)
    {
        g_DeviceImage.Output(static_cast<std::size_t>(g))[image::out::kLevelsA + static_cast<std::size_t>(p)] = v;
    }
    void Reload() { m_data->LoadFromImage(&g_DeviceImage, 0); }

    // Opens the grid as the view does: constructed, given view, channel and
    // data, created with the view as parent, placed and shown active.
    void Open()
    {
        dlg = std::make_unique<CLimiterDlg>();
        dlg->SetView(&view);
        dlg->SetChannel(2);
        dlg->SetData(m_data.get());
        ASSERT_TRUE(dlg->Create(grid::kTemplate, &view));
        dlg->MoveWindow(40, 200, dlg->GetWidth(), dlg->GetHeight());
        dlg->ShowWindow(SW_SHOW);
        dlg->GetWidget()->activateWindow();
        QApplication::processEvents();
    }

    CKTV_Data& Data() { return *m_data; }
    CKTV_OutData& Out(int g) { return *m_data->GetOutput(g); }
    BYTE Level(int g, int p) { return Out(g).GetLevels()[static_cast<std::size_t>(p)]; }
    CBitmapSlider& Slider(int g, int p) { return Control<CBitmapSlider>(grid::SliderId(g, p)); }
    CNumEdit& Box(int g, int p) { return Control<CNumEdit>(grid::BoxId(g, p)); }
    template <class T> T& Control(UINT id)
    {
        T* control = dynamic_cast<T*>(dlg->GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    RecordingMainView view;
    std::unique_ptr<CLimiterDlg> dlg;
    std::vector<std::string> messages;

private:
    std::unique_ptr<CKTV_Data> m_data;
    ControlMessageSink m_previousSink;
};

} // namespace gridtest
