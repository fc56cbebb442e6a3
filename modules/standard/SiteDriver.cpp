#include "modules/standard/SiteDriver.h"

#include "VelkLib/VelkDirectory.h"
#include "VelkLib/VelkFile.h"
#include "modules/standard/CppProject.h"
#include "modules/standard/DeprecatedItemMap.h"
#include "modules/standard/DocClassList.h"
#include "modules/standard/DocCppClass.h"
#include "modules/common/ModuleText.h"
#include "modules/common/StagedSite.h"
#include "modules/standard/PageWriters.h"
#include "modules/standard/SiteNames.h"
#include "modules/standard/StandardModule.h"
#include "modules/standard/StatusReceiver.h"

#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace {

constexpr int progressTotal = 200;

// The reports of the site driver: a phase text replaces line 1 and blanks
// line 2; a per-project text leaves line 2 alone. A stop asked for is
// honoured between phases and pages, and within the long ones.
struct SiteReports {
    StandardModule& module;

    void phase(const char* text) const {
        module.classList->checkCancel();
        module.statusReceiver.message(text, " ");
    }
    void step(const std::string& text) const { module.statusReceiver.message(text.c_str(), ""); }
    void progress(int done) const { module.statusReceiver.progress(done, progressTotal); }
};

using Projects = std::vector<std::unique_ptr<CppProject>>;

// The overview tree, then per project its class list frame, tree and
// summary: pages that only read the class list and the module's settings.
void writeTreesAndProjects(StandardModule& module, const std::vector<std::string>& projectNames,
                           DeprecatedItemMap* deprecated, StagedFiles& staged, Projects& projects) {
    const SiteReports reports{module};
    const DocOptions& options = module.options;
    if (options.generateHierarchy) {
        reports.phase("Generating the overview hierarchy tree...");
        writeHierarchyPage(module, overviewTreePageName(module, true),
                           "Hierarchy For All Projects", "", "", &projectNames, 150, 185);
    }

    reports.phase("Writing class list and hierarchy tree frames...");
    if (!projectNames.empty()) makeSiteDirectory(module.detailDirectory, &staged);
    const InputRoots roots = projectDirectoryRoots(module);
    for (const std::string& name : projectNames) {
        module.classList->checkCancel();
        std::string directory = projectPagePath(module, name, "", true);
        directory.pop_back();  // the "/" before the empty page name
        makeSiteDirectory(directory, &staged);

        // A project that the project list does not name has no directory
        // to read a summary from (never the file-system root).
        auto known = module.projectMap.find(name);
        std::string summary;
        if (known != module.projectMap.end() && !known->second.empty())
        {
            std::string warning;
            summary = readFoundTextFile(known->second + "/" + module.summaryHtml, roots, warning);
            if (!warning.empty()) module.statusReceiver.error(warning);
        }
        projects.push_back(std::make_unique<CppProject>(name, summary, options));

        reports.step("Writing class list frame for project " + name + "...");
        writeClassListFrame(module, directory + "/project-frame.html", name, name, deprecated,
                            false, -1, -1, "..");
        if (options.generateHierarchy) {
            reports.step("Writing hierarchy tree for project " + name + "...");
            writeHierarchyPage(module, directory + "/project-tree.html",
                               "Hierarchy for Project " + name, name,
                               mainDirectoryFromProject(module), nullptr, -1, -1);
        }
        writeProjectSummaryPage(module, directory + "/project-summary.html", *projects.back(),
                                deprecated);
    }
    reports.progress(195);
}

void writeOverview(StandardModule& module, const Projects& projects) {
    const SiteReports reports{module};
    reports.phase("Generating the overview summary frame...");
    std::vector<CppProject*> projectList;
    for (const auto& project : projects) projectList.push_back(project.get());
    writeOverviewSummaryPage(module, overviewSummaryPageName(module, true), projectList);
    reports.progress(200);
}

// The pages after the class pages, written on a thread of their own while
// the class pages are written on the list's workers: they read the list
// (frozen meanwhile) and render into buffers of their own; their reports
// and deprecated items are kept and passed on, from the run's thread, in
// the order of a run on one thread.
class PagesBeside {
public:
    PagesBeside(StandardModule& module, const std::vector<std::string>& projectNames,
                bool deprecations, StagedFiles& staged)
        : module(module), frozen(*module.classList) {
        thread = std::thread([this, &projectNames, deprecations, &staged] {
            PageBuffersHere buffersHere(buffers);
            try {
                {
                    RecordingHere here(trees);
                    writeTreesAndProjects(this->module, projectNames, deprecations ? &deprecated : nullptr,
                                          staged, projects);
                }
                treesWritten = true;
                RecordingHere here(overview);
                writeOverview(this->module, projects);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    }
    // Left by an error: the thread ends (soon, on a stop) before what it
    // reads goes away.
    ~PagesBeside() {
        if (thread.joinable()) thread.join();
    }
    PagesBeside(const PagesBeside&) = delete;
    PagesBeside& operator=(const PagesBeside&) = delete;

    // Waits for the pages, then passes on what writing the trees and the
    // projects reported and entered, as if written now; throws what that
    // writing threw.
    Projects& treesAndProjects(DeprecatedItemMap* into) {
        thread.join();
        frozen.reset();
        if (into)
            for (auto& [key, entity] : deprecated) (*into)[key] = entity;
        trees.replay(module.statusReceiver);
        if (!treesWritten) std::rethrow_exception(failure);
        return projects;
    }
    // The overview summary's turn: its reports, and the buffers as it left
    // them; throws what writing it threw.
    void overviewSummary() {
        overview.replay(module.statusReceiver);
        if (failure) std::rethrow_exception(failure);
        module.pageBuffers = buffers;
    }

private:
    StandardModule& module;
    std::optional<DocClassList::FrozenCaches> frozen;
    PageBuffers buffers;
    StatusRecording trees, overview;
    DeprecatedItemMap deprecated;
    Projects projects;
    bool treesWritten = false;
    std::exception_ptr failure;
    std::thread thread;
};

}  // namespace

void generateSite(StandardModule& module) {
    const SiteReports reports{module};
    const DocOptions& options = module.options;
    DocClassList& list = *module.classList;

    // The pages of this site replace those of the last one all together,
    // or none of them does.
    StagedSite site(module.stagedPages, module.statusReceiver.progressCallback,
                    module.statusReceiver.context, module.outputFile);

    // {@docroot} leads from the detail directory's depth to the main page.
    list.setDetailToMain(mainDirectoryFromDetail(module));
    // With listings among the class pages, no class page takes a
    // listing's name.
    if (module.sourceDirectoryText == ".") list.noteListingPages();

    reports.phase("Constructing main output page...");
    writeFramesetPage(module);
    reports.progress(110);

    reports.phase("Generating overview list frame...");
    std::vector<std::string> projectNames = list.projectNames();
    writeOverviewFrame(module, projectNames);
    reports.progress(112);

    reports.phase("Generating master index...");
    writeMasterIndexPage(module);
    reports.progress(114);

    reports.phase("Generating project indexes and class detail pages...");
    DeprecatedItemMap deprecatedItems;
    DeprecatedItemMap* deprecated = options.enableDeprecated ? &deprecatedItems : nullptr;
    // With workers for the class pages, the pages after them are written
    // meanwhile; the entries they read are made first.
    std::optional<PagesBeside> beside;
    if (list.size() >= 2 && list.pagePool()) {
        list.prepareMemberEntries();
        beside.emplace(module, projectNames, deprecated != nullptr, site.files());
    }
    writeClassListFrame(module, allClassesFramePageName(module, true), "All Classes", "",
                        deprecated, true, 115, 150, "");

    Projects ownProjects;
    Projects& projects = beside ? beside->treesAndProjects(deprecated)
                                : (writeTreesAndProjects(module, projectNames, deprecated,
                                                         site.files(), ownProjects),
                                   ownProjects);

    if (options.enableDeprecated && options.generateDeprecationsList) {
        reports.phase("Generating the deprecations list...");
        writeDeprecatedListPage(module, deprecatedItems);
    }
    reports.progress(198);

    if (beside) beside->overviewSummary();
    else writeOverview(module, projects);

    list.checkCancel();
    site.finish(module.statusReceiver.cancel);

    reports.phase("Cleaning up...");
    projects.clear();
    reports.progress(200);
}
