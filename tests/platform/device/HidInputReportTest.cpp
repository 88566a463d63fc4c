/*
 * Checks TakeReceivedInputReport, which copies a received report into the caller's buffer. It is
 * taken only when the report is not empty, has report id 0, is no longer than kHidReportSize, and
 * the buffer is full size. Any rest of the buffer is zeroed, and on refusal the whole buffer is
 * zeroed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/HidInputReport.h"
#include "platform/device/HidTypes.h"

namespace
{

TEST(HidInputReport, ShortReportsAreZeroFilledLongOnesRefused)
{
    struct Case {
        const char* name;
        std::size_t length;
        BYTE reportId;
        std::size_t buffer;
        bool taken;
    };
    const Case cases[] = {
        { "whole", kHidReportSize, 0, kHidReportSize, true },
        { "short", 20, 0, kHidReportSize, true },
        { "report id only", 1, 0, kHidReportSize, true },
        { "empty", 0, 0, kHidReportSize, false },
        { "one byte long", kHidReportSize + 1, 0, kHidReportSize, false },
        { "report id 1", 20, 1, kHidReportSize, false },
        { "small buffer", 20, 0, 100, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> received(c.length);
        for (std::size_t i = 0; i < received.size(); ++i) {
            // The bytes after the id get distinct nonzero values, so a copy at the wrong place or
            // of the wrong length would show in the comparison.
            received[i] = static_cast<BYTE>(0x40 + i % 64);
        }
        if (!received.empty()) {
            received[0] = c.reportId;
        }
        // The 0xEE prefill proves that every byte gets written, whether the report is taken or
        // not.
        std::vector<BYTE> report(c.buffer, 0xEE);
        EXPECT_EQ(TakeReceivedInputReport(received, report), c.taken);
        std::vector<BYTE> expected(c.buffer, 0);
        if (c.taken) {
            std::copy(received.begin(), received.end(), expected.begin());
        }
        EXPECT_EQ(report, expected);
    }
}

} // namespace
