// The inherited-member blocks of a class page list only what the class
// inherits: a member that the class declares itself (an override, a field
// that hides another) is its own, an overload with other parameters is
// still inherited, and an interface's static methods belong to the
// interface alone. Java, C# and C++ alike. The program runs as a child over
// sources as authors write them today; each link is followed from its page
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

class InheritedMembers : public e2e::ProgramFixture {
protected:
    InheritedMembers() : ProgramFixture("inherited-members") {}

    fs::path site() const { return work() / "out"; }

    void document(const std::vector<std::string>& inputs) {
        documentIntoOut(inputs, kTimeLimit);
        const auto report = e2e::checkSite(site(), e2e::AuthoredLinks({work()}, site()));
        EXPECT_TRUE(report.clean()) << e2e::describe(report);
    }

    std::vector<std::string> lines(const std::string& page) const {
        return e2e::pageTextLines(e2e::readFile(site() / "projects" / page));
    }

    // The line under the page's heading line `heading` (the block's list);
    // "" when the page has no such heading.
    std::string listUnder(const std::string& page, const std::string& heading) const {
        const auto shown = lines(page);
        auto at = std::find(shown.begin(), shown.end(), heading);
        return at == shown.end() || at + 1 == shown.end() ? std::string() : *(at + 1);
    }

    // The headings of the page's inherited-member blocks, in page order.
    std::vector<std::string> blockHeadings(const std::string& page) const {
        std::vector<std::string> found;
        for (const std::string& line : lines(page))
            if (line.find(" inherited from ") != std::string::npos) found.push_back(line);
        return found;
    }

    // Where the links that show `text` on the class page lead, in page
    // order.
    std::vector<std::string> targets(const std::string& page, const std::string& text) const {
        return e2e::linkTargets(site(), site() / "projects" / page, text);
    }
};

TEST_F(InheritedMembers, AMemberTheClassDeclaresItselfIsNotInherited) {
    writeText(work() / "java/org/shop/Base.java",
              "package org.shop;\n\n/** The base. */\npublic class Base {\n"
              "    /** How many. */\n    public int count;\n"
              "    /** Its label. */\n    public String label;\n"
              "    /** Runs once. */\n    public void run() {}\n"
              "    /** Runs n times. @param n how often */\n    public void run(int n) {}\n"
              "    /** Stops. */\n    public void stop() {}\n}\n");
    writeText(work() / "java/org/shop/Shape.java",
              "package org.shop;\n\n/** A shape. */\npublic interface Shape {\n"
              "    /** Its area. @return it */\n    double area();\n"
              "    /** Says what it is. @return the text */\n"
              "    default String describe() { return \"\"; }\n"
              "    /** The unit shape. @return it */\n    @Pure\n    static Shape unit() { return null; }\n}\n");
    writeText(work() / "java/org/shop/Pure.java",
              "package org.shop;\n\n/** Marks a method without side effects. */\npublic @interface Pure {}\n");
    writeText(work() / "java/org/shop/Sub.java",
              "package org.shop;\n\n/** A sub. */\npublic class Sub extends Base implements Shape {\n"
              "    /** Its own label. */\n    public String label;\n"
              "    /** Runs here. */\n    @Override\n    public void run() {}\n"
              "    /** Its area. @return it */\n    @Override\n    public double area() { return 0; }\n"
              "}\n");
    writeText(work() / "cs/Shelf.cs",
              "namespace Shop.Store\n{\n"
              "    /// <summary>Keeps items.</summary>\n    public interface IStore\n    {\n"
              "        /// <summary>Puts one.</summary>\n        void Put(string item);\n"
              "        /// <summary>Counts them.</summary>\n        int Count();\n"
              "        /// <summary>An empty store.</summary>\n        static IStore Empty() => null;\n"
              "    }\n"
              "    /// <summary>A rack.</summary>\n    public class Rack\n    {\n"
              "        /// <summary>Shows it.</summary>\n        public virtual void Show() {}\n"
              "        /// <summary>Shows it n times.</summary>\n"
              "        public virtual void Show(int n) {}\n    }\n"
              "    /// <summary>A shelf.</summary>\n    public class Shelf : Rack, IStore\n    {\n"
              "        /// <summary>Shows the shelf.</summary>\n"
              "        public override void Show() {}\n"
              "        /// <summary>Puts one.</summary>\n        public void Put(string item) {}\n"
              "        /// <summary>Counts them.</summary>\n        int IStore.Count() => 0;\n"
              "    }\n}\n");
    writeText(work() / "cpp/draw.h",
              "/** A drawable thing. */\nclass Drawable {\npublic:\n"
              "    /** Draws it. */\n    virtual void draw();\n"
              "    /** Draws it at a size. */\n    virtual void draw(int size);\n"
              "    /** Hides it. */\n    void hide();\n};\n\n"
              "/** A circle. */\nclass Circle : public Drawable {\npublic:\n"
              "    /** Draws the circle. */\n    void draw() override;\n};\n");
    document({"java", "cs", "cpp"});

    const std::string sub = "org.shop/Sub.html";
    EXPECT_EQ(blockHeadings(sub),
              (std::vector<std::string>{"Fields inherited from class Base",
                                        "Methods inherited from class Base",
                                        "Methods inherited from interface Shape"}));
    EXPECT_EQ(listUnder(sub, "Fields inherited from class Base"), "count");
    EXPECT_EQ(listUnder(sub, "Methods inherited from class Base"), "run, stop");
    EXPECT_EQ(listUnder(sub, "Methods inherited from interface Shape"), "describe");
    // The run listed is the overload Sub does not declare.
    const auto runs = targets(sub, "run");
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), "projects/org.shop/Base.html#run(intn)");

    const std::string shelf = "Shop.Store/Shelf.html";
    EXPECT_EQ(blockHeadings(shelf),
              std::vector<std::string>{"Methods inherited from class Rack"});
    EXPECT_EQ(listUnder(shelf, "Methods inherited from class Rack"), "Show");
    EXPECT_EQ(targets(shelf, "Show").back(), "projects/Shop.Store/Rack.html#Show(intn)");

    const std::string circle = "cpp/Circle.html";
    EXPECT_EQ(listUnder(circle, "Methods inherited from class Drawable"), "draw, hide");
    EXPECT_EQ(targets(circle, "draw").back(), "projects/cpp/Drawable.html#draw(intsize)");
}

// A C# interface's method or property with a body (a default member) is
// reached through the interface alone: a class that implements the
// interface, directly or through another, does not list it; an interface
// that derives from it does. Java's default methods are inherited by classes.
TEST_F(InheritedMembers, ACSharpDefaultMemberBelongsToInterfacesAlone) {
    writeText(work() / "cs/Log.cs",
              "namespace Acme.Logs\n{\n"
              "    /// <summary>A log.</summary>\n    public interface ILog\n    {\n"
              "        /// <summary>Writes.</summary>\n        void Write(string text);\n"
              "        /// <summary>Warns.</summary>\n"
              "        void Warn(string text) { Write(\"warning: \" + text); }\n"
              "        /// <summary>Warns at a level.</summary>\n"
              "        void Warn(string text, int level);\n"
              "        /// <summary>Describes.</summary>\n"
              "        string Describe<T>(T what) where T : class => \"log\";\n"
              "        /// <summary>Its tag.</summary>\n        string Tag => \"log\";\n"
              "        /// <summary>Its size.</summary>\n"
              "        int Size { get { return 1; } }\n"
              "    }\n"
              "    /// <summary>A loud log.</summary>\n"
              "    public interface ILoudLog : ILog\n    {\n"
              "        /// <summary>Shouts.</summary>\n        void Shout(string text);\n    }\n"
              "    namespace Sinks\n    {\n"
              "        /// <summary>Writes to the console.</summary>\n"
              "        public class ConsoleLog : ILog\n        {\n"
              "            /// <summary>Writes.</summary>\n"
              "            public void Write(string text) {}\n        }\n"
              "        /// <summary>Writes nothing.</summary>\n"
              "        public class NullLog : ILoudLog\n        {\n"
              "            /// <summary>Shouts.</summary>\n"
              "            public void Shout(string text) {}\n        }\n    }\n}\n");
    document({"cs"});

    const std::string fromLog = "Methods inherited from interface ILog";
    EXPECT_EQ(listUnder("Acme.Logs.Sinks/ConsoleLog.html", fromLog), "Warn");
    EXPECT_EQ(targets("Acme.Logs.Sinks/ConsoleLog.html", "Warn"),
              std::vector<std::string>{"projects/Acme.Logs/ILog.html#Warn(stringtext,intlevel)"});
    EXPECT_EQ(listUnder("Acme.Logs.Sinks/NullLog.html", fromLog), "Write, Warn");
    EXPECT_EQ(listUnder("Acme.Logs/ILoudLog.html", fromLog), "Write, Warn, Warn, Describe");
    // Properties with a body alike.
    const std::string fieldsFromLog = "Fields inherited from interface ILog";
    EXPECT_EQ(blockHeadings("Acme.Logs.Sinks/NullLog.html"),
              std::vector<std::string>{fromLog});
    EXPECT_EQ(listUnder("Acme.Logs/ILoudLog.html", fieldsFromLog), "Tag, Size");
}

// An override is matched through the ancestor's type parameters as its
// head declares them, however they are spelled; a class spelled like a
// type parameter is a class, and a function taking another is an overload.
TEST_F(InheritedMembers, TypeParametersAreKnownByTheirDeclaration) {
    writeText(work() / "java/org/desk/T.java",
              "package org.desk;\n\n/** A ticket. */\npublic class T {}\n");
    writeText(work() / "java/org/desk/Order.java",
              "package org.desk;\n\n/** An order. */\npublic class Order {}\n");
    writeText(work() / "java/org/desk/Handler.java",
              "package org.desk;\n\n/** Handles things. */\npublic interface Handler<Item> {\n"
              "    /** Handles one. @param item it */\n    void handle(Item item);\n"
              "    /** Drops some. @param item it @param n how many */\n"
              "    void drop(Item item, int n);\n"
              "    /** Maps one. @param item it @param <R> the result @return it */\n"
              "    <R> R map(Item item);\n}\n");
    writeText(work() / "java/org/desk/Counter.java",
              "package org.desk;\n\n/** Counts tickets. */\npublic class Counter {\n"
              "    /** Takes a ticket. @param t it */\n    public void take(T t) {}\n}\n");
    writeText(work() / "java/org/desk/Desk.java",
              "package org.desk;\n\n/** A desk. */\n"
              "public class Desk extends Counter implements Handler<Order> {\n"
              "    /** Handles an order. @param o it */\n    @Override\n"
              "    public void handle(Order o) {}\n"
              "    /** Maps an order. @param o it @param <V> the result @return it */\n"
              "    @Override\n    public <V> V map(Order o) { return null; }\n"
              "    /** Takes a name. @param name it */\n    public void take(String name) {}\n"
              "}\n");
    document({"java"});

    const std::string desk = "org.desk/Desk.html";
    EXPECT_EQ(listUnder(desk, "Methods inherited from interface Handler"), "drop");
    EXPECT_EQ(listUnder(desk, "Methods inherited from class Counter"), "take");
}

}  // namespace
