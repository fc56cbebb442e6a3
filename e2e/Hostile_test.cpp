// The program run over input that somebody else wrote, as a CI job runs it
// over a contributor's branch: names that try to become markup, links that
// point out of the tree, names too long for the file system, a broken
// environment, inputs that try to make the run endless, options that aim
// outside the output directory. Each case builds its tree in a fresh
// temporary folder and runs the program as a child under a time limit.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "e2e/ChildProcess.h"
#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

namespace fs = std::filesystem;

namespace {

using e2e::contains;
using e2e::writeText;

// Generous for the sanitizer build; a hang or a quadratic blow-up still
// runs into it by far.
constexpr int kTimeLimit = 90;

// The attribute names of every tag of a page, lower-cased; a name that an
// injected quote let out of its value shows up here.
std::vector<std::string> attributeNames(const std::string& html) {
    // Names are kept in the order they appear, duplicates included, so the caller can test each
    // one on its own.
    std::vector<std::string> names;
    std::size_t at = 0;
    // Each pass starts at the next '<' after the last tag that was read. It either reads one tag's
    // attributes or steps past text that only looks like a tag.
    while ((at = html.find('<', at)) != std::string::npos) {
        // A comment's contents never yield names: the scan jumps to its "-->" and looks for the
        // next '<' from there. An unclosed comment ends the scan.
        if (html.compare(at, 4, "<!--") == 0) {
            at = html.find("-->", at);
            if (at == std::string::npos) break;
            continue;
        }
        // The tag name runs over letters, digits and '/', so both "<p" and "</p" open a tag.
        std::size_t i = at + 1;
        while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '/')) ++i;
        // A '<' that no such character follows, as in "a < b" or "<!DOCTYPE", opens no tag.
        // Stepping one character past it keeps the outer loop moving.
        if (i == at + 1) {
            ++at;
            continue;
        }
        // Reads attributes until the tag's '>'. A quoted value is skipped whole, so a '>' inside
        // quotes does not end the tag early.
        while (i < html.size() && html[i] != '>') {
            while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
            // A name runs up to '=', '>' or a blank; the blank skip above puts i on its first
            // character.
            std::size_t nameStart = i;
            while (i < html.size() && html[i] != '=' && html[i] != '>' &&
                   !std::isspace(static_cast<unsigned char>(html[i])))
                ++i;
            std::string name = html.substr(nameStart, i - nameStart);
            // Lower-cased so that "ONMOUSEOVER" or "OnLoad" is caught by the same "on" test in
            // expectSoundSite.
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // An empty name comes from a '=' or '>' right after blanks; it is not recorded.
            if (!name.empty()) names.push_back(name);
            // Without '=' the attribute has no value, and the loop goes on to the next name.
            if (i < html.size() && html[i] == '=') {
                ++i;
                // A quoted value ends only at the same quote character. For example, in
                // value="x"onmouseover="alert(1)" the value closes after x, and the next pass
                // reads "onmouseover" as a name of its own.
                if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                    std::size_t close = html.find(html[i], i + 1);
                    // An unclosed quote swallows the rest of the page, which ends both loops.
                    i = close == std::string::npos ? html.size() : close + 1;
                } else {
                    // An unquoted value ends at a blank or at '>'.
                    while (i < html.size() && html[i] != '>' && !std::isspace(static_cast<unsigned char>(html[i])))
                        ++i;
                }
            }
        }
        // i stands on the tag's '>' or at the end, so the outer find moves on from there.
        at = i;
    }
    return names;
}

// Each case writes its sources under work() and reads the finished site from work()/out.
class HostileInput : public e2e::ProgramFixture {
protected:
    HostileInput() : ProgramFixture("hostile") {}

    fs::path site() const { return work() / "out"; }
    // The tests place the program's settings file here, to feed it many keys or a FIFO in its
    // place.
    fs::path settingsFile() const { return config() / "velkdask" / "Vantry.ini"; }

    // Every run shares the one time limit above, so a hang ends as a failed case rather than a
    // stuck suite.
    e2e::ChildResult run(const std::vector<std::string>& args) { return runInWork(args, kTimeLimit); }

    // A documenting run of the inputs into out/<page>.
    e2e::ChildResult document(std::vector<std::string> inputs, const std::vector<std::string>& extra = {},
                              const std::string& page = "index.html") {
        // Arguments go in a fixed order: the fixed options, then the extra options, then the
        // inputs, and the output page last. For example, document({"src"}, {"-title=T"}) runs
        // "-autorun -autoquit -overwrite -module=vantry-standard -moduledir=<dir> -title=T src
        // out/index.html".
        std::vector<std::string> args{"-autorun", "-autoquit", "-overwrite", "-module=vantry-standard",
                                      "-moduledir=" + moduleDir_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        // The page path is relative, matching site() as work()/out.
        args.push_back("out/" + page);
        return run(args);
    }

    // All files are joined in listFiles order, so one contains() asks whether any page of the site
    // holds the text.
    std::string wholeSite() const {
        std::string text;
        for (const auto& file : e2e::listFiles(site())) text += e2e::readFile(site() / file);
        return text;
    }

    // A site is sound when three things hold: no page carries an event-handler attribute, no link
    // is broken, and every page can be reached from the start page.
    void expectSoundSite(const std::string& start) const {
        for (const auto& file : e2e::listFiles(site())) {
            // Only pages are scanned. The length test keeps the compare of the last five
            // characters within the name.
            if (file.size() < 5 || file.compare(file.size() - 5, 5, ".html") != 0) continue;
            for (const auto& name : attributeNames(e2e::readFile(site() / file)))
                EXPECT_NE(name.rfind("on", 0), 0u) << "injected attribute " << name << " in " << file;
        }
        const auto faults = e2e::checkLinks(site());
        EXPECT_TRUE(faults.empty()) << e2e::describe(faults);
        // An empty list means that no page is cut off from the start page.
        EXPECT_EQ(e2e::unreachablePages(site(), start), std::vector<std::string>{});
    }
};

// Quotes and angle brackets reach the output from five places: a package name, a folder name, a
// project name, the title and the page name.
TEST_F(HostileInput, NamesFromSourcesFilesAndOptionsNeverBecomeMarkup) {
    // The package name closes its quote early, to let an onmouseover attribute out if it is copied
    // raw into a tag.
    writeText(work() / "src/A.java",
              "package x\"onmouseover=\"alert(1)\"y=\";\n/** A class. */\npublic class A {\n"
              "    /** A method. */\n    public void m() {}\n}\n");
    // No "=" in the folder's name: that would name the project.
    writeText(work() / "d\"><b onfocus x>%41/b.h", "/** B. */\nclass B {};\n");
    // The third input names the folder "named" and carries a project name with quotes after its
    // '='.
    writeText(work() / "named/c.h", "/** C. */\nclass C {};\n");
    // A '#' left raw in the page name or index base would start a fragment in each link's address,
    // and the link check would then report it.
    const auto result = document({"src", "d\"><b onfocus x>%41", "named=P\"onload=\"z()"},
                                 {"-title=T\"<i onmouseover=1>", "-index-file-base=i#x"}, "c#.html");
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    expectSoundSite("c#.html");
    // The overview page takes its base "c#" from the page name and keeps the '#' in the file name.
    EXPECT_TRUE(fs::exists(site() / "c#-overview-summary.html"));
}

TEST_F(HostileInput, LinksOutOfTheListedRootsAreSkippedAndNamed) {
    writeText(work() / "in/a.h", "/** Kept. */\nclass KeptClass {};\n");
    writeText(work() / "outside/secret.h", "/** Secret. */\nclass SecretClass {};\n");
    writeText(work() / "other/o.h", "/** Other root. */\nclass OtherRootClass {};\n");
    fs::create_directories(work() / "in/sub");
    // Reading this link would copy the program's own environment, token included, into a listing.
    fs::create_symlink("/proc/self/environ", work() / "in/env.cpp");
    fs::create_symlink("../outside/secret.h", work() / "in/secret.h");
    // "up" leaves the tree two levels up, while "loop" points back into in, making a cycle inside
    // the root.
    fs::create_symlink("../..", work() / "in/up");
    fs::create_symlink("..", work() / "in/sub/loop");
    // toOther ends inside "other", which is listed as a root as well, so it counts as inside.
    fs::create_symlink("../other", work() / "in/toOther");
    // A distinct marker, so that finding it anywhere in the site proves the environment was read.
    env_["VANTRY_CI_TOKEN"] = "tok-3141592653";

    const auto result = document({"in", "other"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    const std::string text = wholeSite();
    EXPECT_FALSE(contains(text, "tok-3141592653")) << "the environment was published";
    EXPECT_FALSE(contains(text, "SecretClass"));
    EXPECT_TRUE(contains(text, "KeptClass"));
    EXPECT_TRUE(contains(text, "OtherRootClass"));
    // Each link that leaves the listed roots must be named in a warning by its path under in/.
    for (const char* link : {"env.cpp", "secret.h", "up"})
        EXPECT_TRUE(contains(result.err, std::string("in/") + link)) << "no warning names " << link << "\n"
                                                                    << result.describe();
    EXPECT_FALSE(contains(result.err, "toOther")) << "a link into a listed root is followed";
    expectSoundSite("index.html");
}

TEST_F(HostileInput, NamesTooLongForTheFileSystemAreShortenedAndTheWholeSiteWritten) {
    // 251 characters plus ".html" make a page name of 256, one more than the 255 that a name in a
    // Linux file system may have.
    const std::string longClass(251, 'K');
    writeText(work() / "cpp/long.h", "/** Long. */\nclass " + longClass + " {\npublic:\n    /** f. */\n    void f();\n};\n");
    std::string ns;
    // The joined name is "Part0.Part1…Part49": ten parts of five characters, forty of six, and 49
    // dots, 339 characters in all.
    for (int i = 0; i < 50; ++i) ns += (i ? "." : "") + std::string("Part") + std::to_string(i);
    writeText(work() / "cs/n.cs", "namespace " + ns + " {\n/** Deep. */\npublic class Deep { }\n}\n");
    // A single package part of 300 characters is already too long to be one folder name.
    writeText(work() / "java/P.java",
              "package " + std::string(300, 'p') + "\n/** P. */\npublic class P { }\n");
    const auto result = document({"cpp", "cs", "java"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_TRUE(contains(result.err, "Done.")) << result.describe();
    // The index pages of every kind must still be written after the long names were met.
    for (const char* page : {"index-overview-summary.html", "index-overview-tree.html",
                             "index-deprecated-list.html", "index-all.html", "index-allclasses-frame.html"})
        EXPECT_TRUE(fs::exists(site() / page)) << page;
    for (const auto& file : e2e::listFiles(site()))
        for (const auto& part : fs::path(file)) EXPECT_LE(part.string().size(), 255u) << file;
    const std::string text = wholeSite();
    // Shortening applies to file names only; the class name itself must appear in full in the
    // pages.
    EXPECT_TRUE(contains(text, longClass));
    EXPECT_TRUE(contains(text, "Deep"));
    expectSoundSite("index.html");
}

// Reading needs no temporary directory, so one that cannot be used changes
// nothing; an output folder that cannot be made ends the start.
TEST_F(HostileInput, AFailingEnvironmentFailsOnlyWhatNeedsIt) {
    for (int i = 0; i < 3; ++i) writeText(work() / "src" / ("f" + std::to_string(i) + ".h"), "class F" + std::to_string(i) + " {};\n");
    writeText(work() / "notADirectory", "x");
    // One folder is missing and the other is a regular file; neither can serve as a temporary
    // folder.
    for (const fs::path& temp : {root_ / "missing", work() / "notADirectory"}) {
        env_["TMPDIR"] = temp.string();
        const auto result = document({"src"});
        EXPECT_EQ(result.exitCode, 0) << temp << "\n" << result.describe();
        EXPECT_FALSE(contains(result.err, "was unsuccessful")) << result.describe();
        EXPECT_TRUE(contains(result.err, "Done.")) << result.describe();
    }
    // The usable temporary folder is restored, so that only the output path can fail next.
    env_["TMPDIR"] = tmp().string();
    auto args = std::vector<std::string>{"-autorun", "-autoquit", "-overwrite", "-module=vantry-standard",
                                         "-moduledir=" + moduleDir_.string(), "src", "notADirectory/out/index.html"};
    const auto result = run(args);
    // Exit status 2 is what every refusal at the start gives in these tests, and "Done." must be
    // absent.
    EXPECT_EQ(result.exitCode, 2) << result.describe();
    EXPECT_FALSE(contains(result.err, "Done.")) << result.describe();
}

TEST_F(HostileInput, WorkStaysBoundedWhateverTheInputAsks) {
    writeText(work() / "tabs/t.cpp", "\tint a;\n\t\tint b;\n\t\t\tint c;\n");
    // 2147483647 is the largest 32-bit int, and it must be refused; 99 must be accepted.
    auto result = document({"tabs"}, {"-source-code-tab-size=2147483647"});
    EXPECT_EQ(result.exitCode, 2) << result.describe();
    result = document({"tabs"}, {"-source-code-tab-size=99"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    // Three lines of at most three tabs, at 99 columns each, come to a few hundred spaces. 64 KiB
    // leaves room for the page around them.
    EXPECT_LT(fs::file_size(site() / "projects/tabs/t.cpp.html"), 64u * 1024) << "tabs were not bounded";

    // A macro of thousands of tokens, used thousands of times in another.
    std::string body, uses;
    // HUGE_MACRO holds 3000 tokens, and USES names it 3000 times. Written out, the two uses of
    // USES would come to 2 × 3000 × 3000 = 18,000,000 tokens.
    for (int i = 0; i < 3000; ++i) body += " t" + std::to_string(i);
    for (int i = 0; i < 3000; ++i) uses += " HUGE_MACRO";
    writeText(work() / "macro/a.h", "#define HUGE_MACRO" + body + "\n#define USES" + uses +
                                        "\nUSES\nUSES\n/** After. */\nclass AfterMacros {};\n");
    fs::remove_all(site());
    result = document({"macro"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_TRUE(contains(wholeSite(), "AfterMacros"));
    // The run must warn, naming the macro, still document the class after it, and stay under 1 GiB
    // of memory (1024 × 1024 KiB).
    EXPECT_TRUE(contains(result.err, "HUGE_MACRO")) << "no warning names the macro\n" << result.describe();
    EXPECT_LT(result.maxRssKiB, 1024L * 1024) << result.describe();

    // A settings file of very many keys is read in one pass.
    std::string ini = "[General]\n";
    // 80000 lines of "KeyN=v"; a reader that scanned the file again for each key would take far
    // longer than 30 seconds.
    for (int i = 0; i < 80000; ++i) ini += "Key" + std::to_string(i) + "=v\n";
    writeText(settingsFile(), ini);
    writeText(work() / "small/s.h", "class S {};\n");
    fs::remove_all(site());
    result = document({"small"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_LT(result.wallSeconds, 30) << result.describe();

    // A FIFO where the settings file belongs never blocks the program.
    fs::remove(settingsFile());
    // Opening a FIFO for reading blocks until a writer opens it, and none ever does here. The run
    // must therefore go on and name the path.
    ASSERT_EQ(mkfifo(settingsFile().c_str(), 0600), 0);
    fs::remove_all(site());
    result = document({"small"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_TRUE(contains(result.err, settingsFile().string())) << result.describe();
}

TEST_F(HostileInput, OneRuleNamesProjectFoldersAndNoProjectOverwritesAnother) {
    // Both inputs end in "src" and hold the same file name, so project folders taken from the last
    // path part alone would collide.
    writeText(work() / "lib1/src/util.h", "/** One. */\nclass One {};\n");
    writeText(work() / "lib2/src/util.h", "/** Two. */\nclass Two {};\n");
    // This folder name has a blank, brackets and a colon, and the file name has a '|'.
    writeText(work() / "my lib[1]:x/a|b.h", "/** Three. */\nclass Three {};\n");
    const auto result = document({"lib1/src", "lib2/src", "my lib[1]:x"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    int oneListings = 0, twoListings = 0;
    for (const auto& file : e2e::listFiles(site())) {
        if (!contains(file, "util.h.html")) continue;
        const std::string page = e2e::readFile(site() / file);
        // Each bool adds 0 or 1, so the counts are of pages, not of occurrences.
        oneListings += contains(page, "One");
        twoListings += contains(page, "Two");
    }
    // Exactly one listing each: neither project's page replaced the other's, and neither was
    // written twice.
    EXPECT_EQ(oneListings, 1);
    EXPECT_EQ(twoListings, 1);
    const auto files = e2e::listFiles(site());
    const auto three = std::find_if(files.begin(), files.end(),
                                    [](const std::string& f) { return contains(f, "Three.html"); });
    ASSERT_NE(three, files.end());
    EXPECT_TRUE(contains(e2e::readFile(site() / *three), "a|b.h")) << "the file list was split";
    expectSoundSite("index.html");
}

TEST_F(HostileInput, OptionsCannotAimOutsideTheOutputDirectory) {
    writeText(work() / "src/a.h", "class A {};\n");
    // Everything under the root except the logs and the site is recorded, to be compared after
    // each refused run.
    const auto before = e2e::snapshotTree(root_, {"logs", "work/out"});
    // The values climb out with "..", give an absolute path, put a folder into the index base, or
    // resolve to a parent ("x/.." is just the folder it starts in).
    for (const char* option : {"-classdir=../../x", "-classdir=/tmp/x", "-classdir=a/../..",
                               "-index-file-base=../../x", "-index-file-base=sub/idx",
                               "-index-file-base=x/.."}) {
        const auto result = document({"src"}, {option});
        EXPECT_EQ(result.exitCode, 2) << option << "\n" << result.describe();
        const std::string flag = option;
        // The message names the option: "-classdir=/tmp/x" cut at '=' gives "-classdir", looked
        // for as " of -classdir ".
        EXPECT_TRUE(contains(result.err, " of " + flag.substr(0, flag.find('=')) + " ")) << result.describe();
        // "Counting files" is printed once the run starts, so its absence shows the value was
        // refused first.
        EXPECT_FALSE(contains(result.err, "Counting files")) << result.describe();
        EXPECT_EQ(e2e::diffSnapshots(before, e2e::snapshotTree(root_, {"logs", "work/out"})), "") << option;
    }
    fs::create_directories(work() / "existing");
    // The output given is an existing folder rather than a page; it must be refused with nothing
    // written into it or beside it.
    const auto result = run({"-autorun", "-autoquit", "-overwrite", "-module=vantry-standard",
                             "-moduledir=" + moduleDir_.string(), "src", "existing"});
    EXPECT_EQ(result.exitCode, 2) << result.describe();
    EXPECT_TRUE(fs::is_empty(work() / "existing"));
    EXPECT_FALSE(fs::exists(work() / "projects"));
}

// Names that stay inside the output are taken as written: a colon in a
// folder's name, dots inside a page name; the pages land there and every
// link reaches them.
TEST_F(HostileInput, LegalNamesForTheSiteAreTaken) {
    // B derives from A, so each class page links to the other and the link check has work to do.
    writeText(work() / "src/a.h", "/** A. */\nclass A {};\n/** B. */\nclass B : public A {};\n");
    for (const std::string module : {"vantry-standard", "vantry-old"}) {
        fs::remove_all(site());
        std::vector<std::string> options{"-module=" + module, "-classdir=a:b"};
        // Only vantry-standard is given an index base here.
        if (module == "vantry-standard") options.push_back("-index-file-base=release..2");
        const auto result = document({"src"}, options);
        ASSERT_EQ(result.exitCode, 0) << module << "\n" << result.describe();
        // The pages land under the class folder "a:b", then the source folder "src".
        EXPECT_TRUE(fs::is_regular_file(site() / "a:b/src/A.html")) << module;
        if (module == "vantry-standard") {
            EXPECT_TRUE(fs::is_regular_file(site() / "release..2-all.html"));
        }
        expectSoundSite("index.html");
    }
}

// The source folder starts every source link's address: a folder or a web
// or file address is one, any other scheme is refused before the run, in
// whatever letter case or with whatever blanks a browser would still read
// as that scheme.
TEST_F(HostileInput, ASourceFolderIsNeverAScriptAddress) {
    writeText(work() / "src/a.h", "/** A. */\nclass A {};\n");
    const auto before = e2e::snapshotTree(root_, {"logs"});
    for (const std::string module : {"vantry-standard", "vantry-old"}) {
        fs::remove_all(site());
        // Each spelling is one a browser would still run as a script: mixed case, a leading blank,
        // a tab inside the scheme, another script scheme, and a data address holding a script.
        for (const std::string value : {"javascript:alert(1)", "JavaScript:alert(1)", " javascript:alert(1)",
                                        "java\tscript:alert(1)", "vbscript:msgbox(1)",
                                        "data:text/html,<script>alert(1)</script>"}) {
            const auto result = document({"src"}, {"-module=" + module, "-sourcedir=" + value});
            EXPECT_EQ(result.exitCode, 2) << module << " " << value << "\n" << result.describe();
            EXPECT_TRUE(contains(result.err, " of -sourcedir ")) << result.describe();
            EXPECT_FALSE(contains(result.err, "Counting files")) << result.describe();
            // Only logs are left out of the snapshot, so not even an empty out folder may appear.
            EXPECT_EQ(e2e::diffSnapshots(before, e2e::snapshotTree(root_, {"logs"})), "") << value;
        }
        for (const std::string value : {"http://example.org/src", "HTTPS://example.org/src", "file:///srv/src",
                                        "/srv/src", "../src"}) {
            fs::remove_all(site());
            const auto result = document({"src"}, {"-module=" + module, "-sourcedir=" + value});
            ASSERT_EQ(result.exitCode, 0) << module << " " << value << "\n" << result.describe();
            const std::string page = e2e::readFile(site() / "projects/src/A.html");
            std::vector<std::string> sourceLinks;
            for (const auto& link : e2e::scanPage(page).links)
                if (link.value.rfind(value + "/", 0) == 0) sourceLinks.push_back(link.value);
            EXPECT_FALSE(sourceLinks.empty()) << module << " " << value;
        }
    }
}

// A value that cannot work ends the start before the run, naming what is
// wrong: nothing is counted, parsed or written.
TEST_F(HostileInput, ValuesThatCannotWorkAreRefusedBeforeTheRun) {
    writeText(work() / "src/a.h", "/** A. */\nclass A {};\n");
    const auto before = e2e::snapshotTree(root_, {"logs"});
    // Each case pairs its arguments with the start of the expected message. Most messages are
    // checked only up to a ';', while the first is a whole line.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"gone"}, "vantry: error: The input \"gone\" does not exist; name a file or folder to document.\n"},
        {{"src", "src/b.h"}, "vantry: error: The input \"src/b.h\" does not exist;"},
        {{"-header=head.html", "src"}, "vantry: error: -header: there is no file \"head.html\";"},
        {{"-item=src", "src"}, "vantry: error: -item: \"src\" is not a regular file;"},
        {{"-source-code-tab-size=-3", "src"}, "vantry: error: -source-code-tab-size=-3: the value must be"},
        {{"-classdir=/docs", "src"}, "vantry: error: The value \"/docs\" of -classdir is no relative path"},
    };
    for (const auto& [arguments, shown] : cases) {
        std::vector<std::string> inputs, options;
        // An argument starting with '-' is an option, and document places it before the inputs.
        for (const std::string& argument : arguments) (argument[0] == '-' ? options : inputs).push_back(argument);
        const auto result = document(inputs, options);
        EXPECT_EQ(result.exitCode, 2) << result.describe();
        EXPECT_TRUE(contains(result.err, shown)) << shown << "\n" << result.describe();
        EXPECT_FALSE(contains(result.err, "Counting files")) << result.describe();
        // The first argument names the case in a failure.
        EXPECT_EQ(e2e::diffSnapshots(before, e2e::snapshotTree(root_, {"logs"})), "") << arguments.front();
    }
    // A commented-out entry is skipped as before; an empty header is none.
    const auto result = document({"#gone", "src"}, {"-header="});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_TRUE(fs::exists(site() / "index.html"));
}

// A language word that names no language is read as C++, as always, but
// said once, with the languages there are.
TEST_F(HostileInput, AnUnknownLanguageIsNamedOnce) {
    writeText(work() / "shop/Cart.cs", "namespace Shop {\n/** A cart. */\npublic class Cart {}\n}\n");
    // Two extensions share one unknown word, and the single warning must name both of them.
    auto result = document({"shop=Shop"}, {"-languages=cs=cobol,csx=cobol,h=c++"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    const std::string warning =
        "vantry: warning: -languages: The language \"cobol\" is not known; cs and csx are read as C++. The "
        "languages are cpp (or c++), csharp (or c#, cs, c_sharp) and java.\n";
    EXPECT_TRUE(contains(result.err, warning)) << result.describe();
    // Once contains() has found "cobol", equal first and last positions mean it appears only once.
    EXPECT_EQ(result.err.find("cobol"), result.err.rfind("cobol")) << result.describe();
    // "C#" in capitals must be known, with no warning at all.
    result = document({"shop=Shop"}, {"-languages=cs=C#"});
    EXPECT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_FALSE(contains(result.err, "warning")) << result.describe();
}

// A detail directory written with a way through another folder names the
// folder it ends in: the pages go there, and every link is made from
// there, in both modules.
TEST_F(HostileInput, ADetailDirectoryWithAWayUpIsTheFolderItNames) {
    // Cart links to Line and Line links to Cart, so the detail pages hold local links in both
    // directions.
    writeText(work() / "src/shop/Cart.java",
              "package shop;\n/** A cart of {@link Line lines}. */\npublic class Cart {\n"
              "    /** Adds one. @param line the line */\n    public void add(Line line) {}\n}\n");
    writeText(work() / "src/shop/Line.java", "package shop;\n/** A line of a {@link Cart}. */\npublic class Line {}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        // Three spellings of the folder b: with '/', with '\\', and with a leading "./" and a
        // trailing '/'.
        for (const char* folder : {"a/../b", "a\\..\\b", "./x/../b/"}) {
            SCOPED_TRACE(std::string(module) + " " + folder);
            fs::remove_all(site());
            const auto result = document({"src=shop"}, {"-module=" + std::string(module), "-classdir=" + std::string(folder)});
            ASSERT_EQ(result.exitCode, 0) << result.describe();
            EXPECT_TRUE(fs::exists(site() / "b/shop/Cart.html"));
            EXPECT_TRUE(fs::exists(site() / "b/shop/Line.html"));
            // The folders passed through on the way, a and x, must never be made.
            EXPECT_FALSE(fs::exists(site() / "a"));
            EXPECT_FALSE(fs::exists(site() / "x"));
            const e2e::SiteReport report = e2e::checkSite(site(), e2e::AuthoredLinks({work() / "src"}, site()));
            EXPECT_TRUE(report.clean()) << e2e::describe(report);
            // At least one local link is required, so a site with no links at all cannot pass as
            // sound.
            EXPECT_GT(report.localLinks, 0u);
        }
    }
}

TEST_F(HostileInput, OldMacFilesAndQuotedPathsAreReadAsTheyStand) {
    // The file uses a bare carriage return as its only line end, and the folder name holds a
    // quote.
    writeText(work() / "mac\"q/m.h",
              "/** First class. */\rclass First {};\r/** Second class. */\rclass Second {};\r");
    const auto result = document({"mac\"q"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    const std::string text = wholeSite();
    // The second comment is found only if the lines after the first carriage return were read as
    // lines of their own.
    EXPECT_TRUE(contains(text, "Second class.")) << result.describe();
    expectSoundSite("index.html");
}

}  // namespace
