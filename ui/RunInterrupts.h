// How signals end a run without a display. The first one cancels the run,
// unless its new site is in place already (then the run ends as it is and
// says so). A second one stops the program at once: it waits only for the
// run to remove what it wrote and put the old site back, which takes
// milliseconds once the run has heard of the stop, removes the output
// folder's lock file, and ends with the cancel status, "Cancelled." being
// the last line.
#pragma once

#include <chrono>
#include <string>

#include "platform/gui/HeadlessBackend.h"

class RunConsole;
struct RunStatus;

class RunInterrupts : public gui::InterruptHandler {
public:
    // Becomes the backend's handler for the dialog's runs (status) on the
    // console, until destroyed; all three must outlive it.
    RunInterrupts(gui::HeadlessBackend& backend, RunStatus& status, RunConsole& console);
    ~RunInterrupts() override;
    RunInterrupts(const RunInterrupts&) = delete;
    RunInterrupts& operator=(const RunInterrupts&) = delete;

    bool cancel(const std::string& name) override;
    void stopAtOnce(const std::string& name) override;

    // A run that has not let go after this long (a module that does not
    // look at the stop) is left to the next run's clean-up.
    static constexpr std::chrono::seconds stopLimit{10};

private:
    // The notice when the new site is in place; false when it is not.
    bool tooLate(const std::string& name);

    gui::HeadlessBackend& backend;
    RunStatus& status;
    RunConsole& console;
};
