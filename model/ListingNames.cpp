/*
 * Gives the source listings' pages their names. add notes, for each package key and plain page
 * name, the sent name that comes first in listingNameBefore order. pageName then gives the plain
 * name to that name, or to any name whose page has no noted holder, and the distinct name to every
 * other. All add calls for a package should come before its pageName calls, because a later add
 * can take a plain page from a name that was already answered.
 */
#include "model/ListingNames.h"

#include <algorithm>

#include "VelkLib/VelkPath.h"
#include "model/ModelText.h"

namespace {

std::string holderKey(const std::string& package, const std::string& plainName) {
    std::string key = listingPackageKey(package);
    key += '\0';
    key += plainName;
    return key;
}

}  // namespace

std::string listingPackageKey(const std::string& package) {
    std::string key = lastPathPart(package);
    return key.empty() ? "(default)" : key;
}

std::string plainListingName(const std::string& sentName) {
    return fitFileName(fileNameOf(sentName), ".html");
}

std::string distinctListingName(const std::string& sentName) {
    // Either separator ends the folder, so "org-2/det/Grid.java" and "org-2\det\Grid.java" get the
    // same page: "Grid.java~" plus "org-2.det" as passed through safePathComponent, then ".html".
    // With no separator the folder is empty and only "~" is added.
    const std::size_t cut = sentName.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? "" : sentName.substr(0, cut);
    std::replace(folder.begin(), folder.end(), '/', '.');
    std::replace(folder.begin(), folder.end(), '\\', '.');
    std::string name = fileNameOf(sentName) + "~";
    if (!folder.empty()) name += safePathComponent(folder);
    return fitFileName(name, ".html");
}

bool listingNameBefore(std::string_view a, std::string_view b) {
    // Length decides first, so "org/det/Grid.java" (17 characters) keeps the page over
    // "org-2/det/Grid.java" (19). Byte order settles only names of equal length.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

void ListingNames::add(const std::string& package, const std::string& sentName) {
    // try_emplace keeps the first name for a page. A later name replaces it only when it comes
    // before that name, so adding the same name again changes nothing.
    auto [at, added] = holders.try_emplace(holderKey(package, plainListingName(sentName)), sentName);
    if (!added && listingNameBefore(sentName, at->second)) at->second = sentName;
}

const std::string* ListingNames::plainHolder(const std::string& package, const std::string& plainName) const {
    auto found = holders.find(holderKey(package, plainName));
    return found == holders.end() ? nullptr : &found->second;
}

std::string ListingNames::pageName(const std::string& package, const std::string& sentName) const {
    std::string plain = plainListingName(sentName);
    const std::string* holder = plainHolder(package, plain);
    // With no noted holder the plain name is used.
    return holder == nullptr || *holder == sentName ? plain : distinctListingName(sentName);
}
