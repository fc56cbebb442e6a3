// A module's staged pages stay in place only when the program, asked once
// they have moved in, says that no stop came meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "modules/common/StagedSite.h"

namespace fs = std::filesystem;

namespace {

// The program's answers: a stop asked for from the question after the
// pages moved in on, when stopAfterMove is set.
struct Program {
    bool stopAfterMove = false;
    bool asked = false;
};

int answer(int done, int, void* context) {
    Program& program = *static_cast<Program*>(context);
    if (done == VANTRY_PROGRESS_MOVED_IN) {
        program.asked = true;
        return program.stopAfterMove ? 0 : 1;
    }
    return program.asked && program.stopAfterMove ? 0 : 1;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

class StagedSiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("staged-site-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "index.html") << "previous index";
        std::ofstream(folder / "A.html") << "previous A";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the new edition of the site and finishes it.
    void writeAndFinish(Program& program) {
        StagedFiles* slot = nullptr;
        CancelPoll cancel;
        cancel.install(answer, &program);
        StagedSite site(slot, answer, &program, (folder / "index.html").string());
        write(site.files().create((folder / "index.html").string()), "new index");
        write(site.files().create((folder / "A.html").string()), "new A");
        write(site.files().create((folder / "B.html").string()), "new B");
        site.finish(cancel);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

TEST_F(StagedSiteTest, PagesThatMovedInStayWhenNoStopCameMeanwhile) {
    Program program;
    writeAndFinish(program);
    EXPECT_TRUE(program.asked);
    EXPECT_EQ(read(folder / "index.html"), "new index");
    EXPECT_EQ(read(folder / "A.html"), "new A");
    EXPECT_EQ(names(), (std::vector<std::string>{"A.html", "B.html", "index.html"}));
}

TEST_F(StagedSiteTest, AStopThatCameWhileThePagesMovedInPutsThePreviousSiteBack) {
    // The move was quicker than the cancel poll's interval: only the
    // question after it hears of the stop.
    Program program;
    program.stopAfterMove = true;
    EXPECT_THROW(writeAndFinish(program), RunCancelled);
    EXPECT_EQ(read(folder / "index.html"), "previous index");
    EXPECT_EQ(read(folder / "A.html"), "previous A");
    EXPECT_EQ(names(), (std::vector<std::string>{"A.html", "index.html"}));
}

}  // namespace
