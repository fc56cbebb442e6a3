/*
 * Hands out names for source listing pages when several sent names lead to the same plain listing
 * path, and later renames the files so that the right one holds the plain name. claim records each
 * sent name against its plain path: the first one gets the plain name, and each later distinct one
 * gets a name from distinctListingName in the same folder. Shared pages are counted per package
 * for concerns. settle runs once the received names say which sent name holds each plain page, and
 * it renames through the staged files when given, or the file system otherwise.
 */
#include "run/ListingPages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "VelkLib/VelkError.h"
#include "VelkLib/VelkFile.h"
#include "VelkLib/VelkPath.h"
#include "VelkLib/VelkStagedFiles.h"
#include "model/ListingNames.h"
#include "run/SourceListing.h"

std::string ListingPages::claim(const std::string& sourceFile, const std::string& sentName,
                                const std::string& package, const std::string& outputDirectory,
                                const std::string& detailDirectory) {
    const std::string plainPath = sourceListingPath(sourceFile, package, outputDirectory, detailDirectory);
    auto [at, added] = pages.try_emplace(plainPath);
    Page& page = at->second;
    if (added) {
        page.package = package;
        page.plainName = fileNameOf(plainPath);
        page.claims.push_back({sentName, plainPath});
        return page.plainName;
    }
    for (const Claim& claim : page.claims)
        if (claim.sentName == sentName) return fileNameOf(claim.path);
    // Counted once per page, when its second distinct sent name arrives.
    if (page.claims.size() == 1) {
        ++sharedPages;
        ++sharedPackages[listingPackageKey(package)];
    }
    const std::string name = distinctListingName(sentName);
    page.claims.push_back({sentName, directoryOf(plainPath) + "/" + name});
    return name;
}

bool ListingPages::concerns(const std::string& package) const {
    return sharedPackages.contains(listingPackageKey(package));
}

std::vector<std::string> ListingPages::settle(const ListingNames& received, StagedFiles* staged) {
    std::vector<std::string> failures;
    auto move = [&](Claim& claim, const std::string& to) {
        if (claim.path == to) return;
        if (staged != nullptr) {
            try {
                staged->renamePlace(claim.path, to);
            } catch (const VelkError& error) {
                failures.push_back(error.getMessage());
            }
        } else if (std::rename(claim.path.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            failures.push_back("Could not move the listing \"" + claim.path + "\" to \"" + to + "\" (" +
                               std::strerror(errno) + ").");
        }
        claim.path = to;
    };
    for (auto& [plainPath, page] : pages) {
        // A page with one claim never gave out a distinct name, so nothing moves; a page whose
        // holder is unknown also stays as claimed.
        if (page.claims.size() < 2) continue;
        const std::string* holder = received.plainHolder(page.package, page.plainName);
        if (holder == nullptr) continue;
        const std::string folder = directoryOf(plainPath) + "/";
        auto target = [&](const Claim& claim) {
            return claim.sentName == *holder ? plainPath : folder + distinctListingName(claim.sentName);
        };
        // The plain page is made free first: every other target is a
        // listing's own distinct name.
        for (Claim& claim : page.claims)
            if (claim.path == plainPath) move(claim, target(claim));
        // Example: A claimed first and sits on the plain path, B on its distinct name. If B holds
        // the page, A moves to its own distinct name first, then B onto the plain path, so no
        // rename lands on an occupied file.
        for (Claim& claim : page.claims) move(claim, target(claim));
    }
    return failures;
}
