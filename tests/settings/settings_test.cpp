#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "settings/kazelo_settings.h"
#include "settings/profile_text.h"
#include "tests/settings/temp_folder.h"
#include "texts/kazelo_error.h"

namespace kazelo {
namespace {

using test::ReadBytes;
using test::RunningAsRoot;
using test::TempFolder;
using test::WriteBytes;

// The window's page controls: PageControl1 to PageControl4.
constexpr int kWindowPages[4] = {3, 2, 3, 3};

// Records every call as "name=value", space-separated, in the order of the calls.
class RecordingSink : public SettingsSink {
  public:
    int PageCount(int control) const override { return kWindowPages[control]; }
    void ApplyLeft(int v) override { Add("left", v); }
    void ApplyTop(int v) override { Add("top", v); }
    void ApplyHeight(int v) override { Add("height", v); }
    void ApplyPlacedAt(bool v) override { Add("placed", v); }
    void ApplyPage(int control, int index) override {
        Add("page" + std::to_string(control), index);
    }
    void ApplyShiftJis(bool v) override { Add("sjis", v); }
    void ApplyTagDoc(bool v) override { Add("tagdoc", v); }
    void ApplyColor(int box, int index) override { Add("color" + std::to_string(box), index); }
    void ApplyEasyFocus(int v) override { Add("efocus", v); }

    std::string calls;

  private:
    void Add(const std::string& name, int value) {
        calls += (calls.empty() ? "" : " ") + name + "=" + std::to_string(value);
    }
};

// Turns what a read applied back into the values written at exit, as the window would.
class StateSink : public SettingsSink {
  public:
    int PageCount(int control) const override { return kWindowPages[control]; }
    void ApplyLeft(int v) override { state.left = v; }
    void ApplyTop(int v) override { state.top = v; }
    void ApplyHeight(int v) override { state.height = v; }
    void ApplyPlacedAt(bool) override {}
    void ApplyPage(int control, int index) override { state.pages[control] = index; }
    void ApplyShiftJis(bool v) override { state.shiftJis = v; }
    void ApplyTagDoc(bool v) override { state.tagDoc = v; }
    void ApplyColor(int box, int index) override { state.colors[box] = index; }
    void ApplyEasyFocus(int v) override { state.easyFocus = v; }
    void ApplyUnicodeEmoji(bool v) override { state.unicodeEmoji = v; }
    void ApplyRestoreClipboard(bool v) override { state.restoreClipboard = v; }

    SavedSettings state;
};

struct ReadCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: nothing at the path
    std::string applied;
    std::string error;  // empty: no error
};

class ReadSettingsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSettingsTest, AppliesKeysInOrder) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    if (c.file) WriteBytes(path, *c.file);
    RecordingSink sink;
    std::string error;
    try {
        ReadSettings(path, sink);
    } catch (const KazeloError& e) {
        error = e.what();
    }
    EXPECT_EQ(sink.calls, c.applied);
    EXPECT_EQ(error, c.error);
}

// What a file without any of the keys applies.
#define DEFAULTS                                                                 \
    "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 " \
    "tagdoc=1 color0=15 color1=0 color2=9 efocus=0"

INSTANTIATE_TEST_SUITE_P(
    Table, ReadSettingsTest,
    testing::Values(
        ReadCase{"NoFile", std::nullopt, "color0=15 color1=0 color2=9", ""},
        ReadCase{"EmptyFile", "", DEFAULTS, ""},
        ReadCase{"OtherKeysOnly", "[OTHER]\nleft=5\n[POSITION]\nwidth=9\n", DEFAULTS, ""},
        ReadCase{"LeftMinusOne", "[POSITION]\nleft=-1\ntop=100\n",
                 "left=-1 top=100 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"TopMinusOne", "[POSITION]\nleft=100\ntop=-1\n",
                 "left=100 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"TopLeftCorner", "[POSITION]\r\nleft=0\r\ntop=0\r\n",
                 "left=0 top=0 height=460 placed=1 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        // Heights go to the window unchanged: it holds them within its own limits.
        ReadCase{"Height300", "[POSITION]\nheight=300\n",
                 "left=-1 top=-1 height=300 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"Height1000", "[POSITION]\nheight=1000\n",
                 "left=-1 top=-1 height=1000 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        // An index outside its tab control stops the read after the keys before it.
        ReadCase{"SecondPageOutOfRange", "[TAB]\nt1=1\nt2=2\nt3=1\n[EMOJI]\ns-jis=0\n",
                 "left=-1 top=-1 height=460 placed=0 page0=1",
                 "リストのインデックスが範囲を超えています (2)"},
        ReadCase{"FirstPageNegative", "[TAB]\nt1=-1\n", "left=-1 top=-1 height=460 placed=0",
                 "リストのインデックスが範囲を超えています (-1)"},
        ReadCase{"LastPageOutOfRange", "[TAB]\nt1=2\nt2=1\nt3=2\nt4=3\n",
                 "left=-1 top=-1 height=460 placed=0 page0=2 page1=1 page2=2",
                 "リストのインデックスが範囲を超えています (3)"},
        ReadCase{"ColoursOutOfRange", "[HTML]\nbgcolor=16\ntext=-1\nlink=15\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=-1 color1=-1 color2=15 efocus=0",
                 ""},
        ReadCase{"NumericFormAndNoNotes", "[EMOJI]\ns-jis=0\n[TAGDOC]\nset=0\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=0 "
                 "tagdoc=0 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"NonZeroIsOn", "[EMOJI]\ns-jis=5\n[TAGDOC]\nset=-2\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        // EFOCUS "set" is kept as read and is not TAGDOC "set".
        ReadCase{"EasyFocusSeven", "[TAGDOC]\nset=0\n[EFOCUS]\nset=7\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=0 color0=15 color1=0 color2=9 efocus=7",
                 ""},
        ReadCase{"HexAndTrailingText", "[HTML]\ntext=0x0A\nlink=9abc\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=10 color2=9 efocus=0",
                 ""},
        ReadCase{"HexPatternAndOverflow", "[POSITION]\nleft=$FFFFFFFF\ntop=2147483648\n",
                 "left=-1 top=-1 height=460 placed=0 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"BlanksAroundValue", "[POSITION]\nleft= 12 \ntop=\t7\t\r\nheight=\n",
                 "left=12 top=7 height=460 placed=1 page0=0 page1=0 page2=0 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=9 efocus=0",
                 ""},
        ReadCase{"MixedCaseNames",
                 "[Position]\nLeft=3\n[tab]\nT3=2\n[html]\nLINK=4\n[eFocus]\nSET=1\n",
                 "left=3 top=-1 height=460 placed=0 page0=0 page1=0 page2=2 page3=0 sjis=1 "
                 "tagdoc=1 color0=15 color1=0 color2=4 efocus=1",
                 ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The emoji form has a key of its own beside "s-jis": a file of an earlier version, without it,
// starts in the form its radio buttons chose.
TEST(ReadSettingsTest, UnicodeEmojiKey) {
    const struct {
        const char* file;
        bool shiftJis;
        bool unicodeEmoji;
    } cases[] = {
        {"[EMOJI]\r\ns-jis=0\r\n", false, false},
        {"[EMOJI]\r\ns-jis=1\r\n[TAGDOC]\r\nset=1\r\n", true, false},
        {"[EMOJI]\nunicode=1\n", true, true},
        {"[emoji]\ns-jis=0\nUnicode=2\n", false, true},
        {"[EMOJI]\nunicode=0\n", true, false},
        {"[OTHER]\nunicode=1\n", true, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.Path("kazelo.ini");
        WriteBytes(path, c.file);
        StateSink sink;
        ReadSettings(path, sink);
        EXPECT_EQ(sink.state.shiftJis, c.shiftJis) << c.file;
        EXPECT_EQ(sink.state.unicodeEmoji, c.unicodeEmoji) << c.file;
        // Written back and read again, the two keys keep their values.
        WriteSettings(path, sink.state);
        StateSink again;
        ReadSettings(path, again);
        EXPECT_EQ(again.state, sink.state) << c.file;
    }
}

// Restoring the clipboard after a paste is off unless the file asks for it: a file of an earlier
// version, without the key, keeps Kazelo's text on the clipboard as before.
TEST(ReadSettingsTest, RestoreClipboardKey) {
    const struct {
        const char* file;
        bool restore;
    } cases[] = {
        {"[EMOJI]\r\ns-jis=0\r\n", false},  {"[CLIPBOARD]\r\nrestore=1\r\n", true},
        {"[clipboard]\nRestore=2\n", true}, {"[CLIPBOARD]\nrestore=0\n", false},
        {"[EMOJI]\nrestore=1\n", false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.Path("kazelo.ini");
        WriteBytes(path, c.file);
        StateSink sink;
        ReadSettings(path, sink);
        EXPECT_EQ(sink.state.restoreClipboard, c.restore) << c.file;
        WriteSettings(path, sink.state);
        StateSink again;
        ReadSettings(path, again);
        EXPECT_EQ(again.state, sink.state) << c.file;
    }
}

// Something that exists but is no readable file reads like an empty file.
TEST(ReadSettingsTest, UnreadableEntryGivesDefaults) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("dir.ini"));
#ifdef _WIN32
    for (const char* name : {"dir.ini"}) {
#else
    ::mkfifo(folder.Path("pipe.ini").c_str(), 0644);
    for (const char* name : {"dir.ini", "pipe.ini"}) {
#endif
        RecordingSink sink;
        ReadSettings(folder.Path(name), sink);
        EXPECT_EQ(sink.calls, DEFAULTS) << name;
    }
}

TEST(WriteSettingsTest, NewFileHoldsTheKeysInOrder) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    SavedSettings values;
    values.left = -5;
    values.top = 20;
    values.height = 400;
    values.pages = {2, 1, 0, 2};
    values.shiftJis = false;
    values.tagDoc = true;
    values.colors = {-1, 10, 3};
    values.easyFocus = 7;
    values.unicodeEmoji = true;
    values.restoreClipboard = true;
    WriteSettings(path, values);
    EXPECT_EQ(ReadBytes(path),
              "[POSITION]\r\nleft=-5\r\ntop=20\r\nheight=400\r\n"
              "[TAB]\r\nt1=2\r\nt2=1\r\nt3=0\r\nt4=2\r\n"
              "[EMOJI]\r\ns-jis=0\r\nunicode=1\r\n[TAGDOC]\r\nset=1\r\n"
              "[HTML]\r\nbgcolor=-1\r\ntext=10\r\nlink=3\r\n[EFOCUS]\r\nset=7\r\n"
              "[CLIPBOARD]\r\nrestore=1\r\n");

    StateSink sink;
    ReadSettings(path, sink);
    EXPECT_EQ(sink.state.left, -5);
    EXPECT_EQ(sink.state.top, 20);
    EXPECT_EQ(sink.state.height, 400);
    EXPECT_EQ(sink.state.pages, values.pages);
    EXPECT_FALSE(sink.state.shiftJis);
    EXPECT_EQ(sink.state.colors, values.colors);
    EXPECT_EQ(sink.state.easyFocus, 7);
    EXPECT_TRUE(sink.state.unicodeEmoji);
    EXPECT_TRUE(sink.state.restoreClipboard);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"kazelo.ini"});
}

TEST(WriteSettingsTest, RoundTripKeepsForeignContent) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    // LF endings, comments, blank lines, a foreign section between ours, keys in other
    // spellings, a hexadecimal value and a non-zero flag other than 1.
    WriteBytes(path,
               "; Kazelo\n"
               "\n"
               "[Position]\n"
               "Left = 0x10\n"
               "width=99\n"
               "\n"
               "[MINE]\n"
               "a=b\n"
               "[EMOJI]\n"
               "s-jis=5\n"
               "; end\n"
               "\n");
    StateSink sink;
    ReadSettings(path, sink);
    WriteSettings(path, sink.state);
    EXPECT_EQ(ReadBytes(path),
              "; Kazelo\n"
              "\n"
              "[Position]\n"
              "Left=16\n"
              "width=99\n"
              "top=-1\r\n"
              "height=460\r\n"
              "\n"
              "[MINE]\n"
              "a=b\n"
              "[EMOJI]\n"
              "s-jis=1\n"
              "; end\n"
              "unicode=0\r\n"
              "\n"
              "[TAB]\r\nt1=0\r\nt2=0\r\nt3=0\r\nt4=0\r\n[TAGDOC]\r\nset=1\r\n"
              "[HTML]\r\nbgcolor=15\r\ntext=0\r\nlink=9\r\n[EFOCUS]\r\nset=0\r\n"
              "[CLIPBOARD]\r\nrestore=0\r\n");
}

// Error of a refused write, with the path in it.
std::string WriteError(const std::string& path, const SavedSettings& values) {
    try {
        WriteSettings(path, values);
    } catch (const KazeloError& e) {
        return e.what();
    }
    return "";
}

TEST(WriteSettingsTest, RefusedPathsReportThePath) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("dir.ini"));
    WriteBytes(folder.Path("plain"), "x");
    for (const std::string& path : {folder.Path("dir.ini"), folder.Path("plain") + "/k.ini"}) {
        EXPECT_EQ(WriteError(path, {}), path + " に書き込めません");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.ini", "plain"}));
    EXPECT_EQ(ReadBytes(folder.Path("plain")), "x");
}

#ifndef _WIN32
// File modes, size limits and inotify are POSIX's; on Windows the refused paths above cover
// the refusal.
TEST(WriteSettingsTest, ReadOnlyFileAndFolder) {
    if (RunningAsRoot()) GTEST_SKIP() << "root ignores file permissions";
    TempFolder folder;
    const std::string file = folder.Path("file.ini");
    WriteBytes(file, "[POSITION]\nleft=1\n");
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(WriteError(file, {}), file + " に書き込めません");
    EXPECT_EQ(ReadBytes(file), "[POSITION]\nleft=1\n");

    TempFolder locked;
    const std::string inLocked = locked.Path("kazelo.ini");
    ::chmod(locked.path().c_str(), 0555);
    EXPECT_EQ(WriteError(inLocked, {}), inLocked + " に書き込めません");
    ::chmod(locked.path().c_str(), 0755);
    EXPECT_TRUE(locked.Names().empty());
}

// A write that fails part way (a full disk, here a file-size limit that root is bound by too)
// leaves the file exactly as it was: all thirteen keys go in one replacement or none does.
TEST(WriteSettingsTest, FailedWriteLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    const std::string start = "; mine\n[OTHER]\nx=1\n";
    WriteBytes(path, start);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = start.size() + 40;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = WriteError(path, {});
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(error, path + " に書き込めません");
    EXPECT_EQ(ReadBytes(path), start);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"kazelo.ini"});
}

// The file is replaced once per write, not once per key: a large file would otherwise be
// rewritten thirteen times at every exit.
TEST(WriteSettingsTest, OneReplacementForAllKeys) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    WriteBytes(path, "[POSITION]\nleft=1\n");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_MOVED_TO), 0);
    WriteSettings(path, {});
    int replacements = 0;
    alignas(inotify_event) char buffer[16384];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == "kazelo.ini") ++replacements;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(ReadBytes(path)->substr(0, 27), "[POSITION]\nleft=-1\ntop=-1\r\n");
}
#endif

// The user's settings folder is made on the first write, for the user only.
TEST(WriteSettingsTest, CreatesAMissingFolder) {
    TempFolder folder;
    const std::string path = folder.Path("config/kazelo/kazelo.ini");
    WriteSettings(path, {});
    EXPECT_TRUE(ReadBytes(path).has_value());
#ifndef _WIN32
    struct stat st {};
    ASSERT_EQ(::stat(folder.Path("config/kazelo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
#endif
}

struct PathCase {
    std::string executable;
    std::string settings;
};

TEST(SettingsPathForTest, ReplacesTheExtension) {
    for (const PathCase& c : std::initializer_list<PathCase>{
             {"/usr/bin/kazelo", "/usr/bin/kazelo.ini"},
             {"/opt/kazelo.exe", "/opt/kazelo.ini"},
             {"/opt/kazelo.tar.gz", "/opt/kazelo.tar.ini"},
             {"/opt/v0.31/kazelo", "/opt/v0.31/kazelo.ini"},
             {"/opt/k.d/", "/opt/k.d/.ini"},
             {"kazelo", "kazelo.ini"},
             {"./kazelo.bin", "./kazelo.ini"},
             {"", ".ini"},
#ifdef _WIN32
             {"C:\\Kazelo.1\\Kazelo", "C:\\Kazelo.1\\Kazelo.ini"},
             {"C:Kazelo", "C:Kazelo.ini"},
             {"D.x:Kazelo.exe", "D.x:Kazelo.ini"},
#else
             // Only "/" separates names here: "\" and ":" are ordinary characters.
             {"/opt/a.b\\kazelo", "/opt/a.ini"},
#endif
         }) {
        EXPECT_EQ(SettingsPathFor(c.executable), c.settings) << c.executable;
    }
}

// The user folder named by the environment; "" for a variable stands for unset.
TEST(SettingsPathTest, UserFolderFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string folder;
    };
    for (const Case& c : std::initializer_list<Case>{
#ifdef _WIN32
             {{{"APPDATA", "C:\\Users\\u\\AppData\\Roaming"}},
              "C:\\Users\\u\\AppData\\Roaming\\Kazelo"},
             {{{"HOME", "C:\\Users\\u"}}, ""},
#else
             {{{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/u"}}, "/x/conf/kazelo"},
             {{{"XDG_CONFIG_HOME", "/x/conf/"}}, "/x/conf/kazelo"},
             {{{"HOME", "/home/u"}}, "/home/u/.config/kazelo"},
             // A relative XDG_CONFIG_HOME is ignored, as an empty one.
             {{{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/u"}}, "/home/u/.config/kazelo"},
             {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/kazelo"},
             {{{"APPDATA", "/x"}}, ""},
             {{}, ""},
#endif
         }) {
        const auto lookup = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(UserSettingsFolder(lookup), c.folder) << c.folder;
    }
}

// Beside the program when its folder is writable, else the same name in the user folder.
TEST(SettingsPathTest, BesideTheProgramOrInTheUserFolder) {
    struct Case {
        const char* executable;
        bool besideWritable;
        const char* userFolder;
        const char* settings;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/opt/kazelo/kazelo", true, "/home/u/.config/kazelo", "/opt/kazelo/kazelo.ini"},
             {"/usr/bin/kazelo", false, "", "/usr/bin/kazelo.ini"},
#ifdef _WIN32
             // The user folder is joined with "\\".
             {"C:\\Program Files\\Kazelo\\Kazelo.exe", false, "C:\\AppData\\Kazelo",
              "C:\\AppData\\Kazelo\\Kazelo.ini"},
#else
             {"/usr/bin/kazelo", false, "/home/u/.config/kazelo",
              "/home/u/.config/kazelo/kazelo.ini"},
             {"/usr/bin/kazelo-dev", false, "/c/kazelo", "/c/kazelo/kazelo-dev.ini"},
#endif
         }) {
        EXPECT_EQ(ChooseSettingsPath(c.executable, c.besideWritable, c.userFolder), c.settings)
            << c.executable;
    }
}

#ifndef _WIN32
// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// An ordinary user whose program lies in a folder they cannot write (an installed package)
// keeps the settings in the user folder, reads them back from there and leaves the program's
// folder alone.
TEST(SettingsFilePermissionTest, ReadOnlyProgramFolderUsesTheUserFolder) {
    if (RunningAsRoot()) GTEST_SKIP() << "root may write to any folder";
    TempFolder folder;
    ::mkdir(folder.Path("bin").c_str(), 0755);
    const std::string exe = folder.Path("bin/kazelo");
    WriteBytes(exe, "");
    const ScopedEnv config("XDG_CONFIG_HOME", folder.Path("config"));

    EXPECT_EQ(SettingsFileFor(exe), folder.Path("bin/kazelo.ini"));
    ::chmod(folder.Path("bin").c_str(), 0555);
    const std::string path = SettingsFileFor(exe);
    EXPECT_EQ(path, folder.Path("config/kazelo/kazelo.ini"));
    SavedSettings values;
    values.pages = {1, 1, 1, 1};
    WriteSettings(path, values);
    StateSink sink;
    ReadSettings(SettingsFileFor(exe), sink);
    EXPECT_EQ(sink.state.pages, values.pages);
    ::chmod(folder.Path("bin").c_str(), 0755);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"bin", "config"}));
}
#endif

}  // namespace
}  // namespace kazelo
