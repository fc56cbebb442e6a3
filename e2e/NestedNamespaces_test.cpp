// A nested namespace definition ("namespace net::wire", "namespace
// lib::inline v2") declares what the same namespaces written one inside the
// other declare: the same pages, listed, linked and reached the same way,
// with either module and with C++ namespaces read as C# ones. The program
// runs as a child over both spellings of one library; the sites are read as
// a browser shows them and their links followed as a browser does.
#include <gtest/gtest.h>

#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using e2e::writeText;

constexpr int kTimeLimit = 120;

// One library, its namespaces each opened by one definition.
const char* const kQualified = R"(/** Packets on the wire. */
namespace net::wire {

/** A packet. */
class Packet
{
public:
    /** Its size. */
    int size() const;
};

} // namespace net::wire

/** Codecs of the second version. */
namespace net::inline v2::codec {

/** Encodes packets. */
class Coder
{
public:
    /** The packet it encodes. */
    net::wire::Packet packet() const;
};

} // namespace net::v2::codec

namespace app {

/** Views of the application. */
namespace ui::view {

/** A view. */
struct View
{
    /** The coder it shows. */
    net::v2::codec::Coder coder;
};

} // namespace ui::view

} // namespace app
)";

// The same library, each namespace opened inside the one around it.
const char* const kNested = R"(namespace net {
/** Packets on the wire. */
namespace wire {

/** A packet. */
class Packet
{
public:
    /** Its size. */
    int size() const;
};

} // namespace wire
} // namespace net

namespace net {
inline namespace v2 {
/** Codecs of the second version. */
namespace codec {

/** Encodes packets. */
class Coder
{
public:
    /** The packet it encodes. */
    net::wire::Packet packet() const;
};

} // namespace codec
} // namespace v2
} // namespace net

namespace app {
namespace ui {
/** Views of the application. */
namespace view {

/** A view. */
struct View
{
    /** The coder it shows. */
    net::v2::codec::Coder coder;
};

} // namespace view
} // namespace ui
} // namespace app
)";

class NestedNamespaces : public e2e::ProgramFixture {
protected:
    NestedNamespaces() : ProgramFixture("nested-namespaces") {}

    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        writeText(work() / "qualified/src/net.hpp", kQualified);
        writeText(work() / "nested/src/net.hpp", kNested);
    }

    // Documents folder/src as the project "lib" into folder/out with the
    // module and the extra options; the site must be whole.
    fs::path document(const std::string& folder, const std::string& module,
                      const std::vector<std::string>& extra = {}) {
        const fs::path site = work() / folder / "out";
        std::error_code ignored;
        fs::remove_all(site, ignored);
        std::vector<std::string> args{"-autorun", "-autoquit", "-overwrite", "-module=" + module,
                                      "-moduledir=" + moduleDir_.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(folder + "/src=lib");
        args.push_back(folder + "/out/index.html");
        const auto result = runInWork(args, kTimeLimit);
        EXPECT_EQ(result.exitCode, 0) << result.describe();
        const auto report = e2e::checkSite(site, e2e::AuthoredLinks({work() / folder / "src"}));
        EXPECT_TRUE(report.clean()) << e2e::describe(report);
        return site;
    }

    // Every page of the two sites the same: the same files, each page
    // showing the same lines and its links leading to the same places. The
    // listings of the sources show the sources, which differ.
    void expectSameSites(const fs::path& qualified, const fs::path& nested) {
        const std::vector<std::string> pages = e2e::listFiles(nested);
        EXPECT_EQ(e2e::listFiles(qualified), pages);
        for (const std::string& page : pages) {
            if (page.size() < 5 || page.compare(page.size() - 5, 5, ".html") != 0 ||
                page.find(".hpp.html") != std::string::npos || !fs::is_regular_file(qualified / page))
                continue;
            EXPECT_EQ(e2e::pageTextLines(e2e::readFile(qualified / page)),
                      e2e::pageTextLines(e2e::readFile(nested / page)))
                << page;
            EXPECT_EQ(e2e::followedLinks(qualified, qualified / page), e2e::followedLinks(nested, nested / page))
                << page;
        }
    }
};

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(NestedNamespaces, ANestedDefinitionDeclaresEachNamespaceItNames) {
    for (const std::string module : {"vantry-standard", "vantry-old"}) {
        SCOPED_TRACE(module);
        const fs::path qualified = document("qualified", module);
        const fs::path nested = document("nested", module);
        expectSameSites(qualified, nested);

        EXPECT_EQ(e2e::unreachablePages(qualified, "index.html"), std::vector<std::string>{});
        if (module != "vantry-standard") continue;
        // The outermost namespaces are the project's; each leads to the
        // one it holds, and that one to its classes.
        const fs::path project = qualified / "projects/lib";
        const fs::path summary = project / "project-summary.html";
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, summary, "net"), "projects/lib/net.html"));
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, summary, "app"), "projects/lib/app.html"));
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, project / "net.html", "net::wire"),
                          "projects/lib/net..wire.html"));
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, project / "net..wire.html", "net::wire::Packet"),
                          "projects/lib/net..wire..Packet.html"));
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, project / "app..ui.html", "app::ui::view"),
                          "projects/lib/app..ui..view.html"));
        EXPECT_TRUE(holds(e2e::linkTargets(qualified, project / "net..v2..codec..Coder.html", "net::wire::Packet"),
                          "projects/lib/net..wire..Packet.html"));
    }

    // Read as C# namespaces, each namespace is a project of its own.
    const fs::path qualified = document("qualified", "vantry-standard", {"-mix-cpp-csharp"});
    const fs::path nested = document("nested", "vantry-standard", {"-mix-cpp-csharp"});
    expectSameSites(qualified, nested);
    for (const std::string page : {"net.wire/Packet.html", "net.v2.codec/Coder.html", "app.ui.view/View.html"})
        EXPECT_TRUE(fs::is_regular_file(qualified / "projects" / page)) << page;
    EXPECT_EQ(e2e::unreachablePages(qualified, "index.html"), std::vector<std::string>{});
}

}  // namespace
