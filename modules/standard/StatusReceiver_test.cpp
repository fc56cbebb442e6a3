#include "modules/standard/StatusReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every callback in the order the program receives them.
struct Program {
    std::vector<std::string> calls;
    int stopFrom = -1;  // answers stop to progress reports of this value or more
    bool stopped = false;  // answers stop to everything, questions too

    static void status(const char* line1, const char* line2, void* context) {
        static_cast<Program*>(context)->calls.push_back(std::string("status ") + (line1 ? line1 : "<null>") +
                                                        "|" + line2);
    }
    static int progress(int done, int total, void* context) {
        auto& self = *static_cast<Program*>(context);
        if (done >= 0) self.calls.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        return !self.stopped && (self.stopFrom < 0 || done < self.stopFrom);
    }
    static void error(const char* text, void* context) {
        static_cast<Program*>(context)->calls.push_back(std::string("error ") + text);
    }
};

// What a page writer reports while it lists classes.
void listClasses(StatusReceiver& receiver) {
    receiver.message("Phase...", " ");
    receiver.message(nullptr, "Page title");
    for (int i = 1; i <= 3; ++i) {
        receiver.message(nullptr, ("class C" + std::to_string(i)).c_str());
        receiver.progress(150 + i, 200);
    }
    receiver.progress(-1, -1);
    receiver.error("A warning.");
    receiver.message("Next phase...", " ");
    receiver.progress(195, 200);
}

TEST(StatusRecording, ReportsOfAnotherThreadReachTheProgramInTheirOrderOnReplay) {
    Program direct;
    TheStatusReceiver receiver;
    receiver.install(Program::progress, Program::status, Program::error, &direct);
    listClasses(receiver);

    Program replayed;
    TheStatusReceiver later;
    later.install(Program::progress, Program::status, Program::error, &replayed);
    StatusRecording recording;
    std::thread beside([&] {
        RecordingHere here(recording);
        listClasses(later);
    });
    beside.join();
    // Nothing reached the program while the reports were kept.
    EXPECT_TRUE(replayed.calls.empty());
    recording.replay(later);
    EXPECT_EQ(replayed.calls, direct.calls);
    // Reports on this thread were never kept.
    later.message("Own", "");
    EXPECT_EQ(replayed.calls.back(), "status Own|");
}

TEST(StatusRecording, AStopAnsweredOnReplayEndsTheListingAsItWouldHaveThere) {
    Program program;
    TheStatusReceiver receiver;
    receiver.install(Program::progress, Program::status, Program::error, &program);
    StatusRecording recording;
    {
        RecordingHere here(recording);
        listClasses(receiver);
    }
    program.stopFrom = 152;
    recording.replay(receiver);
    EXPECT_EQ(program.calls, (std::vector<std::string>{
                                 "status Phase...| ", "status <null>|Page title", "status <null>|class C1",
                                 "progress 151/200", "status <null>|class C2", "progress 152/200",
                                 "error A warning.", "status Next phase...| ", "progress 195/200"}));
}

// While reports are kept, a writer asking whether to go on is answered
// from the run's stop request, and the program is only asked that, now and
// then: it is told no value.
TEST(StatusRecording, KeptProgressAnswersTheRunsStopRequest) {
    Program program;
    TheStatusReceiver receiver;
    receiver.install(Program::progress, Program::status, Program::error, &program);
    StatusRecording recording;
    RecordingHere here(recording);
    EXPECT_TRUE(receiver.progress(160, 200));
    program.stopped = true;
    // The stop request is asked for at most every few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (receiver.progress(170, 200) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(receiver.progress(180, 200));
    EXPECT_TRUE(program.calls.empty());
}

}  // namespace
