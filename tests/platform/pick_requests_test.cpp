/*
 * Checks how a request to pick travels from SendPickRequest to a PickRequests listener through a
 * Unix socket file. Both ends find the file through PickRequestSocketPath, which depends on
 * XDG_RUNTIME_DIR, so the fixture must set that variable before a case creates a listener or
 * sends. The cases then follow the socket's life: delivery, permissions, a stale file, a second
 * listener, removal and refusal.
 */
#include "platform/unix/pick_requests.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace huevista {
namespace {

// Each case gets a runtime folder of its own, as XDG_RUNTIME_DIR.
class PickRequestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/huevista-runtime.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        const char* saved = std::getenv("XDG_RUNTIME_DIR");
        // An empty saved_ stands for a variable that was not set, and TearDown then unsets it.
        if (saved != nullptr) saved_ = saved;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        // The path comes from XDG_RUNTIME_DIR, so this runs before the variable is restored, and
        // before rmdir, which removes only an empty folder.
        unlink(PickRequestSocketPath().c_str());
        rmdir(folder_.c_str());
        if (saved_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }

    // A socket file at the path with no one listening, as a program that was killed leaves.
    void leaveStaleSocket() {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, PickRequestSocketPath().c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        // Closing a bound socket leaves its file in place.
        close(fd);
    }

    std::string folder_;
    std::string saved_;
};

TEST_F(PickRequestsTest, ARequestReachesTheListenerOnce) {
    PickRequests listener;
    ASSERT_GE(listener.fd(), 0);
    EXPECT_FALSE(listener.take()) << "nothing asked yet";
    // Sender and listener share this thread, so the request has to wait until take() is called.
    ASSERT_TRUE(SendPickRequest());
    EXPECT_TRUE(listener.take());
    EXPECT_FALSE(listener.take()) << "one request, one pick";
    // Two before the program looks are one pick, as two presses of a key during a pick.
    ASSERT_TRUE(SendPickRequest());
    ASSERT_TRUE(SendPickRequest());
    EXPECT_TRUE(listener.take());
    EXPECT_FALSE(listener.take());
}

TEST_F(PickRequestsTest, TheSocketIsTheUsersAlone) {
    PickRequests listener;
    struct stat status{};
    ASSERT_EQ(stat(PickRequestSocketPath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // 077 masks the group and other bits: 0600 leaves 0, 0755 would leave 055.
    EXPECT_EQ(status.st_mode & 077, 0u);
}

TEST_F(PickRequestsTest, NothingListensWhereNoOneDoes) {
    EXPECT_FALSE(SendPickRequest());
    leaveStaleSocket();
    EXPECT_FALSE(SendPickRequest()) << "a socket left behind answers no one";
}

TEST_F(PickRequestsTest, ASocketLeftBehindIsReplaced) {
    leaveStaleSocket();
    PickRequests listener;
    // bind fails on a path that exists, so the stale file has to go first.
    ASSERT_GE(listener.fd(), 0);
    ASSERT_TRUE(SendPickRequest());
    EXPECT_TRUE(listener.take());
}

TEST_F(PickRequestsTest, ASecondProgramLeavesTheFirstOneItsSocket) {
    PickRequests first;
    ASSERT_GE(first.fd(), 0);
    {
        // The inner block runs the second one's destructor before the request is sent.
        PickRequests second;
        EXPECT_LT(second.fd(), 0);
    }
    ASSERT_TRUE(SendPickRequest()) << "the second one's end took the socket away";
    EXPECT_TRUE(first.take());
}

TEST_F(PickRequestsTest, TheListenerRemovesItsSocketWhenItEnds) {
    {
        PickRequests listener;
    }
    EXPECT_NE(access(PickRequestSocketPath().c_str(), F_OK), 0);
}

TEST_F(PickRequestsTest, NoSocketInAFolderOthersCanEnterOrWithoutOne) {
    chmod(folder_.c_str(), 0755);
    EXPECT_LT(PickRequests().fd(), 0);
    chmod(folder_.c_str(), 0700);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PickRequestSocketPath(), "");
    EXPECT_LT(PickRequests().fd(), 0);
    EXPECT_FALSE(SendPickRequest());
    // TearDown works out the socket's path from this variable.
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

}  // namespace
}  // namespace huevista
