// The search window's recent entries and favourites in the settings file: a section of their
// own, read from files of any age and written whole at exit, everything else kept.
#include "settings/search_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/kazelo_settings.h"
#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "tests/settings/temp_folder.h"

namespace kazelo {
namespace {

using test::TempFolder;
using test::WriteBytes;

constexpr int kPages[4] = {3, 2, 3, 3};

std::string ReadBytes(const std::string& path) {
    return test::ReadBytes(path).value_or("(unreadable)");
}

class ListsSink : public SettingsSink {
  public:
    int PageCount(int control) const override { return kPages[control]; }
    void ApplyLeft(int) override {}
    void ApplyTop(int) override {}
    void ApplyHeight(int) override {}
    void ApplyPlacedAt(bool) override {}
    void ApplyPage(int, int) override {}
    void ApplyShiftJis(bool) override {}
    void ApplyTagDoc(bool) override {}
    void ApplyColor(int, int) override {}
    void ApplyEasyFocus(int) override {}
    void ApplySearchLists(const SearchLists& lists) override {
        applied = lists;
        ++calls;
    }
    SearchLists applied;
    int calls = 0;
};

SearchLists Read(const std::string& path) {
    ListsSink sink;
    ReadSettings(path, sink);
    return sink.applied;
}

std::vector<std::string> Numbered(const char* prefix, int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

// A file of an earlier Kazelo: no section, nothing applied but empty lists; written back with
// empty lists it gains no section, and with lists it gains the section at its end while every
// byte before stays.
TEST(SearchLists, OldFileWithoutTheSection) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    const std::string old =
        "[POSITION]\r\nleft=10\r\ntop=20\r\nheight=400\r\n[PASTEKEYS]\r\nxterm = Shift+Insert\r\n"
        "; a comment\r\n[OTHER]\r\nkey=value\r\n";
    WriteBytes(path, old);
    EXPECT_EQ(Read(path), SearchLists{});

    SavedSettings values;
    values.left = 10;
    values.top = 20;
    values.height = 400;
    WriteSettings(path, values);
    const std::string plain = ReadBytes(path);
    EXPECT_EQ(plain.find("[SEARCH]"), std::string::npos) << plain;

    values.search = {{"pictogram F89F", "tag 81"}, {"symbol 819A"}};
    WriteSettings(path, values);
    const std::string written = ReadBytes(path);
    EXPECT_EQ(written.substr(0, plain.size()), plain);
    EXPECT_EQ(written.substr(plain.size()),
              "[SEARCH]\r\nrecent1=pictogram F89F\r\nrecent2=tag 81\r\nfavorite1=symbol 819A\r\n");
    EXPECT_EQ(Read(path), values.search);
}

// Full lists go through the file as they are; more than twenty recents keep the first twenty.
TEST(SearchLists, FullListsRoundTrip) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    SavedSettings values;
    values.search = {Numbered("tag ", 20), Numbered("symbol 81", 30)};
    WriteSettings(path, values);
    EXPECT_EQ(Read(path), values.search);

    values.search.recents = Numbered("tag ", 25);
    WriteSettings(path, values);
    const SearchLists read = Read(path);
    EXPECT_EQ(read.recents, Numbered("tag ", 20));
    EXPECT_EQ(read.favourites, values.search.favourites);
    EXPECT_EQ(ReadBytes(path).find("recent21"), std::string::npos);
}

// The section is Kazelo's own and written whole: lists that shrank leave no stale key behind,
// and the sections around it keep their lines.
TEST(SearchLists, WrittenWholeBetweenOtherSections) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    WriteBytes(
        path,
        "[SEARCH]\r\nrecent1=tag 1\r\nrecent2=tag 2\r\nfavorite1=tag 3\r\nfavorite2=tag 4\r\n"
        "; user's note\r\n\r\n[PASTEKEYS]\r\nkonsole = Shift+Insert\r\n");
    SavedSettings values;
    values.search = {{"tag 9"}, {}};
    WriteSettings(path, values);
    const std::string written = ReadBytes(path);
    EXPECT_NE(
        written.find("[SEARCH]\r\nrecent1=tag 9\r\n\r\n[PASTEKEYS]\r\nkonsole = Shift+Insert\r\n"),
        std::string::npos)
        << written;
    EXPECT_EQ(written.find("tag 2"), std::string::npos);
    EXPECT_EQ(written.find("favorite"), std::string::npos);
    EXPECT_EQ(Read(path), values.search);

    // Both lists empty: the section stays, empty, so that the file says the lists were cleared.
    values.search = {};
    WriteSettings(path, values);
    EXPECT_NE(ReadBytes(path).find("[SEARCH]\r\n\r\n[PASTEKEYS]"), std::string::npos);
    EXPECT_EQ(Read(path), SearchLists{});
}

// Earlier versions write only their keys (WriteProfileEntries without sections): the section
// goes through them untouched.
TEST(SearchLists, EarlierWritersKeepTheSection) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    const std::string section = "[SEARCH]\r\nrecent1=tag 81\r\nfavorite1=symbol 819A\r\n";
    WriteBytes(path, "[POSITION]\r\nleft=1\r\n" + section);
    const ProfileEntry entry{"POSITION", "left", "2"};
    ASSERT_TRUE(WriteProfileEntries(path, {&entry, 1}));
    EXPECT_EQ(ReadBytes(path), "[POSITION]\r\nleft=2\r\n" + section);
}

TEST(SearchLists, BadLinesAreSkipped) {
    const ProfileText file(
        "[search]\n"
        "recent2 = tag 2\n"  // numbers give the order, not the lines
        "RECENT1=tag 1\n"    // names without regard to case
        "recent3\n"          // no "="
        "recent4=\n"         // empty value
        "recent0=tag 0\n"    // numbers start at 1
        "recent05=tag 5\n"   // no leading zero
        "recentx=tag x\n"
        "recent-1=tag -1\n"
        "recent99999999999=tag big\n"
        "recent2=tag again\n"  // a number twice: the first counts
        "recents1=tag s\n"
        "favorite=tag f\n"
        "favourite1=tag f1\n"  // another spelling is another key
        "other=1\n"
        "; favorite1=tag c\n"  // a comment
        "favorite10=tag 10\n"
        "  favorite3 = tag 3  \n"
        "[OTHER]\n"
        "favorite1=tag o\n");
    const SearchLists lists = ReadSearchLists(file);
    EXPECT_EQ(lists.recents, (std::vector<std::string>{"tag 1", "tag 2"}));
    EXPECT_EQ(lists.favourites, (std::vector<std::string>{"tag 3", "tag 10"}));
}

TEST(SearchLists, ReadOnceFromEveryFile) {
    TempFolder folder;
    const std::string path = folder.Path("kazelo.ini");
    ListsSink sink;
    ReadSettings(path, sink);  // no file: defaults only, the lists untouched
    EXPECT_EQ(sink.calls, 0);
    WriteBytes(path, "[SEARCH]\nrecent1=tag 81\n");
    ReadSettings(path, sink);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.applied.recents, std::vector<std::string>{"tag 81"});
}

TEST(ProfileTextReplaceSection, KeepsHeaderAndNeighbours) {
    ProfileText text("[A]\nx=1\n[S]\nold=1\n; note\n\n\n[B]\ny=2");
    text.ReplaceSection("s", {"new=1", "new=2"});
    EXPECT_EQ(text.Bytes(), "[A]\nx=1\n[S]\nnew=1\r\nnew=2\r\n\n\n[B]\ny=2");
    text.ReplaceSection("S", {});
    EXPECT_EQ(text.Bytes(), "[A]\nx=1\n[S]\n\n\n[B]\ny=2");

    ProfileText last("[A]\nx=1");  // a last line without its end
    last.ReplaceSection("S", {});
    EXPECT_EQ(last.Bytes(), "[A]\nx=1");
    last.ReplaceSection("S", {"k=v"});
    EXPECT_EQ(last.Bytes(), "[A]\nx=1\r\n[S]\r\nk=v\r\n");

    EXPECT_THROW(last.ReplaceSection("S", {"a\nb"}), std::invalid_argument);
    EXPECT_THROW(last.ReplaceSection("S", {"[T]"}), std::invalid_argument);
    EXPECT_THROW(last.ReplaceSection("S]", {"k=v"}), std::invalid_argument);
}

}  // namespace
}  // namespace kazelo
