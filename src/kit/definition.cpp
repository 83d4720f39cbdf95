// SPDX-FileCopyrightText: 2026 The bigtext developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "definition.h"

#include <map>
#include <set>

namespace kit {

namespace {

// Checks one window and returns its first fault, or an empty string; ids is shared across all
// windows, so no two window, window-as-control or control identifiers may be equal anywhere in the
// definition.
std::string checkWindow(const WindowDef &w, std::set<std::uint32_t> &ids)
{
    if (w.name.empty())
        return "a window without a name";
    // The window's own two identifiers must also differ from each other: an id equal to controlId
    // fails the second insert.
    if (!ids.insert(w.id).second || !ids.insert(w.controlId).second)
        return "identifier of window " + w.name + " is not unique";

    // Each name with its parent, in creation order.
    std::map<std::string, std::string> created{{w.name, {}}};
    for (const ControlDef &c : w.controls) {
        if (c.name.empty())
            return "a control without a name";
        // created starts with only the window's name, so the first control's parent must be the
        // window, and an empty parent always fails.
        if (!created.count(c.parent))
            return "parent " + c.parent + " of " + c.name + " is not created before it";
        if (!created.emplace(c.name, c.parent).second)
            return "control name " + c.name + " is not unique";
        if (!ids.insert(c.id).second)
            return "identifier of " + c.name + " is not unique";
    }

    // This runs as a second pass, so a label may name a control created after it.
    for (const ControlDef &c : w.controls)
        if (const auto *label = std::get_if<LabelSettings>(&c.settings); label && !label->labelFor.empty())
            if (!created.count(label->labelFor) || label->labelFor == w.name)
                return c.name + " labels " + label->labelFor + ", which is not a control of the window";

    // One set for the whole window: a child may appear in only one stack list, even across
    // different parents.
    std::set<std::string> stacked;
    for (const WindowDef::Stack &s : w.stacking) {
        if (!created.count(s.parent))
            return "stacking names an unknown parent " + s.parent;
        for (const std::string &child : s.frontToBack) {
            const auto it = created.find(child);
            if (it == created.end() || it->second != s.parent)
                return "stacking of " + s.parent + " names " + child + ", which is not its child";
            if (!stacked.insert(child).second)
                return "stacking names " + child + " twice";
        }
    }
    return {};
}

} // namespace

std::string checkDefinition(const Definition &def)
{
    if (def.windows.empty())
        return "the definition holds no window";
    std::set<std::uint32_t> ids;
    for (const WindowDef &w : def.windows)
        if (std::string fault = checkWindow(w, ids); !fault.empty())
            return fault;
    return {};
}

// Returns the first window with that identifier, or nullptr; the pointer points into def.
const WindowDef *findWindow(const Definition &def, std::uint32_t id)
{
    for (const WindowDef &w : def.windows)
        if (w.id == id)
            return &w;
    return nullptr;
}

} // namespace kit
