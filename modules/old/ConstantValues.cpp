/*
 * Shows the argument of a {@value} tag. appendConstantValue reads a reference and an optional
 * label from it, and finds the class that declares the named field through the list's type
 * resolution and fieldDeclarer. It then prints either the field's literal from list.constants or
 * the field's name in code, linked when a declarer is found. shownComment passes every {@value} of
 * an entity's comment to it through documentationText, then turns the result into page markup.
 */
#include "modules/old/ConstantValues.h"

#include "model/CppClass.h"
#include "model/CppClassMember.h"
#include "model/ModelText.h"
#include "modules/common/DocText.h"
#include "modules/common/ModuleText.h"
#include "modules/common/OpenElements.h"
#include "modules/common/PageBounds.h"
#include "modules/common/PageEscape.h"
#include "modules/old/DocClassList.h"

namespace vantry_old {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The class a reference's class part ("Limits", "net.Limits") names, as
// seen from the entity's class.
const CppClass* namedClass(const DocClassList& list, const CppClass& from, std::string_view written) {
    const std::string name(written);
    if (const CppClass* found = list.resolveTypeName(from, name)) return found;
    // A dotted name that the class cannot resolve is split at its last dot into package and class,
    // so "net.Limits" looks up "Limits" in package "net".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    return list.findClass(name.substr(0, dot), name.substr(dot + 1), false);
}

}  // namespace

void appendConstantValue(std::string& out, const DocClassList& list, const CppClassEntity& entity,
                         std::string_view text, const std::string& linkPrefix) {
    const CppClass* owner = entity.getClass();
    // The reference is the first word; a label may follow it.
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && !isBlank(text[wordEnd])) ++wordEnd;
    const std::string_view reference = text.substr(0, wordEnd);
    const std::string_view label = trimmedView(text.substr(wordEnd));
    std::string name;
    const CppClass* declarer = nullptr;
    // An empty reference means the entity itself, which must be a field of a class; anything else
    // shows nothing.
    if (reference.empty()) {
        auto* self = dynamic_cast<const CppClassMember*>(&entity);
        if (!self || self->hasArgumentList() || !owner) return;
        name = self->getName();
        declarer = owner;
    } else {
        // Without a '#' the name stays empty, so no declarer is found and "Limits" is shown as
        // written; "#MAX" names the entity's own class.
        const std::size_t hash = reference.rfind('#');
        name.assign(hash == std::string_view::npos ? std::string_view() : reference.substr(hash + 1));
        const std::string_view classPart =
            hash == std::string_view::npos ? reference : reference.substr(0, hash);
        const CppClass* named = !owner ? nullptr
                                : classPart.empty() ? owner
                                                    : namedClass(list, *owner, classPart);
        if (named && !name.empty()) declarer = list.fieldDeclarer(*named, name);
    }
    if (declarer) {
        const std::string* literal = list.constants.literal(*declarer, name);
        // The literal is copied only when it is known, no longer than maxCopiedValue and within
        // the page's value budget; otherwise the name is shown.
        if (literal && literal->size() <= maxCopiedValue && PageValueBudget::mayCopy(literal->size())) {
            appendEscapedHtml(out, *literal);
            return;
        }
    }
    std::string shown;
    if (!label.empty()) {
        shown.assign(label);
    } else if (declarer || reference.empty()) {
        appendEscapedHtml(shown, name);
    } else {
        // As the reference reads: "Limits.MAX" for "Limits#MAX".
        std::string written(reference);
        const std::size_t hash = written.rfind('#');
        // A leading '#' is dropped, so "#MAX" shows "MAX"; elsewhere the '#' becomes the owner's
        // scope separator, or "." when there is no owner.
        if (hash == 0) written.erase(0, 1);
        else if (hash != std::string::npos)
            written.replace(hash, 1, owner ? owner->getScopeSeparator() : ".");
        appendEscapedHtml(shown, written);
    }
    if (!declarer) {
        out += "<code>" + shown + "</code>";
        return;
    }
    out += makeLink(shown, linkPrefix + declarer->getPageFile(""), "code", escapeHtml(name));
}

std::string shownComment(const DocClassList& list, const CppClassEntity& entity,
                         const std::string& linkPrefix, const std::string& root) {
    std::string shown = documentationText(
        entity.getComment(),
        [&](std::string& out, std::string_view text) { appendConstantValue(out, list, entity, text, linkPrefix); },
        root);
    const CppClass* cls = entity.getClass();
    makePageMarkup(shown, cls ? cls->getLanguage() : 0);
    // Elements that the comment opened and left open are closed at its end, so its markup cannot
    // run into the rest of the page.
    appendMissingEndTags(shown, shown);
    return shown;
}

}  // namespace vantry_old
