// The four listening positions on the view: the current index in the
// position table, its radios, delays and name, and the setup item that
// carries the choice to the processor.

#include "app/VelmarView.h"
#include "controls/FontStatic.h"
#include "controls/NumSpin.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "platform/core/ByteOrder.h"
#include "platform/ui/Button.h"
#include "protocol/DeviceFrame.h"

namespace
{
constexpr UINT kFirstPositionRadio = 2066;
constexpr UINT kFirstDelaySpin = 2610;
constexpr UINT kFirstDelayLabel = 8960;
constexpr UINT kPositionLabel = 2072;
constexpr int kPositions = static_cast<int>(image::kDelayPositionCount);

BYTE& CurrentPosition()
{
    return g_DelayPositions[image::kCurrentPositionByte];
}

// Delay i of position p (positions within the table).
int PositionDelay(int p, int i)
{
    const std::size_t offset
        = (static_cast<std::size_t>(p) * image::kDelaysPerPosition + static_cast<std::size_t>(i)) * 2;
    return bytes::ReadU16(g_DelayPositions, offset).value_or(0);
}

const char* PositionName(int position, bool chinese)
{
    static const char* const kChinese[] = { "前左", "前中置", "前右", "后中置" };
    static const char* const kEnglish[] = { "L&&Front", "C&&Front", "R&&Front", "C&&Rear" };
    return chinese ? kChinese[position] : kEnglish[position];
}
} // namespace

// The current position's radio; null for an index the table does not hold
// (the ids after the four radios belong to other buttons).
CButton* CVelmarView::CurrentPositionRadio()
{
    if (CurrentPosition() >= kPositions)
        return nullptr;
    return dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kFirstPositionRadio + CurrentPosition())));
}

void CVelmarView::StoreDelayPosition(int position)
{
    if (CButton* radio = CurrentPositionRadio())
        radio->SetCheck(0);
    CurrentPosition() = static_cast<BYTE>(position);
}

void CVelmarView::ShowDelayPosition()
{
    const int position = CurrentPosition();
    if (position >= kPositions)
        return; // an index the table does not hold shows nothing
    for (int i = 0; i < static_cast<int>(image::kDelaysPerPosition); ++i) {
        const int delay = PositionDelay(position, i);
        if (auto* label = dynamic_cast<CFontStatic*>(GetDlgItem(static_cast<int>(kFirstDelayLabel) + i)))
            label->SetText(FormatDelay(delay));
        if (auto* spin = dynamic_cast<CNumSpin*>(GetDlgItem(static_cast<int>(kFirstDelaySpin) + i)))
            spin->SetPos(delay);
    }
    if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(kFirstPositionRadio) + position)))
        radio->SetCheck(1);
    UpdatePositionLabels(position);
}

void CVelmarView::SelectDelayPosition(int position)
{
    if (position < 0 || position >= kPositions)
        return;
    StoreDelayPosition(position);
    SendSystemItem(SYS_SETUP, 0);
    ShowDelayPosition();
}

void CVelmarView::ApplyDelayPosition(int position, BOOL change)
{
    if (change) {
        if (position == CurrentPosition() || position < 0 || position >= kPositions)
            return;
        StoreDelayPosition(position);
        SendSystemItem(SYS_SETUP, 0);
    } else if (CButton* radio = CurrentPositionRadio()) {
        radio->SetCheck(0);
    }
    ShowDelayPosition();
}

void CVelmarView::UpdatePositionLabels(int position)
{
    if (position < 0 || position >= kPositions)
        return;
    const std::string name = PositionName(position, g_bChineseUI.load() != 0);
    CWnd* label = GetDlgItem(static_cast<int>(kPositionLabel));
    if (auto* font = dynamic_cast<CFontStatic*>(label))
        font->SetText(name);
    else if (label != nullptr)
        label->SetWindowText(name);
}
