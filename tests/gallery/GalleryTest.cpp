// Every window drawn in both languages: the pictures and their contact sheet
// are written for a person to judge (scripts/screenshots), each matches its
// committed reference, and every text a control draws at run time meets the
// contrast rule of docs/look.md.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <map>
#include <memory>
#include <set>

#include "Gallery.h"
#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/DropList.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "res/SkinTable.h"
#include "res/SurfaceTemplate.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/WindowHarness.h"

namespace
{

using GalleryTest = AppFixture;

// A blinking caret shows or not by how long a picture takes: while it
// lives, carets stay lit.
class SteadyCaret
{
public:
    SteadyCaret()
        : m_flashTime(QApplication::cursorFlashTime())
    {
        QApplication::setCursorFlashTime(0);
    }
    ~SteadyCaret() { QApplication::setCursorFlashTime(m_flashTime); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int m_flashTime;
};

// The main window per language, then every dialog per language.
void DrawAll(
    const std::function<void(const std::string&)>& locale, const std::function<void(const gallery::Shot&)>& seen)
{
    const SteadyCaret caret;
    for (const auto& [lc, name] : { std::pair { "en_US.UTF-8", "main-en" }, std::pair { "zh_CN.UTF-8", "main-zh" } }) {
        locale(lc);
        Trace trace;
        RecordingApp app(trace);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        const QImage whole = gallery::Picture(*frame);
        const int edge = CMainFrame::kEdge;
        seen(gallery::Shot { name,
            whole.copy(edge, edge, whole.width() - 2 * edge, whole.height() - 2 * edge)
                .convertToFormat(QImage::Format_RGB32),
            frame, QPoint(-edge, -edge) });
        // As the read-back shows it: the progress window disables the frame.
        frame->EnableWindow(FALSE);
        const QImage busy = gallery::Picture(*frame);
        seen(gallery::Shot { std::string("main-busy") + (name + 4),
            busy.copy(edge, edge, busy.width() - 2 * edge, busy.height() - 2 * edge)
                .convertToFormat(QImage::Format_RGB32),
            frame, QPoint(-edge, -edge) });
        frame->EnableWindow(TRUE);
    }
    gallery::DrawEveryWindow(seen);
}

// Every skin of the table at twice its size, under its id, on the shared ground.
QImage SkinSheet()
{
    constexpr int kWidth = 1600, kGap = 8, kCaption = 14, kZoom = 2;
    std::vector<const res::SkinEntry*> entries;
    for (const res::SkinEntry& e : res::SkinTable())
        if (e.width <= 600)
            entries.push_back(&e);
    int x = kGap, y = kGap, row = 0;
    std::vector<QPoint> at;
    for (const res::SkinEntry* e : entries) {
        const int w = std::max(e->width * kZoom, 40);
        if (x + w > kWidth - kGap) {
            x = kGap;
            y += row + kCaption + kGap;
            row = 0;
        }
        at.emplace_back(x, y);
        x += w + kGap;
        row = std::max(row, e->height * kZoom);
    }
    QImage sheet(kWidth, y + row + kCaption + kGap, QImage::Format_RGB32);
    sheet.fill(QColor(227, 228, 238));
    QPainter p(&sheet);
    QFont font;
    font.setFamilies({ QStringLiteral("Liberation Sans") });
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(QColor(30, 30, 40));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        p.drawText(QRect(at[i].x(), at[i].y(), 60, kCaption), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(entries[i]->id));
        const QImage skin(ResourcePath(entries[i]->kind, entries[i]->id));
        p.drawImage(QRect(at[i] + QPoint(0, kCaption), skin.size() * kZoom), skin);
    }
    return sheet;
}

TEST_F(GalleryTest, DrawsEveryWindowInBothLanguagesWithAContactSheet)
{
    const QDir out(gallery::OutputFolder());
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    std::vector<std::pair<std::string, QImage>> shots;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) { shots.emplace_back(shot.name, shot.image); });
    std::set<std::string> names;
    for (const auto& [name, image] : shots) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(gallery::Scaled(image).save(out.filePath(QString::fromStdString(name) + QStringLiteral(".png"))));
        names.insert(name);
    }
    // Every window in both languages.
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.size() - 3);
        EXPECT_TRUE(names.count(base + "-en") == 1 && names.count(base + "-zh") == 1) << name;
    }
    EXPECT_GE(names.size(), 16u);
    EXPECT_TRUE(
        gallery::Scaled(gallery::ContactSheet(shots, 1600)).save(out.filePath(QStringLiteral("contact-sheet.png"))));
    EXPECT_TRUE(SkinSheet().save(out.filePath(QStringLiteral("skins.png"))));
}

// Every window, full size, against its reference in tests/gallery/references
// (SABRELI_UPDATE_REFERENCES=1 writes them); every reference there is drawn.
TEST_F(GalleryTest, EveryWindowMatchesItsReference)
{
    const QDir references(QStringLiteral(SABRELI_GALLERY_REFERENCE_DIR));
    if (reference::Updating()) {
        ASSERT_TRUE(references.mkpath(QStringLiteral(".")));
    }
    std::set<QString> drawn;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            const QString file = QString::fromStdString(shot.name) + QStringLiteral(".png");
            EXPECT_TRUE(reference::Matches(shot.image, references.filePath(file))) << shot.name;
            drawn.insert(file);
        });
    EXPECT_GE(drawn.size(), 16u);
    for (const QString& file : references.entryList({ QStringLiteral("*.png") }, QDir::Files))
        EXPECT_EQ(drawn.count(file), 1u) << file.toStdString() << " is the reference of no window";
}

// The controls that draw a text of their own at run time.
bool DrawsItsOwnText(CWnd* w)
{
    return dynamic_cast<CNumEdit*>(w) != nullptr || dynamic_cast<CComBoxBtn*>(w) != nullptr
        || dynamic_cast<CBitButton*>(w) != nullptr || dynamic_cast<CFontStatic*>(w) != nullptr;
}

// The part of w's window (screen coordinates) that its ancestors up to top
// leave showing; empty when a parent clips it away.
CRect ShownRect(CWnd* w, CWnd* top)
{
    CRect shown;
    w->GetWindowRect(&shown);
    for (CWnd* p = w->GetParent(); p != nullptr && p != top; p = p->GetParent()) {
        CRect area;
        p->GetWindowRect(&area);
        shown.IntersectRect(shown, area);
    }
    return shown;
}

void Descendants(CWnd* w, std::vector<CWnd*>& out)
{
    for (CWnd* child : w->GetChildren()) {
        out.push_back(child);
        Descendants(child, out);
    }
}

TEST_F(GalleryTest, EveryNumericEditAndCaptionMeetsTheContrastRule)
{
    int checked = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (CWnd* w : all) {
                if (!w->IsWindowVisible() || !DrawsItsOwnText(w) || w->GetWindowText().empty())
                    continue;
                CRect box;
                w->GetWindowRect(&box);
                if (ShownRect(w, shot.window).IsRectEmpty())
                    continue; // clipped away by a parent: it shows nothing

                shot.window->ScreenToClient(&box);
                const double contrast = gallery::TextContrast(
                    shot.image, QRect(box.left, box.top, box.Width(), box.Height()).translated(shot.origin));
                EXPECT_GE(contrast, 4.5) << shot.name << ": control " << w->GetDlgCtrlID() << " \""
                                         << w->GetWindowText() << "\"";
                ++checked;
            }
        });
    EXPECT_GT(checked, 0);
}

// Every visible skinned button shows a face: not one flat colour where it
// stands (an item nobody draws, or a disabled face left blank).
TEST_F(GalleryTest, EverySkinnedButtonShowsItsFace)
{
    int checked = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (CWnd* w : all) {
                if (!w->IsWindowVisible()
                    || (dynamic_cast<CBitButton*>(w) == nullptr && dynamic_cast<CXPButton*>(w) == nullptr))
                    continue;
                if (ShownRect(w, shot.window).IsRectEmpty())
                    continue;
                CRect box;
                w->GetWindowRect(&box);
                shot.window->ScreenToClient(&box);
                // Inside its edge, so nothing around it counts.
                const QRect inside = QRect(box.left, box.top, box.Width(), box.Height())
                                         .translated(shot.origin)
                                         .adjusted(1, 1, -1, -1);
                EXPECT_GE(gallery::TextContrast(shot.image, inside), 1.5)
                    << shot.name << ": button " << w->GetDlgCtrlID() << " \"" << w->GetWindowText()
                    << "\" shows no face";
                ++checked;
            }
        });
    EXPECT_GT(checked, 0);
}

// The colour most of the area shows.
QRgb RowGround(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[image.pixel(x, y)];
    return std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    })->first;
}

// How far the area strays from the colour most of it shows: the largest
// difference of a channel.
int Spread(const QImage& image, const QRect& area)
{
    const QRgb ground = RowGround(image, area);
    int spread = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            spread = std::max({ spread, std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                std::abs(qBlue(p) - qBlue(ground)) });
        }
    return spread;
}

// The part of the top window (client coordinates) where w shows: its
// rectangle less what its ancestors and the top window cut away.
CRect VisiblePart(CWnd* w, CWnd* top)
{
    CRect shown = ShownRect(w, top);
    top->ScreenToClient(&shown);
    CRect client;
    top->GetClientRect(&client);
    shown.IntersectRect(shown, client);
    return shown;
}

// Where w's own text shows in the top window's picture (client
// coordinates): what changes there when the text goes, within w's rectangle
// widened by spill on either side. Nothing hears of the text's short absence.
// *ground, when given, gets the picture without the text (client coordinates).
QRect TextInk(CWnd* w, CWnd* top, int spill = 12, QImage* ground = nullptr)
{
    CRect box;
    w->GetWindowRect(&box);
    top->ScreenToClient(&box);
    CRect client;
    top->GetClientRect(&client);
    const QRect area = QRect(box.left - spill, box.top, box.Width() + 2 * spill, box.Height())
        & QRect(0, 0, client.Width(), client.Height());
    const auto picture = [&] {
        QCoreApplication::processEvents();
        top->UpdateWindow();
        return top->GetWidget()->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const std::string text = w->GetWindowText();
    const QImage with = picture();
    QImage without;
    {
        std::vector<std::unique_ptr<QSignalBlocker>> quiet;
        quiet.push_back(std::make_unique<QSignalBlocker>(w->GetWidget()));
        for (QObject* child : w->GetWidget()->findChildren<QObject*>())
            quiet.push_back(std::make_unique<QSignalBlocker>(child));
        w->SetWindowText("");
        without = picture();
        w->SetWindowText(text);
    }
    picture();
    QRect ink;
    for (int y = 0; y < with.height() && y < without.height(); ++y)
        for (int x = 0; x < with.width() && x < without.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    if (ground != nullptr) {
        *ground = QImage(client.Width(), client.Height(), QImage::Format_RGB32);
        ground->fill(Qt::black);
        QPainter(ground).drawImage(area.topLeft(), without);
    }
    return ink.translated(area.topLeft());
}

// The least room between a control's text and the edge of its window.
constexpr int kEdgeRoom = 3;
// How far the picture under a label's text may stray from one colour.
constexpr int kEvenGround = 8;

// The text lies inside what shows of its control, clear of its left and right edges.
bool InsideAcross(const QRect& ink, const CRect& shown)
{
    return !ink.isEmpty() && ink.left() > shown.left && ink.right() < shown.right - 1;
}

// Every text a control draws at run time shows whole where the window shows
// the control: some of it shows, none of it meets the edge of what shows of
// the control (a clipped text does) or comes near the window's edge, and an
// edit's ink spans its whole text (an edit scrolled to its end hides its
// first characters), and a label drawn on its parent's picture lies on one
// ground (a text that runs over a panel's border loses what falls on it).
TEST_F(GalleryTest, EveryTextAControlDrawsShowsWhole)
{
    int checked = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (CWnd* w : all) {
                const std::string text = w->GetWindowText();
                if (!w->IsWindowVisible() || !DrawsItsOwnText(w) || text.empty())
                    continue;
                const CRect shown = VisiblePart(w, shot.window);
                if (shown.IsRectEmpty())
                    continue;
                QImage ground;
                const QRect ink = TextInk(w, shot.window, 12, &ground);
                EXPECT_TRUE(InsideAcross(ink, shown)) << shot.name << ": control " << w->GetDlgCtrlID() << " \"" << text
                                                      << "\" shows " << (ink.isEmpty() ? "nothing" : "cut");
                // A text crowding the window's edge is cut where its font runs a little wider.
                const QRect inImage = ink.translated(shot.origin);
                EXPECT_TRUE(inImage.left() >= kEdgeRoom && inImage.right() < shot.image.width() - kEdgeRoom)
                    << shot.name << ": control " << w->GetDlgCtrlID() << " \"" << text << "\" crowds the window's edge";
                if (const auto* edit = qobject_cast<const QLineEdit*>(w->GetWidget())) {
                    const int whole = QFontMetrics(edit->font()).horizontalAdvance(QString::fromStdString(text));
                    EXPECT_GE(ink.width(), whole - 3)
                        << shot.name << ": edit " << w->GetDlgCtrlID() << " \"" << text << "\" hides part of its text";
                }
                if (dynamic_cast<CFontStatic*>(w) != nullptr && !ink.isEmpty()) {
                    EXPECT_LE(Spread(ground, ink.adjusted(-1, 0, 1, 0) & ground.rect()), kEvenGround)
                        << shot.name << ": label " << w->GetDlgCtrlID() << " \"" << text
                        << "\" runs over an edge of the picture under it";
                }
                ++checked;
            }
        });
    EXPECT_GT(checked, 0);
}

// A preset slot shows a name of the store's 15 bytes whole, in either
// script, however wide its letters: narrower, smaller or on two lines.
TEST_F(GalleryTest, EveryPresetSlotShowsAFifteenByteNameWhole)
{
    const char* names[] = { "PRESET 1", "Source6", "音效1", "Karaoke Night 1", "卡拉OK之夜第一1", "WWWWWWWWWWWWWWW",
        "MMMMMM MMMMMMMM", "Ballroom-Dance9" };
    int checked = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (CWnd* w : all) {
                // The preset windows' slots (the joint-tuning window's buttons share their ids).
                auto* slot = dynamic_cast<CBitButton*>(w);
                if (slot == nullptr || !w->IsWindowVisible() || CBitButton::SlotOfId(w->GetDlgCtrlID()) == 0
                    || shot.name.rfind("preset-", 0) != 0)
                    continue;
                const std::string label = w->GetWindowText();
                const CRect shown = VisiblePart(w, shot.window);
                for (const char* name : names) {
                    w->SetWindowText(name);
                    const QRect ink = TextInk(w, shot.window, 0);
                    EXPECT_TRUE(InsideAcross(ink, shown) && ink.top() > shown.top && ink.bottom() < shown.bottom - 1)
                        << shot.name << ": slot " << w->GetDlgCtrlID() << " cuts \"" << name << "\"";
                    ++checked;
                }
                w->SetWindowText(label);
            }
        });
    EXPECT_GT(checked, 0);
}

// The row's ink: the pixels that stand out from its ground.
QRect RowInk(const QImage& image, const QRect& row)
{
    const QRgb ground = RowGround(image, row);
    QRect ink;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 96)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Every entry of every drop list shows whole when the list opens: its ink
// spans the entry's text and stays clear of the row's right end (and so of
// the scroll bar).
TEST_F(GalleryTest, EveryDropListShowsItsEntriesWhole)
{
    int checked = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (CWnd* w : all) {
                auto* combo = dynamic_cast<CComBoxBtn*>(w);
                if (combo == nullptr || !w->IsWindowVisible() || !w->IsWindowEnabled() || combo->GetCount() == 0
                    || combo->GetDropWnd() == nullptr)
                    continue;
                harness::Click(*combo, QPoint(5, 5));
                ASSERT_TRUE(combo->GetDropWnd()->IsShown()) << shot.name << ": " << w->GetDlgCtrlID();
                CDropListBox& list = combo->GetDropWnd()->List();
                ASSERT_NE(list.GetFont(), nullptr);
                const QFontMetrics metrics(list.GetFont()->Font());
                for (int i = 0; i < list.GetCount(); ++i) {
                    if (list.IsHeader(i))
                        continue;
                    list.SetTopIndex(i);
                    CRect row;
                    ASSERT_NE(list.GetItemRect(i, &row), LB_ERR);
                    const QImage shown = list.RenderWithChildren().convertToFormat(QImage::Format_RGB32);
                    std::string text;
                    list.GetText(i, text);
                    const QRect rowBox = QRect(row.left, row.top, row.Width(), row.Height()) & shown.rect();
                    const QRect ink = RowInk(shown, rowBox);
                    const int whole = metrics.horizontalAdvance(QString::fromStdString(text));
                    EXPECT_TRUE(ink.width() >= whole - 3 && ink.right() < rowBox.right())
                        << shot.name << ": list of " << w->GetDlgCtrlID() << " cuts \"" << text << "\" (ink "
                        << ink.width() << " of " << whole << " pixels)";
                    ++checked;
                }
                combo->GetDropWnd()->ShowDrop(FALSE);
            }
        });
    EXPECT_GT(checked, 0);
}

// The speaker map draws a dark field under each delay edit that shows (its
// white value needs it) and none where an edit is hidden (an empty field
// would read as a value gone missing).
TEST_F(GalleryTest, TheSpeakerMapHasAFieldUnderEveryShowingDelayEditAndNoneElse)
{
    const QRgb white = qRgb(255, 255, 255);
    int shown = 0, hidden = 0;
    DrawAll([this](const std::string& lc) { Keep("LC_ALL", lc); },
        [&](const gallery::Shot& shot) {
            if (shot.name.rfind("main", 0) != 0)
                return;
            std::vector<CWnd*> all;
            Descendants(shot.window, all);
            for (const res::SpeakerPlace& place : res::SpeakerPlaces()) {
                const auto edit = std::ranges::find_if(
                    all, [&](CWnd* w) { return w->GetDlgCtrlID() == static_cast<int>(place.edit); });
                ASSERT_NE(edit, all.end()) << place.edit;
                CRect box;
                (*edit)->GetWindowRect(&box);
                shot.window->ScreenToClient(&box);
                const QRect area = QRect(box.left, box.top, box.Width(), box.Height()).translated(shot.origin);
                if ((*edit)->IsWindowVisible()) {
                    EXPECT_GE(gallery::Contrast(white, RowGround(shot.image, area)), 4.5)
                        << shot.name << ": edit " << place.edit << " has no field";
                    ++shown;
                } else {
                    // Its ground is the light map's, clear of the fields of the showing edits beside it.
                    EXPECT_LT(gallery::Contrast(white, RowGround(shot.image, area.adjusted(4, 0, -4, 0))), 4.5)
                        << shot.name << ": hidden edit " << place.edit << " leaves a field";
                    ++hidden;
                }
            }
        });
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
}

} // namespace
