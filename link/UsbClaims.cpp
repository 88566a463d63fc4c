/*
 * Identifies processor HID interfaces by their ids and picks a path this copy may claim. Free
 * means a trial open did not answer Busy, and ChooseFreePath prefers the current path over the
 * listed order.
 */
#include "link/UsbClaims.h"

#include <algorithm>
#include <cctype>

bool IsProcessor(const HidDeviceInfo& info)
{
    // All three of vendor id, product id and release must match, so a processor with another
    // release is not taken.
    return info.vendorId == kProcessorVendorId && info.productId == kProcessorProductId
        && info.releaseNumber == kProcessorRelease;
}

std::vector<std::string> ListProcessorPaths(IHidDeviceSource& source)
{
    std::vector<std::string> paths;
    for (const HidDeviceInfo& info : source.Enumerate())
        if (IsProcessor(info))
            paths.push_back(info.path);
    return paths;
}

bool IsListedProcessor(IHidDeviceSource& source, const std::string& path)
{
    const auto paths = ListProcessorPaths(source);
    return std::ranges::find(paths, path) != paths.end();
}

bool IsDevicePathFree(IHidDeviceSource& source, const std::string& path)
{
    const HidOpenResult trial = source.Open(path);
    // Success and every error other than Busy count as free.
    return trial.error != HidOpenError::Busy; // the trial device closes here
}

std::string ChooseFreePath(const std::string& current, const std::vector<std::string>& listed,
    const std::function<bool(const std::string&)>& isFree)
{
    // With current "B" and listed ["A","B"], both free, the answer is "B", not the first listed.
    if (!current.empty() && std::ranges::find(listed, current) != listed.end() && isFree(current))
        return current;
    for (const std::string& path : listed)
        if (path != current && isFree(path))
            return path;
    return {};
}

bool SameDevicePath(std::string_view a, std::string_view b)
{
    // Paths of different lengths compare unequal.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
