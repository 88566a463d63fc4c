/*
 * Draws each dialog of the program offscreen, once with g_bChineseUI at 0 and once at 1, and hands
 * every picture to a callback while its window still exists. DrawEveryWindow creates each dialog
 * in turn, and Show or an inline block shows it and grabs it through Picture. The callback is
 * called, then the window is destroyed. The other helpers work on the pictures: ContactSheet lays
 * them out in four captioned columns, and Contrast and TextContrast measure colour contrast with
 * the relative-luminance formula of WCAG.
 */
#include "Gallery.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "app/AboutDlg.h"
#include "app/AboutSoftDlg.h"
#include "app/VersionDlg.h"
#include "controls/SharedDrawing.h"
#include "dialogs/AllLinkDlg.h"
#include "dialogs/CHLinkDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/CurSYSDlg.h"
#include "dialogs/DataViewDlg.h"
#include "dialogs/DelayDlg.h"
#include "dialogs/DeviceDlg.h"
#include "dialogs/DisplayDlg.h"
#include "dialogs/InputSourceNameDlg.h"
#include "dialogs/LimiterDlg.h"
#include "dialogs/LockDataDlg.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/ProgramDlg.h"
#include "dialogs/SelectModalDlg.h"
#include "dialogs/SourceChangeDlg.h"
#include "dialogs/SourceLoadDlg.h"
#include "dialogs/SourceSaveDlg.h"
#include "dialogs/UpgradeDlg.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "model/KTV_Data.h"
#include "res/DelayManagerTemplate.h"
#include "res/LevelGridTemplate.h"
#include "res/LimiterSettingsTemplate.h"
#include "res/OutputPanelTemplate.h"
#include "res/UiResources.h"
#include "tests/dialogs/RecordingMainView.h"

namespace gallery
{
namespace
{

} // namespace

// Pending events run first and the window is updated before the grab, so the picture shows the
// window as last laid out. Every shot ends in RGB32.
QImage Picture(CWnd& window)
{
    QCoreApplication::processEvents();
    window.UpdateWindow();
    // Qt's own rendering: the window surfaces and what hosted widgets (edits, lists) draw themselves.
    return window.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace
{

// The shot carries the dialog's pointer, so seen must run before DestroyWindow; anything the
// callback inspects is gone once Show returns.
void Show(CDialog& dialog, const std::string& name, const std::function<void(const Shot&)>& seen)
{
    dialog.ShowWindow(SW_SHOW);
    seen(Shot { name, Picture(dialog), &dialog });
    dialog.DestroyWindow();
}

// Linearises each sRGB channel, then weights them: white gives 1.0 and black gives 0.0. A channel
// of 10 (s ≈ 0.039) takes the linear branch, giving s / 12.92 ≈ 0.003.
double Luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

} // namespace

// An unset or empty variable falls back to the folder compiled into the build.
QString OutputFolder()
{
    const QByteArray dir = qgetenv("SABRELI_GALLERY_DIR");
    return dir.isEmpty() ? QStringLiteral(SABRELI_GALLERY_DEFAULT_DIR) : QString::fromLocal8Bit(dir);
}

// An unparseable value, or one outside 0.1 up to but not including 1, returns the image unchanged.
// With a scale of 0.5, an 800-pixel-wide image becomes 400 wide, and its height follows the aspect
// ratio.
QImage Scaled(const QImage& image)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("SABRELI_GALLERY_SCALE").toDouble(&ok);
    if (!ok || scale >= 1 || scale < 0.1)
        return image;
    return image.scaledToWidth(static_cast<int>(image.width() * scale), Qt::SmoothTransformation);
}

void DrawEveryWindow(const std::function<void(const Shot&)>& seen)
{
    // Resources and shared drawing objects must exist before any dialog below is created.
    res::RegisterUiResources();
    CreateSharedDrawingObjects();
    // The caller's language flag is saved here and written back after both passes.
    const int chinese = g_bChineseUI;
    for (const int zh : { 0, 1 }) {
        g_bChineseUI = zh;
        const std::string lang = zh ? "-zh" : "-en";
        {
            CSelectModalDlg dlg;
            if (dlg.Create())
                Show(dlg, "model" + lang, seen);
        }
        {
            CConnectDlg dlg;
            if (dlg.Create())
                Show(dlg, "connect" + lang, seen);
        }
        {
            CDeviceDlg dlg;
            if (dlg.Create())
                Show(dlg, "device-number" + lang, seen);
        }
        {
            CLockDataDlg dlg;
            if (dlg.Create())
                Show(dlg, "link-monitor" + lang, seen);
        }
        {
            CCH_Link_Dlg dlg;
            if (dlg.Create())
                Show(dlg, "joint-tuning" + lang, seen);
        }
        {
            CAll_Link_Dlg dlg;
            if (dlg.Create())
                Show(dlg, "link-all" + lang, seen);
        }
        {
            CAboutSoftDlg dlg;
            // Gives the about dialog a device version text to show.
            dlg.m_strDeviceVersion = "DSP-V1.0.3";
            if (dlg.Create())
                Show(dlg, "about" + lang, seen);
        }
        {
            CAboutDlg dlg;
            if (dlg.Create())
                Show(dlg, "about-box" + lang, seen);
        }
        {
            CVersionDlg dlg;
            if (dlg.Create())
                Show(dlg, "help" + lang, seen);
        }
        // One model read from the device image at index 0 and one 200x100 popup view are shared by
        // the dialogs created below as their view and data.
        CKTV_Data data;
        data.LoadFromImage(&g_DeviceImage, 0);
        RecordingMainView view;
        view.Create(WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0);
        {
            CDataViewDlg dlg;
            dlg.m_pView = &view;
            dlg.m_pData = &data;
            if (dlg.Create())
                Show(dlg, "report" + lang, seen);
        }
        {
            CLimiterDlg dlg;
            dlg.SetView(&view);
            dlg.SetChannel(0);
            dlg.SetData(&data);
            if (dlg.Create(res::grid::kTemplate, &view)) {
                // Sized to its own reported width and height before the shot.
                dlg.MoveWindow(0, 0, dlg.GetWidth(), dlg.GetHeight());
                Show(dlg, "level-grid" + lang, seen);
            }
        }
        {
            CCurSYSDlg dlg;
            dlg.m_pData = &data;
            if (dlg.Create(res::limiter::kTemplate, nullptr))
                Show(dlg, "limiter-settings" + lang, seen);
        }
        {
            CDelayDlg dlg;
            dlg.SetView(&view);
            if (dlg.Create(res::delay::kTemplate, &view))
                Show(dlg, "delay-manager" + lang, seen);
        }
        {
            CSourceSaveDlg dlg(&view);
            dlg.SetView(&view);
            if (dlg.Create())
                Show(dlg, "preset-store" + lang, seen);
        }
        {
            CSourceLoadDlg dlg(&view);
            dlg.SetView(&view);
            if (dlg.Create())
                Show(dlg, "preset-recall" + lang, seen);
        }
        {
            std::string name = "Source1";
            CInputSourceNameDlg dlg;
            dlg.SetNameBuffer(&name);
            if (dlg.Create())
                Show(dlg, "preset-name" + lang, seen);
        }
        {
            CSourceChangeDlg dlg(&view);
            dlg.SetView(&view);
            if (dlg.Create(CSourceChangeDlg::IDD, &view)) {
                dlg.MoveWindow(0, 0, dlg.GetWidth(), dlg.GetHeight());
                Show(dlg, "quick-presets" + lang, seen);
            }
        }
        {
            CProgramDlg dlg;
            dlg.SetView(&view);
            if (dlg.Create()) {
                Show(dlg, "scene-manager" + lang, seen);
                g_pModalOwner = nullptr;
            }
        }
        {
            // The equaliser panel as the surface's frame shows it (its client area).
            COutputDlg dlg;
            // The order matters: controls are built, the language is applied, then the model is
            // attached and read, and only then is the panel sized to the background width by 236
            // and shot.
            if (dlg.Create(res::panel::kTemplate, &view)) {
                dlg.InitControls();
                dlg.ApplyLanguage();
                dlg.SetData(&data);
                dlg.UpdateFromModel();
                dlg.MoveWindow(0, 0, res::panel::kBackgroundWidth, 236);
                Show(dlg, "eq-panel" + lang, seen);
            }
        }
        {
            CUpgradeDlg dlg(view);
            if (dlg.Create())
                Show(dlg, "firmware-update" + lang, seen);
        }
        {
            CWnd owner;
            owner.Create(WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 343), nullptr, 0);
            CDisplayDlg dlg(&owner);
            // g_pProgressDlg points at this dialog only while it lives and is restored afterwards,
            // even when Create fails.
            CDisplayDlg* const previous = g_pProgressDlg;
            g_pProgressDlg = &dlg;
            if (dlg.Create(CDisplayDlg::IDD, &owner)) {
                // Shot here instead of through Show so that HideBusy runs before the dialog is
                // destroyed.
                dlg.ShowBusy(1);
                seen(Shot { "progress" + lang, Picture(dlg), &dlg });
                dlg.HideBusy();
                dlg.DestroyWindow();
            }
            g_pProgressDlg = previous;
        }
    }
    g_bChineseUI = chinese;
}

// The cell width for a 1600-wide sheet is (1600 - 5 * 12) / 4 = 385. Each image keeps its aspect
// ratio at that width: 640x343 becomes 385 by 343 * 385 / 640 = 206. A null image counts as 0
// high, and max(1, width) keeps the division defined.
QImage ContactSheet(const std::vector<std::pair<std::string, QImage>>& shots, int width)
{
    constexpr int kColumns = 4, kGap = 12, kCaption = 20;
    const int cell = (width - (kColumns + 1) * kGap) / kColumns;
    std::vector<int> heights;
    for (const auto& [name, image] : shots)
        heights.push_back(image.isNull() ? 0 : image.height() * cell / std::max(1, image.width()));
    // The row count rounds up, so 9 shots make 3 rows. Each row is as tall as its tallest image
    // plus the caption and gap.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    std::vector<int> rowHeight(static_cast<std::size_t>(rows), 0);
    for (std::size_t i = 0; i < shots.size(); ++i)
        rowHeight[i / kColumns] = std::max(rowHeight[i / kColumns], heights[i]);
    int height = kGap;
    for (const int h : rowHeight)
        height += h + kCaption + kGap;
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(227, 228, 238));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans") });
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(30, 30, 40));
    int y = kGap;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * kColumns + c);
            // The last row may be partly filled; the loop stops at the first missing shot.
            if (i >= shots.size())
                break;
            const int x = kGap + c * (cell + kGap);
            p.drawText(
                QRect(x, y, cell, kCaption), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(shots[i].first));
            if (!shots[i].second.isNull())
                p.drawImage(QRect(x, y + kCaption, cell, heights[i]), shots[i].second);
        }
        y += rowHeight[static_cast<std::size_t>(r)] + kCaption + kGap;
    }
    return sheet;
}

// Lighter over darker, each offset by 0.05: black against white gives 1.05 / 0.05 = 21, and any
// colour against itself gives 1.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The box is clipped to the image first, and a box wholly outside it yields 0. Alpha is forced
// opaque so a colour counts once whatever its alpha. The ground is the most frequent colour; on a
// tie max_element keeps the first, which is the lowest QRgb in the map's order. Because best
// starts at 1, a one-colour box gives 1.
double TextContrast(const QImage& image, const QRect& box)
{
    const QRect inside = box.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.empty())
        return 0;
    const QRgb ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
    double best = 1;
    for (const auto& [colour, count] : counts)
        best = std::max(best, Contrast(colour, ground));
    return best;
}

} // namespace gallery
