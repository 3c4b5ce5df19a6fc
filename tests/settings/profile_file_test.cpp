#include "settings/profile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "tests/settings/temp_folder.h"

namespace kazelo {
namespace {

using test::ReadBytes;
using test::RunningAsRoot;
using test::TempFolder;
using test::WriteBytes;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

TEST(ReplaceFileTest, KeepsPermissionsAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(path, "new content"));
    EXPECT_EQ(ReadBytes(path), "new content");
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

TEST(ReplaceFileTest, NewFileFollowsUmask) {
    TempFolder folder;
    const mode_t saved = ::umask(027);
    const bool written = ReplaceFile(folder.Path("k.ini"), "x");
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(folder.Path("k.ini")) & 07777, 0640u);
}

TEST(ReplaceFileTest, WritesThroughLink) {
    TempFolder folder;
    WriteBytes(folder.Path("real.ini"), "old");
    ASSERT_EQ(::symlink("real.ini", folder.Path("k.ini").c_str()), 0);
    ASSERT_TRUE(ReplaceFile(folder.Path("k.ini"), "new"));
    EXPECT_TRUE(S_ISLNK(ModeOf(folder.Path("k.ini"))));
    EXPECT_EQ(ReadBytes(folder.Path("real.ini")), "new");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"k.ini", "real.ini"}));
}

// Places where even root cannot put a file. Each case builds its folder and names the path.
struct Obstacle {
    const char* name;
    std::function<std::string(const TempFolder&)> make;
};

class ReplaceFileRefusedTest : public testing::TestWithParam<Obstacle> {};

TEST_P(ReplaceFileRefusedTest, LeavesEverythingAsItWas) {
    TempFolder folder;
    const std::string path = GetParam().make(folder);
    const auto namesBefore = folder.Names();
    EXPECT_FALSE(ReplaceFile(path, "new"));
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "1"));
    EXPECT_EQ(folder.Names(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceFileRefusedTest,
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
TEST(ReplaceFilePermissionTest, ReadOnlyFileAndFolderKeepOldContent) {
    if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "[A]\nk=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "2"));
    EXPECT_EQ(ReadBytes(path), "[A]\nk=1\n");

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "2"));
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(path), "[A]\nk=1\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
}

TEST(ReplaceFilePermissionTest, UnreadableFileIsNotOverwritten) {
    if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "[OTHER]\nkeep=me\n");
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_FALSE(ReadWholeFile(path));
    EXPECT_FALSE(WriteProfileString(path, "A", "k", "2"));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "[OTHER]\nkeep=me\n");
}

// A size limit makes the write fail part way, as a full disk does, also for root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(ReplaceFileTest, FullDiskKeepsOldContent) {
    TempFolder folder;
    const std::string path = folder.Path("k.ini");
    WriteBytes(path, "old content");
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(ReplaceFile(path, std::string(64, 'n')));
    }
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"k.ini"});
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
