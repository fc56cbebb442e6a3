/*
 * Sends the module's status messages, progress and errors to the host callbacks. When a thread has
 * a StatusRecording installed through RecordingHere, it instead stores them as reports in call
 * order. replay later sends the stored reports to any receiver, and a progress answer of stop
 * mutes the messages and progress that follow it. While recording, progress reports answer from
 * the cancel object rather than the host.
 */
#include "modules/standard/StatusReceiver.h"

namespace {

thread_local StatusRecording* recordingHere = nullptr;

}  // namespace

// The earlier recording is saved so that nested RecordingHere objects restore it when they end.
RecordingHere::RecordingHere(StatusRecording& recording) : previous(recordingHere) {
    recordingHere = &recording;
}

RecordingHere::~RecordingHere() { recordingHere = previous; }

void StatusRecording::replay(StatusReceiver& receiver) const {
    bool listingStopped = false;
    for (const Report& report : reports) {
        switch (report.kind) {
            case Report::Kind::Message:
                // A message that has its own first line starts a new listing and ends the muting.
                if (report.line1Given) listingStopped = false;
                if (!listingStopped)
                    receiver.message(report.line1Given ? report.line1.c_str() : nullptr, report.line2.c_str());
                break;
            case Report::Kind::Progress:
                // Once a progress call answers stop, later progress and messages without a first
                // line are skipped.
                if (!listingStopped && !receiver.progress(report.done, report.total)) listingStopped = true;
                break;
            // Errors are replayed even while a listing is stopped.
            case Report::Kind::Error: receiver.error(report.line2); break;
        }
    }
}

void TheStatusReceiver::install(ModuleProgressFn progressFn, ModuleStatusFn statusFn,
                                ModuleErrorFn errorFn, void* callbackContext) {
    progressCallback = progressFn;
    statusCallback = statusFn;
    errorCallback = errorFn;
    context = callbackContext;
    // Cancellation is wired to the same progress callback and context.
    cancel.install(progressFn, callbackContext);
}

void TheStatusReceiver::message(const char* line1, const char* line2) {
    if (StatusRecording* recording = recordingHere) {
        StatusRecording::Report report;
        report.kind = StatusRecording::Report::Kind::Message;
        report.line1Given = line1 != nullptr;
        if (line1) report.line1 = line1;
        if (line2) report.line2 = line2;
        recording->reports.push_back(std::move(report));
        return;
    }
    // The program's callback may not cope with a null second line.
    if (statusCallback) statusCallback(line1, line2 ? line2 : "", context);
}

bool TheStatusReceiver::progress(int done, int total) {
    if (StatusRecording* recording = recordingHere) {
        // A negative done value records nothing, but the call still reports whether a stop was
        // requested.
        if (done >= 0) {
            StatusRecording::Report report;
            report.kind = StatusRecording::Report::Kind::Progress;
            report.done = done;
            report.total = total;
            recording->reports.push_back(std::move(report));
        }
        return !cancel.stopRequested();
    }
    // With no callback installed, reports always continue.
    if (!progressCallback) return true;
    // Any nonzero answer means continue, for example -1, and 0 stops.
    return progressCallback(done, total, context) != 0;
}

void TheStatusReceiver::error(const std::string& text) {
    if (StatusRecording* recording = recordingHere) {
        StatusRecording::Report report;
        report.kind = StatusRecording::Report::Kind::Error;
        report.line2 = text;
        recording->reports.push_back(std::move(report));
        return;
    }
    if (errorCallback) errorCallback(text.c_str(), context);
}
