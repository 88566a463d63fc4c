#pragma once
// CBtnPng: an owner-drawn button that shows PNG images with their
// transparency over what its parent shows behind it. Each state's picture is
// composed once, at the first paint (when the button asks for its colours),
// from the parent's pixels behind the button and the state's image, and is
// never rebuilt; painting copies the cached picture of the current state.
// The pressed picture shows only while the held button is under the cursor.
// A second set of six images, when loaded, replaces the first while the
// interface language is Chinese. The button owns every image holder and
// cached picture. User-interface thread only.

#include <QImage>
#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "platform/ui/Button.h"

// An image holder: owns one decoded image, null when empty.
class CGpBitmap
{
public:
    CGpBitmap() = default;
    virtual ~CGpBitmap() = default;
    CGpBitmap(const CGpBitmap&) = delete;
    CGpBitmap& operator=(const CGpBitmap&) = delete;
    virtual void Empty() { m_pBitmap.reset(); }
    // The image, or null.
    const QImage* GetBitmap() const { return m_pBitmap.get(); }

protected:
    std::unique_ptr<QImage> m_pBitmap;
};

// An image holder loaded from the program's PNG resources.
class CGpResourceBitmap : public CGpBitmap
{
public:
    ~CGpResourceBitmap() override { CGpResourceBitmap::Empty(); }
    void Empty() override { CGpBitmap::Empty(); }
    // Loads the resource of this id and type (only "PNG" resources exist).
    // FALSE, with the holder empty, when there is no such resource or it does
    // not decode.
    BOOL Load(UINT id, const char* type = "PNG");
};

class CBtnPng : public CButton
{
public:
    CBtnPng();
    ~CBtnPng() override;

    // Unchecked normal, hover, pressed; sizes the window to the first image
    // (0 x 0 when it fails to load) and raises it.
    void LoadImages(UINT normal, UINT hover, UINT pressed);
    // Checked normal, hover, pressed; no resizing.
    void LoadCheckedImages(UINT normal, UINT hover, UINT pressed);
    // Disabled unchecked and checked; sizes the window to the first like LoadImages.
    void LoadDisabledImages(UINT unchecked, UINT checked);
    // The second set (unchecked normal, hover, pressed, checked normal, hover,
    // pressed), shown while the interface language is Chinese.
    void LoadChineseImages(
        UINT normal, UINT hover, UINT pressed, UINT checkedNormal, UINT checkedHover, UINT checkedPressed);
    // A changed value is stored (unchecking takes the hover look from the
    // linked buttons) and repainted; an equal value does nothing.
    void SetCheck(BOOL check);
    BOOL GetCheck() const { return m_bChecked; }
    // Hiding (SW_HIDE) also forgets the linked buttons; repaints. Nonzero
    // when the window was visible before.
    virtual BOOL ShowWindow(int cmdShow);
    void SetLinkedButtons(CBtnPng* first, CBtnPng* second);
    // A rotate-flip type (0..7, see RotateFlip) applied to each image before it is composed.
    void SetRotateFlip(int type) { m_nRotateFlip = type; }
    // WM_BTNPNG_MOUSEMOVE (sent to the parent: key flags, control id) on each
    // move to a new position while on.
    void SetMoveNotify(BOOL on) { m_bMoveNotify = on; }
    void SetTag(int tag) { m_nTag = tag; }
    int GetTag() const { return m_nTag; }
    // Repaints the whole button with erasing.
    void Refresh();

    bool IsHover() const { return m_bHover != FALSE; }
    // Index of the picture the next paint shows (see Picture), by the state
    // and by disabled.
    int CurrentPictureIndex(bool disabled) const;
    // A cached picture, or null while it is not built.
    const CBitmap* CachedPicture(int index) const;

    // Cached pictures: background, the first set's six (unchecked normal,
    // hover, pressed, checked normal, hover, pressed), the second set's six,
    // disabled unchecked, disabled checked.
    enum Picture {
        kBackground = 0,
        kFirstSet = 1,
        kSecondSet = 7,
        kDisabledUnchecked = 13,
        kDisabledChecked = 14,
        kPictureCount = 15
    };

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

private:
    // Image holders: unchecked normal, hover, pressed; checked normal, hover,
    // pressed; disabled unchecked, disabled checked.
    static constexpr int kImageCount = 8;
    static constexpr int kSecondSetCount = 6;
    struct Cached {
        bool built = false;
        CBitmap bitmap;
    };
    void LoadHolder(std::unique_ptr<CGpResourceBitmap>* holder, UINT id);
    void TakeSizeFrom(const std::unique_ptr<CGpResourceBitmap>& holder);
    void BuildPictures(CDC* dc);
    const CGpResourceBitmap* HolderOf(int picture) const;
    void SetLinkedHover(BOOL hover);

    std::unique_ptr<CGpResourceBitmap> m_images[kImageCount];
    std::unique_ptr<CGpResourceBitmap> m_chinese[kSecondSetCount];
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bChecked = FALSE;
    int m_nDrawType = 0;
    LPDRAWITEMSTRUCT m_pItem = nullptr;
    HCURSOR m_hCursor = nullptr;
    BOOL m_bUseHandCursor = TRUE;
    Cached m_pictures[kPictureCount];
    BOOL m_bChineseLoaded = FALSE;
    Cached* m_pCurrent = nullptr;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nRotateFlip = 0;
    BOOL m_bMoveNotify = FALSE;
    CPoint m_lastPoint { -1, -1 };
    int m_nTag = -1;
    CBtnPng* m_pLinked[2] = {};
};
