// A C++ name leads where C++'s own lookup takes it: from the scope it is
// written in outwards (the class, the classes it derives from, the classes
// and namespaces around it), through the using directives and declarations
// written before it and through inline namespaces; a class template's own
// parameters name no class. The program runs as a child over headers
// written as authors write them today; each link is followed from its page
// as a browser follows it.
#include <gtest/gtest.h>

#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using e2e::writeText;

// Generous for the sanitizer build.
constexpr int kTimeLimit = 120;

class ScopedNames : public e2e::ProgramFixture {
protected:
    ScopedNames() : ProgramFixture("scoped-names") {}

    fs::path site() const { return work() / "out"; }

    // Documents src into out/index.html with the module; the site must be
    // whole.
    void document(const std::string& module) {
        fs::remove_all(site());
        const auto result = runInWork({"-autorun", "-autoquit", "-overwrite", "-module=" + module,
                                       "-moduledir=" + moduleDir_.string(), "src", "out/index.html"},
                                      kTimeLimit);
        ASSERT_EQ(result.exitCode, 0) << result.describe();
        const auto report = e2e::checkSite(site(), e2e::AuthoredLinks({work()}, site()));
        EXPECT_TRUE(report.clean()) << e2e::describe(report);
    }

    // The page of the class of that C++ name, as the site root names it.
    static std::string page(const std::string& name) {
        std::string file = name;
        for (std::size_t at = file.find("::"); at != std::string::npos; at = file.find("::", at))
            file.replace(at, 2, "..");
        return "projects/src/" + file + ".html";
    }

    // The texts of the links of the class's page that lead to target's
    // page, in page order.
    std::vector<std::string> linksTo(const std::string& cls, const std::string& target) const {
        std::vector<std::string> texts;
        for (const auto& link : e2e::followedLinks(site(), site() / page(cls)))
            if (link.target == page(target)) texts.push_back(link.text);
        return texts;
    }

    std::size_t countLinksTo(const std::string& cls, const std::string& target) const {
        return linksTo(cls, target).size();
    }
};

// "using namespace", "using a::X" and inline namespaces bring names into
// view where they are written and in the scopes within; a namespace that
// neither writes nor encloses such a directive does not see its names.
TEST_F(ScopedNames, UsingsAndInlineNamespacesBringNames) {
    writeText(work() / "src/buf.h",
              "#pragma once\n\nnamespace lib {\n\n/** A buffer. */\nclass Buf {};\n\n"
              "inline namespace v2 {\n/** A packet of the second wire format. */\n"
              "class Packet {};\n}\n\n}\n\n"
              "namespace toy {\n/** A toy buffer. */\nclass Buf {};\n}\n");
    writeText(work() / "src/app.h",
              "#pragma once\n#include \"buf.h\"\n\n"
              "namespace plain {\n/** Sees neither directive. */\nclass Early {\npublic:\n"
              "    /** The buffer. */\n    Buf buffer() const;\n};\n}\n\n"
              "namespace app {\nusing namespace lib;\n\n"
              "/** Reads packets. */\nclass Reader : public Packet {\npublic:\n"
              "    /** The buffer. */\n    Buf buffer() const;\n"
              "    /** The packet as lib names it. */\n    lib::Packet packet() const;\n"
              "    /** One nested. */\n    class Part {\n    public:\n"
              "        /** The buffer. */\n        Buf owner() const;\n    };\n};\n}\n\n"
              "namespace svc {\nusing lib::Buf;\n\n"
              "/** Writes buffers. */\nclass Writer {\npublic:\n"
              "    /** The target. */\n    Buf target() const;\n};\n}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        SCOPED_TRACE(module);
        document(module);
        const bool standard = std::string(module) == "vantry-standard";
        // Each member's type, in the summary and in the entry (the old
        // module's pages list each member once).
        const std::size_t each = standard ? 2 : 1;
        EXPECT_EQ(countLinksTo("app::Reader", "lib::Buf"), each);
        EXPECT_EQ(countLinksTo("app::Reader::Part", "lib::Buf"), each);
        EXPECT_EQ(countLinksTo("svc::Writer", "lib::Buf"), each);
        EXPECT_EQ(countLinksTo("plain::Early", "lib::Buf"), 0u);
        EXPECT_EQ(countLinksTo("plain::Early", "toy::Buf"), 0u);
        // packet()'s type, and the base Packet in the head (and the tree).
        EXPECT_GE(countLinksTo("app::Reader", "lib::v2::Packet"), each + 1);
        EXPECT_EQ(linksTo("app::Reader", "toy::Buf"), std::vector<std::string>{});
        // The packet's page lists Reader among the classes derived from it.
        if (standard) {
            EXPECT_GE(countLinksTo("lib::v2::Packet", "app::Reader"), 1u);
        }
    }
}

// The innermost scope that holds a name wins: the class's own typedef
// over its namespace's, a base class's nested type over the namespace's,
// the enclosing class's over the namespace's for a nested class.
TEST_F(ScopedNames, TheInnermostScopeWins) {
    writeText(work() / "src/reg.h",
              "#pragma once\n\nnamespace reg {\n\n"
              "/** The namespace's id. */\ntypedef int Id;\n"
              "/** The namespace's code. */\ntypedef int Code;\n"
              "/** The namespace's entry. */\nclass Entry {};\n\n"
              "/** A base. */\nclass Base {\npublic:\n"
              "    /** The base's code. */\n    typedef short Code;\n"
              "    /** The base's entry. */\n    class Entry {};\n};\n\n"
              "/** A map. */\nclass Map : public Base {\npublic:\n"
              "    /** The map's id. */\n    typedef long Id;\n"
              "    /** Finds. */\n    Id find() const;\n"
              "    /** The code. */\n    Code code() const;\n"
              "    /** A node. */\n    class Node {\n    public:\n"
              "        /** Where. */\n        Id where() const;\n"
              "        /** The entry. */\n        Entry entry() const;\n    };\n};\n\n"
              "/** Uses the namespace's names. */\nclass Plain {\npublic:\n"
              "    /** The id. */\n    Id id() const;\n};\n\n}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        SCOPED_TRACE(module);
        document(module);
        const std::size_t each = std::string(module) == "vantry-standard" ? 2 : 1;
        EXPECT_EQ(countLinksTo("reg::Map", "reg::Id"), 0u);
        EXPECT_EQ(countLinksTo("reg::Map", "reg::Code"), 0u);
        EXPECT_EQ(countLinksTo("reg::Map::Node", "reg::Id"), 0u);
        EXPECT_EQ(countLinksTo("reg::Map::Node", "reg::Entry"), 0u);
        EXPECT_EQ(countLinksTo("reg::Map::Node", "reg::Map::Id"), each);
        EXPECT_EQ(countLinksTo("reg::Map::Node", "reg::Base::Entry"), each);
        EXPECT_EQ(countLinksTo("reg::Plain", "reg::Id"), each);
        // find() and code(); the map's page also lists its own typedef.
        EXPECT_GE(countLinksTo("reg::Map", "reg::Map::Id"), each);
        EXPECT_EQ(countLinksTo("reg::Map", "reg::Base::Code"), each);
    }
}

// The parameters of a class template are its own names within it: in its
// members, in its nested classes, in its bases and in a member defined
// outside it. A class of the same name stays the target elsewhere. A base
// that names no class of the run makes no class or namespace of that name
// its base.
TEST_F(ScopedNames, ClassTemplateParametersAreNoLinks) {
    writeText(work() / "src/kit.h",
              "#pragma once\n\nnamespace kit {\n\n"
              "/** A class named T. */\nclass T {};\n/** A class named Key. */\nclass Key {};\n\n"
              "/** A box. */\ntemplate <class T>\nclass Box {\npublic:\n"
              "    /** Gets. */\n    T get() const;\n"
              "    /** Puts. */\n    void put(const T& value);\n"
              "    /** A slot. */\n    class Slot {\n    public:\n"
              "        /** Holds. */\n        T held() const;\n    };\n};\n\n"
              "template <class U>\nU Box<U>::get() const { return U(); }\n\n"
              "/** Keyed by its base. */\ntemplate <typename Key, int Size = 4>\n"
              "class Keyed : public Key {\npublic:\n"
              "    /** The first key. */\n    Key first() const;\n};\n\n"
              "/** Holds the class T. */\nclass Holder {\npublic:\n"
              "    /** The item. */\n    T item() const;\n};\n\n"
              "/** Built on a base of another library. */\nclass Widget : public Base {};\n\n}\n\n"
              "namespace opt {\n/** Options. */\nnamespace Base {\n"
              "/** Helps. */\nint help();\n}\n}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        SCOPED_TRACE(module);
        document(module);
        const std::size_t each = std::string(module) == "vantry-standard" ? 2 : 1;
        EXPECT_EQ(linksTo("kit::Box", "kit::T"), std::vector<std::string>{});
        EXPECT_EQ(linksTo("kit::Box::Slot", "kit::T"), std::vector<std::string>{});
        EXPECT_EQ(linksTo("kit::Keyed", "kit::Key"), std::vector<std::string>{});
        EXPECT_EQ(linksTo("kit::Holder", "kit::T"), std::vector<std::string>(each, "T"));
        // Nothing derives from the class Key, nor from a namespace.
        EXPECT_EQ(linksTo("kit::Key", "kit::Keyed"), std::vector<std::string>{});
        EXPECT_EQ(linksTo("opt::Base", "kit::Widget"), std::vector<std::string>{});
    }
}

}  // namespace
