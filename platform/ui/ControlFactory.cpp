/*
 * Keeps a process-wide map from lower-cased class name to maker function. Registration adds,
 * replaces or removes entries, and MakeControl consults the map before the standard controls. Save
 * and Restore copy the whole map out and put it back.
 */
#include "platform/ui/ControlFactory.h"

#include <map>

#include "platform/ui/StdControls.h"
#include "platform/ui/Wnd.h"

namespace
{
// Only ASCII A–Z are folded, so "Edit" and "EDIT" share a key while all other bytes stay as they
// are.
std::string Folded(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::map<std::string, ControlMaker>& Makers()
{
    // A function-local static is built on first use, so registration from other static
    // initialisers finds it ready.
    static std::map<std::string, ControlMaker> makers;
    return makers;
}
} // namespace

void RegisterControlClass(const std::string& className, ControlMaker maker)
{
    if (maker)
        Makers()[Folded(className)] = std::move(maker);
    else
        Makers().erase(Folded(className));
}

std::unique_ptr<CWnd> MakeControl(const std::string& className)
{
    auto it = Makers().find(Folded(className));
    if (it != Makers().end())
        if (std::unique_ptr<CWnd> wnd = it->second())
            return wnd;
    return NewStandardControl(className);
}

std::map<std::string, ControlMaker> SaveControlClasses()
{
    return Makers();
}

void RestoreControlClasses(std::map<std::string, ControlMaker> saved)
{
    Makers() = std::move(saved);
}
