#pragma once
// Fixed-length text fields of the device image. Fields hold CP936 bytes;
// program text is UTF-8. Lengths and limits count CP936 bytes, and a text is
// never cut inside a double-byte character.

#include <string>

#include "platform/core/Types.h"

// The first size - 1 bytes of the field, up to the first zero byte, trimmed.
std::string BytesToString(const BYTE* field, int size);
// The same over all size bytes of the field.
std::string BytesToStringFull(const BYTE* field, int size);

// Copies the text, cut to at most size - 1 bytes, and zero-fills the field.
void StringToField(BYTE* field, int size, const std::string& text);

// Result of the checked field writers. A refused text leaves the field unchanged;
// the caller shows CharLenErrorText() where a user can see it.
enum class FieldResult { Stored, TooLong };

// Stores a text shorter than size bytes, zero-filled; refuses a longer one.
FieldResult ChannelNameToField(BYTE* field, const std::string& text, int size);
// Stores a text of up to size bytes, padded with spaces or zero bytes.
FieldResult StringToFieldPadded(BYTE* field, int size, const std::string& text, BOOL spaces);
// As StringToField for texts shorter than size; refuses longer ones.
FieldResult StringToFieldChecked(BYTE* field, int size, const std::string& text);

// "char Len error!" in the current message language.
std::string CharLenErrorText();

// TRUE when the first count bytes of name equal those of another entry's name:
// mode 0 the twenty effect-library entries, otherwise preset stores 1 to 6;
// index is the entry to skip.
BOOL IsNameUsed(int index, const BYTE* name, int mode, int count);

// TRUE when the text is empty after trimming.
BOOL IsBlankText(const std::string& text);

// "延时(秒)=%f " of ticks over the performance-counter frequency.
std::string FormatElapsed(const LONGLONG* ticks);
