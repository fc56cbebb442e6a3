// Sources as their authors wrote them, slips included, and the pages a
// browser shows of them: a quote its line leaves open, names with letters
// beyond ASCII or Java's "$", C# words that are keywords only in a
// property's accessors, type arguments in initialisers, byte-order marks
// where files were joined, generic signatures, and a -languages list.
// The program runs as a build script runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "e2e/ChildProcess.h"
#include "e2e/ProgramFixture.h"
#include "e2e/SiteCheck.h"

namespace fs = std::filesystem;

namespace {

using e2e::commentsUnder;
using e2e::writeText;
using Lines = std::vector<std::string>;

constexpr int kTimeLimit = 120;

class KeptAsWritten : public e2e::ProgramFixture {
protected:
    KeptAsWritten() : ProgramFixture("kept-as-written") {}

    fs::path site() const { return work() / "out"; }

    // Runs the program over the inputs (list entries under work()) with
    // the options, the standard module unless one is named, into
    // out/index.html.
    e2e::ChildResult run(const std::vector<std::string>& inputs, const std::vector<std::string>& options = {}) {
        fs::remove_all(site());
        std::vector<std::string> args{"-autorun", "-autoquit", "-overwrite", "-moduledir=" + moduleDir_.string()};
        if (std::none_of(options.begin(), options.end(),
                         [](const std::string& o) { return o.rfind("-module=", 0) == 0; }))
            args.push_back("-module=vantry-standard");
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), inputs.begin(), inputs.end());
        args.push_back("out/index.html");
        return runInWork(args, kTimeLimit);
    }

    // The lines a browser shows of a page under out/projects; none when
    // there is no such page.
    Lines page(const std::string& path) const {
        const fs::path file = site() / "projects" / path;
        return fs::is_regular_file(file) ? e2e::pageTextLines(e2e::readFile(file)) : Lines{};
    }
};

// A quote that its line does not close ends with the line, before the
// brackets and ";" that close what the line opened: the member it stands
// in is kept, and what follows is read as usual, in all three languages.
TEST_F(KeptAsWritten, AQuoteLeftOpenLosesNothingBeyondItsLine) {
    writeText(work() / "src/cpp/print.cpp",
              "/** Prints a greeting. */\nvoid print() { puts(\"open); }\n"
              "/** Read after the slip. */\nint after(int x);\n");
    writeText(work() / "src/cpp/outer.h",
              "/** Outer. */\nclass Outer {\npublic:\n    /** Escapes. */\n"
              "    const char* escape() { return \"\\\"; }\n    /** Kept after it. */\n    int kept;\n};\n"
              "/** Next. */\nclass Next { public: int y; };\n"
              "/** Holds a char. */\nstruct Holder { char c = '; };\n"
              "/** Read after the holder. */\nclass Last { public: /** Its z. */ int z; };\n");
    writeText(work() / "src/java/p/Quote.java",
              "package p;\n/** Quotes. */\npublic class Quote {\n    /** Says. */\n"
              "    void say() { System.out.println(\"open); }\n    /** After saying. */\n    int said;\n}\n"
              "/** Beside. */\nclass Beside { int b; }\n");
    writeText(work() / "src/cs/Quote.cs",
              "namespace Q {\n    /// <summary>Quotes.</summary>\n    public class Sayer {\n"
              "        /// <summary>Says.</summary>\n        public void Say() { Console.Write(\"open); }\n"
              "        /// <summary>After saying.</summary>\n        public int said;\n    }\n"
              "    /// <summary>Beside.</summary>\n    public class Beside2 { }\n}\n");
    const auto result = run({"src/cpp=cpp", "src/java=p", "src/cs=Q"}, {"-accept3slash"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();

    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"(cpp globals)", "Beside", "Beside2", "Holder", "Last",
                                                      "Next", "Outer", "Quote", "Sayer"}));
    const Lines globals = page("cpp/(cpp__globals).html");
    EXPECT_EQ(commentsUnder(globals, "void print();"), Lines{"Prints a greeting."});
    EXPECT_EQ(commentsUnder(globals, "int after(int x);"), Lines{"Read after the slip."});
    const Lines outer = page("cpp/Outer.html");
    EXPECT_EQ(commentsUnder(outer, "const char* escape();"), Lines{"Escapes."});
    EXPECT_EQ(commentsUnder(outer, "int kept;"), Lines{"Kept after it."});
    EXPECT_TRUE(e2e::sectionLines(outer, "Inner Classes, Typedefs, and Enums").empty());
    EXPECT_EQ(commentsUnder(page("cpp/Last.html"), "int z;"), Lines{"Its z."});
    const Lines quote = page("p/Quote.html");
    EXPECT_EQ(commentsUnder(quote, "void say();"), Lines{"Says."});
    EXPECT_EQ(commentsUnder(quote, "int said;"), Lines{"After saying."});
    const Lines sayer = page("Q/Sayer.html");
    EXPECT_EQ(commentsUnder(sayer, "void Say();"), Lines{"Says."});
    EXPECT_EQ(commentsUnder(sayer, "int said;"), Lines{"After saying."});
    // Each slip is named, with its file and line.
    EXPECT_EQ(e2e::warningLines(result.err),
              (Lines{"Preprocessor: the quote on line 2 is not closed: its literal ends with the line (src/cpp/print.cpp).",
                     "Preprocessor: the quote on line 5 is not closed: its literal ends with the line (src/cpp/outer.h).",
                     "Preprocessor: the quote on line 12 is not closed: its literal ends with the line (src/cpp/outer.h).",
                     "Preprocessor: the quote on line 5 is not closed: its literal ends with the line "
                     "(src/java/p/Quote.java).",
                     "Preprocessor: the quote on line 5 is not closed: its literal ends with the line (src/cs/Quote.cs)."}))
        << result.describe();
}

// Names hold what their language allows: letters beyond ASCII in C++ (as
// in Java and C#), "$" in Java. Their pages exist and the links to them
// resolve, with either module.
TEST_F(KeptAsWritten, NamesHoldLettersBeyondAsciiAndJavasDollar) {
    writeText(work() / "src/cpp/maße.h",
              "/** A size. */\nstruct Größe { /** Its width. */ int breite; };\n"
              "/** Greets. */\nclass Über { public: /** The measure. */ int maß; /** Says hello. */ void grüß(); };\n"
              "/** Lambda. */\ndouble λ(double x);\n");
    writeText(work() / "src/java/p/Mark$.java",
              "package p;\n/** A mark. */\npublic class Mark$ {\n    /** Dollar. */\n    public void $() {}\n"
              "    /** Both parts. */\n    int a$b;\n    /** Inner. */\n    class In$ner {}\n}\n");
    ASSERT_EQ(run({"src/cpp=cpp", "src/java=p"}).exitCode, 0);
    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"(cpp globals)", "Größe", "Über", "Mark$"}));
    const Lines globals = page("cpp/(cpp__globals).html");
    EXPECT_EQ(commentsUnder(globals, "double λ(double x);"), Lines{"Lambda."});
    const Lines size = page("cpp/Größe.html");
    EXPECT_EQ(commentsUnder(size, "int breite;"), Lines{"Its width."});
    const Lines over = page("cpp/Über.html");
    EXPECT_EQ(commentsUnder(over, "int maß;"), Lines{"The measure."});
    EXPECT_EQ(commentsUnder(over, "void grüß();"), Lines{"Says hello."});
    const Lines mark = page("p/Mark$.html");
    EXPECT_EQ(commentsUnder(mark, "public void $();"), Lines{"Dollar."});
    EXPECT_EQ(commentsUnder(mark, "int a$b;"), Lines{"Both parts."});
    const Lines inner = page("p/Mark$.In$ner.html");
    EXPECT_NE(std::find(inner.begin(), inner.end(), "Inner."), inner.end());

    // The old module names the same classes and members.
    ASSERT_EQ(run({"src/cpp=cpp", "src/java=p"}, {"-module=vantry-old"}).exitCode, 0);
    const std::string index = e2e::shownText(e2e::readFile(site() / "index.html"));
    for (const char* name : {"Größe", "Über", "Mark$"}) EXPECT_TRUE(e2e::contains(index, name)) << name;
    EXPECT_TRUE(e2e::checkLinks(site()).empty()) << e2e::describe(e2e::checkLinks(site()));
}

// "get", "set" and "value" are C# keywords only inside a property's
// accessors: fields and methods so named are listed as declared, private
// ones too when asked for.
TEST_F(KeptAsWritten, CSharpAccessorWordsNameFieldsAndMethods) {
    writeText(work() / "src/Tally.cs",
              "namespace Count {\n    /// <summary>A tally.</summary>\n    public class Tally {\n"
              "        /// <summary>The tally it stands for.</summary>\n        private readonly Tally value;\n"
              "        /// <summary>Gets one.</summary>\n        public int get(int value) { return value; }\n"
              "        /// <summary>Sets one.</summary>\n        public void set(int get) { }\n"
              "        /// <summary>How many.</summary>\n"
              "        public int Total { get { return 1; } set { total = value; } }\n    }\n}\n");
    ASSERT_EQ(run({"src=Count"}, {"-accept3slash", "-include-private"}).exitCode, 0);
    const Lines tally = page("Count/Tally.html");
    EXPECT_EQ(e2e::sectionLines(tally, "Field Summary"), (Lines{"int", "Total { get; set; }", "How many.", "private readonly Tally",
                                                      "value", "The tally it stands for."}));
    EXPECT_EQ(commentsUnder(tally, "private readonly Tally value;"), Lines{"The tally it stands for."});
    EXPECT_EQ(commentsUnder(tally, "public int get(int value);"), Lines{"Gets one."});
    EXPECT_EQ(commentsUnder(tally, "public void set(int get);"), Lines{"Sets one."});
    EXPECT_EQ(commentsUnder(tally, "public int Total { get; set; }"), Lines{"How many."});
}

// A "," between the type arguments of an initialiser declares nothing: a
// field initialised with a generic construction or call is one field.
TEST_F(KeptAsWritten, TypeArgumentsOfAnInitialiserMakeNoField) {
    writeText(work() / "src/cs/Book.cs",
              "using System.Collections.Generic;\nnamespace Words {\n    /// <summary>An entry.</summary>\n"
              "    public class Entry { }\n    /// <summary>A book.</summary>\n    public class Book {\n"
              "        /// <summary>Its words.</summary>\n"
              "        Dictionary<string, Entry> words = new Dictionary<string, Entry>();\n"
              "        /// <summary>Pages.</summary>\n        int pages;\n    }\n}\n");
    writeText(work() / "src/java/p/Store.java",
              "package p;\nimport java.util.*;\n/** A store. */\npublic class Store {\n"
              "    /** Its caches. */\n    Map<String, Cache> caches = new HashMap<String, Cache>();\n"
              "    /** Joins. */\n    static final Object JOIN = Tally.<String, Integer, String>pick();\n}\n"
              "/** A cache. */\nclass Cache { }\n");
    ASSERT_EQ(run({"src/cs=Words", "src/java=p"}, {"-accept3slash"}).exitCode, 0);
    const Lines book = page("Words/Book.html");
    EXPECT_EQ(e2e::sectionLines(book, "Field Summary"),
              (Lines{"int", "pages", "Pages.", "Dictionary<string, Entry>", "words", "Its words."}));
    EXPECT_EQ(commentsUnder(book, "Dictionary<string, Entry> words;"), Lines{"Its words."});
    const Lines store = page("p/Store.html");
    EXPECT_EQ(e2e::sectionLines(store, "Field Summary"),
              (Lines{"Map<String, Cache>", "caches", "Its caches.", "static final Object", "JOIN", "Joins."}));
    EXPECT_TRUE(e2e::checkLinks(site()).empty()) << e2e::describe(e2e::checkLinks(site()));
}

// A byte-order mark is no text wherever it stands: at the start twice, or
// in the middle of a file joined from two.
TEST_F(KeptAsWritten, ByteOrderMarksAnywhereLoseNoClass) {
    const std::string mark = "\xEF\xBB\xBF";
    writeText(work() / "src/Twice.cs",
              mark + mark + "namespace Marks {\n    /// <summary>First.</summary>\n    public class First { }\n}\n" +
                  mark + "namespace Marks {\n    /// <summary>Second.</summary>\n    public class Second { }\n}\n");
    writeText(work() / "src/joined.h",
              mark + "#pragma once\n/** Joined. */\nclass Joined { public: int a; };\n" + mark +
                  "#pragma once\n/** Appended. */\nclass Appended { public: /** Its b. */ int b; };\n");
    const auto result = run({"src=Marks"}, {"-accept3slash"});
    ASSERT_EQ(result.exitCode, 0) << result.describe();
    EXPECT_EQ(e2e::warningLines(result.err), Lines{}) << result.describe();
    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"Appended", "First", "Joined", "Second"}));
    const Lines second = page("Marks/Second.html");
    EXPECT_NE(std::find(second.begin(), second.end(), "Second."), second.end());
    EXPECT_EQ(commentsUnder(page("Marks/Appended.html"), "int b;"), Lines{"Its b."});
}

// Java signatures keep the author's spacing: a generic method's type
// parameters stand apart from its modifiers, a variable-arity parameter's
// name from its "...".
TEST_F(KeptAsWritten, GenericSignaturesAreShownAsWritten) {
    writeText(work() / "src/p/Lists.java",
              "package p;\n/** Lists. */\npublic class Lists {\n    /** Adds all. */\n"
              "    static <T> boolean addAll(Collection<? super T> c, T... elements) { return true; }\n"
              "    /** An array. */\n    public final <T> T[] toArray(T[] a) { return a; }\n}\n"
              "/** Maps. */\ninterface Maps { /** Or else. */ default <V> V orElse(V v) { return v; } }\n");
    ASSERT_EQ(run({"src=p"}).exitCode, 0);
    const Lines lists = page("p/Lists.html");
    EXPECT_EQ(commentsUnder(lists, "static <T> boolean addAll(Collection<? super T> c, T... elements);"),
              Lines{"Adds all."});
    EXPECT_EQ(commentsUnder(lists, "public final <T> T[] toArray(T[] a);"), Lines{"An array."});
    const Lines summary = e2e::sectionLines(lists, "Method Summary");
    EXPECT_EQ(summary, (Lines{"static <T> boolean", "addAll(Collection<? super T> c, T... elements)", "Adds all.",
                              "final <T> T[]", "toArray(T[] a)", "An array."}));
    EXPECT_EQ(commentsUnder(page("p/Maps.html"), "default <V> V orElse(V v);"), Lines{"Or else."});
}

// A -languages pair without an extension or a language is refused by the
// option's name before anything is read; a list that names only its own
// extensions leaves Java and C# files to their languages.
TEST_F(KeptAsWritten, ALanguageListLosesNoFile) {
    writeText(work() / "src/J.java", "package p;\n/** J. */\npublic class J { /** Its x. */ public int x; }\n");
    writeText(work() / "src/K.cs", "namespace N {\n/** K. */\npublic class K { /** Its y. */ public int y; }\n}\n");
    writeText(work() / "src/H.hh", "/** H. */\nclass H { public: /** Its h. */ int h; };\n");
    for (const std::string bad : {"-languages=cs=", "-languages==cs", "-languages===java", "-languages=hh"}) {
        const auto result = run({"src"}, {"-extensions=java,cs,hh", bad});
        EXPECT_EQ(result.exitCode, 2) << bad << "\n" << result.describe();
        EXPECT_TRUE(e2e::contains(result.err, "-languages: The pair \"" + bad.substr(11) + "\"")) << result.describe();
        EXPECT_FALSE(fs::exists(site())) << bad;
    }
    ASSERT_EQ(run({"src"}, {"-extensions=java,cs,hh", "-languages=hh=c++"}).exitCode, 0);
    EXPECT_EQ(e2e::listedClasses(site()), (std::set<std::string>{"H", "J", "K"}));
    EXPECT_EQ(commentsUnder(page("p/J.html"), "public int x;"), Lines{"Its x."});
    EXPECT_EQ(commentsUnder(page("N/K.html"), "public int y;"), Lines{"Its y."});
    EXPECT_EQ(commentsUnder(page("src/H.html"), "int h;"), Lines{"Its h."});
}

}  // namespace
