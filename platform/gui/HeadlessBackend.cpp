/*
 * Stands in for the window system on a terminal and in tests. Message boxes print to streams and
 * are answered from a script, from the terminal, or with No. Every box, chooser request and beep
 * is recorded for reading back. activeWindow tracks the dialog a signal should cancel and is
 * shared with the detached signal thread, together with the interrupts state. mutex guards the
 * records and stream output, while interrupts has a mutex of its own.
 */
#include "platform/gui/HeadlessBackend.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "platform/gui/Dialog.h"
#include "platform/TerminalText.h"

namespace gui {

namespace {

// Asks the dialog of that window to cancel (its IDCANCEL command).
bool cancelWindow(platform::WindowHandle window) {
    // False when no dialog is active or the post fails, which makes the signal thread stop at once
    // instead.
    return window != nullptr &&
           platform::PostMessage(window, WM_COMMAND, commandParam(IDCANCEL, BN_CLICKED), 0);
}

// Writes straight to the error descriptor, bypassing err and the backend's mutex; the result is
// ignored.
void writeRaw(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    ssize_t ignored = ::write(STDERR_FILENO, text, length);
    (void)ignored;
}

}  // namespace

// A real prompt needs both ends to be terminals, since the question goes to stderr and the reply
// is read from stdin.
HeadlessBackend::HeadlessBackend()
    : HeadlessBackend(std::cout, std::cerr, std::cin,
                      ::isatty(STDIN_FILENO) != 0 && ::isatty(STDERR_FILENO) != 0) {}

HeadlessBackend::HeadlessBackend(std::ostream& outStream, std::ostream& errStream,
                                 std::istream& inStream, bool isInteractive)
    : out(outStream), err(errStream), in(inStream), interactive(isInteractive) {}

Answer HeadlessBackend::messageBox(const std::string& message, const std::string& caption,
                                   Buttons buttons, Icon icon) {
    std::lock_guard<std::mutex> lock(mutex);
    // Messages name files and quote options: shown, never obeyed.
    const std::string text = terminalText(message, true);
    Answer answer = Answer::Ok;
    // For YesNo, queued scripted answers are used first, in order. Otherwise an interactive
    // terminal is asked, where only a reply starting with y or Y means Yes and an empty line or
    // end of input means No. Without a terminal the answer is No.
    if (buttons == Buttons::YesNo) {
        if (!scripted.empty()) {
            answer = scripted.front();
            scripted.pop_front();
        } else if (interactive) {
            err << "vantry: " << text << " [y/N] " << std::flush;
            std::string reply;
            if (std::getline(in, reply) && !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y'))
                answer = Answer::Yes;
            else
                answer = Answer::No;
        } else {
            answer = Answer::No;
            err << "vantry: " << text << " No (no terminal to ask on)" << std::endl;
        }
    } else if (icon == Icon::Error) {
        err << "vantry: error: " << text << std::endl;
    } else if (icon == Icon::Warning) {
        err << "vantry: warning: " << text << std::endl;
    } else if (icon == Icon::Information) {
        err << "vantry: " << text << std::endl;
    } else {
        out << text << std::endl;
    }
    // Records the unescaped message, so tests compare the text exactly as it was given.
    shown.push_back(Shown{message, caption, buttons, icon, answer});
    return answer;
}

void HeadlessBackend::createWindow(CDialog& dialog) {
    platform::MessageWindow* window = dialog.window();
    if (window == nullptr) return;
    platform::WindowHandle none = nullptr;
    // Claims the interrupt target only when none is set, so the first dialog created keeps it.
    activeWindow->compare_exchange_strong(none, window->handle());
}

void HeadlessBackend::destroyWindow(CDialog& dialog) {
    platform::MessageWindow* window = dialog.window();
    if (window == nullptr) return;
    platform::WindowHandle own = window->handle();
    // Clears the target only if it is still this dialog's window.
    activeWindow->compare_exchange_strong(own, nullptr);
}

void HeadlessBackend::runModalLoop(CDialog& dialog) {
    platform::MessageWindow* window = dialog.window();
    if (window == nullptr) return;
    // Makes this dialog the interrupt target for the loop's length; the previous target is
    // restored on a normal end and when Dispatch throws.
    platform::WindowHandle previous = activeWindow->exchange(window->handle());
    // A run reports thousands of times a second. Waking for every report
    // would cost the run a system call and a thread switch each time, so
    // once the queue is empty the loop lets a round's interval pass since
    // the last message before it waits again: the reports that arrive
    // meanwhile are posted without waking anybody and served together. Any
    // other message (the run has stopped, the program may quit) ends the
    // round at once.
    using Clock = std::chrono::steady_clock;
    // Starting one interval in the past lets the first pass go straight to waiting for a message.
    Clock::time_point lastMessage = Clock::now() - roundInterval;
    try {
        while (!dialog.IsEnded()) {
            if (window->pendingCount() == 0 && Clock::now() - lastMessage < roundInterval)
                window->waitRound(lastMessage + roundInterval);
            platform::WindowMessage message;
            window->waitMessage(message);
            lastMessage = Clock::now();
            dialog.Dispatch(message);
        }
    } catch (...) {
        activeWindow->store(previous);
        throw;
    }
    activeWindow->store(previous);
}

void HeadlessBackend::showReport(const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    writeTerminalReport(err, title, text);
}

bool HeadlessBackend::interrupt() { return cancelWindow(activeWindow->load()); }

// The signals are blocked in the calling thread, and threads started later inherit that mask, so
// they arrive only through sigwait. If blocking fails, no watcher is started.
void HeadlessBackend::watchInterrupts() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // A closed terminal ends the run as a request to stop does.
    sigaddset(&set, SIGHUP);
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    // The thread captures copies of activeWindow and interrupts, not this.
    std::thread([active = activeWindow, interrupts = interrupts, set] {
        int count = 0;
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            const char* name = signal == SIGTERM ? "terminated" : signal == SIGHUP ? "hung up" : "interrupted";
            // One count covers all three signals, so a SIGINT followed by a SIGTERM counts as the
            // second signal.
            const bool first = ++count == 1;
            {
                std::lock_guard<std::mutex> hold(interrupts->mutex);
                // Once endOnSignal has set a status, any signal exits at once with it.
                if (interrupts->endingStatus >= 0) ::_exit(interrupts->endingStatus);
                if (InterruptHandler* handler = interrupts->handler) {
                    // With a handler set, the first signal asks it to cancel. If it declines, or
                    // on any later signal, it is told to stop at once.
                    if (first && handler->cancel(name)) continue;
                    handler->stopAtOnce(name);
                    continue;  // the program ends by itself
                }
            }
            // Without a handler, the first signal cancels the active dialog. A second signal, or a
            // first one with no dialog, exits with status 3, for example Ctrl-C twice.
            if (first && cancelWindow(active->load())) {
                writeRaw(signal == SIGTERM   ? "vantry: terminated: cancelling (a second signal stops at once)\n"
                         : signal == SIGHUP ? "vantry: hung up: cancelling (a second signal stops at once)\n"
                                            : "vantry: interrupted: cancelling (Ctrl-C again stops at once)\n");
                continue;
            }
            // Named by the signal that ends the program, whichever came first.
            writeRaw(signal == SIGTERM   ? "vantry: terminated: stopped at once\n"
                     : signal == SIGHUP ? "vantry: hung up: stopped at once\n"
                                        : "vantry: interrupted: stopped at once\n");
            ::_exit(3);
        }
    }).detach();
}

void HeadlessBackend::setInterruptHandler(InterruptHandler* handler) {
    // Set under the interrupts mutex that the signal thread holds while it reads handler.
    std::lock_guard<std::mutex> hold(interrupts->mutex);
    interrupts->handler = handler;
}

void HeadlessBackend::endOnSignal(int status) {
    std::lock_guard<std::mutex> hold(interrupts->mutex);
    interrupts->endingStatus = status;
}

// Every call is recorded. Each scripted entry answers one call in order; a missing or empty entry
// means cancelled, leaving chosen unchanged.
bool HeadlessBackend::chooseFiles(CDialog*, const FileChooser& request,
                                  std::vector<std::string>& chosen) {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(request);
    if (scriptedFiles.empty()) return false;
    std::vector<std::string> files = std::move(scriptedFiles.front());
    scriptedFiles.pop_front();
    if (files.empty()) return false;
    chosen = std::move(files);
    return true;
}

bool HeadlessBackend::chooseFolder(CDialog*, const std::string& title,
                                   const std::string& initialFolder, std::string& chosen) {
    std::lock_guard<std::mutex> lock(mutex);
    // The folder request is recorded as a FileChooser, with the title kept in filter and the
    // initial folder in initialPath.
    FileChooser request;
    request.filter = title;
    request.initialPath = initialFolder;
    requests.push_back(request);
    if (scriptedFolders.empty()) return false;
    std::string folder = std::move(scriptedFolders.front());
    scriptedFolders.pop_front();
    if (folder.empty()) return false;
    chosen = std::move(folder);
    return true;
}

bool HeadlessBackend::chooseColor(CDialog*, unsigned& rgb) {
    std::lock_guard<std::mutex> lock(mutex);
    // A colour request is recorded as an empty FileChooser, and any scripted value, 0 included,
    // counts as a choice.
    requests.push_back(FileChooser{});
    if (scriptedColors.empty()) return false;
    rgb = scriptedColors.front();
    scriptedColors.pop_front();
    return true;
}

void HeadlessBackend::beep() {
    std::lock_guard<std::mutex> lock(mutex);
    ++beeps;
}

void HeadlessBackend::scriptFiles(std::vector<std::string> files) {
    std::lock_guard<std::mutex> lock(mutex);
    scriptedFiles.push_back(std::move(files));
}

void HeadlessBackend::scriptFolder(std::string folder) {
    std::lock_guard<std::mutex> lock(mutex);
    scriptedFolders.push_back(std::move(folder));
}

void HeadlessBackend::scriptColor(unsigned rgb) {
    std::lock_guard<std::mutex> lock(mutex);
    scriptedColors.push_back(rgb);
}

// Returns a copy taken under the lock, so callers can read it while other threads keep recording.
std::vector<FileChooser> HeadlessBackend::chooserRequests() const {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
}

int HeadlessBackend::beepCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return beeps;
}

std::vector<HeadlessBackend::Shown> HeadlessBackend::shownBoxes() const {
    std::lock_guard<std::mutex> lock(mutex);
    return shown;
}

void HeadlessBackend::scriptAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(mutex);
    scripted.push_back(answer);
}

}  // namespace gui
