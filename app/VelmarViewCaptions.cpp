// The captions of the name field 1002 and the caption static 2284: a file's
// title or the live preset's name.

#include "app/VelmarView.h"
#include "image/DeviceImage.h"
#include "image/SharedGlobals.h"
#include "image/TextFields.h"
#include "platform/core/Text.h"

namespace
{
// The width of a file's title in the caption, in CP936 bytes.
constexpr std::size_t kTitleBytes = 13;
} // namespace

void CVelmarView::ShowFileCaption(const std::string& title)
{
    const std::string bytes = text::Utf8ToCp936(title);
    const std::string shown = text::Cp936ToUtf8(bytes.substr(0, text::Cp936PrefixLength(bytes, kTitleBytes)));
    m_editName.SetWindowText(shown);
    m_lblCaption.SetWindowText(g_strCaptionPrefix + shown);
}

void CVelmarView::ShowPresetCaption()
{
    const std::string name = BytesToString(g_DeviceImage.bytes.data(), static_cast<int>(image::kPresetNameSize));
    m_editName.SetWindowText(name);
    m_lblCaption.SetWindowText(g_strCaptionPrefix + name);
}
