#include "delivery/terminal_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kazelo {
namespace {

namespace fs = std::filesystem;

// A folder laid out as /proc is, with a process whose open files link where `links` say.
class ProcFixture {
  public:
    ProcFixture() {
        root_ = fs::path(::testing::TempDir()) /
                ("kazelo-proc-" + std::to_string(std::random_device{}()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ProcFixture() { fs::remove_all(root_); }

    void Process(std::uint32_t pid, const std::vector<std::string>& links) {
        const fs::path fd = root_ / std::to_string(pid) / "fd";
        fs::create_directories(fd);
        for (std::size_t i = 0; i < links.size(); ++i) {
            fs::create_symlink(links[i], fd / std::to_string(i));
        }
    }
    std::string Root() const { return root_.string(); }

  private:
    fs::path root_;
};

// A terminal holds a master opened through /dev/ptmx (or a devpts mount's own ptmx); the
// slaves its children read (/dev/pts/N) say nothing, as every program started from a terminal
// holds one. What cannot be looked at is Unknown, never "not a terminal".
TEST(TerminalProcess, TheMasterSideMakesATerminal) {
    ProcFixture proc;
    struct Case {
        const char* name;
        std::uint32_t pid;
        std::vector<std::string> links;  // empty: no fd folder made
        ProcessKind kind;
    };
    const std::vector<Case> cases = {
        {"ptmx",
         100,
         {"/dev/null", "/dev/pts/3", "socket:[4711]", "/dev/ptmx"},
         ProcessKind::Terminal},
        {"devpts ptmx", 101, {"/dev/pts/ptmx"}, ProcessKind::Terminal},
        {"a program run in a terminal",
         102,
         {"/dev/pts/3", "/dev/pts/3", "/dev/pts/3"},
         ProcessKind::NotTerminal},
        {"an editor",
         103,
         {"/dev/null", "/home/u/a.txt", "anon_inode:[eventfd]"},
         ProcessKind::NotTerminal},
        {"a name that only looks like it",
         104,
         {"/dev/ptmx.bak", "/tmp/dev/ptmx"},
         ProcessKind::NotTerminal},
        {"gone", 105, {}, ProcessKind::Unknown},
        {"no process 0", 0, {}, ProcessKind::Unknown},
    };
    for (const Case& c : cases) {
        if (!c.links.empty()) proc.Process(c.pid, c.links);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessKindName(TerminalProcess(c.pid, proc.Root())),
                  std::string(ProcessKindName(c.kind)));
    }
}

#ifdef __linux__
// The real /proc: this process becomes a terminal when it opens a master, and stops being one
// when it closes it.
TEST(TerminalProcess, ThisProcessWithAndWithoutAMaster) {
    const auto self = static_cast<std::uint32_t>(getpid());
    ASSERT_EQ(TerminalProcess(self), ProcessKind::NotTerminal);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    EXPECT_EQ(TerminalProcess(self), ProcessKind::Terminal);
    close(master);
    EXPECT_EQ(TerminalProcess(self), ProcessKind::NotTerminal);
}

// Another user's program shows nothing of its open files: Unknown, so that the table decides.
// Run as root, a child that has become nobody looks at this (root's) process, which holds a
// master; run as another user, this process looks at init.
TEST(TerminalProcess, AnotherUsersProcessIsUnknown) {
    if (geteuid() != 0) {
        struct stat init {};
        if (stat("/proc/1", &init) != 0 || init.st_uid == geteuid()) {
            GTEST_SKIP() << "no process of another user to look at";
        }
        EXPECT_EQ(TerminalProcess(1), ProcessKind::Unknown);
        return;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(TerminalProcess(static_cast<std::uint32_t>(getpid())), ProcessKind::Terminal);
    const pid_t parent = getpid();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const ProcessKind seen = TerminalProcess(static_cast<std::uint32_t>(parent));
        _exit(seen == ProcessKind::Unknown ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user's process read as known";
}
#endif

}  // namespace
}  // namespace kazelo
