// Links handed to a stand-in xdg-open: the answer comes from the launcher within a bounded
// wait, and the launcher (with the browser it may run in the foreground) is left detached:
// not our child, in a session of its own, holding none of our descriptors.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/unix/open_link.h"

namespace huevista {
namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[1024];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

bool Alive(pid_t pid) {
    // A zombie has ended: only its parent's wait is missing.
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

pid_t ParentOf(pid_t pid) {
    std::istringstream stat(ReadFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string skipped;
    // pid, (name), state, ppid; names here have no blanks.
    pid_t parent = 0;
    stat >> skipped >> skipped >> skipped >> parent;
    return parent;
}

// Whether `pid` holds a descriptor open on `path`.
bool Holds(pid_t pid, const std::filesystem::path& path) {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (std::filesystem::read_symlink(entry.path(), error) == path) return true;
    return false;
}

class LinkLauncherTest : public ::testing::Test {
  protected:
    // A stand-in xdg-open first in PATH: it writes its process id and arguments, then
    // ends as the link asks: "slow" lives on as a browser would, "refuse" fails with 3,
    // "crash" is killed by a signal, anything else succeeds.
    void SetUp() override {
        char folder[] = "/tmp/huevista-launch-XXXXXX";
        ASSERT_TRUE(mkdtemp(folder));
        folder_ = folder;
        log_ = folder_ + "/opened";
        const std::string script = folder_ + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$@\" > '" << log_ << ".new'\n"
                              << "mv '" << log_ << ".new' '" << log_ << "'\n"
                              << "case \"$1\" in\n"
                                 "  *slow*) exec sleep 20 ;;\n"
                                 "  *refuse*) exit 3 ;;\n"
                                 "  *crash*) kill -KILL $$ ;;\n"
                                 "esac\n";
        chmod(script.c_str(), 0755);
        savedPath_ = std::getenv("PATH");
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
    }

    void TearDown() override {
        if (launcher_ > 0) kill(launcher_, SIGKILL);
        setenv("PATH", savedPath_.c_str(), 1);
        for (const char* name : {"/xdg-open", "/opened", "/held"})
            std::remove((folder_ + name).c_str());
        rmdir(folder_.c_str());
    }

    // The stand-in's process id, once it has written it.
    pid_t launcherId() {
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
            std::istringstream log(ReadFile(log_));
            pid_t pid = 0;
            if (log >> pid) return launcher_ = pid;
        }
        return 0;
    }

    std::string folder_;
    std::string log_;
    std::string savedPath_;
    pid_t launcher_ = 0;
};

TEST_F(LinkLauncherTest, TheLaunchersExitStatusIsTheAnswer) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.com/", true},
        {"mailto:refuse@example.com", false},
        {"https://example.com/crash", false},
    };
    for (const auto& c : cases) {
        std::remove(log_.c_str());
        EXPECT_EQ(OpenLink(c.url), c.accepted) << c.url;
        EXPECT_EQ(ReadFile(log_).substr(ReadFile(log_).find('\n') + 1), c.url + std::string("\n"));
        launcher_ = 0;
    }
}

TEST_F(LinkLauncherTest, NoLauncherInstalledIsARefusal) {
    setenv("PATH", (folder_ + "/missing").c_str(), 1);
    EXPECT_FALSE(OpenLink("https://example.com/"));
}

// xdg-open without a desktop environment runs the browser in the foreground: the answer
// cannot wait for it, and nothing of it may stay tied to us.
TEST_F(LinkLauncherTest, ALauncherThatLivesOnIsAcceptedAndLeftDetached) {
    const std::string held = folder_ + "/held";
    const int descriptor = open(held.c_str(), O_CREAT | O_RDWR, 0600);  // inheritable
    ASSERT_GE(descriptor, 0);

    EXPECT_TRUE(OpenLink("https://example.com/slow"));
    const pid_t launcher = launcherId();
    ASSERT_GT(launcher, 0);
    ASSERT_TRUE(Alive(launcher)) << "the answer waited for the launcher to end";
    EXPECT_NE(ParentOf(launcher), getpid());
    EXPECT_NE(getsid(launcher), getsid(0));
    EXPECT_FALSE(Holds(launcher, held));
    close(descriptor);

    // No child of ours is left, running or ended.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace huevista
