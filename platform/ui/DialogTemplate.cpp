/*
 * Keeps a process-wide registry of dialog templates keyed by id, in a function-local static map.
 * Registering copies the template into its own heap object, and FindDialogTemplate hands out
 * pointers to it. Saving copies every template out in id order; restoring clears the map and
 * registers each saved template again.
 */
#include "platform/ui/DialogTemplate.h"

#include <map>
#include <memory>

namespace
{
std::map<UINT, std::unique_ptr<DialogTemplate>>& Templates()
{
    static std::map<UINT, std::unique_ptr<DialogTemplate>> templates;
    return templates;
}
} // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate)
{
    // Replacing an id frees the previous object, so pointers returned for it earlier no longer
    // point at it.
    Templates()[dialogTemplate.id] = std::make_unique<DialogTemplate>(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    auto it = Templates().find(id);
    return it != Templates().end() ? it->second.get() : nullptr;
}

std::vector<DialogTemplate> SaveDialogTemplates()
{
    std::vector<DialogTemplate> out;
    for (const auto& [id, t] : Templates())
        out.push_back(*t);
    return out;
}

void RestoreDialogTemplates(const std::vector<DialogTemplate>& saved)
{
    Templates().clear();
    for (const DialogTemplate& t : saved)
        RegisterDialogTemplate(t);
}
