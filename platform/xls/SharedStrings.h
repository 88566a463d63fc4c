#pragma once
// The workbook's shared string table: every distinct cell text once, in UTF-16,
// written as SST and CONTINUE records with the EXTSST index after them.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/xls/BiffWriter.h"

namespace xls
{

class SharedStrings
{
public:
    // The index of text in the table, adding it when it is new; counts one use.
    std::uint32_t Add(const std::u16string& text);

    std::size_t UniqueCount() const { return m_strings.size(); }

    // Appends SST (continued in CONTINUE records where it outgrows a record)
    // and EXTSST. A string's length and option byte are never split; a string
    // cut at a record boundary goes on after its option byte repeated, and is
    // never cut inside a surrogate pair.
    void Write(BiffWriter& out) const;

private:
    std::vector<std::u16string> m_strings;
    std::unordered_map<std::u16string, std::uint32_t> m_index;
    std::uint32_t m_uses = 0;
};

} // namespace xls
