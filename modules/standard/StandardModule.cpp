/*
 * Holds the standard module's state and the steps that fill it. initModule clears the previous run
 * and stores its settings, then parses the project list into a name-to-directory map. The host
 * then sends records in the order startClassRecord, any number of startMemberRecord calls, and
 * endClassRecord; these build one DocCppClass in currentClass and then hand it to the class list.
 * Page buffers can be redirected for each thread through a thread_local pointer, so that pages
 * rendered off the run's thread leave the module's buffers untouched.
 */
#include "modules/standard/StandardModule.h"

#include "VelkLib/VelkTokenizer.h"
#include "model/ModelText.h"
#include "modules/standard/DocClassList.h"
#include "modules/standard/DocCppClass.h"
#include "modules/common/DocText.h"
#include "modules/common/ModuleText.h"

// The class list gets a pointer to statusReceiver. statusReceiver is declared before classList, so
// it is built first and destroyed last.
StandardModule::StandardModule() : classList(std::make_unique<DocClassList>(&statusReceiver)) {}

// The current class goes before the list, so nothing it might point into
// is gone first.
StandardModule::~StandardModule() {
    currentClass.reset();
    classList.reset();
}

namespace {

// Each thread has its own pointer, and null means the module's own pageBuffers are used.
thread_local PageBuffers* buffersHere = nullptr;

}  // namespace

PageBuffers& pageBuffersOf(StandardModule& module) {
    return buffersHere ? *buffersHere : module.pageBuffers;
}

const PageBuffers& pageBuffersOf(const StandardModule& module) {
    return buffersHere ? *buffersHere : module.pageBuffers;
}

// The constructor saves the thread's earlier choice so that nested redirects are undone in reverse
// order. The pointer is thread_local, so the object must also be destroyed on the thread that made
// it.
PageBuffersHere::PageBuffersHere(PageBuffers& own) : previous(buffersHere) { buffersHere = &own; }

PageBuffersHere::~PageBuffersHere() { buffersHere = previous; }

void readProjectList(StandardModule& module, const std::string& text) {
    VelkTokenizer lines(text, "\n");
    while (lines.hasMoreTokens()) {
        // A backslash escapes the next character, so an escaped "\n" joins two lines into one and
        // the escaped backslash in "z2\\" survives until it is dropped below.
        std::string line = lines.nextToken('\0', '\\');
        std::vector<std::string> fields = splitListFields(line);
        std::string name = fields.size() > 0 ? fields[0] : "";
        std::string directory = fields.size() > 1 ? fields[1] : "";
        // Lines such as "b|" or "|d" are skipped and do not count as the first valid line.
        if (name.empty() || directory.empty()) continue;
        // Only one trailing separator is removed, so "c:/x/" becomes "c:/x".
        if (directory.back() == '/' || directory.back() == '\\') directory.pop_back();
        // The map is case-sensitive, so "a" and "A" are separate keys, and a later line for the
        // same name overwrites the earlier one.
        module.projectMap[name] = directory;
        if (module.firstProjectDirectory.empty()) module.firstProjectDirectory = directory;
    }
}

InputRoots projectDirectoryRoots(const StandardModule& module) {
    // The roots are built from the raw list text, not from projectMap.
    return projectListRoots(module.projectListText);
}

void initModule(StandardModule& module, const ModuleInitValues& v) {
    // Plain texts of the user's, shown in titles, headings and bars: escaped
    // once here, so that no page writer can let a quote or "<" through.
    module.documentTitle = escapeHtml(v.title);
    module.companyName = escapeHtml(v.company);
    module.detailDirectory = v.detailDirectory;
    module.treeListing = v.treeListing;
    module.extraHeadText = v.extraHead;
    module.headerText = v.header;
    module.footerText = v.footer;
    module.itemTemplate = v.itemTemplate;
    module.sourceDirectoryText = v.sourceDirectory;
    module.outputFile = v.outputFile;
    module.projectListText = v.projectList;
    module.writeDetailPages = v.writeDetailPages;
    module.lineBreaks = v.lineBreaks;
    // The previous run's projects, any unfinished class and all registered classes are discarded
    // before the new list is read. This is why the project list is read only after these lines.
    module.projectMap.clear();
    module.firstProjectDirectory.clear();
    module.currentClass.reset();
    module.classList->clear();
    // The callbacks are installed here, so any report made before init reaches no host callback.
    module.statusReceiver.install(v.progress, v.status, v.error, v.context);
    // Of the options, only dotScope is set here; the other options keep their earlier values
    // across inits.
    module.options.dotScope = v.dotScope;
    readProjectList(module, v.projectList);
    // Names in comments and declarations are resolved through the imports
    // of the sources in the projects' directories.
    module.classList->setSourceRoots(projectDirectoryRoots(module));
}

void startClassRecord(StandardModule& module, const std::string& name,
                      const std::string& comment, const std::string& baseList,
                      const std::string& fileNames, const std::string& package,
                      const std::string& kind, const std::string& container,
                      const std::string& sourceDirectory, const std::string& language) {
    // Replacing currentClass destroys a class that was started but never ended.
    module.currentClass = std::make_unique<DocCppClass>(module.classList.get(), module.options,
                                                        languageFromText(language));
    DocCppClass& cls = *module.currentClass;
    cls.setName(name);
    // The comment is converted according to the class's language before it is stored.
    cls.setComment(receivedComment(comment, cls.getLanguage()));
    setBasesFromText(cls, baseList);
    setFileNamesFromText(cls, fileNames);
    cls.setPackage(package);
    cls.setKind(kind);
    cls.setText(container);
    cls.setSourceDirectory(sourceDirectory);
    std::string line2 = "Receiving " + kindAndName(cls) + "...";
    module.statusReceiver.message(nullptr, line2.c_str());
}

void startMemberRecord(StandardModule& module, const std::string& name,
                       const std::string& comment, const std::string& access,
                       const std::string& declaration, bool hasArguments,
                       const std::string& fileNames, const std::vector<std::string>& arguments) {
    DocCppClass* cls = module.currentClass.get();
    if (!cls) return;
    // The comment is copied only when something is changed in it.
    std::string changed;
    // text points at the caller's comment until a change needs a copy in changed.
    const std::string* text = &comment;
    if (isXmlDocLanguage(cls->getLanguage())) {
        changed = xmlDocAsTags(comment);
        text = &changed;
    }
    if (module.options.fileLinksForGlobals && isGlobalsClassName(cls->getName())) {
        // If the XML step did not run, the original comment is copied before text is appended to
        // it. Example: "x" becomes "x\r\n<br>See {@file1}.".
        if (text != &changed) changed = comment;
        if (!changed.empty()) changed += "\r\n<br>";
        changed += "See {@file1}.";
        text = &changed;
    }
    // addMember may merge the new declaration into an earlier namesake, and it returns the member
    // that is kept. The file names are then added to that kept member, so a merged declaration
    // adds its files to the earlier one.
    CppClassMember* kept = cls->addMember(name, declaration, access, *text, hasArguments, "",
                                          arguments, new DocCppClassMember(cls), false);
    if (kept) setFileNamesFromText(*kept, fileNames);
}

void endClassRecord(StandardModule& module) {
    if (!module.currentClass) return;
    // After release, currentClass is null, so a second endClassRecord or a later startMemberRecord
    // does nothing until the next startClassRecord.
    module.classList->addClass(module.currentClass.release());
}
