#pragma once
// Which HID interfaces the USB link may take. A processor is claimed by the
// copy of the program that holds it open: the open is unshared and its lock
// ends with the device object or with the process, so a crashed copy leaves
// no claim behind.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/HidDeviceSource.h"

// The interface carries the processor's vendor id, product id and release.
bool IsProcessor(const HidDeviceInfo& info);

// The paths of every present processor, in enumeration order.
std::vector<std::string> ListProcessorPaths(IHidDeviceSource& source);

// Whether path is one of the present processors.
bool IsListedProcessor(IHidDeviceSource& source, const std::string& path);

// Whether no open device (of any copy of the program) holds path: a trial open
// that is closed at once does not answer Busy. A path that cannot be opened for
// another reason counts as free; its own open then fails.
bool IsDevicePathFree(IHidDeviceSource& source, const std::string& path);

// The path to take: current when it is listed and free, else the first free
// listed path, else empty.
std::string ChooseFreePath(const std::string& current, const std::vector<std::string>& listed,
    const std::function<bool(const std::string&)>& isFree);

// Device paths compared as the system names them, ignoring ASCII letter case.
bool SameDevicePath(std::string_view a, std::string_view b);
