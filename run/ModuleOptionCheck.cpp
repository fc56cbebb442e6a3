/*
 * Checks each given option value against the kinds the module's option text declares, collecting
 * unknown keys and refused values, with each key shown as the user typed it.
 */
#include "run/ModuleOptionCheck.h"

#include "platform/TerminalText.h"
#include "run/ColorText.h"
#include "run/DocModule.h"

ModuleOptionCheck checkModuleOptions(const std::map<std::string, std::string>& values,
                                     const std::string& optionText,
                                     const std::map<std::string, std::string>& typedKeys) {
    std::map<std::string, std::string> kinds;
    // A group's first field is its key and its third its kind; with a key repeated, the first
    // group's kind stays.
    for (const std::vector<std::string>& group : DocModule::splitOptionText(optionText))
        kinds.emplace(group[0], group[2]);

    ModuleOptionCheck check;
    // values is a map, so unknown keys come out in key order.
    for (const auto& [key, value] : values) {
        auto typed = typedKeys.find(key);
        const std::string& shown = typed != typedKeys.end() ? typed->second : key;
        auto kind = kinds.find(key);
        if (kind == kinds.end()) {
            check.unknown.push_back(shown);
            continue;
        }
        if (kind->second == "color") {
            if (!isColorText(value)) check.refused.push_back("-" + terminalText(shown) + "=" + terminalText(value) + ": the value must be " + colorRule());
            continue;
        }
        if (kind->second != "checkbox") continue;
        // Only ASCII letters are lowered; an empty value is accepted for a checkbox.
        std::string lowered = value;
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!lowered.empty() && lowered != "true" && lowered != "false")
            check.refused.push_back("-" + terminalText(shown) + "=" + terminalText(value) + ": the value must be true or false");
    }
    return check;
}
