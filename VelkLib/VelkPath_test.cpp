/*
 * Tests for path helpers: splitting directory and file names with either separator, making paths
 * absolute, making safe and length-fitted file names, spotting over-long names, finding paths that
 * leave a directory, lexical normalisation, and the refusal texts for folder and page-name
 * options. Expected absolute paths are built from the process's current directory, so the tests
 * hold wherever they run. One test changes the working directory and changes it back at its end.
 */
#include "VelkLib/VelkPath.h"

#include "VelkLib/VelkError.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(VelkPath, DirectoryAndFileNameAcceptBothSeparators) {
    EXPECT_EQ(directoryOf("/a/b.txt"), "/a");
    EXPECT_EQ(directoryOf("/x.html"), "/");
    // A leading backslash counts as the root, just as "/" does.
    EXPECT_EQ(directoryOf("\\x.html"), "/");
    EXPECT_EQ(directoryOf("b.txt"), ".");
    EXPECT_EQ(directoryOf("a/b\\c.txt"), "a/b");
    EXPECT_EQ(fileNameOf("a\\b.txt"), "b.txt");
    EXPECT_EQ(fileNameOf("a/b.txt"), "b.txt");
    EXPECT_EQ(fileNameOf("b.txt"), "b.txt");
    // A trailing separator leaves an empty file name.
    EXPECT_EQ(fileNameOf("a/"), "");
}

TEST(VelkPath, RelativeAndAbsolute) {
    EXPECT_TRUE(isRelativePath(""));
    EXPECT_TRUE(isRelativePath("C:x"));
    EXPECT_FALSE(isRelativePath("/x"));
    EXPECT_FALSE(isRelativePath("\\x"));
    const std::string current = getCurrentDirectory();
    EXPECT_EQ(makeAbsolutePath("."), current);
    EXPECT_EQ(makeAbsolutePath("sub/x"), current + "/sub/x");
    EXPECT_EQ(makeAbsolutePath("/x"), "/x");
    EXPECT_EQ(directoryOf("b.txt", true), current);
}

TEST(VelkPath, CurrentDirectoryAtRootAndAfterRemoval) {
    const std::string saved = getCurrentDirectory();
    // At the root, joining must give "/x", not "//x".
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(makeAbsolutePath("x"), "/x");  // no doubled separator
    std::string pattern = (fs::temp_directory_path() / "velkpath-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    ASSERT_EQ(chdir(pattern.c_str()), 0);
    // The working directory is removed while still in use, and the test expects
    // getCurrentDirectory to throw VelkError then.
    fs::remove(pattern);
    EXPECT_THROW(getCurrentDirectory(), VelkError);
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

TEST(VelkPath, SafeComponentsFitTheFileSystemAndStayApart) {
    EXPECT_EQ(safePathComponent("my lib[1]:x/y\\z\n"), "my_lib_1_.x_y_z_");
    EXPECT_EQ(safePathComponent(".."), "_");
    EXPECT_EQ(safePathComponent(""), "_");
    EXPECT_EQ(safePathComponent("java.util"), "java.util");

    // The two 300-byte names differ only in their last byte, so a cut to the length limit must
    // still keep them apart, and fitting the same name twice must give the same result.
    const std::string a(300, 'K'), b = std::string(299, 'K') + "L";
    const std::string fa = safePathComponent(a), fb = safePathComponent(b);
    EXPECT_LE((fa + ".java.html").size(), kMaxFileNameBytes);
    EXPECT_NE(fa, fb);  // a long shared head still gives two names
    EXPECT_EQ(fa, safePathComponent(a));
    EXPECT_EQ(fitFileName("short.html"), "short.html");
    // A cut never splits a UTF-8 sequence.
    std::string accents;
    // 200 two-byte sequences make 400 bytes, cut to at most 100. The part before '~' must have an
    // even length, which shows no sequence was split.
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
    const std::string fitted = fitFileName(accents, 100);
    EXPECT_LE(fitted.size(), 100u);
    const std::string head = fitted.substr(0, fitted.find('~'));
    EXPECT_EQ(head.size() % 2, 0u);
}

TEST(VelkPath, AFittedNameKeepsItsSuffix) {
    EXPECT_EQ(fitFileName("Grid.java", ".html"), "Grid.java.html");
    // A name of the longest length a file system takes, and two that
    // differ only at their end.
    const std::string stem(254, 'g'), other = std::string(253, 'g') + "h";
    const std::string fitted = fitFileName(stem, ".html");
    EXPECT_LE(fitted.size(), kMaxFileNameBytes);
    EXPECT_EQ(fitted.substr(fitted.size() - 5), ".html");
    EXPECT_EQ(fitted.substr(0, 100), stem.substr(0, 100));
    EXPECT_NE(fitted, fitFileName(other, ".html"));
    EXPECT_EQ(fitted, fitFileName(stem, ".html"));
    // 250 bytes plus ".html" is 255 bytes, which still fits and is kept whole.
    const std::string exact(250, 'e');
    EXPECT_EQ(fitFileName(exact, ".html"), exact + ".html");
}

TEST(VelkPath, NamesTooLongForAFileSystem) {
    const std::string longest(NAME_MAX, 'n');
    EXPECT_FALSE(makesTooLongAName(longest, 0));
    EXPECT_TRUE(makesTooLongAName(longest + "n", 0));
    // NAME_MAX-9 bytes plus a 10-byte suffix is one byte over, while a 9-byte suffix fits exactly.
    EXPECT_TRUE(makesTooLongAName(longest.substr(9), 10));  // the last part with its suffix
    EXPECT_FALSE(makesTooLongAName(longest.substr(9), 9));
    // One over-long part anywhere in the path counts, after either separator. Two parts that are
    // each exactly at the limit do not.
    EXPECT_TRUE(makesTooLongAName("docs/" + longest + "n/classes", 0));
    EXPECT_TRUE(makesTooLongAName("docs\\" + longest + "n", 0));
    EXPECT_FALSE(makesTooLongAName("docs/" + longest + "/" + longest, 0));
}

TEST(VelkPath, LeavingADirectory) {
    // A ".." that an earlier part cancels stays inside, but a leading separator of either kind
    // counts as leaving.
    for (const char* inside : {"", ".", "projects", "a/../b", "a/b/../..", "./x", "x\\y"})
        EXPECT_FALSE(leavesDirectory(inside)) << inside;
    for (const char* outside : {"..", "../x", "a/../..", "a\\..\\..\\x", "/tmp/x", "\\x"})
        EXPECT_TRUE(leavesDirectory(outside)) << outside;
}

TEST(VelkPath, LexicalPath) {
    // Both separators become '/', and "." and empty parts are dropped. A leading ".." is kept on a
    // relative path but dropped at the root, and an empty path gives ".".
    const std::pair<const char*, const char*> cases[] = {
        {"a/../b", "b"},   {"a\\..\\b", "b"},   {"./docs/./api/", "docs/api"}, {"a/..", "."},
        {"", "."},         {"../x", "../x"},    {"a/../../x", "../x"},         {"/../x", "/x"},
        {"/a/b/../c", "/a/c"}, {"out//projects\\", "out/projects"}};
    for (const auto& [path, folders] : cases) EXPECT_EQ(lexicalPath(path), folders) << path;
}

TEST(VelkPath, SiteFoldersAndPageNamesStayInsideTheOutput) {
    // Names this system takes: a colon anywhere, dots that are no path
    // element of their own.
    for (const char* folder : {"projects", "docs/api", "a/../b", "a\\..\\b", ".", "a:b", "C:\\docs", "v..2/api"})
        EXPECT_EQ(siteFolderRefusal("-classdir", folder), "") << folder;
    for (const char* away : {"/srv/www", "\\docs"})
        EXPECT_EQ(siteFolderRefusal("-classdir", away),
                  "The value \"" + std::string(away) +
                      "\" of -classdir is no relative path; give a folder inside the output directory.")
            << away;
    for (const char* away : {"a/../../x", "..", "a\\..\\.."})
        EXPECT_EQ(siteFolderRefusal("-classdir", away), leavingOutputText("-classdir", away)) << away;

    for (const char* name : {"index", "api-index", "my index", "v1.2", "release..2", "a..b", "..x", "x:y"})
        EXPECT_EQ(pageBaseRefusal("index-file-base", name), "") << name;
    // A separator is refused even when the path resolves to a plain name, as "x/.." does.
    for (const char* folder : {"sub/idx", "sub\\idx", "x/.."})
        EXPECT_EQ(pageBaseRefusal("-index-file-base", folder),
                  "The value \"" + std::string(folder) +
                      "\" of -index-file-base is no plain name; give one without \"/\" or \"\\\" (the "
                      "pages it names stand beside the main page).")
            << folder;
    // A path that leaves the output gets the leaving text even when it holds separators, so that
    // check comes before the plain-name one.
    for (const char* away : {"..", "../../x"})
        EXPECT_EQ(pageBaseRefusal("index-file-base", away), leavingOutputText("index-file-base", away)) << away;
}
