/*
 * Checks VantryBase's parsers for extension lists and language maps, the warnings it builds for
 * unknown languages and malformed pairs, where it looks for modules, how loadModule hands stored
 * options to modules, and abbreviatePath. The module tests set VANTRY_RECORD_FILE before loading
 * the recording test modules, then read back the calls those modules recorded. Each module test
 * clears currentModule before it ends, so base keeps no pointer to a module that goes away when
 * the test's scope closes.
 */
#include "run/VantryBase.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "VelkLib/VelkError.h"
#include "run/TestRecording.h"

using namespace testing_support;

TEST(VantryBase, FileExtensionsDropDotsStarsAndEmptyEntries) {
    VantryBase base;
    // Leading "." and "*." are stripped, the empty entry is dropped and case is kept: ".cpp" gives
    // "cpp", "*.h" gives "h" and "Hxx" stays "Hxx". The entry "*." is kept whole.
    base.setFileExtensions(".cpp,*.h,,java,*.,Hxx");
    EXPECT_EQ(base.extensions, (std::set<std::string>{"cpp", "h", "java", "Hxx", "*."}));
    base.setDefaultFileExtensions();  // a filled set stays as it is
    EXPECT_EQ(base.extensions.size(), 5u);
    // An empty text empties the set, so the default call that follows fills in the nine standard
    // extensions.
    base.setFileExtensions("");
    base.setDefaultFileExtensions();
    EXPECT_EQ(base.extensions, (std::set<std::string>{"c", "cpp", "cxx", "cc", "h", "hpp", "hxx",
                                                      "cs", "java"}));
}

TEST(VantryBase, LanguageMapLowerCasesAndKnowsTheCSharpAndJavaWords) {
    VantryBase base;
    // Keys are lower-cased ("H" gives "h"), and the language words map to numbers: C# and c_sharp
    // give 1, JAVA gives 2, other gives 0. The empty entry is dropped, and "z" with no "=" is kept
    // with 0.
    base.setLanguageMap("H=C#,jav=JAVA,x=other,y=c_sharp,,z");
    EXPECT_EQ(base.languageMap,
              (std::map<std::string, int>{{"h", 1}, {"jav", 2}, {"x", 0}, {"y", 1}, {"z", 0}}));
    // Like the extensions, the default map fills in only an empty map, so the five parsed entries
    // stay.
    base.setDefaultLanguageMap();
    EXPECT_EQ(base.languageMap.size(), 5u);
    base.languageMap.clear();
    base.setDefaultLanguageMap();
    EXPECT_EQ(base.languageMap.at("java"), 2);
    EXPECT_EQ(base.languageMap.at("cs"), 1);
    EXPECT_EQ(base.languageMap.at("hxx"), 0);
}

TEST(VantryBase, AWordThatNamesNoLanguageIsNamedOnce) {
    const std::string known = " The languages are cpp (or c++), csharp (or c#, cs, c_sharp) and java.";
    // One unknown word: the warning quotes it in lower case, names the extension and says it is
    // read as C++.
    EXPECT_EQ(VantryBase::unknownLanguagesText("cs=cobol"),
              "The language \"cobol\" is not known; cs is read as C++." + known);
    // "Cobol" and "COBOL" lower-case to the same word, so "cobol" is quoted once, but all three
    // extensions using an unknown word are listed. "x=" and "y" have no language and are not named
    // here.
    EXPECT_EQ(VantryBase::unknownLanguagesText("cs=Cobol,h=C++,cbl=COBOL,f=fortran,j=Java,x=,y"),
              "The languages \"cobol\" and \"fortran\" are not known; cs, cbl and f are read as C++." +
                  known);
    // Every accepted spelling of the three languages, in any case, gives no warning.
    EXPECT_EQ(VantryBase::unknownLanguagesText("H=C#,jav=JAVA,y=c_sharp,c=cpp,hh=c++,k=CS,m=CSharp,,z"), "");
    // The warning does not change what the map reads.
    VantryBase base;
    base.setLanguageMap("cs=cobol");
    EXPECT_EQ(base.languageMap, (std::map<std::string, int>{{"cs", 0}}));
}

// A run reads an extension the map does not name by its default language,
// so .java and .cs files are never read as C++ because a list left them out.
TEST(VantryBase, ARunKeepsTheDefaultLanguagesOfExtensionsTheMapLeavesOut) {
    VantryBase base;
    base.setLanguageMap("hh=c++,Java=cpp,jav=java");
    // The static helper returns a new map: each default extension the map leaves out gets its
    // default language, and the entries it names keep theirs ("java" stays 0 because "Java=cpp"
    // named it).
    EXPECT_EQ(VantryBase::withDefaultLanguages(base.languageMap),
              (std::map<std::string, int>{{"c", 0}, {"cc", 0}, {"cpp", 0}, {"cs", 1}, {"cxx", 0}, {"h", 0},
                                          {"hh", 0}, {"hpp", 0}, {"hxx", 0}, {"jav", 2}, {"java", 0}}));
    // The member map itself is not filled in by withDefaultLanguages.
    EXPECT_EQ(base.languageMap, (std::map<std::string, int>{{"hh", 0}, {"jav", 2}, {"java", 0}}));
}

TEST(VantryBase, ALanguagePairWithoutExtensionOrLanguageIsNamed) {
    // A pair with an unknown language is not malformed, and an empty entry is skipped.
    EXPECT_EQ(VantryBase::malformedLanguagesText("hh=c++,,jav=java,x=cobol"), "");
    EXPECT_EQ(VantryBase::malformedLanguagesText("cs="),
              "The pair \"cs=\" is not an extension and a language; give pairs such as hh=cpp,jav=java.");
    // Pairs with no extension or no "=" are quoted in order of first appearance, each once, so the
    // second "=cs" adds nothing.
    EXPECT_EQ(VantryBase::malformedLanguagesText("=cs,h=cpp,=java,java,=cs"),
              "The pairs \"=cs\", \"=java\" and \"java\" are not an extension and a language; give pairs such "
              "as hh=cpp,jav=java.");
    // A doubled "=" also makes a pair malformed.
    EXPECT_EQ(VantryBase::malformedLanguagesText("=java,cs==java"),
              "The pairs \"=java\" and \"cs==java\" are not an extension and a language; give pairs such as "
              "hh=cpp,jav=java.");
}

TEST(VantryBase, ModulesDirectoryIsTheSettingOrModulesBesideTheProgram) {
    VantryBase base;
    std::string fallback = base.modulesDirectory();
    // substr(size - 8) assumes the fallback path is at least eight characters long.
    EXPECT_EQ(fallback.substr(fallback.size() - 8), "/modules");
    base.moduleDirectory = "/opt/mods";
    EXPECT_EQ(base.modulesDirectory(), "/opt/mods");
}

TEST(VantryBase, StoredOptionsReachOnlyTheFirstModuleLoaded) {
    ScratchDirectory scratch;
    std::string record = scratch / "calls.txt";
    // The last argument 1 overwrites any earlier value, so this test's scratch file receives the
    // recording module's calls.
    setenv("VANTRY_RECORD_FILE", record.c_str(), 1);
    VantryBase base;
    base.moduleOptions = {{"a", "x"}};
    // The first load passes the stored options on and empties moduleOptions; currentModuleOptions
    // then reads them back from the module.
    auto first = base.loadModule(testModulePath("vantry-recording"));
    EXPECT_EQ(base.currentModule, first.get());
    EXPECT_TRUE(base.moduleOptions.empty());
    EXPECT_EQ(base.currentModuleOptions(), (std::map<std::string, std::string>{{"a", "x"}}));
    // Nothing is stored any more, so the second module starts with no options.
    auto second = base.loadModule(testModulePath("vantry-recording"));
    EXPECT_EQ(base.currentModuleOptions(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(callNames(readRecording(record)),
              (std::vector<std::string>{"create", "getOptions", "setOptions", "getOptions", "create"}));
    // The third recorded call is the setOptions that carried "x" for key "a".
    EXPECT_EQ(readRecording(record)[2], (RecordedCall{"setOptions", "x", "<null>"}));

    // A failed load leaves the current module and the stored options alone.
    base.moduleOptions = {{"b", "y"}};
    // A missing .so throws, and neither currentModule nor the newly stored options are touched.
    EXPECT_THROW(base.loadModule(scratch / "missing.so"), VelkError);
    EXPECT_EQ(base.currentModule, second.get());
    EXPECT_EQ(base.moduleOptions.size(), 1u);
    base.currentModule = nullptr;
    unsetenv("VANTRY_RECORD_FILE");
}

TEST(VantryBase, AModuleWithoutOptionsLeavesTheStoredOptionsWaiting) {
    ScratchDirectory scratch;
    std::string record = scratch / "calls.txt";
    setenv("VANTRY_RECORD_FILE", record.c_str(), 1);
    VantryBase base;
    const std::map<std::string, std::string> stored{{"a", "x"}, {"b", "true"}};
    base.moduleOptions = stored;
    // The partial recording module takes no options, so the stored ones stay for a later module.
    auto partial = base.loadModule(testModulePath("vantry-recording-partial"));
    EXPECT_EQ(base.moduleOptions, stored);
    EXPECT_EQ(base.currentModuleOptions(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(base.rememberedModuleOptions(), stored);

    // The next module that takes options gets them; switching back to the
    // one without options shows none as its own and remembers them all.
    auto full = base.loadModule(testModulePath("vantry-recording"));
    // end()[-2] is the second-last recorded call, the setOptions that carried both stored values.
    EXPECT_EQ(readRecording(record).end()[-2], (RecordedCall{"setOptions", "x", "true"}));
    EXPECT_EQ(base.currentModuleOptions(), stored);
    base.setCurrentModuleOption("a", "changed");
    base.currentModule = partial.get();
    EXPECT_EQ(base.currentModuleOptions(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(base.rememberedModuleOptions(),
              (std::map<std::string, std::string>{{"a", "changed"}, {"b", "true"}}));
    base.currentModule = nullptr;
    unsetenv("VANTRY_RECORD_FILE");
}

TEST(VantryBase, AStoredValueTheModuleRefusesIsNamedAndForgotten) {
    // The recording module refuses key "a"; the variable is unset right after the load, so no
    // later test sees it.
    setenv("VANTRY_RECORD_REFUSE", "a", 1);
    VantryBase base;
    base.moduleOptions = {{"a", "/elsewhere"}, {"b", "false"}};
    std::vector<std::string> refused;
    auto module = base.loadModule(testModulePath("vantry-recording"), &refused);
    unsetenv("VANTRY_RECORD_REFUSE");
    EXPECT_EQ(refused, std::vector<std::string>{
                           "The module did not take \"/elsewhere\" for \"Option A\" (-a); it keeps \"1\"."});
    // The refused option is dropped from what is remembered, and the accepted "b" stays.
    EXPECT_EQ(base.rememberedModuleOptions(), (std::map<std::string, std::string>{{"b", "false"}}));
    base.currentModule = nullptr;
}

TEST(AbbreviatePath, KeepsShortTextsAndTheLastTwoComponentsOfLongPaths) {
    std::string short79(79, 'x');
    // Texts shorter than 80 characters come back unchanged.
    EXPECT_EQ(abbreviatePath(short79), short79);
    std::string plain(85, 'y');
    // With no separator, a long text keeps its first 80 characters followed by " [...]".
    EXPECT_EQ(abbreviatePath(plain), std::string(80, 'y') + " [...]");
    std::string path = "file " + std::string(60, 'd') + "/sub\\dir/name.cpp" + std::string(10, 'n');
    ASSERT_GT(path.size(), 79u);
    // The text is 92 characters long; both "/" and "\\" count as separators, so "[...] " is
    // followed by the last two components, "dir" and "name.cpp" with the ten n's.
    EXPECT_EQ(abbreviatePath(path), "[...] dir/name.cpp" + std::string(10, 'n'));
    std::string oneSeparator = std::string(70, 'a') + "/" + std::string(20, 'b');
    // With a single separator only the last component stays after "[...] ".
    EXPECT_EQ(abbreviatePath(oneSeparator), "[...] " + std::string(20, 'b'));
    EXPECT_EQ(abbreviatePath("/" + std::string(90, 'r')), "[...] " + std::string(90, 'r'));
}
