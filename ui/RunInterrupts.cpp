#include "ui/RunInterrupts.h"

#include <unistd.h>

#include "VelkLib/VelkMutex.h"
#include "run/OutputFolderLock.h"
#include "ui/CVantryDlg.h"
#include "ui/RunConsole.h"

RunInterrupts::RunInterrupts(gui::HeadlessBackend& backend_, RunStatus& status_, RunConsole& console_)
    : backend(backend_), status(status_), console(console_) {
    backend.setInterruptHandler(this);
}

RunInterrupts::~RunInterrupts() { backend.setInterruptHandler(nullptr); }

bool RunInterrupts::tooLate(const std::string& name) {
    if (!status.siteInPlace) return false;
    console.notice("vantry: " + name + ": too late to cancel: the new site is in place");
    return true;
}

bool RunInterrupts::cancel(const std::string& name) {
    // Under the run's lock, so that the module's question whether its pages
    // may stay is answered either before this (too late) or after it (no).
    VelkMutexLock lock(&status.dialogMutex);
    if (tooLate(name)) return true;
    if (!backend.interrupt()) return false;
    console.notice("vantry: " + name + ": cancelling (" +
                   (name == "interrupted" ? "Ctrl-C again" : "a second signal") + " stops at once)");
    status.cancelRequested = true;
    return true;
}

void RunInterrupts::stopAtOnce(const std::string& name) {
    {
        VelkMutexLock lock(&status.dialogMutex);
        if (tooLate(name)) return;
        status.cancelRequested = true;
        // A run that has its outcome already ends by itself, and says so last.
        if (!console.noticeUnsettled("vantry: " + name + ": stopped at once")) return;
    }
    backend.interrupt();
    const std::string outcome = console.waitForOutcome(stopLimit);
    if (outcome == "Done." || outcome == "Done (error).") return;
    OutputFolderLock::removeFilesAtExit();
    if (outcome.empty()) console.notice("vantry: Cancelled.");
    ::_exit(RunConsole::ExitCancelled);
}
