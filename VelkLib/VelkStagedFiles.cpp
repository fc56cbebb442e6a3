#include "VelkLib/VelkStagedFiles.h"

#include "VelkLib/VelkError.h"
#include "VelkLib/VelkFile.h"
#include "VelkLib/VelkThreadPool.h"
#include "VelkLib/VelkTextDecoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::string_view kStagedPrefix = ".vantry-";

// A temporary's directory as the system reads the name: "" for the
// current one.
std::string directoryPart(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Writes the temporary's content into the device at its place, as a page
// written anew writes a device (never removed); the temporary goes.
bool writeThroughDevice(const std::string& temporary, const std::string& place) {
    FileDescriptor from(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor to(::open(place.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    bool ok = from.get() >= 0 && to.get() >= 0 && ::fstat(to.get(), &info) == 0 &&
              (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
    if (ok) {
        ::fcntl(to.get(), F_SETFL, ::fcntl(to.get(), F_GETFL) & ~O_NONBLOCK);
        ok = copyContent(from.get(), to.get());
    }
    ok = to.close() && ok;
    ::unlink(temporary.c_str());
    return ok;
}

int exchangeNames(const char* a, const char* b) {
    return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}
int renameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int renameOver(const char* from, const char* to) { return ::rename(from, to); }
int linkName(const char* from, const char* to) { return ::link(from, to); }

// Whether the process that named a temporary has ended: then nothing will
// ever move the temporary in. A process alive, or one this one may not
// signal, has not; one killed whose parent has not yet collected it (a
// zombie) has.
bool processEnded(long process) {
    if (::kill(static_cast<pid_t>(process), 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // "pid (name) state ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() &&
           (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

// Runs work(i) for every entry, the entries of one directory in order on
// one thread, the directories on up to configuredThreadCount() threads (at
// most 8), the largest first so that no thread is left with a large one at
// the end. Renames within one directory wait for each other anyway, while
// freeing an old file takes a while on a journalling file system. work
// returns false to end the whole walk early.
template <class Work>
void forEachByDirectory(const std::vector<std::size_t>& indexes,
                        const std::vector<std::string_view>& places, Work work) {
    std::map<std::string_view, std::vector<std::size_t>> byDirectory;
    for (std::size_t i : indexes) {
        const std::string_view place = places[i];
        const std::size_t slash = place.rfind('/');
        byDirectory[slash == std::string_view::npos ? std::string_view() : place.substr(0, slash + 1)]
            .push_back(i);
    }
    std::vector<const std::vector<std::size_t>*> groups;
    for (const auto& [directory, members] : byDirectory) groups.push_back(&members);
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto* a, const auto* b) { return a->size() > b->size(); });
    std::atomic<std::size_t> nextGroup{0};
    std::atomic<bool> ended{false};
    auto run = [&]() noexcept {
        for (std::size_t g = nextGroup++; g < groups.size() && !ended; g = nextGroup++)
            for (std::size_t i : *groups[g])
                if (ended || !work(i)) {
                    ended = true;
                    return;
                }
    };
    const std::size_t threads = std::min<std::size_t>(configuredThreadCount(), 8);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(threads, groups.size()); ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::exception&) {
            break;  // fewer threads do the same
        }
    }
    run();
    for (std::thread& helper : helpers) helper.join();
}

// The first of several failures, in the order the files were made.
class FirstFailure {
public:
    void note(std::size_t index, int error) {
        std::lock_guard<std::mutex> hold(lock);
        if (index >= first) return;
        first = index;
        code = error;
    }
    bool any() const { return first != SIZE_MAX; }
    std::size_t index() const { return first; }
    int error() const { return code; }

private:
    std::mutex lock;
    std::size_t first = SIZE_MAX;
    int code = 0;
};

}  // namespace

IncompleteSiteError::~IncompleteSiteError() = default;

const StagedFiles::Moves StagedFiles::systemMoves{exchangeNames, renameNoReplace, renameOver, linkName};

std::optional<long> stagedFileProcess(const std::string& name) {
    // ".vantry-" digits "-" 8 hexadecimal digits "-" digits
    if (name.compare(0, kStagedPrefix.size(), kStagedPrefix) != 0) return std::nullopt;
    std::size_t at = kStagedPrefix.size();
    auto run = [&](auto accepts) {
        const std::size_t start = at;
        while (at < name.size() && accepts(name[at])) ++at;
        return at - start;
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const std::size_t pidStart = at;
    const std::size_t pidDigits = run(digit);
    if (pidDigits == 0 || pidDigits > 9 || at >= name.size() || name[at++] != '-') return std::nullopt;
    if (run(hex) != 8 || at >= name.size() || name[at++] != '-') return std::nullopt;
    if (run(digit) == 0 || at != name.size()) return std::nullopt;
    return std::stol(name.substr(pidStart, pidDigits));
}

void removeEndedTemporaries(const std::string& root, const std::function<bool()>& stop) {
    try {
        struct stat top;
        if (::lstat(root.empty() ? "." : root.c_str(), &top) != 0 || !S_ISDIR(top.st_mode)) return;
        const long self = static_cast<long>(::getpid());
        std::map<long, bool> ended;  // one question per process, however many files it left
        std::vector<std::string> pending{root.empty() ? std::string(".") : root};
        while (!pending.empty()) {
            if (stop && stop()) return;
            const std::string directory = std::move(pending.back());
            pending.pop_back();
            DIR* dir = ::opendir(directory.c_str());
            if (dir == nullptr) continue;
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name(entry->d_name);
                if (name == "." || name == "..") continue;
                unsigned char type = entry->d_type;
                struct stat info;
                const bool known = type != DT_UNKNOWN && type != DT_DIR;
                if (!known) {
                    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                    type = S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
                }
                if (type == DT_DIR) {
                    if (info.st_dev == top.st_dev) pending.push_back(directory + "/" + entry->d_name);
                    continue;
                }
                if (name.substr(0, kStagedPrefix.size()) != kStagedPrefix) continue;
                const std::optional<long> process = stagedFileProcess(entry->d_name);
                if (!process || *process == self) continue;
                auto [at, fresh] = ended.try_emplace(*process, false);
                if (fresh) at->second = processEnded(*process);
                if (at->second) ::unlinkat(::dirfd(dir), entry->d_name, 0);
            }
            ::closedir(dir);
        }
    } catch (const std::exception&) {
        // Out of memory: what is left stays for the next run.
    }
}

bool markSiteIncomplete(const std::string& indexFile, const std::string& reason) noexcept {
    try {
        std::string shown;
        for (char c : reason) {
            switch (c) {
                case '<': shown += "&lt;"; break;
                case '>': shown += "&gt;"; break;
                case '&': shown += "&amp;"; break;
                case '"': shown += "&quot;"; break;
                default: shown += c;
            }
        }
        const std::string page =
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML>\n<HEAD>\n" +
            std::string(kCharsetDeclaration) + "\n<TITLE>Incomplete site</TITLE>\n</HEAD>\n<BODY>\n<H1>This site is incomplete</H1>\n"
            "<P>Its last run could not put all of its new pages in place, nor put every earlier "
            "page back: some pages are new, some are of the run before.</P>\n<P>" +
            shown + "</P>\n<P>Run Vantry again to write the whole site.</P>\n</BODY>\n</HTML>\n";
        std::string temporary = directoryPart(indexFile) + ".vantry-notice-XXXXXX";
        FileDescriptor file(::mkstemp(temporary.data()));
        if (file.get() < 0) return false;
        const bool written = writeAll(file.get(), page.data(), page.size()) &&
                             ::fchmod(file.get(), 0644) == 0 && file.close() &&
                             ::rename(temporary.c_str(), indexFile.c_str()) == 0;
        if (!written) ::unlink(temporary.c_str());
        return written;
    } catch (const std::exception&) {
        return false;
    }
}

StagedFiles::StagedFiles() {
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(std::random_device()()));
    prefix = std::string(kStagedPrefix) + std::to_string(::getpid()) + "-" + tag + "-";
}

StagedFiles::~StagedFiles() {
    try {
        rollBack();
    } catch (const std::exception&) {
        // Whoever moved the files in and neither committed nor rolled back
        // learns nothing more here.
    }
    discard();
}

std::string StagedFiles::newTemporaryName(const std::string& directory) {
    std::lock_guard<std::mutex> hold(lock);
    return directory + prefix + std::to_string(next++);
}

int StagedFiles::create(const std::string& fileName) {
    const std::string directory = directoryPart(fileName);
    // A name taken (by a file somebody put there) costs one more round.
    for (int round = 0; round < 16; ++round) {
        std::string temporary = newTemporaryName(directory);
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return -1;
        }
        std::lock_guard<std::mutex> hold(lock);
        Entry entry;
        entry.temporary = std::move(temporary);
        entry.place = fileName;
        files.push_back(std::move(entry));
        checked = false;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void StagedFiles::madeDirectory(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock);
    directories.push_back(path);
}

bool StagedFiles::renamePlace(const std::string& from, const std::string& to) {
    if (directoryPart(from) != directoryPart(to)) throw VelkFileError("Could not write the file", to);
    std::lock_guard<std::mutex> hold(lock);
    bool found = false;
    for (Entry& entry : files) {
        if (entry.place != from) continue;
        entry.place = to;
        found = true;
    }
    if (found) checked = false;
    return found;
}

void StagedFiles::checkPlaces() {
    std::lock_guard<std::mutex> hold(lock);
    // One read of each directory tells what stands at all its names for a
    // fraction of a look at each name.
    std::map<std::string, std::unordered_map<std::string_view, std::vector<Entry*>>> byDirectory;
    for (Entry& entry : files) {
        entry.device = false;
        entry.occupied = false;
        const std::string directory = directoryPart(entry.place);
        byDirectory[directory][std::string_view(entry.place).substr(directory.size())].push_back(&entry);
    }
    // A directory stands there (0), or the name cannot be (ENAMETOOLONG).
    std::vector<std::pair<const Entry*, int>> unfit;
    auto found = [&](Entry& entry, mode_t type) {
        entry.occupied = true;
        entry.device = S_ISCHR(type) || S_ISBLK(type);
        if (S_ISDIR(type)) unfit.emplace_back(&entry, 0);
    };
    // A name the file system cannot hold fails the move half-way: found
    // here, it fails the site before anything moves.
    auto tooLong = [&](const std::string_view name, const std::vector<Entry*>& entries, long nameMax) {
        if (name.size() <= static_cast<std::size_t>(nameMax) && entries.front()->place.size() < PATH_MAX)
            return false;
        for (Entry* entry : entries) unfit.emplace_back(entry, ENAMETOOLONG);
        return true;
    };
    for (auto& [directory, names] : byDirectory) {
        DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
        long nameMax = dir != nullptr ? ::fpathconf(::dirfd(dir), _PC_NAME_MAX) : -1;
        if (nameMax <= 0) nameMax = NAME_MAX;
        if (dir == nullptr) {
            // Not readable (or gone): a look at each name instead.
            for (auto& [name, entries] : names) {
                if (tooLong(name, entries, nameMax)) continue;
                struct stat info;
                if (::lstat(entries.front()->place.c_str(), &info) != 0) continue;
                for (Entry* entry : entries) found(*entry, info.st_mode);
            }
            continue;
        }
        for (auto& [name, entries] : names) tooLong(name, entries, nameMax);
        while (const dirent* item = ::readdir(dir)) {
            const auto at = names.find(std::string_view(item->d_name));
            if (at == names.end()) continue;
            mode_t type = DTTOIF(item->d_type);
            if (item->d_type == DT_UNKNOWN) {
                struct stat info;
                if (::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
                type = info.st_mode;
            }
            for (Entry* entry : at->second) found(*entry, type);
        }
        ::closedir(dir);
    }
    if (!unfit.empty()) {
        const auto [first, error] = *std::min_element(unfit.begin(), unfit.end());
        if (error != 0) throw VelkFileError("Couldn't open the output file", first->place, error);
        throw VelkFileError("Couldn't open the output file", first->place);
    }
    checked = true;
}

// Puts one file at its place, keeping what stood there.
bool StagedFiles::place(Entry& entry) {
    const char* temporary = entry.temporary.c_str();
    const char* at = entry.place.c_str();
    if (entry.device) {
        if (!writeThroughDevice(entry.temporary, entry.place)) return false;
        entry.placed = Placed::Device;
        return true;
    }
    if (!entry.occupied) {
        if (moves.renameNoReplace(temporary, at) == 0) {
            entry.placed = Placed::New;
            return true;
        }
        // Something came to stand there since the check, or the file
        // system has no such rename: as a place that is taken, unless a
        // directory came, which stays whole.
        if (errno != EEXIST && errno != EINVAL) return false;
        struct stat info;
        if (errno == EEXIST && ::lstat(at, &info) == 0 && S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            return false;
        }
    }
    // The names swapped, the name holds the old file or the new one at every
    // moment, and the old one waits under the temporary name.
    if (moves.exchange(temporary, at) == 0) {
        entry.placed = Placed::Swapped;
        return true;
    }
    if (errno != EINVAL && errno != ENOENT) return false;
    // No swapping here: the old file keeps a second name while the new one
    // is renamed over it.
    std::string backup = newTemporaryName(directoryPart(entry.place));
    if (moves.link(at, backup.c_str()) == 0) {
        if (moves.rename(temporary, at) == 0) {
            entry.placed = Placed::Linked;
            entry.backup = std::move(backup);
            return true;
        }
        const int error = errno;
        ::unlink(backup.c_str());
        errno = error;
        return false;
    }
    const bool nothingThere = errno == ENOENT;
    if (moves.rename(temporary, at) != 0) return false;
    // Without a second name on this file system the old file is gone.
    entry.placed = nothingThere ? Placed::New : Placed::Replaced;
    return true;
}

void StagedFiles::putBack(std::vector<Entry>& entries, std::vector<std::string>& made) {
    std::optional<std::size_t> failed;
    int error = 0;
    // Latest first, the reverse of the order they moved in.
    for (std::size_t n = entries.size(); n-- > 0;) {
        Entry& entry = entries[n];
        const char* at = entry.place.c_str();
        bool ok = true;
        switch (entry.placed) {
            case Placed::No: ::unlink(entry.temporary.c_str()); break;
            case Placed::Device: break;  // what went into a device stays there
            case Placed::New: ok = ::unlink(at) == 0 || errno == ENOENT; break;
            case Placed::Swapped:
                ok = moves.exchange(entry.temporary.c_str(), at) == 0;
                if (ok) ::unlink(entry.temporary.c_str());
                break;
            case Placed::Linked: ok = moves.rename(entry.backup.c_str(), at) == 0; break;
            case Placed::Replaced: ok = false; errno = ENOENT; break;
        }
        if (ok) {
            entry.placed = Placed::No;
            continue;
        }
        failed = n;
        error = errno;
    }
    std::sort(made.begin(), made.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& directory : made) ::rmdir(directory.c_str());
    if (failed)
        throw IncompleteSiteError(IncompleteSiteError::kMessage, entries[*failed].place, error);
}

bool StagedFiles::moveIn(const std::function<bool()>& stop) {
    if (!checked) checkPlaces();
    std::vector<Entry> moving;
    std::vector<std::string> made;
    {
        std::lock_guard<std::mutex> hold(lock);
        moving.swap(files);
        made = directories;
        checked = false;
    }
    std::vector<std::size_t> latestOfEach;
    std::vector<std::string_view> places;
    try {
        // The later file of a name wins; the earlier ones go.
        std::unordered_map<std::string_view, std::size_t> latest;
        for (std::size_t i = 0; i < moving.size(); ++i) latest[moving[i].place] = i;
        places.reserve(moving.size());
        for (std::size_t i = 0; i < moving.size(); ++i) {
            places.push_back(moving[i].place);
            if (latest[moving[i].place] == i) latestOfEach.push_back(i);
        }
    } catch (...) {
        // Nothing moved yet: the files wait again, for discard() at the latest.
        std::lock_guard<std::mutex> hold(lock);
        for (Entry& entry : files) moving.push_back(std::move(entry));
        files.swap(moving);
        throw;
    }
    std::vector<bool> kept(moving.size());
    for (std::size_t i : latestOfEach) kept[i] = true;
    for (std::size_t i = 0; i < moving.size(); ++i)
        if (!kept[i]) ::unlink(moving[i].temporary.c_str());

    FirstFailure failure;
    std::atomic<bool> stopped{false};
    forEachByDirectory(latestOfEach, places, [&](std::size_t i) {
        if (stop && stop()) {
            stopped = true;
            return false;
        }
        // After a failure the others still move (to be put back), so that
        // the first failure in the order made is the one named.
        if (!place(moving[i])) failure.note(i, errno);
        return true;
    });
    std::vector<Entry> placed;
    placed.reserve(latestOfEach.size());
    for (std::size_t i : latestOfEach) placed.push_back(std::move(moving[i]));
    if (failure.any() || stopped) {
        {
            std::lock_guard<std::mutex> hold(lock);
            directories.clear();
        }
        putBack(placed, made);
        if (failure.any())
            throw VelkFileError("Could not write the file", std::string(places[failure.index()]),
                                failure.error());
        return false;
    }
    std::lock_guard<std::mutex> hold(lock);
    placedFiles = std::move(placed);
    return true;
}

void StagedFiles::commit() {
    std::vector<Entry> done;
    {
        std::lock_guard<std::mutex> hold(lock);
        done.swap(placedFiles);
        directories.clear();
    }
    std::vector<std::size_t> all(done.size());
    std::vector<std::string_view> places;
    places.reserve(done.size());
    for (std::size_t i = 0; i < done.size(); ++i) {
        all[i] = i;
        places.push_back(done[i].place);
    }
    FirstFailure failure;
    forEachByDirectory(all, places, [&](std::size_t i) {
        Entry& entry = done[i];
        if (entry.placed == Placed::Linked) ::unlink(entry.backup.c_str());
        if (entry.placed != Placed::Swapped) return true;
        if (::unlink(entry.temporary.c_str()) == 0 || errno != EISDIR) return true;
        // A directory came to stand at the place while the files moved in:
        // it goes back there whole, and the page is missing.
        moves.exchange(entry.temporary.c_str(), entry.place.c_str());
        ::unlink(entry.temporary.c_str());
        failure.note(i, EISDIR);
        return true;
    });
    if (failure.any())
        throw VelkFileError("Could not write the file", done[failure.index()].place, EISDIR);
}

void StagedFiles::rollBack() {
    std::vector<Entry> done;
    std::vector<std::string> made;
    {
        std::lock_guard<std::mutex> hold(lock);
        done.swap(placedFiles);
        if (done.empty()) return;
        made.swap(directories);
    }
    putBack(done, made);
}

void StagedFiles::discard() noexcept {
    std::vector<Entry> dropping;
    std::vector<std::string> made;
    {
        std::lock_guard<std::mutex> hold(lock);
        dropping.swap(files);
        made.swap(directories);
        checked = false;
    }
    for (const Entry& entry : dropping) ::unlink(entry.temporary.c_str());
    // The deepest first, so that a parent is empty when its turn comes; a
    // directory that holds anything else stays.
    std::sort(made.begin(), made.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& directory : made) ::rmdir(directory.c_str());
}

std::size_t StagedFiles::size() const {
    std::lock_guard<std::mutex> hold(lock);
    return files.size();
}
