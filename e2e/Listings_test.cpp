// Source listings as a reader meets them: the program run as a child over
// two input roots that hold files of the same relative path, sources in
// other encodings, directives as their authors spaced them and file names
// as long as a file system takes, and each class page's link to its file's
// listing followed to the text a browser shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

#include "e2e/ChildProcess.h"
#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

namespace fs = std::filesystem;

namespace {

using e2e::contains;

class ListingRun : public e2e::ProgramFixture {
protected:
    ListingRun() : ProgramFixture("listings") {}

    void document(const std::vector<std::string>& inputs, const std::string& module = "vantry-standard") {
        std::vector<std::string> args{"-autorun", "-overwrite", "-moduledir=" + moduleDir_.string(),
                                      "-module=" + module};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.push_back("site/index.html");
        const auto result = e2e::runChild(program_, args, childEnvironment(scratchVariables()), work(), logs());
        ASSERT_EQ(result.exitCode, 0) << result.describe() << result.err;
    }

    // What a browser shows of a listing page: the text of its PRE element.
    static std::string listingText(const fs::path& page) {
        const std::string html = e2e::readFile(page);
        const std::size_t start = html.find("<PRE>\n");
        const std::size_t end = html.rfind("\n</PRE>");
        if (start == std::string::npos || end == std::string::npos || end < start) return "(no listing: " + page.string() + ")";
        std::string text;
        const std::string body = html.substr(start + 6, end - start - 6);
        for (std::size_t i = 0; i < body.size();) {
            if (body[i] == '<') {
                i = body.find('>', i) + 1;
                continue;
            }
            text += body[i++];
        }
        return e2e::decodeEntities(text);
    }

    // The texts of the listings that a class page links, by the page's
    // links whose href ends in ".html" and stands in its folder.
    std::set<std::string> linkedListings(const fs::path& classPage) {
        std::set<std::string> texts;
        for (const e2e::PageLink& link : e2e::scanPage(e2e::readFile(classPage)).links) {
            const std::string target = e2e::decodeEntities(link.value);
            if (target.find(".java") == std::string::npos || target.find('/') != std::string::npos) continue;
            texts.insert(listingText(classPage.parent_path() / target));
        }
        return texts;
    }

    std::string write(const std::string& file, const std::string& text) {
        e2e::writeText(work() / file, text);
        return text;
    }

    // The class page of a class, wherever its module puts it.
    fs::path classPage(const std::string& className) const {
        for (const std::string& file : e2e::listFiles(work() / "site"))
            if (fs::path(file).filename() == className + ".html") return work() / "site" / file;
        return {};
    }

    // The listings a page links: the target of each link that leads to a
    // page titled with a source file's name, by that name, and what a
    // browser shows of it (its pre text, without the line feed the page
    // writes after the source).
    std::map<std::string, std::string> listingsLinkedFrom(const fs::path& page,
                                                          const std::set<std::string>& sourceNames) const {
        std::map<std::string, std::string> shown;
        for (const e2e::FollowedLink& link : e2e::followedLinks(work() / "site", page)) {
            const fs::path target = work() / "site" / link.target.substr(0, link.target.find('#'));
            if (!fs::is_regular_file(target)) continue;
            const std::string html = e2e::readFile(target);
            const std::string title = titleOf(html);
            if (!sourceNames.contains(title)) continue;
            std::string text = e2e::preformattedText(html);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            shown[title] = text;
        }
        return shown;
    }

    static std::string titleOf(const std::string& html) {
        std::string lowered = html;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t start = lowered.find("<title>");
        const std::size_t end = lowered.find("</title>");
        if (start == std::string::npos || end == std::string::npos || end < start) return "";
        std::string title = e2e::decodeEntities(html.substr(start + 7, end - start - 7));
        title.erase(0, title.find_first_not_of(" \n\t"));
        title.erase(title.find_last_not_of(" \n\t") + 1);
        return title;
    }

    void expectCleanSite(const std::string& module) const {
        const e2e::SiteReport report = e2e::checkSite(work() / "site", e2e::AuthoredLinks());
        EXPECT_TRUE(report.clean()) << module << "\n" << e2e::describe(report);
    }
};

// Text of Latin-1 characters only, saved as an editor set to ISO-8859-1
// would save it.
std::string latin1(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return bytes;
}

// The text with each tab expanded to the next multiple of size columns, as
// a listing lays it out.
std::string expandTabs(const std::string& text, std::size_t size) {
    std::string out;
    std::size_t column = 0;
    for (char c : text) {
        if (c == '\t') {
            const std::size_t blanks = size - column % size;
            out.append(blanks, ' ');
            column += blanks;
        } else {
            out += c;
            column = c == '\n' ? 0 : column + 1;
        }
    }
    return out;
}

TEST_F(ListingRun, EachFileOfTwoRootsHasItsOwnListingAndEachClassPageLinksItsOwn) {
    // A library and its tests, each with a class of one package in a file
    // of the same name.
    const std::string main = write("lib/src/org/det/ledger/Entry.java",
                                   "package org.det.ledger;\n\n/** One booked line. */\npublic class Entry {\n"
                                   "    /** The amount in cents. */\n    public long cents;\n}\n");
    const std::string test = write("lib/test/org/det/ledger/Entry.java",
                                   "package org.det.ledger;\n\n/** Checks a booked line. */\npublic class EntryCheck {\n"
                                   "    /** Books one cent &amp; reads it back. */\n    public void bookOne() {}\n}\n");
    document({"lib/src", "lib/test"});
    const fs::path pages = work() / "site/projects/org.det.ledger";
    EXPECT_EQ(linkedListings(pages / "Entry.html"), std::set<std::string>{main});
    EXPECT_EQ(linkedListings(pages / "EntryCheck.html"), std::set<std::string>{test});
}

TEST_F(ListingRun, AClassDeclaredInBothRootsLinksBothFiles) {
    const std::string first = write("v1/org/det/p0/Shape.java",
                                    "package org.det.p0;\n\n/** A shape. */\npublic class Shape {\n"
                                    "    /** Its area. */\n    public double area() { return 0; }\n}\n");
    const std::string second = write("v2/org/det/p0/Shape.java",
                                     "package org.det.p0;\n\n/** A shape, again. */\npublic class Shape {\n"
                                     "    /** Its edges. */\n    public int edges() { return 0; }\n}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        document({"v1", "v2"}, module);
        EXPECT_EQ(linkedListings(work() / "site/projects/org.det.p0/Shape.html"),
                  (std::set<std::string>{first, second}))
            << module;
    }
}

TEST_F(ListingRun, AFileThatDeclaresNothingLeavesTheListingNameToOneThatDoes) {
    // The first root's file of the name holds no class, so no class page
    // links it; the second root's does.
    write("a/org/det/p1/Rates.java", "package org.det.p1;\n\n// Rates live in the database now.\n");
    const std::string rates = write("b/org/det/p1/Rates.java",
                                    "package org.det.p1;\n\n/** Exchange rates. */\npublic class Rates {\n"
                                    "    /** Euro to franc. */\n    public static final double EUR_CHF = 0.94;\n}\n");
    document({"a", "b"});
    EXPECT_EQ(linkedListings(work() / "site/projects/org.det.p1/Rates.html"), std::set<std::string>{rates});
    // Both files are listed all the same.
    std::set<std::string> listed;
    for (const auto& entry : fs::directory_iterator(work() / "site/projects/org.det.p1"))
        if (entry.path().filename().string().rfind("Rates.java", 0) == 0) listed.insert(listingText(entry.path()));
    EXPECT_EQ(listed, (std::set<std::string>{e2e::readFile(work() / "a/org/det/p1/Rates.java"), rates}));
}

TEST_F(ListingRun, EveryPageIsUtf8DeclaredAndShowsEachSourceInItsOwnEncodingAlike) {
    // The same words saved in UTF-8, in UTF-8 after a byte-order mark, and
    // in Latin-1.
    const std::string plain = "/** Caf\u00e9 cr\u00e8me, \u00bd price. */\nclass Cafe {\npublic:\n"
                              "    /** Na\u00efve \u00e0 la carte. */\n    int naive;\n};\n";
    const std::string marked = "/** Gr\u00fc\u00dfe aus K\u00f6ln. */\nclass Gruss {\npublic:\n"
                               "    /** \u00dcber. */\n    int ueber;\n};\n";
    const std::string western = "/** Se\u00f1or \u00bfqu\u00e9? */\nclass Senor {\npublic:\n"
                                "    /** A\u00f1o. */\n    int anio;\n};\n";
    write("src/cafe.h", plain);
    write("src/gruss.h", "\xEF\xBB\xBF" + marked);
    write("src/senor.h", latin1(western));
    const std::map<std::string, std::string> sources{
        {"Cafe", plain}, {"Gruss", marked}, {"Senor", western}};
    const std::map<std::string, std::string> files{
        {"Cafe", "cafe.h"}, {"Gruss", "gruss.h"}, {"Senor", "senor.h"}};
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        document({"src"}, module);
        // Every page, listings included, is UTF-8 and says so once, first.
        expectCleanSite(module);
        for (const auto& [cls, source] : sources) {
            const fs::path page = classPage(cls);
            ASSERT_FALSE(page.empty()) << module << " " << cls;
            // The class page shows the comment's words as written.
            const std::string comment = source.substr(4, source.find(" */") - 4);
            const std::vector<std::string> lines = e2e::pageTextLines(e2e::readFile(page));
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return contains(line, comment); }))
                << module << " " << cls << " does not show \"" << comment << "\"";
            // The listing shows the source, never its mark.
            const std::string name = files.at(cls);
            EXPECT_EQ(listingsLinkedFrom(page, {name}), (std::map<std::string, std::string>{{name, source}}))
                << module << " " << cls;
        }
    }
}

TEST_F(ListingRun, AListingShowsItsDirectivesAsTheirAuthorSpacedThem) {
    const std::string source =
        "#ifndef   GUARD_H\n#  define GUARD_H\n#\tinclude <vector>\n# include \"local.h\"\n"
        "#if defined(BIG)\n#  pragma once\n#\telif 1\n#  error can't\n#endif\n#\n"
        "#  define TWICE(x) ((x) * 2)  // doubled\n\t#  undef TWICE\n"
        "/** A thing. */\nclass Thing {\npublic:\n    /** Its size. */\n    int size;\n};\n"
        "#endif  /* GUARD_H */\n";
    write("src/thing.h", source);
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"-suppress-syntax-color"}}) {
        std::vector<std::string> inputs = extra;
        inputs.push_back("src");
        document(inputs);
        EXPECT_EQ(listingsLinkedFrom(classPage("Thing"), {"thing.h"}),
                  (std::map<std::string, std::string>{{"thing.h", expandTabs(source, 4)}}))
            << (extra.empty() ? "coloured" : "plain");
    }
}

TEST_F(ListingRun, ASourceWithTheLongestFileNameGetsAnHtmlListingOfItsOwn) {
    // Two names of 254 bytes that differ only at their end.
    const std::string head(251, 'w');
    const std::string first = head + "a.h", second = head + "b.h";
    ASSERT_EQ(first.size(), 254u);
    const std::string firstSource = write("src/" + first, "/** One. */\nclass WideOne {\npublic:\n    int one;\n};\n");
    const std::string secondSource = write("src/" + second, "/** Two. */\nclass WideTwo {\npublic:\n    int two;\n};\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        fs::remove_all(work() / "site");
        document({"src"}, module);
        expectCleanSite(module);
        for (const auto& [cls, name, source] :
             {std::tuple{"WideOne", first, firstSource}, std::tuple{"WideTwo", second, secondSource}}) {
            EXPECT_EQ(listingsLinkedFrom(classPage(cls), {name}), (std::map<std::string, std::string>{{name, source}}))
                << module << " " << cls;
        }
        std::set<std::string> listings;
        for (const std::string& file : e2e::listFiles(work() / "site"))
            if (fs::path(file).filename().string().rfind(head.substr(0, 100), 0) == 0) {
                listings.insert(file);
                EXPECT_EQ(fs::path(file).extension(), ".html") << module << " " << file;
            }
        EXPECT_EQ(listings.size(), 2u) << module;
    }
}

TEST_F(ListingRun, AModuleOfThePreviousInterfaceKeepsItsListings) {
    // A module built before modules said that their pages wait to move in
    // and that they are in: it asks only whether they may move in. The
    // listing module hands every call to a real module and passes its
    // reports on as such a module makes them.
    const fs::path wrapper = buildDir_ / "bench-modules";
    ASSERT_TRUE(fs::is_regular_file(wrapper / "vantry-listing.so")) << wrapper;
    const std::string source = write("src/gauge.h", "/** A gauge. */\nclass Gauge {\npublic:\n"
                                                    "    /** Its reading. */\n    double reading;\n};\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        fs::remove_all(work() / "site");
        std::map<std::string, std::string> variables = scratchVariables();
        variables["VANTRY_LISTING_MODULE"] = (moduleDir_ / (std::string(module) + ".so")).string();
        variables["VANTRY_LISTING_INTERFACE"] = "previous";
        const auto result = e2e::runChild(program_,
                                          {"-autorun", "-overwrite", "-moduledir=" + wrapper.string(),
                                           "-module=vantry-listing", "src", "site/index.html"},
                                          childEnvironment(variables), work(), logs());
        ASSERT_EQ(result.exitCode, 0) << module << " " << result.describe() << result.err;
        expectCleanSite(module);
        EXPECT_EQ(listingsLinkedFrom(classPage("Gauge"), {"gauge.h"}),
                  (std::map<std::string, std::string>{{"gauge.h", source}}))
            << module;
    }
}

}  // namespace
