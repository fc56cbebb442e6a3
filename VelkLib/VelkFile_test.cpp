/*
 * Checks VelkLib's file helpers against the real file system: line reading, buffered output and
 * how it reports errors, copying, deleting, whole-file reads with type and size limits, and reads
 * confined to InputRoots. Each test runs in a fresh directory that SetUp makes with mkdtemp and
 * TearDown removes, so names never collide between tests. The helpers put and get write and read
 * raw bytes with standard streams, apart from the classes under test. errorText turns an expected
 * VelkFileError into its message so that exact texts can be compared.
 */
#include "VelkLib/VelkFile.h"

#include "VelkLib/VelkError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>
#include <stdlib.h>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class VelkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velkfile-XXXXXX").string();
        // mkdtemp rewrites the trailing X characters in place inside pattern's buffer, so after
        // success pattern holds the created directory's name; a null result stops the test before
        // any file is touched.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // remove_all also takes the FIFOs, links and subdirectories the tests leave, without following
    // links out of the directory.
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& content) const {
        // The temporary stream is flushed and closed at the end of the statement, so the bytes are
        // on disk before the code under test opens the file.
        std::ofstream(path(name), std::ios::binary) << content;
    }
    std::string get(const std::string& name) const {
        std::stringstream all;
        all << std::ifstream(path(name), std::ios::binary).rdbuf();
        return all.str();
    }
    // Loops until the stream reports end of file, which happens only on a read that finds nothing;
    // a file ending in a newline therefore yields one last empty line, as "x\r\ny\r\n" giving
    // three lines shows below.
    Lines readAll(const std::string& name, bool binary) const {
        VelkInFile in(path(name), binary);
        Lines lines;
        while (!in.getStream().eof()) lines.push_back(in.readLine());
        return lines;
    }

    std::string dir;
};

// Other exception types pass through; when nothing is thrown, the fixed text makes the comparison
// fail with a readable value.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const VelkFileError& e) {
        return e.getMessage();
    }
    return "(nothing thrown)";
}

TEST_F(VelkFileTest, ReadsLinesWholeDroppingCarriageReturnInTextMode) {
    put("a", "one\ntwo");
    // Without a final newline the last line still comes back: "one\ntwo" gives two lines.
    EXPECT_EQ(readAll("a", false), (Lines{"one", "two"}));
    put("b", "x\r\ny\r\n");
    EXPECT_EQ(readAll("b", false), (Lines{"x", "y", ""}));
    // Binary mode keeps each carriage return as part of its line.
    EXPECT_EQ(readAll("b", true), (Lines{"x\r", "y\r", ""}));
    std::string longLine(100000, 'q');
    put("c", longLine + "\nend");
    // A line of 100000 characters comes back whole, so no fixed line length splits it.
    EXPECT_EQ(readAll("c", false), (Lines{longLine, "end"}));
}

TEST_F(VelkFileTest, OpenFailuresNameTheFile) {
    EXPECT_EQ(errorText([&] { VelkInFile(path("none"), false); }),
              "Couldn't find the file (file = '" + path("none") + "')");
    // A directory exists but is no file: refused, so no read loop can spin on it.
    EXPECT_EQ(errorText([&] { VelkInFile(dir, false); }),
              "Couldn't open the file (file = '" + dir + "')");
    // For output the system's reason stands in parentheses before the file name.
    EXPECT_EQ(errorText([&] { VelkOutFile(dir, false, false); }),
              "Couldn't open the output file (Is a directory) (file = '" + dir + "')");
}

TEST_F(VelkFileTest, TruncateAppendAndAppendFile) {
    std::string big;
    // 4097 bytes, one past 4096, cycling through the alphabet so a lost or repeated block would
    // change the comparison.
    for (int i = 0; i < 4097; ++i) big += static_cast<char>('a' + i % 26);
    put("big", big);
    put("empty", "");
    put("a", "old\n");
    {
        // With true, true the existing "old\n" is kept and every write lands after it; the open
        // with false, false further down empties the file instead.
        VelkOutFile out(path("a"), true, true);
        out.write("<");
        out.appendFile(path("empty"));
        out.appendFile(path("big"));
        out.write(">");
        // Appending the file being written to itself is refused, and the stream stays usable for
        // the close below.
        EXPECT_EQ(errorText([&] { out.appendFile(path("a")); }),
                  "Could not append a file to itself (file = '" + path("a") + "')");
        out.close();
    }
    EXPECT_EQ(get("a"), "old\n<" + big + ">");
    { VelkOutFile out(path("a"), false, false); }
    EXPECT_EQ(get("a"), "");
}

TEST_F(VelkFileTest, CloseReportsWriteErrorsAndDestructorStaysQuiet) {
    {
        // /dev/full opens, but every write to it fails with ENOSPC; the 10000 bytes stay buffered,
        // so the failure surfaces only when close flushes them.
        VelkOutFile out("/dev/full", false, false);
        out.write(std::string(10000, 'x'));
        EXPECT_EQ(errorText([&] { out.close(); }),
                  "Could not write the file (No space left on device) (file = '/dev/full')");
        out.close();  // a second close is harmless
    }
    // Destroyed at the end of the test with data that cannot be written; a destructor that threw
    // would end the process, so reaching the end is the check.
    VelkOutFile quiet("/dev/full", false, false);
    quiet.write("lost");
}

TEST_F(VelkFileTest, WritesAcrossTheBufferBoundaryKeepEveryByteInOrder) {
    const std::size_t size = VelkOutFile::bufferSize;
    // Each character is first + i % 23, so neighbouring positions differ and a shifted or dropped
    // byte changes the result.
    auto text = [](std::size_t length, char first) {
        std::string t;
        for (std::size_t i = 0; i < length; ++i) t += static_cast<char>(first + i % 23);
        return t;
    };
    std::string expected;
    {
        VelkOutFile out(path("a"), false, false);
        std::ostream& stream = out.getStream();
        // Small pieces up to one short of full, then single characters over
        // the edge.
        for (std::string piece = text(1000, 'a'); expected.size() + 1000 < size - 1;
             expected += piece)
            stream << piece;
        // With a buffer size of 2500, say: pieces go in at 0 and 1000, the check 2000 + 1000 <
        // 2499 then stops the loop, and the fill is 2500 - 1 - 2000 = 499 characters, leaving 2499
        // buffered.
        std::string fill = text(size - 1 - expected.size(), 'b');
        stream << fill;
        expected += fill;
        for (char c : std::string("xyz")) {
            stream.put(c);
            expected += c;
        }
        // A piece that does not fit behind what is buffered, one of exactly
        // the buffer's size, and one larger than the buffer.
        for (std::size_t length : {size - 1, size, 3 * size + 7}) {
            std::string piece = text(length, 'c');
            // write returns the stream, and the bar after each piece marks where it ended, so
            // pieces cannot merge unnoticed.
            out.write(piece) << '|';
            expected += piece + "|";
        }
        out.close();
    }
    EXPECT_EQ(get("a"), expected);

    put("b", "kept");
    {
        VelkOutFile out(path("b"), true, true);
        out.write(text(size + 1, 'd'));
    }  // the destructor writes what is still buffered
    EXPECT_EQ(get("b"), "kept" + text(size + 1, 'd'));
}

TEST_F(VelkFileTest, WriteErrorsBeforeCloseAreStillReportedByClose) {
    // 3 * bufferSize bytes overflow the buffer, so writes to /dev/full fail before close; the
    // later small write must not hide that first failure.
    VelkOutFile out("/dev/full", true, false);
    out.write(std::string(3 * VelkOutFile::bufferSize, 'x'));
    out.write("more");
    EXPECT_EQ(errorText([&] { out.close(); }),
              "Could not write the file (No space left on device) (file = '/dev/full')");
}

TEST_F(VelkFileTest, AFileOverTheSizeLimitFailsWithTheSystemsReason) {
    // As the program does: the limit fails the write instead of ending the process.
    struct Limit {
        rlimit before{};
        // Default member initialisers run before the constructor body, so SIGXFSZ is ignored
        // before the limit shrinks; otherwise passing the limit would kill the test process
        // instead of failing the write with EFBIG.
        void (*handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
        Limit() {
            ::getrlimit(RLIMIT_FSIZE, &before);
            rlimit small = before;
            // Only the soft limit is lowered, so the destructor can raise it back to the saved
            // value.
            small.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ~Limit() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            ::signal(SIGXFSZ, handler);
        }
    };
    {
        const Limit limit;
        VelkOutFile out(path("large"), false, false);
        out.write(std::string(2000, 'x'));
        EXPECT_EQ(errorText([&] { out.close(); }),
                  "Could not write the file (File too large) (file = '" + path("large") + "')");
    }
    // The first 1000 bytes, up to the limit, were written before the write failed.
    EXPECT_EQ(get("large"), std::string(1000, 'x'));
}

TEST_F(VelkFileTest, CopyReplacesTargetKeepsSelfCopiesAndFailsCleanly) {
    put("src", "source");
    put("dst", "old target content");
    copyFile(path("src"), path("dst"));
    EXPECT_EQ(get("dst"), "source");
    fs::create_symlink(path("src"), path("link"));
    // Copying a file onto itself, by its own name or through a link to it, leaves its content as
    // it was.
    copyFile(path("src"), path("src"));
    copyFile(path("src"), path("link"));
    EXPECT_EQ(get("src"), "source");

    EXPECT_EQ(errorText([&] { copyFile(path("none"), path("dst")); }),
              "Could not copy to file " + path("dst") + " (file = '" + path("none") + "')");
    // A failed copy leaves the target untouched.
    EXPECT_EQ(get("dst"), "source");
    fs::create_directory(path("sub"));
    EXPECT_THROW(copyFile(path("src"), path("sub")), VelkFileError);
    // Four entries, src, dst, link and sub: the failed copies left no extra files behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

TEST_F(VelkFileTest, ReadsWholeFilesOfAnySizeAndKind) {
    std::string big(3 * 65536 + 7, 'x');
    // A zero byte inside the content does not end the read.
    big[100] = '\0';
    put("big.h", big);
    put("empty.h", "");
    EXPECT_EQ(readWholeFile(path("big.h")), big);
    EXPECT_EQ(readWholeFile(path("empty.h")), "");
    // A file whose size says nothing is read to its end.
    EXPECT_NE(readWholeFile("/proc/self/status").find("Name:"), std::string::npos);
    EXPECT_EQ(errorText([&] { readWholeFile(path("missing.h")); }),
              "Couldn't find the file (file = '" + path("missing.h") + "')");
    EXPECT_EQ(errorText([&] { readWholeFile(dir); }), "Couldn't open the file (file = '" + dir + "')");
    // The start of a file: as much as asked for, all of a shorter one.
    EXPECT_EQ(readFileStart(path("big.h"), 65536), big.substr(0, 65536));
    // Asking for one byte more than the file holds returns all of it without an error.
    EXPECT_EQ(readFileStart(path("big.h"), big.size() + 1), big);
    EXPECT_EQ(readFileStart("/proc/self/status", 5), "Name:");
    ASSERT_EQ(::mkfifo(path("start.fifo").c_str(), 0600), 0);
    EXPECT_EQ(errorText([&] { readFileStart(path("start.fifo"), 5); }),
              "Not a regular file (file = '" + path("start.fifo") + "')");
}

// What stands at a name decides, checked on the file opened: a FIFO is
// refused at once instead of blocking, an endless or huge file by its
// size, a file reached from outside the roots by where it lies.
TEST_F(VelkFileTest, ReadsOnlyRegularFilesWithinTheirBounds) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(errorText([&] { readWholeFile(path("fifo")); }),
              "Not a regular file (file = '" + path("fifo") + "')");
    // /dev/zero is refused by its kind before any size limit matters.
    EXPECT_EQ(errorText([&] { readWholeFile("/dev/zero", 1u << 20); }),
              "Not a regular file (file = '/dev/zero')");
    put("two", std::string(2u << 20, 'y'));
    EXPECT_EQ(errorText([&] { readWholeFile(path("two"), 1u << 20); }),
              "The file is larger than 1 MB (file = '" + path("two") + "')");
    // The same file with a limit equal to its size is read, so a size equal to the limit passes.
    EXPECT_EQ(readWholeFile(path("two"), 2u << 20).size(), 2u << 20);

    fs::create_directories(path("root/in"));
    put("root/in/a.h", "inside");
    put("outside.h", "outside");
    // out.h sits inside the root but leads two levels up to outside.h; alias.h stays within
    // root/in.
    fs::create_symlink("../../outside.h", path("root/in/out.h"));
    fs::create_symlink("a.h", path("root/in/alias.h"));
    InputRoots roots;
    roots.add(path("root"));
    // The path of what a descriptor holds is the file's own, links resolved.
    const int fd = ::open(path("root/in/alias.h").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(descriptorPath(fd), fs::canonical(path("root/in/a.h")).string());
    ::close(fd);
    // An invalid descriptor yields an empty path rather than an exception.
    EXPECT_EQ(descriptorPath(-1), "");
    EXPECT_EQ(readWholeFile(path("root/in/alias.h"), kSourceFileLimit, &roots), "inside");
    EXPECT_EQ(errorText([&] { readWholeFile(path("root/in/out.h"), kSourceFileLimit, &roots); }),
              "The file lies outside the listed files and directories (file = '" +
                  path("root/in/out.h") + "')");
}

// Files of a directory read before are opened where it was found: never
// through a link that leads out, never through a copy of the roots that
// took in more, and never in what was swapped in at the directory's name.
TEST_F(VelkFileTest, ADirectoryReadFromBeforeLeadsNowhereOutsideTheRoots) {
    fs::create_directories(path("root/in"));
    fs::create_directories(path("other"));
    fs::create_directories(path("secret"));
    put("root/in/a.h", "inside");
    put("other/b.h", "other");
    put("secret/a.h", "secret");
    fs::create_symlink("../../other/b.h", path("root/in/b.h"));
    InputRoots roots;
    roots.add(path("root"));
    EXPECT_EQ(readWholeFile(path("root/in/a.h"), kSourceFileLimit, &roots), "inside");
    EXPECT_EQ(errorText([&] { readWholeFile(path("root/in/b.h"), kSourceFileLimit, &roots); }),
              "The file lies outside the listed files and directories (file = '" +
                  path("root/in/b.h") + "')");

    // A copy of roots widened with other does not widen roots itself.
    InputRoots wider = roots;
    wider.add(path("other"));
    EXPECT_EQ(readWholeFile(path("other/b.h"), kSourceFileLimit, &wider), "other");
    EXPECT_EQ(errorText([&] { readWholeFile(path("other/b.h"), kSourceFileLimit, &roots); }),
              "The file lies outside the listed files and directories (file = '" +
                  path("other/b.h") + "')");

    // root/in is swapped for a link to secret after a.h was read through it; a read by the same
    // name must not yield secret, on this thread or another.
    fs::rename(path("root/in"), path("root/old"));
    fs::create_directory_symlink("../secret", path("root/in"));
    const auto readSwapped = [&] {
        try {
            return readWholeFile(path("root/in/a.h"), kSourceFileLimit, &roots);
        } catch (const VelkFileError&) {
            return std::string();
        }
    };
    EXPECT_NE(readSwapped(), "secret");
    std::string readByAnother;
    std::thread another([&] { readByAnother = readSwapped(); });
    another.join();
    EXPECT_NE(readByAnother, "secret");
    // With the original a.h gone, the name leads only into secret, outside root, so the read
    // fails.
    fs::remove(path("root/old/a.h"));
    EXPECT_EQ(errorText([&] { readWholeFile(path("root/in/a.h"), kSourceFileLimit, &roots); }),
              "The file lies outside the listed files and directories (file = '" +
                  path("root/in/a.h") + "')");
}

TEST_F(VelkFileTest, FilesFoundBesideTheInputsFollowOnlyLinksIntoThem) {
    fs::create_directories(path("root/notes"));
    put("root/notes/summary", "summary");
    put("secret", "secret");
    put("beside", "beside");  // no link: read wherever it stands
    fs::create_symlink("notes/summary", path("root/inside"));
    fs::create_symlink("../secret", path("root/outside"));
    fs::create_symlink("/dev/zero", path("root/zero"));
    ASSERT_EQ(::mkfifo(path("root/fifo").c_str(), 0600), 0);
    InputRoots roots;
    // Only root/notes is a root, so root/outside and root/zero lead outside it.
    roots.add(path("root/notes"));
    EXPECT_EQ(readFileFoundBeside(path("root/inside"), kPageTextLimit, roots), "summary");
    EXPECT_EQ(readFileFoundBeside(path("beside"), kPageTextLimit, roots), "beside");
    for (const char* name : {"root/outside", "root/zero"})
        EXPECT_EQ(errorText([&] { readFileFoundBeside(path(name), kPageTextLimit, roots); }),
                  "A symbolic link leads outside the listed files and directories (file = '" +
                      path(name) + "')");
    EXPECT_EQ(errorText([&] { readFileFoundBeside(path("root/fifo"), kPageTextLimit, roots); }),
              "Not a regular file (file = '" + path("root/fifo") + "')");
}

// A page lands in a new file of its own: whatever a link, a FIFO or a
// second hard link led to keeps its content.
TEST_F(VelkFileTest, OutputFilesAreWrittenAnewNeverThroughALink) {
    put("victim", "victim");
    fs::create_symlink("victim", path("link.html"));
    fs::create_hard_link(path("victim"), path("hard.html"));
    ASSERT_EQ(::mkfifo(path("fifo.html").c_str(), 0600), 0);
    // Each name reaches something other than a new file: a symbolic link, a second hard link to
    // victim, and a FIFO.
    for (const char* name : {"link.html", "hard.html", "fifo.html"}) {
        VelkOutFile page(path(name), false, false);
        page.write(std::string("page ") + name);
        page.close();
        EXPECT_EQ(get(name), std::string("page ") + name);
        // symlink_status does not follow links, so this checks that the name itself now holds a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path(name)))) << name;
    }
    EXPECT_EQ(get("victim"), "victim");
    fs::create_directory(path("dir.html"));
    EXPECT_EQ(errorText([&] { VelkOutFile page(path("dir.html"), false, false); }),
              "Couldn't open the output file (Is a directory) (file = '" + path("dir.html") + "')");
}

TEST_F(VelkFileTest, DeleteAndExistence) {
    put("a", "");
    deleteFile(path("a"), false);
    EXPECT_FALSE(fileExists(path("a")));
    // With true a missing file is passed over; with false the same call throws.
    deleteFile(path("a"), true);
    EXPECT_THROW(deleteFile(path("a"), false), VelkFileError);
}

}  // namespace
