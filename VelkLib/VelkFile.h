// Line-oriented text files and the free file operations.
//
// Every failure is thrown as a VelkFileError naming the file. Files open in
// their constructor and close in their destructor; a destructor never
// throws, so a writer that must know whether its data reached the disk
// calls VelkOutFile::close() itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <climits>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "VelkLib/VelkError.h"

class VelkFile {
public:
    virtual ~VelkFile();

    // The name exactly as the caller passed it.
    const std::string& getFileName() const { return fileName; }

protected:
    explicit VelkFile(std::string fileName);

    std::string fileName;
};

class VelkInFile : public VelkFile {
public:
    // Opens the file for reading, in binary mode when `binary` is set.
    // Throws VelkFileError "Couldn't find the file" when nothing exists
    // under the name, and "Couldn't open the file" when it exists but cannot
    // be read as a file (a directory, a FIFO or device, no permission).
    VelkInFile(const std::string& fileName, bool binary);
    ~VelkInFile() override;

    // Returns the next line without its line feed, whatever its length. In
    // text mode a carriage return before the line feed is dropped too. At
    // end of file it returns "" and the stream reports eof(). A read error
    // also returns "" and leaves the stream at eof(), so a loop of
    // `while (!getStream().eof()) readLine();` always ends.
    std::string readLine();

    // The stream itself, for end-of-file tests and raw reads.
    std::istream& getStream() { return stream; }

    bool isBinary() const { return binary; }

private:
    std::ifstream stream;
    bool binary;
};

class StagedFiles;

class VelkOutFile : public VelkFile {
public:
    // Opens the file for writing: a new file in place of whatever stands at
    // the name (openFileAnew; never written through a link) unless
    // `append` is set, which extends a regular file that is no link.
    // Throws VelkFileError "Couldn't open the output file".
    // What is inserted collects in a buffer of bufferSize bytes that goes to
    // the file in one write when it fills, on a flush of the stream and on
    // closing, so a page of up to that size costs one open, one write and
    // one close.
    VelkOutFile(const std::string& fileName, bool binary, bool append);
    // A page of a site (text mode): with `staged`, a new file under a
    // temporary name that staged->moveIn() puts at fileName
    // (StagedFiles::create); without, VelkOutFile(fileName, false, false).
    // Throws VelkFileError "Couldn't open the output file" naming fileName.
    VelkOutFile(const std::string& fileName, StagedFiles* staged);
    // Both constructors add the system's reason to the message when it
    // gave one.

    // Writes what is still buffered and closes, quietly; a write error that
    // close() was not asked about is lost.
    ~VelkOutFile() override;

    static constexpr std::size_t bufferSize = 64 * 1024;

    // Inserts the text as it stands and returns the stream so that callers
    // can go on inserting.
    std::ostream& write(const std::string& text);

    std::ostream& getStream() { return stream; }

    // Appends the whole content of another file, copied in blocks of 4096
    // bytes. Failures of opening it are those of VelkInFile. Throws
    // VelkFileError "Could not append a file to itself" (naming it) when it
    // is the file being written, and "Could not read the file" on a read
    // error part-way.
    void appendFile(const std::string& otherFileName);

    // Flushes and closes the file. Throws VelkFileError "Could not write the
    // file" with the system's reason for the first write that failed since
    // opening, or for the final flush or close ("No space left on device",
    // "File too large"). A second call does nothing.
    void close();

private:
    // The stream's buffer over the file descriptor.
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fd);
        ~Buffer() override;
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;

        bool isOpen() const { return fd >= 0; }
        // Writes what is buffered and closes the descriptor. Returns false
        // when any write since opening, or the close itself, failed.
        bool closeFile();
        // The system's error code of the first failure, 0 when none.
        int error() const { return errorCode; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        bool drain();
        bool writeOut(const char* data, std::size_t size);

        int fd;
        bool failed = false;
        int errorCode;  // the open's own when it failed
        std::unique_ptr<char[]> space;
    };

    Buffer buffer;
    std::ostream stream;
    bool binary;
};

// The identity of a file system object (device and inode), following links.
struct VelkFileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const VelkFileId&) const = default;
    auto operator<=>(const VelkFileId&) const = default;
};

// The identity of what the path names, or nothing when it cannot be stat'ed.
// Two paths name the same file exactly when their identities are equal.
std::optional<VelkFileId> fileIdentity(const std::string& path);

// True when something (a file, a directory, ...) exists under the name.
bool fileExists(const std::string& fileName);

// A file descriptor of the caller's, closed when the object goes. close()
// closes it at once and returns false when the close failed (for a file
// written to, the last chance to learn of a lost write).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // The descriptor, or -1 after close() or when the open it came from failed.
    int get() const { return fd; }
    bool close();

private:
    int fd;
};

// Writes all size bytes to fd, going on after short writes and
// interruptions. Returns false on the first write error (errno tells).
bool writeAll(int fd, const char* data, std::size_t size);

// Copies what remains to be read of `from` to `to`, going on after short
// reads and writes. Returns false on the first read or write error (errno
// tells).
bool copyContent(int from, int to);

// The files and directories a run was given, as the real paths they name:
// what the run reads lies inside one of them.
class InputRoots {
public:
    // Adds the real path of an existing file or directory; a name that does
    // not resolve adds nothing.
    void add(const std::string& path);
    // True when the real path (as realpath gives it) is a root or lies
    // below one.
    bool contains(const std::string& realPath) const;
    bool empty() const { return roots.empty(); }
    // The roots' real paths, in the order added.
    const std::vector<std::string>& paths() const { return roots; }
    // Opens fileName to be read, without blocking, when it is no link and
    // stands in a directory that lies inside: opened relative to that
    // directory, which stays open for the next files of it (from any
    // thread), so that neither the directory nor the file needs its path
    // looked up again. A directory swapped at its name since is still the
    // one found inside, never what the name leads to now. Safe from
    // several threads. Returns the descriptor, or -1 for anything else (a
    // link, a directory outside, a name that does not open): then the name
    // is to be opened and its descriptor checked.
    int openInside(const std::string& fileName) const;

private:
    std::vector<std::string> roots;
    // The directories lately found inside, open; shared by copies while
    // their roots are the same, and so telling these roots from others.
    struct Found;
    std::shared_ptr<Found> found;
};

// The real path of an open descriptor: the file it actually is, whatever
// links or renames led to it; "" when the system cannot tell.
std::string descriptorPath(int fd);

// Bounds for readWholeFile: a text that a page takes in whole (header,
// footer, item template, summaries), and a source file.
constexpr std::size_t kPageTextLimit = 8u << 20;
constexpr std::size_t kSourceFileLimit = 64u << 20;

// The whole content of a regular file (a /proc file, which tells no size,
// to its end). The file is opened without blocking and checked on the
// descriptor itself, so that what stands at the name when it is opened
// decides: a FIFO or device is never read. Throws VelkFileError "Couldn't
// find the file" when the name does not exist, "Couldn't open the file"
// when it exists but cannot be opened or is a directory, "Not a regular
// file" for anything else that is not one, "The file is larger than <n>
// MB" when it holds more than `limit` bytes, "The file lies outside the
// listed files and directories" when `roots` is given and the opened file
// lies in none of them, and "Could not read the file" when a read fails.
std::string readWholeFile(const std::string& fileName, std::size_t limit = SIZE_MAX,
                          const InputRoots* roots = nullptr);

// The first `bytes` bytes of a regular file (the whole of a shorter one),
// opened and checked as readWholeFile opens and checks it, with its
// errors; a longer file is no error.
std::string readFileStart(const std::string& fileName, std::size_t bytes,
                          const InputRoots* roots = nullptr);

// A file the run reads because of where it stands (a project's summary
// beside its sources, an overview above them), read as readWholeFile does.
// A symbolic link is followed only when its target lies inside one of
// roots, and then the file opened must lie there too; a file that is no
// link is read only when it is still no link when opened. Throws
// VelkFileError "A symbolic link leads outside the listed files and
// directories", and the errors of readWholeFile.
std::string readFileFoundBeside(const std::string& fileName, std::size_t limit,
                                const InputRoots& roots);

// Opens a file to be written anew: a new file in place of whatever stands
// at the name. A symbolic link, FIFO or socket there is removed, never
// written through or opened, and so is the name of a file with other hard
// links, whose other names keep their content; a lone regular file is
// truncated; a device is opened as it stands (never removed). Returns the
// descriptor, or -1 with errno set (EISDIR for a directory).
int openFileAnew(const std::string& fileName);

// Deletes the file. Throws VelkFileError "Could not delete the file" on
// failure unless `ignoreErrors` is set (then a failure is silent).
void deleteFile(const std::string& fileName, bool ignoreErrors);

// Copies `from` over `to`, replacing an existing target. The copy is written
// beside the target and renamed over it, so a failed copy leaves the old
// target untouched; copying a file onto itself leaves it as it is.
// Throws VelkFileError "Could not copy to file " + to, naming `from`.
void copyFile(const std::string& from, const std::string& to);

// Makes the file hold exactly the content, with the permission bits of
// mode. The content is written beside the file and renamed over it, so the
// file is never left half-written: a failure leaves the old file (or none)
// and removes the partial copy. A link is written through, as copyFile
// does. Throws VelkFileError "Couldn't open the output file" when the new
// file cannot be created and "Could not write the file" when writing or
// renaming fails, both naming the file.
void writeFileReplacing(const std::string& fileName, const std::string& content, unsigned mode);
