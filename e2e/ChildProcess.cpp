/*
 * Runs a program as a child process with posix_spawn, with standard input from /dev/null and
 * standard output and error written to files in a capture folder. It polls the child with wait4
 * and returns its exit status or signal, time, memory and captured text. childEnvironment builds
 * the child's environment from this process's own. The overload with ChildSignals sends a signal a
 * set number of times once a trigger fires: a file replaced, a new name in a folder after a text
 * on standard error, or that text alone. A time limit ends a child that hangs with SIGKILL.
 */
#include "e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

// This process's environment, which childEnvironment starts the child's from.
extern char** environ;

namespace e2e {

namespace {

// Gives empty text when the file cannot be read, since the stream simply yields nothing.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pointers point into the strings' own buffers, so texts must outlive the result and must not
// change size; the trailing nullptr ends the list as posix_spawn needs.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    result.reserve(texts.size() + 1);
    for (auto& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
}

// posix_spawn reports through its result, not errno.
void check(int rc, const char* what) {
    if (rc != 0) throw std::runtime_error(std::string(what) + ": " + std::strerror(rc));
}

}  // namespace

std::string ChildResult::describe() const {
    std::ostringstream text;
    // When a signal ended the child, exitCode is not reported.
    if (termSignal != 0)
        text << "killed by signal " << termSignal;
    else
        text << "exit status " << exitCode;
    text << "\n--- stdout ---\n" << out << "--- stderr ---\n" << err;
    return text.str();
}

// Dropped from every inherited environment; a child gets one of them only when set names it.
const std::vector<std::string> displayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                   "QT_QPA_PLATFORM"};

std::vector<std::string> childEnvironment(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& unset) {
    std::vector<std::string> result;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        std::string entry = *e;
        // An entry with no '=' is taken whole as its name.
        std::string name = entry.substr(0, entry.find('='));
        // Inherited variables named in set are dropped here and appended after the loop, so the
        // given value replaces the inherited one instead of joining it.
        bool drop = set.count(name) != 0;
        for (const auto& u : unset) drop = drop || u == name;
        for (const auto& d : displayVariables) drop = drop || d == name;
        if (!drop) result.push_back(entry);
    }
    for (const auto& [name, value] : set) result.push_back(name + "=" + value);
    return result;
}

namespace {

// Starts the child and waits for it; when signals is given, polls instead of
// blocking so that it can watch the child's standard error.
ChildResult spawnAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         const std::filesystem::path& cwd, const std::filesystem::path& captureDir,
                         const ChildSignals* signals, int limitSeconds) {
    const auto outFile = captureDir / "child.out";
    const auto errFile = captureDir / "child.err";

    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment;
    auto argvPtr = pointers(argv);
    auto envpPtr = pointers(envp);

    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    // Destroys the file actions on every way out, including a check that throws.
    struct Cleanup {
        posix_spawn_file_actions_t* a;
        ~Cleanup() { posix_spawn_file_actions_destroy(a); }
    } cleanup{&actions};
    // These actions give the child descriptors 0, 1 and 2; the parent's own stay as they are.
    check(posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0), "addopen stdin");
    check(posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600),
          "addopen stdout");
    check(posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600),
          "addopen stderr");
    check(posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str()), "addchdir");

    // The file whose replacement makes the signals due, as it stands now.
    auto identity = [](const std::filesystem::path& file) {
        struct stat info;
        return ::lstat(file.c_str(), &info) == 0 ? std::optional<ino_t>(info.st_ino) : std::nullopt;
    };
    const bool watchFile = signals != nullptr && !signals->replaced.empty();
    // Taken before the spawn, so a replacement the child makes at once is still seen.
    const std::optional<ino_t> original = watchFile ? identity(signals->replaced) : std::nullopt;
    // The names in the folder watched for a new one, as they are now.
    auto names = [](const std::filesystem::path& folder) {
        std::set<std::string> found;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            found.insert(entry->path().filename().string());
        return found;
    };
    const bool watchFolder = signals != nullptr && !signals->appearsIn.empty();
    // Taken once the text is there (at once without one).
    std::optional<std::set<std::string>> before;
    // The first call only records the folder's names and returns false. Later calls return true
    // once a name outside that snapshot appears.
    auto newName = [&] {
        if (!before) {
            before = names(signals->appearsIn);
            return false;
        }
        for (const std::string& name : names(signals->appearsIn))
            if (!before->contains(name)) return true;
        return false;
    };

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    check(posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPtr.data(), envpPtr.data()),
          ("posix_spawn " + program.string()).c_str());

    int status = 0;
    rusage usage{};
    int sent = 0;
    std::optional<std::chrono::steady_clock::time_point> due;
    double signalSeconds = -1;
    for (;;) {
        // WNOHANG makes this a poll; usage is filled only when the child is reaped.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
        }
        // Still running: a child that waits for something that never comes
        // (a question on a window nobody sees) must not hold the test.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(limitSeconds)) {
            ::kill(pid, SIGKILL);
        } else if (signals != nullptr && sent < signals->count) {
            const auto now = std::chrono::steady_clock::now();
            // Once the snapshot exists, said stays true without reading standard error again.
            const bool said = (watchFolder && before) || readWhole(errFile).find(signals->after) != std::string::npos;
            const bool ready = watchFile     ? identity(signals->replaced) != original
                               : watchFolder ? said && newName()
                                             : said;
            // due is set only once, at the first readiness: with delaySeconds 0.5 and readiness at
            // 2.0 s, the signal goes at or after 2.5 s.
            if (!due && ready)
                due = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(signals->delaySeconds));
            // due stays in the past, so after each gap the next pass signals again. With count 3
            // and gapSeconds 0.1, signals go at about 2.5, 2.6 and 2.7 s.
            if (due && now >= *due) {
                ::kill(pid, signals->signal);
                // Seconds from the spawn to the first signal; it stays -1 when none was sent.
                if (sent++ == 0) signalSeconds = std::chrono::duration<double>(now - start).count();
                if (sent < signals->count) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(signals->gapSeconds));
                    continue;
                }
            }
        }
        // A file replaced is watched closely: the run moves its pages in within milliseconds.
        std::this_thread::sleep_for(sent > 0 ? std::chrono::microseconds(100000)
                                             : std::chrono::microseconds((watchFile || watchFolder) && !due ? 200 : 5000));
    }
    ChildResult result;
    result.signalSeconds = signalSeconds;
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.termSignal = WTERMSIG(status);
    result.maxRssKiB = usage.ru_maxrss;
    // User and system time added: 1 s 600000 µs of user time and 0 s 500000 µs of system time give
    // 1 + 1.1 = 2.1 s.
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Read before the files are removed; the same two names in captureDir serve every run.
    result.out = readWhole(outFile);
    result.err = readWhole(errFile);
    std::error_code ignored;
    std::filesystem::remove(outFile, ignored);
    std::filesystem::remove(errFile, ignored);
    return result;
}

}  // namespace

ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::filesystem::path& cwd,
                     const std::filesystem::path& captureDir) {
    // Without signals, the limit is 300 seconds.
    return spawnAndWait(program, args, environment, cwd, captureDir, nullptr, 300);
}

ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::filesystem::path& cwd,
                     const std::filesystem::path& captureDir, const ChildSignals& signals,
                     int limitSeconds) {
    return spawnAndWait(program, args, environment, cwd, captureDir, &signals, limitSeconds);
}

}  // namespace e2e
