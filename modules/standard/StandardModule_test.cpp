/*
 * Tests for the standard module's state. A fixture runs initModule with callbacks that write into
 * a Calls record, then drives the start/member/end record sequence and inspects the class list.
 * The tests cover project-list parsing, merging of classes and members, the globals file link,
 * overload separation, status forwarding before and after init, source file ordering, per-thread
 * page buffers and background clearing of the class list.
 */
#include "modules/standard/StandardModule.h"

#include "model/CppClassMember.h"
#include "modules/standard/DocClassList.h"
#include "modules/standard/DocCppClass.h"
#include "modules/standard/PageTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Collects status lines and errors; progressAnswer is what the progress callback returns, so a
// test can ask for cancellation.
struct Calls {
    std::vector<std::string> status, errors;
    int progressAnswer = 1;
};

void onStatus(const char* line1, const char* line2, void* context) {
    // "<null>" marks a status call whose first line was null.
    static_cast<Calls*>(context)->status.push_back(std::string(line1 ? line1 : "<null>") + "|" + line2);
}
void onError(const char* text, void* context) { static_cast<Calls*>(context)->errors.push_back(text); }
int onProgress(int, int, void* context) { return static_cast<Calls*>(context)->progressAnswer; }

class StandardModuleTest : public ::testing::Test {
protected:
    // Only the project list and callbacks are set, and every other run setting is left at its
    // default.
    void init(const std::string& projectList) {
        ModuleInitValues values;
        values.projectList = projectList;
        values.progress = onProgress;
        values.status = onStatus;
        values.error = onError;
        values.context = &calls;
        initModule(module, values);
    }
    void addClass(const std::string& name, const std::string& package, const std::string& bases = "",
                  const std::string& files = "") {
        // The class is started but not ended; tests call endClassRecord themselves or deliberately
        // leave the class open.
        startClassRecord(module, name, "", bases, files, package, "class", "", "", "java");
    }
    StandardModule module;
    Calls calls;
};

TEST_F(StandardModuleTest, ProjectListLinesAreCheckedAndTheLastWins) {
    // Trace: "a|c:/x/" maps a to c:/x; "b|" and "|d" are skipped; "A" is its own key; b takes z1
    // and then z2, where the escaped trailing backslash is dropped.
    init("a|c:/x/\nb|\n|d\nA|y\nb|z1\nb|z2\\\\");
    EXPECT_EQ(module.projectMap, (std::map<std::string, std::string>{
                                     {"a", "c:/x"}, {"A", "y"}, {"b", "z2"}}));
    EXPECT_EQ(module.firstProjectDirectory, "c:/x");
    init("p|d\\\nq|e");  // an escaped line break joins two lines
    EXPECT_EQ(module.projectMap.size(), 1u);
    EXPECT_EQ(module.projectMap["p"], "d\nq");
    init("a\\|b|c\\|d\n");  // a "|" in a field is escaped
    EXPECT_EQ(module.projectMap["a|b"], "c|d");
}

TEST_F(StandardModuleTest, ReceivedClassesAreRecordedAndRegistered) {
    init("");
    // The base "Base" appears twice but is counted once, and the test expects its first flag, f.
    // The trailing "|" in the file list adds no empty name.
    addClass("Shape", "", "Drawable,t|Base,f|Base,t|,f", "shape.h|shape.cpp|");
    EXPECT_EQ(calls.status.back(), "<null>|Receiving class Shape...");
    startMemberRecord(module, "area", "doc", "public", "double area();", true, "shape.cpp|", {});
    // The definition merges with the declaration above, leaving one member whose files are
    // shape.cpp and x.cpp.
    startMemberRecord(module, "area", "", "", "double Shape::area() {", true, "x.cpp|", {});
    endClassRecord(module);
    EXPECT_EQ(module.currentClass, nullptr);

    CppClass* shape = module.classList->findClass("(default)", "Shape", false);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getLanguage(), 2);
    ASSERT_EQ(shape->getBases().size(), 3u);  // the empty name counts after others
    EXPECT_FALSE(shape->getBases().at("Base")->isInterface());
    EXPECT_TRUE(shape->getBases().at("Drawable")->isInterface());
    EXPECT_EQ(sortedStrings(*shape), (std::vector<std::string>{"shape.h", "shape.cpp"}));
    ASSERT_EQ(shape->getMembers().size(), 1u);
    const auto& memberFiles = shape->getMembers()[0]->getFileNames();
    EXPECT_EQ(std::vector<std::string>(memberFiles.begin(), memberFiles.end()),
              (std::vector<std::string>{"shape.cpp", "x.cpp"}));

    // A second registration merges; its members survive a clone of the class.
    addClass("Shape", "", "Extra,f");
    endClassRecord(module);
    EXPECT_EQ(module.classList->size(), 1u);
    std::unique_ptr<CppClass> copy(shape->clone());
    ASSERT_EQ(copy->getMembers().size(), 1u);
    EXPECT_EQ(copy->getMembers()[0]->getComment(), "doc");

    // A new init empties the list.
    init("");
    EXPECT_EQ(module.classList->size(), 0u);
}

TEST_F(StandardModuleTest, GlobalsMembersLinkTheirFileWhenAsked) {
    // This is set before init, and init does not reset it.
    module.options.fileLinksForGlobals = true;
    init("");
    addClass("(p  globals)", "p");
    startMemberRecord(module, "f", "", "", "void f();", true, "", {});
    startMemberRecord(module, "g", "x", "", "int g;", false, "", {});
    // Starting Plain discards the globals record, which was never ended.
    addClass("Plain", "p");
    startMemberRecord(module, "h", "", "", "int h;", false, "", {});
    endClassRecord(module);
    // Without a current class members and ends are ignored.
    startMemberRecord(module, "lost", "", "", "int lost;", false, "", {});
    endClassRecord(module);

    EXPECT_EQ(module.classList->size(), 1u);  // the unended globals record was dropped
    CppClass* plain = module.classList->findClass("p", "Plain", false);
    EXPECT_EQ(plain->getMembers()[0]->getComment(), "");
    addClass("(p  globals)", "p");
    startMemberRecord(module, "f", "", "", "void f();", true, "", {});
    startMemberRecord(module, "g", "x", "", "int g;", false, "", {});
    // The members are read before the class is ended, while it is still current.
    const auto& members = module.currentClass->getMembers();
    // An empty comment gets the link text with no separator before it.
    EXPECT_EQ(members[0]->getComment(), "See {@file1}.");
    EXPECT_EQ(members[1]->getComment(), "x\r\n<br>See {@file1}.");
}

// What sets two namesakes of the same parameters apart reaches the module
// only inside their declarations; each keeps its own comment.
TEST_F(StandardModuleTest, OverloadsOfTheSameParametersStayApart) {
    // The four declarations share a name and parameters and differ only in return type, const,
    // template or ref-qualifier. They must stay as four members, each with its own comment.
    init("");
    startClassRecord(module, "Vec", "", "", "vec.h|", "lib", "class", "", "", "cpp");
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"int& at(int i);", "Mutable."},
        {"const int& at(int i) const;", "Constant."},
        {"template<class T> const T& at(int i) const;", "Any."},
        {"int& at(int i) &&;", "Moved."},
    };
    for (const auto& [declaration, comment] : sent)
        startMemberRecord(module, "at", comment, "public", declaration, true, "vec.h|", {"int i"});
    // A second declaration joins its own namesake only.
    startMemberRecord(module, "at", "", "", "const int& at(int) const;", true, "vec.cpp|", {"int"});
    endClassRecord(module);
    CppClass* vec = module.classList->findClass("lib", "Vec", false);
    ASSERT_NE(vec, nullptr);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const CppClassMember* m : vec->getMembers())
        kept.emplace_back(m->getDeclaration(), m->getComment());
    ASSERT_EQ(kept, sent);
    EXPECT_EQ(vec->getMembers()[1]->getFileNameList(), "vec.h|vec.cpp|");
}

TEST_F(StandardModuleTest, StatusReceiverBeforeAndAfterInit) {
    // Before init there are no callbacks: progress reports continue and errors are dropped.
    EXPECT_TRUE(module.statusReceiver.progress(1, 2));
    module.statusReceiver.error("dropped");
    init("");
    module.statusReceiver.error("");
    calls.progressAnswer = -1;
    // Any nonzero answer, including -1, means continue, and only 0 stops.
    EXPECT_TRUE(module.statusReceiver.progress(1, 2));
    calls.progressAnswer = 0;
    EXPECT_FALSE(module.statusReceiver.progress(1, 2));
    // Only the error sent after init reaches the callback, and it arrives even when empty.
    EXPECT_EQ(calls.errors, (std::vector<std::string>{""}));
}

// Headers come before sources, and every two neighbours keep the pairwise
// rule, also where other extensions fall between "c" and "h".
TEST(SourceFileOrder, NeighboursKeepThePairwiseRule) {
    auto sorted = [](const std::vector<std::string>& files) {
        // The class has no list, which is enough to sort the file names it holds.
        DocCppClass cls(nullptr, DocOptions(), 0);
        for (const auto& file : files) cls.addFileName(file);
        return sortedStrings(cls);
    };
    using Files = std::vector<std::string>;
    EXPECT_EQ(sorted({"x.d", "y.h"}), (Files{"x.d", "y.h"}));
    // Headers come before sources here, with shape.h and util.hpp ahead of util.c and shape.cpp.
    EXPECT_EQ(sorted({"shape.cpp", "shape.h", "util.c", "util.hpp"}),
              (Files{"shape.h", "util.hpp", "util.c", "shape.cpp"}));
    // A name without an extension comes first, and the upper-case ".H" is still placed before the
    // ".cpp" source.
    EXPECT_EQ(sorted({"shape.cpp", "Shape.H", "README"}), (Files{"README", "Shape.H", "shape.cpp"}));
    const Files mixed = sorted({"a.h", "b.c", "c.d", "d.java"});
    // Every adjacent pair must compare as less, so the sorted order agrees with the pairwise
    // comparison.
    for (std::size_t i = 0; i + 1 < mixed.size(); ++i)
        EXPECT_LT(compareSourceFileNames(mixed[i], mixed[i + 1]), 0) << mixed[i] << " " << mixed[i + 1];
    EXPECT_LT(compareSourceFileNames("z.h", "a.c"), 0);
    EXPECT_LT(compareSourceFileNames("a.d", "b.h"), 0);
}

// A page written beside the run's thread renders into buffers of its own,
// and leaves the module's as they were.
TEST_F(StandardModuleTest, PagesRenderedOnAnotherThreadLeaveTheModulesBuffers) {
    init("");
    // Rendering on the test thread first fills the module's buffers, which are then compared after
    // the other thread runs.
    renderPageTemplate(module, "Run thread", true, false, "", "");
    const PageBuffers before = module.pageBuffers;
    PageBuffers own;
    std::thread beside([&] {
        // The redirect applies only to the other thread, because the pointer behind it is
        // thread_local.
        PageBuffersHere here(own);
        renderPageTemplate(module, "Beside", true, false, "", "");
        EXPECT_EQ(&pageBuffersOf(module), &own);
    });
    beside.join();
    EXPECT_NE(own.head.find("<TITLE>Beside</TITLE>"), std::string::npos);
    EXPECT_EQ(module.pageBuffers.head, before.head);
    // The test thread never saw the redirect and still resolves to the module's buffers.
    EXPECT_EQ(&pageBuffersOf(module), &module.pageBuffers);
}

// The records of a run go on other threads: the list is empty at once,
// takes the next run's classes, and its end waits for the deleting (the
// sanitizers see any record left or touched after).
TEST_F(StandardModuleTest, ClassesClearedInTheBackgroundLeaveAnEmptyList) {
    init("");
    for (int i = 0; i < 50; ++i) {
        // Each class Ci lists C(i-1) as its base, which builds a chain of 50 classes.
        addClass("C" + std::to_string(i), "p", i ? "C" + std::to_string(i - 1) + ",f" : "");
        startMemberRecord(module, "m", "", "public", "void m();", true, "c.java|", {});
        endClassRecord(module);
    }
    ASSERT_NE(module.classList->memberDeclarer(*module.classList->findClass("p", "C49", false), "m", false),
              nullptr);
    module.classList->clearInBackground();
    // The list reports empty as soon as clearInBackground returns.
    EXPECT_EQ(module.classList->size(), 0u);
    EXPECT_EQ(module.classList->findClass("p", "C3", false), nullptr);
    addClass("Next", "q");
    endClassRecord(module);
    EXPECT_EQ(module.classList->classesInProject("")[0]->getName(), "Next");
    // Two clears in a row, the second on an already empty list.
    module.classList->clearInBackground();
    module.classList->clearInBackground();
}

}  // namespace
