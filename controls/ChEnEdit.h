#pragma once
// An edit for mixed Chinese and ASCII text that is stored in a fixed-length
// CP936 field: every double-byte character must start at an even byte
// offset, so that cutting the field at an even length never splits one.
//
// Typing: a character that CP936 encodes in two bytes is dropped while
// double-byte input is refused; otherwise, when the text's CP936 length is
// odd, a space is typed before it. Leaving the field (after the usual
// kill-focus handling, while double-byte input is allowed) pads the whole
// text with PadDoubleByteText. Text that an input method commits takes the
// same way as typed characters (one WM_CHAR each). User-interface thread only.

#include <string>

#include "platform/ui/Edit.h"

// Inserts a space before every double-byte character (two CP936 bytes) that
// would otherwise start at an odd byte offset of the text's CP936 form.
// UTF-8 in and out; characters outside CP936 count as one byte.
std::string PadDoubleByteText(const std::string& utf8);

// True when CP936 encodes the character (a Unicode code point) in two bytes.
bool IsDoubleByteChar(char32_t ch);

class CChEnEdit : public CEdit
{
public:
    void SetChineseAllowed(BOOL allowed) { m_bChineseAllowed = allowed; }
    BOOL IsChineseAllowed() const { return m_bChineseAllowed; }

protected:
    void PreSubclassWindow() override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    BOOL m_bChineseAllowed = TRUE;
};
