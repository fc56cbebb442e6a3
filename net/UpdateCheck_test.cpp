/*
 * Tests the update check, its schedule, the endpoint settings and the update dialog, all without a
 * real network or window. The fixture serves a chosen version file from a loopback server and runs
 * checkForUpdate against it. Results are read back from the headless backend's recorded boxes, the
 * recording shell's opened addresses and the in-memory settings store. Key state is faked through
 * setKeyStateSource, and TearDown resets it so one test's held keys do not reach the next.
 */
#include "net/UpdateCheck.h"

#include <gtest/gtest.h>

#include <sstream>

#include "VelkLib/VelkVersion.h"
#include "net/CUpdateDialog.h"
#include "net/NetEndpoints.h"
#include "net/TestServers.h"
#include "net/UpdateSchedule.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/gui/HeadlessBackend.h"
#include "platform/gui/KeyState.h"
#include "platform/gui/WaitCursor.h"
#include "run/TestRecording.h"

namespace {

using namespace net_testing;

constexpr std::int64_t day = 86400;

// The program's own version, as the version file would state it.
std::string ownVersion(int bump = 0) {
    // getModuleVersion fills the four parts of the running program's version.
    int v[4];
    getModuleVersion(nullptr, v[0], v[1], v[2], v[3]);
    // Parts are joined with commas, as in the version file; bump is added to the last part only,
    // so ownVersion(1) is just newer than the program.
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," +
           std::to_string(v[3] + bump);
}

class UpdateTest : public ::testing::Test {
protected:
    // Caps each check at one second in total, so the silent-server case fails within that time.
    void SetUp() override { limits.totalTimeoutMilliseconds = 1000; }
    void TearDown() override { gui::setKeyStateSource(nullptr); }

    // Serves body (or a whole response, when it begins with "HTTP/"; no
    // answer at all for "(silent)") as the version file and runs the check.
    void check(const std::string& body, bool quiet = false) {
        // Three cases: "(silent)" gives an empty response, so the server sends nothing; a body
        // starting with "HTTP/" (rfind at 0 is a prefix test) is sent as the whole raw response;
        // anything else is wrapped as a 200 answer by httpOk.
        std::string response = body == "(silent)"            ? ""
                               : body.rfind("HTTP/", 0) == 0 ? body
                                                             : httpOk(body);
        // The server lives only for this call. It also serves a second path with version 99, the
        // target of the same-host redirect case.
        LoopbackServer server(httpHandler({{"/vantry/version2.txt", response},
                                           {"/moved.txt", httpOk("99\nhttp://dl.test/\n")}}));
        // hostAndPort names the server's actual port, so the check reaches this server and no
        // fixed port is needed.
        checkForUpdate(quiet, store, "http://" + server.hostAndPort() + "/vantry/version2.txt",
                       limits);
    }
    // Returns the most recent box as "caption: text", or "(none)" when nothing was shown yet.
    std::string lastBox() const {
        auto boxes = headless.shownBoxes();
        return boxes.empty() ? "(none)" : boxes.back().caption + ": " + boxes.back().text;
    }

    // headless and shell are references into desktop; limits starts from the real fetch limits and
    // SetUp then shortens the timeout.
    TestDesktop desktop;
    gui::HeadlessBackend& headless = desktop.headless;
    platform::RecordingShell& shell = desktop.shell;
    platform::MemorySettingsStore store;
    VelkHttp::Limits limits = updateFetchLimits();
};

TEST_F(UpdateTest, NewerVersionIsOfferedAndOpenedOnYes) {
    // The scripted Yes answers the YesNo offer, so the download address is opened.
    headless.scriptAnswer(gui::Answer::Yes);
    // Version file lines: comma-separated version, download address, description with a literal
    // backslash-n marking a line break, and the version text to show. The expected box shows each
    // backslash-n as a CRLF.
    check("9,4,0,1\r\nhttps://dl.test/get?v=9\r\nFaster\\nSmaller\r\n9.4 beta\r\n");
    auto boxes = headless.shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "New Version Available");
    EXPECT_EQ(boxes[0].buttons, gui::Buttons::YesNo);
    EXPECT_EQ(boxes[0].text,
              "Version 9.4 beta is available.\r\n\r\nFaster\r\nSmaller\r\n\r\n"
              "Would you like to download the new version from https://dl.test/get?v=9?");
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://dl.test/get?v=9"}));

    // A single number, no description, no shown version; No opens nothing.
    check("9\nhttp://dl.test/\n");
    // A bare "9" is shown as 9.0.0, and with no description the paragraph between the two
    // sentences is absent.
    EXPECT_EQ(lastBox(), "New Version Available: Version 9.0.0 is available.\r\n"
                         "Would you like to download the new version from http://dl.test/?");
    EXPECT_EQ(shell.opened.size(), 1u);

    // Redirects are followed.
    check("HTTP/1.1 302 Found\r\nLocation: /moved.txt\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(lastBox().find("Version 99.0.0 is available."), std::string::npos);
}

TEST_F(UpdateTest, SameOrOlderVersionIsUpToDateUnlessForced) {
    // An equal version in a non-quiet check shows the up-to-date box.
    check(ownVersion());
    EXPECT_EQ(lastBox(), "Version Info: This version of Vantry is up-to-date.");
    check("0,9\nhttp://dl.test/\n", true);
    // A quiet check that finds an older version shows nothing, so the count stays at the one box
    // from before.
    EXPECT_EQ(headless.shownBoxes().size(), 1u);  // quiet: nothing more shown

    // With Control and Shift held, even the older 0.9 is offered.
    gui::setKeyStateSource([] { return unsigned(gui::KeyControl | gui::KeyShift); });
    check("0,9\nhttp://dl.test/\n", true);
    EXPECT_NE(lastBox().find("Version 0.9.0 is available."), std::string::npos);
    gui::setKeyStateSource([] { return unsigned(gui::KeyShift); });
    check(ownVersion(1) + "\nhttp://dl.test/\n", true);
    // A newer version is offered in a quiet check too, giving the third box: up-to-date, forced
    // 0.9, then this offer.
    EXPECT_EQ(headless.shownBoxes().size(), 3u);
}

TEST_F(UpdateTest, EveryFailureShowsTheErrorBoxAndStillSchedules) {
    const std::string prefix = "Error: Could not connect to the update site (error was: ";
    // Even a quiet check shows the error box for an HTTP 404.
    check("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true);
    EXPECT_EQ(lastBox().rfind(prefix + "Could not get URL http://127.0.0.1:", 0), 0u) << lastBox();
    // A failed check still writes a next-check moment.
    EXPECT_GT(readNextUpdate(store), 0);

    // A 70000-byte body ends as a read error.
    check(std::string(70000, '9'));
    EXPECT_EQ(lastBox(), prefix + "Error while reading from HTTP request.).");
    check("(silent)");
    EXPECT_NE(lastBox().find(prefix + "Could not open URL"), std::string::npos) << lastBox();

    // Malformed files: a non-number part, a negative part, an overflowing part, an empty file and
    // one of blank lines all end in the error box.
    for (const char* malformed : {"2,x,1", "2,-1", "2,99999999999", "", "\n\n"}) {
        check(malformed);
        EXPECT_EQ(lastBox().rfind(prefix, 0), 0u) << malformed << ": " << lastBox();
    }
    check("2,x");
    // The exact parse message quotes the part that is not a number.
    EXPECT_EQ(lastBox(), prefix + "Error reading string: expected a number, got \"x\").");
    // An address that is neither http nor https is refused rather than opened.
    check("99\nftp://dl.test/file\n");
    EXPECT_EQ(lastBox(), prefix + "The version file gives no http or https download address.).");
    EXPECT_TRUE(shell.opened.empty());
    // No wait cursor is left showing after any of these failures.
    EXPECT_FALSE(gui::waitCursorShown());
}

// A host that answers without end, or sends the check elsewhere, ends the
// check with the error box: what it reads is bounded, and the version file
// comes from the update host or not at all.
TEST_F(UpdateTest, AnEndlessAnswerIsCutAndAnotherHostIsNotAsked) {
    const std::string prefix = "Error: Could not connect to the update site (error was: ";
    std::size_t sent = 0;
    // Bounds what the server sends at 64 MiB, so the test ends even if the client never stops
    // reading.
    const std::size_t serverCap = 64u << 20;
    {
        // The handler reads request lines up to the blank "\r" line. It answers with a chunked
        // body holding one chunk "9\n" and the final zero chunk, then trailer lines without end.
        LoopbackServer server([&sent, serverCap](int connection) {
            std::string line;
            while (readLineFrom(connection, line) && line != "\r") {
            }
            std::string block = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n9\n\r\n0\r\n";
            // The block is topped up to 64 KiB of trailer lines before each send. The sent part is
            // erased, and a failed send, such as after the client closes, ends the loop.
            while (sent < serverCap) {
                while (block.size() < 65536) block += "X-Trailer: endless endless endless endless\r\n";
                // MSG_NOSIGNAL keeps a send to a closed connection from raising SIGPIPE in the
                // test process.
                const ssize_t n = ::send(connection, block.data(), block.size(), MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
                block.erase(0, static_cast<std::size_t>(n));
            }
        });
        const std::string address = "http://" + server.hostAndPort() + "/vantry/version2.txt";
        // Uses fresh limits with their normal timeout rather than the fixture's one second, so the
        // cut must come from the header-size bound.
        checkForUpdate(true, store, address, updateFetchLimits());
        // Trailer lines count as header lines, so the error cites maxHeaderSize.
        EXPECT_EQ(lastBox(), prefix + "Could not get URL " + address + " (its header lines are longer than " +
                                 std::to_string(VelkHttp::maxHeaderSize) + " bytes)).");
    }
    // Read after the server's scope ends; sent below the cap shows the client stopped reading.
    EXPECT_LT(sent, serverCap);  // the check stopped reading

    // A redirect to a different host is refused with a reason naming that host, and nothing is
    // opened.
    check("HTTP/1.1 302 Found\r\nLocation: http://dl.test/vantry/version2.txt\r\nContent-Length: 0\r\n\r\n");
    EXPECT_NE(lastBox().find(prefix + "Could not open URL http://127.0.0.1:"), std::string::npos) << lastBox();
    EXPECT_NE(lastBox().find("/vantry/version2.txt (it redirects to another host, dl.test))."), std::string::npos)
        << lastBox();
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(UpdateTest, BackgroundCheckReportsOnTheWindowsThread) {
    platform::MessageWindow window;
    LoopbackServer server(httpHandler({{"/vantry/version2.txt", httpOk(ownVersion())}}));
    // The background check posts the given message, here WM_USER + 20, to the window when it is
    // done; the test blocks on waitMessage until then.
    BackgroundUpdateCheck background(window.handle(), platform::WM_USER + 20,
                                     "http://" + server.hostAndPort() + "/vantry/version2.txt",
                                     limits);
    platform::WindowMessage message;
    window.waitMessage(message);
    EXPECT_EQ(message.message, platform::WM_USER + 20);
    // finish is called on this thread after the message. The check is quiet and up to date, so no
    // box appears and the next check is a full default interval away.
    EXPECT_TRUE(background.finish(store));
    EXPECT_TRUE(headless.shownBoxes().empty());  // up to date, quietly
    EXPECT_EQ(daysUntilNextUpdate(store, secondsNow()), defaultUpdateDays);
}

TEST(UpdateScheduleTest, DaysIntervalAndSixtyFourBitMoments) {
    platform::MemorySettingsStore store;
    // A fresh store has automatic checks off and no next moment, which reads as 0 days.
    EXPECT_FALSE(isAutoCheckEnabled(store));
    EXPECT_EQ(daysUntilNextUpdate(store, 1000), 0);
    // writeNextUpdate stores now plus the interval plus one day. With the default 15 days that is
    // 16 days ahead, which reads back as 15 days until; one second past 15 days reads as 0.
    writeNextUpdate(store, 1000);
    EXPECT_EQ(readNextUpdate(store), 1000 + 16 * day);
    EXPECT_EQ(daysUntilNextUpdate(store, 1000), 15);
    EXPECT_EQ(daysUntilNextUpdate(store, 1000 + 15 * day + 1), 0);

    // The stored interval is clamped to 1..3650 when read, so 0 reads as 1 and 999999 as 3650.
    store.writeInt("Update", "UpdateDays", 0);
    EXPECT_EQ(readUpdateDays(store), 1);
    store.writeInt("Update", "UpdateDays", 999999);
    EXPECT_EQ(readUpdateDays(store), 3650);
    // Past 2038 the moment still reads back whole.
    const std::int64_t late = 4102444800;  // 2100-01-01
    writeNextUpdate(store, late);
    // The clamped 3650 days plus one is added to a moment beyond 32-bit seconds, and the sum
    // survives storage intact.
    EXPECT_EQ(readNextUpdate(store), late + 3651 * day);
    // Text that is not a number reads as 0, the same as no moment.
    store.writeText("Update", "NextUpdate", "soon");
    EXPECT_EQ(readNextUpdate(store), 0);
}

TEST(NetEndpointsTest, EnvironmentOverSettingsOverDefault) {
    platform::MemorySettingsStore store;
    // The environment variable beats the settings value, which beats the built-in default; the
    // settings value is trimmed of spaces.
    unsetenv("VANTRY_UPDATE_HOST");
    EXPECT_EQ(versionFileAddress(store), "http://vantry.example.invalid/vantry/version2.txt");
    store.writeText("Update", "UpdateHost", " updates.test:8080 ");
    EXPECT_EQ(endpointValue(NetEndpoint::UpdateHost, store), "updates.test:8080");
    setenv("VANTRY_UPDATE_HOST", "127.0.0.1:9", 1);
    EXPECT_EQ(endpointValue(NetEndpoint::UpdateHost, store), "127.0.0.1:9");
    unsetenv("VANTRY_UPDATE_HOST");

    // The WebSite setting becomes the base of both the bug page and the site link.
    store.writeText("Update", "WebSite", "https://site.test/");
    EXPECT_EQ(bugPageAddress(store), "https://site.test/app/bugs/BugsController.jpf");
    EXPECT_EQ(siteLinkAddress(store).rfind("https://site.test/vantry?", 0), 0u);

    // Without a port the given default is used; a bracketed IPv6 host loses its brackets.
    EXPECT_EQ(splitHostAndPort("relay.test", 25).port, 25);
    EXPECT_EQ(splitHostAndPort("relay.test:2525", 25).port, 2525);
    EXPECT_EQ(splitHostAndPort("[::1]:26", 25).host, "::1");
    // An empty port, a non-number, a port above 65535, an empty host and a space are each rejected
    // with the same "Bad host name" error.
    for (const char* bad : {"relay:", "relay:x", "relay:70000", ":25", "a b"}) {
        EXPECT_EQ(testing_support::errorOf([&] { splitHostAndPort(bad, 25); }),
                  std::string("Bad host name: ") + bad);
    }
}

class UpdateDialogTest : public UpdateTest {
protected:
    // The dialog over the store as the test has filled it.
    CUpdateDialog& open() {
        // Each open makes a new dialog over the store as the test left it; TearDown destroys it
        // before the base teardown.
        shown = std::make_unique<CUpdateDialog>(store);
        shown->Create();
        return *shown;
    }
    void TearDown() override {
        if (shown) shown->Destroy();
        UpdateTest::TearDown();
    }
    std::unique_ptr<CUpdateDialog> shown;
};

TEST_F(UpdateDialogTest, NextCheckLineFollowsTheBox) {
    // The next check is 1.5 days ahead while automatic checks are still off.
    store.writeText("Update", "NextUpdate", std::to_string(secondsNow() + day + day / 2));
    CUpdateDialog& dialog = open();
    // While automatic checks are off, the next-check line is empty and the days field is disabled
    // but shows the default 15.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NEXT_UPDATE), "");
    EXPECT_FALSE(dialog.IsControlEnabled(IDC_UPDATE_DAYS));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_UPDATE_DAYS), "15");
    dialog.UserClick(IDC_AUTO_CHECK);
    // After the box is ticked, 1.5 days reads as "1 day", in the singular.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NEXT_UPDATE), "The next update will be in 1 day.");
    EXPECT_TRUE(dialog.IsControlEnabled(IDC_UPDATE_DAYS));
    // Typing never brings up a message, even half-way through a number.
    dialog.UserType(IDC_UPDATE_DAYS, "");
    EXPECT_TRUE(headless.shownBoxes().empty());
}

TEST_F(UpdateDialogTest, OkValidatesThenStoresTheSchedule) {
    CUpdateDialog& dialog = open();
    dialog.UserClick(IDC_AUTO_CHECK);
    int writes = store.writeCount;
    // 0 and 3651 fall outside 1..3650 and "ten" is not a number. Each keeps the dialog open,
    // writes nothing and shows a box, then focus returns to the days field.
    for (const char* bad : {"0", "3651", "ten"}) {
        dialog.UserType(IDC_UPDATE_DAYS, bad);
        dialog.UserClick(IDC_UPDATE_OK);
        EXPECT_FALSE(dialog.IsEnded());
    }
    EXPECT_EQ(store.writeCount, writes);
    auto boxes = headless.shownBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Please enter an integer between 1 and 3650.");
    EXPECT_EQ(boxes[2].text, "Please enter an integer.");
    EXPECT_EQ(dialog.GetFocusId(), IDC_UPDATE_DAYS);

    // A valid 30 ends the dialog with IDOK, stores automatic checks and the interval, reschedules
    // 30 days ahead and saves the store once.
    dialog.UserType(IDC_UPDATE_DAYS, "30");
    dialog.UserClick(IDC_UPDATE_OK);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), gui::IDOK);
    EXPECT_EQ(store.getInt("Update", "AutoCheck", 0), 1);
    EXPECT_EQ(store.getInt("Update", "UpdateDays", 0), 30);
    EXPECT_EQ(daysUntilNextUpdate(store, secondsNow()), 30);
    EXPECT_EQ(store.saveCount, 1);
}

TEST_F(UpdateDialogTest, CheckNowReportsAndShowsTheNewSchedule) {
    store.writeInt("Update", "AutoCheck", 1);
    store.writeInt("Update", "UpdateDays", 7);
    LoopbackServer server(httpHandler({{"/vantry/version2.txt", httpOk(ownVersion())}}));
    CUpdateDialog& dialog = open();
    // Automatic checks are on but no moment is stored yet, so the line reads 0 days.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NEXT_UPDATE), "The next update will be in 0 days.");
    // Points the dialog's check at the loopback server instead of the configured address.
    dialog.versionAddress = "http://" + server.hostAndPort() + "/vantry/version2.txt";
    dialog.UserClick(IDC_CHECK_NOW);
    EXPECT_EQ(lastBox(), "Version Info: This version of Vantry is up-to-date.");
    // Check now writes a new moment from the stored 7-day interval, and the line is refreshed to
    // show it.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NEXT_UPDATE), "The next update will be in 7 days.");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_UPDATE_SITE_LINK).rfind("http://vantry.example.invalid/vantry?", 0), 0u);
}

}  // namespace
