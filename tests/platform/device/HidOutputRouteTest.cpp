// The choice of request for output reports, and the fallback when the node
// refuses the control request, through a scripted pair of requests.

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/device/HidOutputRoute.h"
#include "platform/device/HidTypes.h"

namespace
{

// Answers each request from its script (an empty script: the whole report)
// and records which request each report went to.
class ScriptedRequests final : public HidOutputRequests
{
public:
    // Each request's scripted return values are used from the front, one per call. A negative
    // value stands for a negated errno.
    std::deque<int> controlAnswers;
    std::deque<int> writeAnswers;
    std::vector<char> calls; // 'C' control transfer, 'W' data write

    int ControlTransfer(std::span<const BYTE> report) override
    {
        calls.push_back('C');
        return Next(controlAnswers, report);
    }
    // Sets error only when the result is negative, as a failing data write would.
    int DataWrite(std::span<const BYTE> report, std::string& error) override
    {
        calls.push_back('W');
        const int n = Next(writeAnswers, report);
        if (n < 0) {
            error = "device gone";
        }
        return n;
    }

private:
    // Once a script runs out the call returns the full report length, which counts as success, so
    // a case only scripts the calls that should differ.
    static int Next(std::deque<int>& script, std::span<const BYTE> report)
    {
        if (script.empty()) {
            return static_cast<int>(report.size());
        }
        const int n = script.front();
        script.pop_front();
        return n;
    }
};

const std::vector<BYTE> kReport(kHidReportSize, 0);

TEST(HidOutputRoute, KernelReleaseChoosesTheRequest)
{
    struct Case {
        const char* release;
        bool control;
    };
    // Releases from 5.11 on choose the control request and earlier ones the data write. The parse
    // is numeric, so "10.0" counts as newer than 5.11. An empty or non-numeric release also
    // chooses the control request.
    const Case cases[] = {
        { "6.1.0-18-amd64", true },
        { "5.11.0", true },
        { "5.10.0-28-amd64", false },
        { "4.19.0", false },
        { "10.0", true },
        { "", true }, // unreadable: try it, the fallback covers a refusal
        { "linux", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        EXPECT_EQ(KernelHasOutputReportRequest(c.release), c.control);
        ScriptedRequests requests;
        HidOutputSender sender(requests, c.release);
        std::string error;
        // With empty scripts each send succeeds through exactly one call on the chosen route, and
        // Describe names that route.
        EXPECT_TRUE(sender.Send(kReport, error)) << error;
        EXPECT_EQ(requests.calls, std::vector<char>({ c.control ? 'C' : 'W' }));
        EXPECT_NE(sender.Describe().find(c.control ? "HIDIOCSOUTPUT" : "hid_write"), std::string::npos);
    }
}

TEST(HidOutputRoute, ARefusedControlRequestFallsBackToWritesForGood)
{
    // Each of these errors counts as a refusal of the control request itself, not as a failure of
    // the report.
    for (const int refusal : { EINVAL, ENOTTY, ENOSYS, EOPNOTSUPP }) {
        SCOPED_TRACE(refusal);
        ScriptedRequests requests;
        // Only the first control transfer fails. The second send still goes to a write, which
        // proves the fallback is kept.
        requests.controlAnswers = { -refusal };
        HidOutputSender sender(requests, "6.1.0");
        std::string error;
        EXPECT_TRUE(sender.Send(kReport, error)) << error; // the same report, written
        EXPECT_TRUE(sender.Send(kReport, error)) << error;
        // One control attempt, then the same report written, and on the second send the control
        // request is not tried at all.
        EXPECT_EQ(requests.calls, std::vector<char>({ 'C', 'W', 'W' }));
        EXPECT_EQ(sender.Route(), HidOutputRoute::DataWrite);
        EXPECT_NE(sender.Describe().find("refused"), std::string::npos);
    }
}

TEST(HidOutputRoute, OtherFailuresAreTheReportsOwn)
{
    struct Case {
        const char* name;
        std::deque<int> control;
        std::deque<int> write;
        const char* release;
        std::vector<char> calls;
        HidOutputRoute route;
    };
    // One byte short of a full report, which counts as a failed send.
    const int shortCount = static_cast<int>(kHidReportSize) - 1;
    // Device gone, an I/O error or a short count fails this report without any fallback, so the
    // route stays as it was. A write that fails after a refusal leaves the route on DataWrite.
    const Case cases[] = {
        { "control: device gone", { -ENODEV }, {}, "6.1", { 'C' }, HidOutputRoute::ControlTransfer },
        { "control: I/O error", { -EIO }, {}, "6.1", { 'C' }, HidOutputRoute::ControlTransfer },
        { "control: cut short", { shortCount }, {}, "6.1", { 'C' }, HidOutputRoute::ControlTransfer },
        { "write after refusal fails", { -EINVAL }, { -1 }, "6.1", { 'C', 'W' }, HidOutputRoute::DataWrite },
        { "write fails", {}, { -1 }, "5.4", { 'W' }, HidOutputRoute::DataWrite },
        { "write cut short", {}, { shortCount }, "5.4", { 'W' }, HidOutputRoute::DataWrite },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRequests requests;
        requests.controlAnswers = c.control;
        requests.writeAnswers = c.write;
        HidOutputSender sender(requests, c.release);
        std::string error;
        EXPECT_FALSE(sender.Send(kReport, error));
        // Every failing case fills error.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(requests.calls, c.calls);
        EXPECT_EQ(sender.Route(), c.route);
    }
}

} // namespace
