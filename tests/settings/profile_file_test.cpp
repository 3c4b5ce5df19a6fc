#include "settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "tests/settings/temp_folder.h"

namespace kazelo {
namespace {

using test::ReadBytes;
using test::RunningAsRoot;
using test::TempFolder;
using test::WriteBytes;

// One key written the way the settings are: one replacement of the whole file.
bool SetKey(const std::string& path, const char* value) {
    const ProfileEntry entry{"A", "k", value};
    return WriteProfileEntries(path, {&entry, 1});
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

TEST(ReplaceWholeFileTest, KeepsPermissionsAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceWholeFile(path, "new content"));
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

TEST(ReplaceWholeFileTest, NewFileFollowsUmask) {
    TempFolder folder;
    const mode_t saved = ::umask(027);
    const bool written = ReplaceWholeFile(folder.Path("k.ini"), "x");
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(folder.Path("k.ini")) & 07777, 0640u);
}

TEST(ReplaceWholeFileTest, WritesThroughLink) {
    TempFolder folder;
    WriteBytes(folder.Path("real.ini"), "old");
    ASSERT_EQ(::symlink("real.ini", folder.Path("k.ini").c_str()), 0);
    ASSERT_TRUE(ReplaceWholeFile(folder.Path("k.ini"), "new"));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.Path("k.ini"))));
    EXPECT_EQ(ReadBytes(folder.Path("real.ini")), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"k.ini", "real.ini"}));
}

// Places where even root cannot put a file. Each case builds its folder and names the path.
struct Obstacle {
    const char* name;
    std::function<std::string(const TempFolder&)> make;
};

class ReplaceWholeFileRefusedTest : public testing::TestWithParam<Obstacle> {};

TEST_P(ReplaceWholeFileRefusedTest, LeavesEverythingAsItWas) {
    TempFolder folder;
    const std::string path = GetParam().make(folder);
    const auto namesBefore = folder.Names();
    EXPECT_FALSE(ReplaceWholeFile(path, "new"));
    EXPECT_FALSE(SetKey(path, "1"));
    EXPECT_EQ(folder.Names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceWholeFileRefusedTest,
    testing::Values(Obstacle{"FolderInPlace",
                             [](const TempFolder& f) {
                                 ::mkdir(f.Path("k.ini").c_str(), 0755);
                                 return f.Path("k.ini");
                             }},
                    Obstacle{"PathUnderFile",
                             [](const TempFolder& f) {
                                 WriteBytes(f.Path("plain"), "x");
                                 return f.Path("plain") + "/k.ini";
                             }},
                    Obstacle{"MissingFolder",
                             [](const TempFolder& f) { return f.Path("none") + "/k.ini"; }},
                    Obstacle{"DanglingLink",
                             [](const TempFolder& f) {
                                 (void)!::symlink("none/real.ini", f.Path("k.ini").c_str());
                                 return f.Path("k.ini");
                             }},
                    Obstacle{"NamedPipe",
                             [](const TempFolder& f) {
                                 ::mkfifo(f.Path("k.ini").c_str(), 0644);
                                 return f.Path("k.ini");
                             }}),
    [](const testing::TestParamInfo<Obstacle>& info) { return info.param.name; });

// Permissions stop only ordinary users; root writes anyway, so these cases skip themselves.
TEST(ReplaceWholeFilePermissionTest, ReadOnlyFileAndFolderKeepOldContent) {
    if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "[A]\nk=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SetKey(path, "2"));
    EXPECT_EQ(ReadBytes(path), "[A]\nk=1\n");

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_FALSE(SetKey(path, "2"));
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), "[A]\nk=1\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

TEST(ReplaceWholeFilePermissionTest, UnreadableFileIsNotOverwritten) {
    if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "[OTHER]\nkeep=me\n");
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_FALSE(ReadWholeFile(path));
    EXPECT_FALSE(SetKey(path, "2"));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "[OTHER]\nkeep=me\n");
}

// A write beyond the file-size limit fails as on a full disk, also for root: the old content
// stays, and the SIGXFSZ that the kernel sends does not end the process, as its default action
// would. Run in a child process, where that default is in force.
TEST(ReplaceWholeFileTest, FileSizeLimitIsAFailedWriteNotTheEnd) {
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "old content");
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 16;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const bool first = ReplaceWholeFile(path, std::string(64, 'n'));
            const bool second = ReplaceWholeFile(path, std::string(8, 's'));
            std::_Exit(!first && second ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadBytes(path), "ssssssss");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

// Who owns the link and who owns the file it leads to. A link is followed only where the two
// are the same; otherwise the write is refused and the file behind the link stays as it was.
struct LinkCase {
    const char* name;
    uid_t linkOwner;
    uid_t fileOwner;
    bool followed;
};

constexpr uid_t kRoot = 0;
constexpr uid_t kOther = 65534;

class ReplaceWholeFileLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(ReplaceWholeFileLinkTest, FollowsOnlyLinksOfTheFilesOwner) {
    if (!RunningAsRoot()) GTEST_SKIP() << "giving links and files to other owners needs root";
    const LinkCase& c = GetParam();
    TempFolder folder;
    const std::string target = folder.Path("passwd");
    const std::string link = folder.Path("k.ini");
    WriteBytes(target, "root:x:0:0\n");
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_EQ(::chown(target.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    EXPECT_EQ(SetKey(link, "1"), c.followed);
    EXPECT_EQ(ReadBytes(target), c.followed ? "root:x:0:0\n[A]\r\nk=1\r\n" : "root:x:0:0\n");
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"k.ini", "passwd"}));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.fileOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceWholeFileLinkTest,
    testing::Values(LinkCase{"OwnLinkToOwnFile", kRoot, kRoot, true},
                    LinkCase{"PlantedLinkToRootsFile", kOther, kRoot, false},
                    LinkCase{"OwnLinkToAnotherUsersFile", kRoot, kOther, false},
                    LinkCase{"UsersLinkToTheirOwnFile", kOther, kOther, true}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A chain is followed only where every link in it has the owner of the file at its end.
TEST(ReplaceWholeFileTest, ChainWithAPlantedLinkIsRefused) {
    if (!RunningAsRoot()) GTEST_SKIP() << "giving links to other owners needs root";
    TempFolder folder;
    WriteBytes(folder.Path("real.ini"), "old");
    ASSERT_EQ(::symlink("real.ini", folder.Path("middle").c_str()), 0);
    ASSERT_EQ(::lchown(folder.Path("middle").c_str(), kOther, kOther), 0);
    ASSERT_EQ(::symlink("middle", folder.Path("k.ini").c_str()), 0);
    EXPECT_FALSE(ReplaceWholeFile(folder.Path("k.ini"), "new"));
    EXPECT_EQ(ReadBytes(folder.Path("real.ini")), "old");
}

// Writers killed at random moments of their writes leave no temporary file behind once the
// next write has run, and the file always holds one whole version.
TEST(ReplaceWholeFileTest, KilledWritersLeaveNoTemporary) {
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    const std::string a(1 << 20, 'a');
    const std::string b(1 << 20, 'b');
    WriteBytes(path, a);
    std::srand(12345);
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                ReplaceWholeFile(path, b);
                ReplaceWholeFile(path, a);
            }
        }
        ::usleep(static_cast<useconds_t>(std::rand() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const auto content = ReadBytes(path);
        ASSERT_TRUE(content == a || content == b) << "a mixed or cut file after kill " << kill;
    }
    ASSERT_TRUE(ReplaceWholeFile(path, "last"));
    EXPECT_EQ(ReadBytes(path), "last");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

// Named temporary files of dead writers go with the next write; those of running processes,
// and anything not named like one, stay.
TEST(ReplaceWholeFileTest, RemovesOnlyTemporariesOfDeadWriters) {
    TempFolder folder;
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) std::_Exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadName = ".k.ini." + std::to_string(dead) + ".3.tmp";
    const std::string live = ".k.ini." + std::to_string(::getppid()) + ".0.tmp";
    const std::vector<std::string> kept = {".k.ini.1x.0.tmp", ".other.ini." + std::to_string(dead) + ".0.tmp", live};
    for (const std::string& name : kept) WriteBytes(folder.Path(name), "x");
    WriteBytes(folder.Path(deadName), "x");
    ASSERT_TRUE(ReplaceWholeFile(folder.Path("k.ini"), "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("k.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

TEST(ReadWholeFileTest, ReadsOnlyRegularFiles) {
    TempFolder folder;
    WriteBytes(folder.Path("plain"), std::string("a\0b\r\n", 5));
    ::mkdir(folder.Path("dir").c_str(), 0755);
    ::mkfifo(folder.Path("pipe").c_str(), 0644);  // must not block waiting for a writer
    EXPECT_EQ(ReadWholeFile(folder.Path("plain")), std::string("a\0b\r\n", 5));
    EXPECT_EQ(ReadWholeFile(folder.Path("dir")), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder.Path("pipe")), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder.Path("none")), std::nullopt);
    EXPECT_TRUE(PathExists(folder.Path("dir")));
    EXPECT_FALSE(PathExists(folder.Path("none")));
}

}  // namespace
}  // namespace kazelo
