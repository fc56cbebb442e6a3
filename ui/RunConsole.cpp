/*
 * Turns the run's reports, which come from the worker thread and from the dialog's thread, into
 * the run's outcome and terminal output, all under one mutex. status and progress store texts and
 * the percentage, and then either print a phase line or redraw the live line through drawLive,
 * which throttles redraws and marks skipped ones stale. runStopped, endLine and closeLiveLine end
 * an open live line before other output follows. waitForOutcome, exitStatus and endedDone read the
 * state that runStarted, runRefused and runStopped set.
 */
#include "ui/RunConsole.h"

#include <ostream>
#include <string_view>

#include "platform/TerminalText.h"

namespace {

const char* const sendingText = "Sending output to documentation module...";

// Only spaces and tabs count as blank, so an empty text is blank but a newline is not.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

bool isFinalText(std::string_view text) {
    return text == "Done." || text == "Done (error)." || text == "Cancelled.";
}

}  // namespace

RunConsole::RunConsole(Mode consoleMode, std::ostream& stream, int columns, Clock now)
    : mode(consoleMode), out(stream), width(columns < 20 ? 20 : columns), clock(std::move(now)) {}

void RunConsole::status(const char* line1, const char* line2) {
    std::lock_guard<std::mutex> lock(mutex);
    std::string_view second = line2 != nullptr ? std::string_view(line2) : std::string_view();
    bool phase = line1 != nullptr && line1[0] == '\0' && !isBlank(second);
    if (phase) {
        if (second == sendingText) outputPhase = true;
        if (isFinalText(second)) finalText = second;
        if (second == "Done.") percent = 100;
    }
    if (line1 != nullptr) line1Text.assign(line1);
    if (!second.empty()) line2Text.assign(second);
    if (mode == Mode::Phases && phase) {
        out << "vantry: " << terminalText(second) << std::endl;
    } else if (mode == Mode::Live) {
        drawLive(phase);
    }
}

void RunConsole::progress(int value) {
    std::lock_guard<std::mutex> lock(mutex);
    // Once an outcome is set, later percentages are dropped, so the 0 that follows "Done." leaves
    // 100 showing.
    if (!finalText.empty()) return;
    percent = value;
    if (mode == Mode::Live) drawLive(false);
}

void RunConsole::logged() {
    std::lock_guard<std::mutex> lock(mutex);
    // Errors logged before the module phase do not affect the exit status.
    if (outputPhase) moduleErrors = true;
}

void RunConsole::runStarted() {
    std::lock_guard<std::mutex> lock(mutex);
    state = State::Running;
    // Clearing these keeps a previous run's outcome and module errors from deciding this run's
    // status.
    finalText.clear();
    outputPhase = false;
    moduleErrors = false;
    percent = 0;
}

void RunConsole::runRefused() {
    std::lock_guard<std::mutex> lock(mutex);
    state = State::Refused;
}

void RunConsole::runStopped() {
    std::lock_guard<std::mutex> lock(mutex);
    // A refused run stays Refused; the notify wakes waitForOutcome.
    if (state == State::Running) state = State::Stopped;
    settled.notify_all();
    if (liveLineOpen) {
        // A report that was skipped by throttling is drawn first, so the line ends on the latest
        // status.
        if (stale) drawLive(true);
        out << "\n";
        if (!finalText.empty()) out << "vantry: " << finalText << "\n";
        out << std::flush;
        liveLineOpen = false;
    }
}

void RunConsole::endLine() {
    std::lock_guard<std::mutex> lock(mutex);
    if (liveLineOpen && stale) drawLive(true);
    if (liveLineOpen) out << "\n" << std::flush;
    liveLineOpen = false;
}

void RunConsole::notice(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    writeNotice(line);
}

bool RunConsole::noticeUnsettled(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!finalText.empty()) return false;
    writeNotice(line);
    return true;
}

void RunConsole::report(const std::string& title, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    closeLiveLine();
    writeTerminalReport(out, title, text);
}

void RunConsole::writeNotice(const std::string& line) {
    closeLiveLine();
    out << line << std::endl;
}

void RunConsole::closeLiveLine() {
    if (!liveLineOpen) return;
    out << "\n";
    liveLineOpen = false;
    // The next report draws the live line again, below what comes now.
    stale = false;
}

std::string RunConsole::waitForOutcome(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex);
    // The run's thread has let go of the run once it stops reporting: its
    // temporaries are gone by then, and a live line shows the outcome.
    settled.wait_for(lock, limit, [this] { return state != State::Running; });
    // A run that stopped without an outcome, or is still running when the limit passes, yields an
    // empty finalText.
    return state == State::NoRun || state == State::Refused ? std::string() : finalText;
}

int RunConsole::exitStatus(int ifNoRun) const {
    std::lock_guard<std::mutex> lock(mutex);
    switch (state) {
        case State::NoRun: return ifNoRun;
        case State::Refused: return ExitError;
        case State::Running:
        case State::Stopped: break;
    }
    // A run still Running (for example, after waitForOutcome timed out) is judged by its outcome
    // text alone.
    if (finalText == "Cancelled.") return ExitCancelled;
    if (finalText == "Done.") return moduleErrors ? ExitError : ExitDone;
    return ExitError;
}

bool RunConsole::endedDone() const {
    std::lock_guard<std::mutex> lock(mutex);
    return (state == State::Running || state == State::Stopped) && finalText == "Done.";
}

void RunConsole::drawLive(bool now) {
    // A terminal is slow to draw on: a line per file would be megabytes.
    const auto time = clock();
    // With a draw at 0 ms, a report at 40 ms is only marked stale; the next report at 120 ms or
    // later redraws.
    if (!now && liveLineOpen && time - lastDraw < redrawInterval) {
        stale = true;
        return;
    }
    lastDraw = time;
    stale = false;
    // The status lines name files: what they hold is shown, never obeyed.
    std::string text = std::to_string(percent) + "% " + terminalText(line1Text);
    if (!isBlank(line2Text)) text += (isBlank(line1Text) ? "" : "  ") + terminalText(line2Text);
    // The text stays one column short of the width: at width 80 the limit is 79, and a
    // 100-character text becomes 76 characters plus "...".
    std::size_t limit = static_cast<std::size_t>(width - 1);
    if (text.size() > limit) text = text.substr(0, limit - 3) + "...";
    // Carriage return and erase-to-end-of-line redraw the line in place.
    out << "\r" << text << "\x1b[K" << std::flush;
    liveLineOpen = true;
}
