// A Java or C# name leads only to a class that the file can see: one of
// its own package or namespace, one that it imports (java.lang always; a
// C# global using directive from any file of the run), or one it names
// whole. A C# name is bound with its number of type arguments. A class of
// the same name in a package the file does not see is never the target:
// such a name stays text. The program runs as a child over sources written
// as authors write them today; each link is followed from its page as a
// browser follows it.
#include <gtest/gtest.h>

#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using e2e::writeText;

// Generous for the sanitizer build.
constexpr int kTimeLimit = 120;

class NamesInView : public e2e::ProgramFixture {
protected:
    NamesInView() : ProgramFixture("names-in-view") {}

    fs::path site() const { return work() / "out"; }

    // Documents the inputs into out/index.html with the module; the site
    // must be whole.
    void document(const std::vector<std::string>& inputs,
                  const std::string& module = "vantry-standard") {
        fs::remove_all(site());
        std::vector<std::string> args{"-autorun",   "-autoquit",       "-overwrite",
                                      "-accept3slash", "-module=" + module,
                                      "-moduledir=" + moduleDir_.string()};
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.push_back("out/index.html");
        const auto result = runInWork(args, kTimeLimit);
        ASSERT_EQ(result.exitCode, 0) << result.describe();
        const auto report = e2e::checkSite(site(), e2e::AuthoredLinks({work()}, site()));
        EXPECT_TRUE(report.clean()) << e2e::describe(report);
    }

    // Where the links that show `text` on the class page lead, in page
    // order.
    std::vector<std::string> targets(const std::string& page, const std::string& text) const {
        return e2e::linkTargets(site(), site() / "projects" / page, text);
    }

    // The lines of the class page that hold part, as a browser lays it out.
    std::vector<std::string> linesWith(const std::string& page, const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& line : e2e::pageTextLines(e2e::readFile(site() / "projects" / page)))
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
};

std::string classPage(const std::string& package, const std::string& name) {
    return "projects/" + package + "/" + name + ".html";
}

std::vector<std::string> times(std::size_t n, const std::string& target) {
    return std::vector<std::string>(n, target);
}

// Java sees its single-type imports, its own package and the packages it
// imports whole, java.lang among them. A class of an unimported package is
// no target even when it is the only class of the name in the run.
TEST_F(NamesInView, JavaNamesOfUnimportedPackagesStayText) {
    for (const char* name : {"String", "Thread", "Error"})
        writeText(work() / "src/x/util" / (std::string(name) + ".java"),
                  "package x.util;\n\n/** The kit's own " + std::string(name) +
                      ". */\npublic class " + name + " {}\n");
    writeText(work() / "src/x/util/Registry.java",
              "package x.util;\n\n/** Holds services. */\npublic class Registry {\n"
              "    /** One entry. */\n    public static class Entry {}\n}\n");
    // java.lang's own class, when the run holds it, is the one meant.
    writeText(work() / "src/java/lang/Error.java",
              "package java.lang;\n\n/** A serious problem. */\npublic class Error {}\n");
    writeText(work() / "src/app/Svc.java",
              "package app;\n\n"
              "/**\n * Names a {@link String}, runs on a {@link Thread}, fails with an\n"
              " * {@link Error} and keeps a {@link Registry.Entry}.\n */\n"
              "public class Svc {\n"
              "    /** The name. @return it */\n    public String name() { return null; }\n"
              "    /** The worker. @return it */\n    public Thread worker() { return null; }\n"
              "    /** The failure. @return it */\n    public Error failure() { return null; }\n"
              "}\n");
    // A single-type import is seen before java.lang.
    writeText(work() / "src/app/Pool.java",
              "package app;\n\nimport x.util.Thread;\nimport x.util.Registry;\n\n"
              "/** Runs a {@link Thread} per {@link Registry.Entry}. */\n"
              "public class Pool {\n"
              "    /** The next. @return it */\n    public Thread next() { return null; }\n"
              "}\n");
    document({"src"});

    const std::string svc = "app/Svc.html";
    EXPECT_EQ(linesWith(svc, "Names a"),
              std::vector<std::string>{"Names a String, runs on a Thread, fails with an Error and "
                                       "keeps a Registry.Entry."});
    EXPECT_EQ(targets(svc, "String"), std::vector<std::string>{});
    EXPECT_EQ(targets(svc, "Thread"), std::vector<std::string>{});
    EXPECT_EQ(targets(svc, "Registry.Entry"), std::vector<std::string>{});
    // The comment's; then failure()'s type in the summary and the entry.
    EXPECT_EQ(targets(svc, "Error"), times(3, classPage("java.lang", "Error")));

    const std::string thread = classPage("x.util", "Thread");
    EXPECT_EQ(targets("app/Pool.html", "Thread"), times(3, thread));
    EXPECT_EQ(targets("app/Pool.html", "Registry.Entry"),
              std::vector<std::string>{classPage("x.util", "Registry.Entry")});

    // The old module reads the declarations alike.
    document({"src"}, "vantry-old");
    EXPECT_EQ(targets(svc, "String"), std::vector<std::string>{});
    EXPECT_EQ(targets(svc, "Thread"), std::vector<std::string>{});
    EXPECT_EQ(targets(svc, "Error"), times(1, classPage("java.lang", "Error")));
    EXPECT_EQ(targets("app/Pool.html", "Thread"), times(1, thread));
}

// A global using directive holds in every C# file of the run, also when
// the file that writes it declares no type; a namespace that no directive
// brings stays out of view.
TEST_F(NamesInView, CSharpGlobalUsingsHoldInEveryFile) {
    writeText(work() / "cs/Usings.cs", "global using Acme.Core;\nglobal using Wheel = Acme.Parts.Rim;\n");
    writeText(work() / "cs/Core/Engine.cs",
              "namespace Acme.Core;\n\n/// <summary>A combustion engine.</summary>\n"
              "public class Engine {}\n");
    writeText(work() / "cs/Parts/Rim.cs",
              "namespace Acme.Parts;\n\n/// <summary>A rim.</summary>\npublic class Rim {}\n");
    writeText(work() / "cs/Toys/Engine.cs",
              "namespace Acme.Toys;\n\n/// <summary>A clockwork engine.</summary>\n"
              "public class Engine {}\n");
    writeText(work() / "cs/Cars/Car.cs",
              "namespace Acme.Cars\n{\n"
              "    /// <summary>A car with an <see cref=\"Engine\"/> on a <see cref=\"Wheel\"/>."
              "</summary>\n"
              "    public class Car\n    {\n"
              "        /// <summary>Fits one.</summary>\n"
              "        public void Fit(Engine engine, Wheel wheel) {}\n"
              "    }\n}\n");
    document({"cs"});

    const std::string page = "Acme.Cars/Car.html";
    EXPECT_EQ(linesWith(page, "A car with"),
              std::vector<std::string>{"A car with an Engine on a Wheel."});
    // The comment's, then Fit()'s parameter in the summary and the entry.
    EXPECT_EQ(targets(page, "Engine"), times(3, classPage("Acme.Core", "Engine")));
    EXPECT_EQ(targets(page, "Wheel"), times(3, classPage("Acme.Parts", "Rim")));

    document({"cs"}, "vantry-old");
    EXPECT_EQ(targets(page, "Engine"), times(1, classPage("Acme.Core", "Engine")));
    EXPECT_EQ(targets(page, "Wheel"), times(1, classPage("Acme.Parts", "Rim")));
}

// A source named alone in the input list, not through its directory, sees
// what its own package or namespace, imports and using directives bring
// into view, and gives its constants' values, as it would when its
// directory is listed.
TEST_F(NamesInView, FilesNamedAloneSeeTheirOwnImports) {
    writeText(work() / "src/x/util/String.java",
              "package x.util;\n\n/** The kit's own String. */\npublic class String {}\n");
    writeText(work() / "src/x/util/Queue.java",
              "package x.util;\n\n/** The kit's queue. */\npublic class Queue {}\n");
    writeText(work() / "src/x/jobs/Queue.java",
              "package x.jobs;\n\n/** The jobs' queue. */\npublic class Queue {}\n");
    writeText(work() / "src/x/jobs/Job.java",
              "package x.jobs;\n\n/** A job. */\npublic class Job {}\n");
    writeText(work() / "src/app/Svc.java",
              "package app;\n\nimport x.util.Queue;\nimport x.jobs.*;\n\n"
              "/** Names a {@link String} and keeps a {@link Queue} of {@link Job}, at most\n"
              " * {@value Limits#K}. */\n"
              "public class Svc {\n"
              "    /** The name. @return it */\n    public String name() { return null; }\n"
              "    /** The queue. @return it */\n    public Queue queue() { return null; }\n"
              "}\n");
    writeText(work() / "src/app/Limits.java",
              "package app;\n\n/** Limits. */\npublic class Limits {\n"
              "    /** The most. */\n    public static final int K = 42;\n}\n");
    writeText(work() / "cs/Core/Engine.cs",
              "namespace Acme.Core\n{\n    /// <summary>The core engine.</summary>\n"
              "    public class Engine {}\n}\n");
    writeText(work() / "cs/Toys/Engine.cs",
              "namespace Zeta.Toys\n{\n    /// <summary>A clockwork engine.</summary>\n"
              "    public class Engine {}\n}\n");
    writeText(work() / "cs/Cars/Car.cs",
              "using Acme.Core;\n\nnamespace Acme.Cars\n{\n"
              "    /// <summary>Runs an <see cref=\"Engine\"/>.</summary>\n"
              "    public class Car\n    {\n"
              "        /// <summary>The motor.</summary>\n"
              "        public Engine Motor() { return null; }\n    }\n}\n");
    const std::vector<std::string> files{
        "src/x/util/String.java", "src/x/util/Queue.java", "src/x/jobs/Queue.java",
        "src/x/jobs/Job.java",    "src/app/Svc.java",      "src/app/Limits.java", "cs/Toys/Engine.cs",
        "cs/Core/Engine.cs",      "cs/Cars/Car.cs"};
    const std::string svc = "app/Svc.html", car = "Acme.Cars/Car.html";
    const std::string queue = classPage("x.util", "Queue"), job = classPage("x.jobs", "Job");
    const std::string engine = classPage("Acme.Core", "Engine");
    document(files);
    EXPECT_EQ(linesWith(svc, "Names a"),
              std::vector<std::string>{"Names a String and keeps a Queue of Job, at most 42."});
    EXPECT_EQ(targets(svc, "String"), std::vector<std::string>{});
    // The comment's; then queue()'s type in the summary and the entry.
    EXPECT_EQ(targets(svc, "Queue"), times(3, queue));
    EXPECT_EQ(targets(svc, "Job"), std::vector<std::string>{job});
    // The comment's; then Motor()'s type in the summary and the entry.
    EXPECT_EQ(targets(car, "Engine"), times(3, engine));

    document(files, "vantry-old");
    const auto lines = linesWith(svc, "Names a");
    ASSERT_EQ(lines.size(), 1u);
    // The old module shows the other tags as written, and names the
    // source after the comment, on its line.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(" See ")),
              "Names a {@link String} and keeps a {@link Queue} of {@link Job}, at most 42.");
    EXPECT_EQ(targets(svc, "String"), std::vector<std::string>{});
    EXPECT_EQ(targets(svc, "Queue"), times(1, queue));
    EXPECT_EQ(targets(car, "Engine"), times(1, engine));
}

// A type parameter that a class or a method declares is no link within its
// scope, whatever class has its name; a nested class sees its outer
// class's parameters (in Java unless it is static). A class merely named
// like a type parameter still leads to its page.
TEST_F(NamesInView, DeclaredTypeParametersAreNoLinks) {
    for (const char* name : {"Item", "Elem", "T"})
        writeText(work() / "src/app" / (std::string(name) + ".java"),
                  "package app;\n\n/** A real " + std::string(name) + ". */\npublic class " +
                      name + " {}\n");
    writeText(work() / "src/lib/Key.java",
              "package lib;\n\n/** A real key. */\npublic class Key {}\n");
    writeText(work() / "src/app/Box.java",
              "package app;\n\nimport java.util.List;\nimport lib.Key;\n\n"
              "/** A box. */\npublic class Box<Item, Key> {\n"
              "    /** Gets. @return it */\n    public Item get() { return null; }\n"
              "    /** Looks up. @param k the key @return it */\n"
              "    public Item find(Key k) { return null; }\n"
              "    /** First. @param l the list @param <Elem> its kind @return it */\n"
              "    public <Elem> Elem first(List<Elem> l) { return null; }\n"
              "    /** A real one. @return it */\n    public T real() { return null; }\n"
              "    /** Inside. */\n    public class Inner {\n"
              "        /** Peeks. @return it */\n        public Item peek() { return null; }\n"
              "    }\n"
              "    /** Apart. */\n    public static class Nested {\n"
              "        /** Peeks. @return it */\n        public Item peek() { return null; }\n"
              "    }\n}\n");
    writeText(work() / "cs/Values.cs",
              "namespace Store.Kinds\n{\n    /// <summary>A real value.</summary>\n"
              "    public class TValue {}\n    /// <summary>A real element.</summary>\n"
              "    public class TElem {}\n}\n");
    writeText(work() / "cs/Bag.cs",
              "using Store.Kinds;\n\nnamespace Store\n{\n"
              "    /// <summary>A bag.</summary>\n    public class Bag<TValue>\n    {\n"
              "        /// <summary>Gets.</summary>\n"
              "        public TValue Get() { return default; }\n"
              "        /// <summary>First.</summary>\n"
              "        public TElem First<TElem>(TElem x) { return x; }\n"
              "        /// <summary>Inside.</summary>\n        public class Inner\n        {\n"
              "            /// <summary>Peeks.</summary>\n"
              "            public TValue Peek() { return default; }\n        }\n    }\n"
              "    /// <summary>Not generic.</summary>\n    public class Plain\n    {\n"
              "        /// <summary>A real one.</summary>\n"
              "        public TValue Real() { return null; }\n    }\n}\n");
    // Crate and Crate<TValue> are two types: only the generic one declares TValue.
    writeText(work() / "cs/Crate.cs",
              "using Store.Kinds;\n\nnamespace Store\n{\n"
              "    /// <summary>A crate.</summary>\n    public class Crate\n    {\n"
              "        /// <summary>A real one.</summary>\n"
              "        public TValue Real() { return null; }\n    }\n"
              "    /// <summary>A crate of values.</summary>\n    public class Crate<TValue>\n    {\n"
              "        /// <summary>Gets.</summary>\n"
              "        public TValue Get() { return default; }\n    }\n}\n");
    const std::string item = classPage("app", "Item"), t = classPage("app", "T");
    const std::string value = classPage("Store.Kinds", "TValue");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        document({"src", "cs"}, module);
        // The standard module links a member's type in the summary and the
        // entry, the old one in the entry.
        const std::size_t each = std::string(module) == "vantry-standard" ? 2 : 1;
        EXPECT_EQ(targets("app/Box.html", "Item"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("app/Box.html", "Key"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("app/Box.html", "Elem"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("app/Box.html", "T"), times(each, t)) << module;
        EXPECT_EQ(targets("app/Box.Inner.html", "Item"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("app/Box.Nested.html", "Item"), times(each, item)) << module;
        EXPECT_EQ(targets("Store/Bag.html", "TValue"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("Store/Bag.html", "TElem"), std::vector<std::string>{}) << module;
        EXPECT_EQ(targets("Store/Bag.Inner.html", "TValue"), std::vector<std::string>{})
            << module;
        EXPECT_EQ(targets("Store/Plain.html", "TValue"), times(each, value)) << module;
        EXPECT_EQ(targets("Store/Crate.html", "TValue"), times(each, value)) << module;
        EXPECT_EQ(targets("Store/Crate-1.html", "TValue"), std::vector<std::string>{}) << module;
    }
}

// {@value} finds the constant's source in whichever input directory holds
// it, also when two inputs hold the same package.
TEST_F(NamesInView, AValueIsReadFromTheOtherInputOfThePackage) {
    writeText(work() / "g/src/org/det/Limits.java",
              "package org.det;\n\n/** Limits. */\npublic class Limits {\n"
              "    /** The most. */\n    public static final int K = 42;\n}\n");
    writeText(work() / "g/test/org/det/LimitsTest.java",
              "package org.det;\n\n/** Checks that the most is {@value Limits#K}. */\n"
              "public class LimitsTest {}\n");
    for (const char* module : {"vantry-standard", "vantry-old"}) {
        document({"g/src", "g/test"}, module);
        const auto lines = linesWith("org.det/LimitsTest.html", "Checks that");
        ASSERT_EQ(lines.size(), 1u) << module;
        // The old module names the source after the comment, on its line.
        EXPECT_EQ(lines[0].substr(0, lines[0].find(" See ")), "Checks that the most is 42.")
            << module;
    }
}

// Name and Name<T> are two types: a name is bound to the type of as many
// type parameters, wherever the two stand, and a class lists only the
// classes that derive from it.
TEST_F(NamesInView, CSharpNamesAreBoundWithTheirNumberOfTypeArguments) {
    writeText(work() / "cs/Resolvers.cs",
              "namespace Lib\n{\n"
              "    /// <summary>Resolves a member.</summary>\n"
              "    public interface IResolver<TSource, TDestination, TMember> {}\n"
              "    /// <summary>Options of nothing.</summary>\n    public interface IOptions {}\n"
              "}\n");
    writeText(work() / "cs/Exec/Resolver.cs",
              "namespace Lib.Exec\n{\n"
              "    /// <summary>Resolves anything.</summary>\n    public interface IResolver {}\n}\n");
    writeText(work() / "cs/Config/Options.cs",
              "namespace Lib.Config\n{\n"
              "    /// <summary>Options of a source.</summary>\n"
              "    public interface IOptions<TSource> {}\n}\n");
    writeText(work() / "cs/Charts/Chart.cs",
              "using Lib.Exec;\nusing Lib.Config;\n\n"
              "namespace Lib.Charts\n{\n"
              "    /// <summary>A chart, see <see cref=\"IResolver\"/>, "
              "<see cref=\"IResolver{A, B, C}\"/> and <see cref=\"IOptions{T}\"/>.</summary>\n"
              "    public class Chart : IResolver\n    {\n"
              "        /// <summary>Configures it.</summary>\n"
              "        public void Configure(IOptions<Chart> options) {}\n"
              "    }\n}\n");
    document({"cs"});

    const std::string page = "Lib.Charts/Chart.html";
    const std::string exec = classPage("Lib.Exec", "IResolver");
    const std::string generic = classPage("Lib", "IResolver");
    const std::string options = classPage("Lib.Config", "IOptions");
    EXPECT_EQ(linesWith(page, "A chart"),
              std::vector<std::string>{"A chart, see IResolver, IResolver<A, B, C> and IOptions<T>."});
    // The comment's, then the head's "All Implemented Interfaces" and
    // "implements" lines.
    EXPECT_EQ(targets(page, "IResolver"), times(3, exec));
    EXPECT_EQ(targets(page, "IResolver<A, B, C>"), std::vector<std::string>{generic});
    EXPECT_EQ(targets(page, "IOptions<T>"), std::vector<std::string>{options});
    // Configure()'s parameter, in the summary and the entry.
    EXPECT_EQ(targets(page, "IOptions"), times(2, options));
    // Only the interface Chart implements lists it.
    const std::string chart = classPage("Lib.Charts", "Chart");
    EXPECT_EQ(targets("Lib.Exec/IResolver.html", "Chart"), std::vector<std::string>{chart});
    EXPECT_EQ(targets("Lib/IResolver.html", "Chart"), std::vector<std::string>{});

    document({"cs"}, "vantry-old");
    // The inheritance tree's, then the head's.
    EXPECT_EQ(targets(page, "IResolver"), times(2, exec));
    EXPECT_EQ(targets(page, "IOptions"), times(1, options));
}

}  // namespace
