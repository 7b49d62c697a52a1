// The fixed-record file and the history readers on real files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <cstring>

#include "platform/CodePage.h"
#include "store/DrawFiles.h"
#include "store/FixedRecordFile.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Three records of four bytes: "AAAA", "BBBB", "CCCC".
std::string Records(const std::string& letters) {
    std::string s;
    for (char c : letters) s.append(4, c);
    return s;
}

// Path() and Native() name the same file in two notations: the device path goes to the code under
// test, the native one to std::filesystem and the TempInstall helpers. Their defaults have to stay
// equal, or the tests would prepare one file and open another.
class FixedRecordFileTest : public InstallTest {
protected:
    std::u16string Path(std::u16string_view name = u"Data\\File\\r.bin") { return install.devicePath(name); }
    std::string Native(std::u16string_view name = u"Data\\File\\r.bin") { return install.nativePath(name); }
};

}  // namespace

TEST_F(FixedRecordFileTest, OpenCreatesFoldersAndEmptyFile) {
    const std::u16string path = Path(u"Data\\A\\B\\C\\new.bin");
    CFixedRecordFile file(path, 1234);  // a stale size: the created file is empty
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.GetFileSize(), 0);
    EXPECT_TRUE(fs::is_regular_file(Native(u"Data\\A\\B\\C\\new.bin")));
    EXPECT_EQ(fs::file_size(Native(u"Data\\A\\B\\C\\new.bin")), 0u);
    // The bounds come from the size set on opening, so even one byte at index 0 lies past the end.
    char b;
    EXPECT_FALSE(file.ReadRecord(&b, 0, 1));
}

// The object works with a size it was given and maintains itself, which need not equal the length
// on disk. The test follows both through a write past the end and an append.
TEST_F(FixedRecordFileTest, ReadsWritesAndAppendsByRecord) {
    TempInstall::writeFile(Native(), Records("ABC"));
    CFixedRecordFile file(Path(), 12);
    ASSERT_TRUE(file.Open());
    // The fifth byte stays zero and ends the string for EXPECT_STREQ; the reads fill four bytes at
    // most.
    char rec[5] = {};
    ASSERT_TRUE(file.ReadRecord(rec, 2, 4));
    EXPECT_STREQ(rec, "CCCC");
    // Record 3 would start at byte 12, which is the recorded size.
    EXPECT_FALSE(file.ReadRecord(rec, 3, 4)) << "record n of an n-record file";
    // ReadAt takes a byte offset where ReadRecord takes an index: bytes 2 to 5 straddle the first
    // two records.
    ASSERT_TRUE(file.ReadAt(rec, 2, 4));
    EXPECT_STREQ(rec, "AABB");
    EXPECT_FALSE(file.ReadAt(rec, 10, 4)) << "runs past the end";

    // Beyond the end: the file grows, the bookkeeping does not.
    ASSERT_TRUE(file.WriteRecord("DDDD", 4, 4));
    EXPECT_EQ(file.GetFileSize(), 12);
    // The append goes to the real end at byte 20, not to the recorded size, and then adds its 2
    // bytes to the 12. Disk and bookkeeping now stand at 22 and 14.
    ASSERT_TRUE(file.AppendData("EE", 2));
    EXPECT_EQ(file.GetFileSize(), 14);
    file.Close();
    EXPECT_EQ(TempInstall::readFile(Native()), Records("ABC") + std::string(4, '\0') + "DDDDEE");

    // Reopening keeps path and size.
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.ReadRecord(rec, 0, 4));
    EXPECT_STREQ(rec, "AAAA");
    // Still 14 with 22 bytes on disk: opening an existing file does not measure it again.
    EXPECT_EQ(file.GetFileSize(), 14);
}

// In each case the file shrinks by exactly one record. With 14 bytes, deleting index 1 keeps 4
// bytes and moves 6 up; deleting index 2 also ends at 10 bytes, but only the first 8 are carried
// over.
TEST_F(FixedRecordFileTest, DeleteRecordLeavesTheOthersInOrder) {
    struct Case {
        std::string before;
        int index;
        std::string after;
    } cases[] = {
        {Records("ABC"), 0, Records("BC")},
        {Records("ABC"), 1, Records("AC")},
        {Records("ABC"), 2, Records("AB")},
        {Records("A"), 0, ""},
        // A trailing partial record moves up behind a middle record; behind the last whole
        // record it is not carried over and the file ends in zeros instead.
        {Records("ABC") + "xy", 1, Records("AC") + "xy"},
        {Records("ABC") + "xy", 2, Records("AB") + std::string(2, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " - " + std::to_string(c.index));
        TempInstall::writeFile(Native(), c.before);
        // The size passed in has to match the file, partial record included; the last case of the
        // next test shows what a larger one does.
        CFixedRecordFile file(Path(), static_cast<LONG>(c.before.size()));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.DeleteRecord(c.index, 4));
        EXPECT_EQ(file.GetFileSize(), static_cast<LONG>(c.after.size()));
        file.Close();
        EXPECT_EQ(TempInstall::readFile(Native()), c.after);
        // The new content is built in a sibling file with this suffix; after success none may be
        // left behind.
        EXPECT_FALSE(fs::exists(Native() + ".new"));
    }
}

// Three different causes of failure: an index outside the file, a replacement that cannot be
// written, and a recorded size the file does not have. The bytes on disk are compared after the
// second and third, each time once the object is gone.
TEST_F(FixedRecordFileTest, FailedDeleteKeepsTheOldFileWhole) {
    TempInstall::writeFile(Native(), Records("ABC"));
    {
        CFixedRecordFile file(Path(), 12);
        ASSERT_TRUE(file.Open());
        EXPECT_FALSE(file.DeleteRecord(3, 4)) << "no such record";
        EXPECT_FALSE(file.DeleteRecord(-1, 4));
        EXPECT_EQ(file.GetFileSize(), 12);
    }
    // The new content cannot be written (its sibling name is taken by a folder).
    fs::create_directories(Native() + ".new");
    {
        CFixedRecordFile file(Path(), 12);
        ASSERT_TRUE(file.Open());
        EXPECT_FALSE(file.DeleteRecord(1, 4));
        // The recorded size drops only after the replacement succeeded, so the object still
        // describes the old file.
        EXPECT_EQ(file.GetFileSize(), 12);
    }
    EXPECT_EQ(TempInstall::readFile(Native()), Records("ABC"));
    // Without this the next case would fail because of the folder, not because of the size.
    fs::remove(Native() + ".new");
    // The size the caller passed is larger than the file: the read fails, nothing changes.
    {
        CFixedRecordFile file(Path(), 16);
        ASSERT_TRUE(file.Open());
        EXPECT_FALSE(file.DeleteRecord(0, 4));
    }
    EXPECT_EQ(TempInstall::readFile(Native()), Records("ABC"));
}

// ---- the history readers ------------------------------------------------------------------

class DrawFilesTest : public InstallTest {};

// The file kinds run in threes, .lif, .tmp and .bak, each in the order stcs, info, infod; the last
// kind in both tables is the folder itself, without a closing backslash. The tails are joined
// directly, so the install path has to end in one.
TEST_F(DrawFilesTest, PathsOfEveryKind) {
    const std::u16string base = install.installPath();
    const std::pair<int, const char16_t*> data[] = {
        {1, u"Data\\System\\stcs.lif"}, {2, u"Data\\System\\info.lif"}, {3, u"Data\\System\\infod.lif"},
        {4, u"Data\\System\\stcs.tmp"}, {5, u"Data\\System\\info.tmp"}, {6, u"Data\\System\\infod.tmp"},
        {7, u"Data\\System\\stcs.bak"}, {8, u"Data\\System\\info.bak"}, {9, u"Data\\System\\infod.bak"},
        {10, u"Data\\System"},
    };
    std::u16string path;
    for (auto [kind, tail] : data) {
        ASSERT_TRUE(GetDataFilePath(static_cast<DataPathKind>(kind), &path));
        EXPECT_EQ(path, base + tail);
    }
    const std::pair<int, const char16_t*> temp[] = {{1, u"Temp\\tmp.ltf"}, {2, u"Temp\\tmpd.ltf"}, {3, u"Temp"}};
    for (auto [kind, tail] : temp) {
        ASSERT_TRUE(GetTempFilePath(static_cast<TempPathKind>(kind), &path));
        EXPECT_EQ(path, base + tail);
    }
    for (int bad : {0, 11, -1}) {
        // Filled beforehand, so the empty result shows that a refused kind clears the output.
        path = u"x";
        EXPECT_FALSE(GetDataFilePath(static_cast<DataPathKind>(bad), &path));
        EXPECT_TRUE(path.empty());
    }
    for (int bad : {0, 4}) {
        path = u"x";
        EXPECT_FALSE(GetTempFilePath(static_cast<TempPathKind>(bad), &path));
        EXPECT_TRUE(path.empty());
    }
}

TEST_F(DrawFilesTest, ReadersOnTheShippedHistory) {
    install.installShippedHistory();
    DrawRecord rec;
    ASSERT_TRUE(ReadDrawRecord(1, &rec));
    EXPECT_EQ(rec.round, 1);
    EXPECT_EQ(rec.numbers.numbers[0], 10);

    install.clearLog();
    // The shipped files end with round 359, so 360 is the first one missing. The record still
    // holds round 1 from the read above, which makes the clearing visible.
    ASSERT_FALSE(ReadDrawRecord(360, &rec));
    EXPECT_EQ(rec.round, 0) << "a failed read leaves a cleared record";
    const std::u16string info = install.devicePath(u"Data\\System\\info.lif");
    EXPECT_NE(install.readLog().find("Orvek정보파일 읽기에 실패했습니다.[파일경로:" + platform::ToUtf8(info) + "]"),
              std::string::npos)
        << install.readLog();

    // Before the first detail round nothing is read: all zero even without the file.
    fs::remove(install.nativePath(u"Data\\System\\infod.lif"));
    DrawDetailRecord detail;
    // A non-zero pattern, so the zeros compared below can only come from the call.
    std::memset(&detail, 0x55, sizeof detail);
    ASSERT_TRUE(ReadDrawDetailRecord(261, &detail));
    // Opening would have created the file, as it does for the other two in the missing-file test;
    // its absence shows that round 261 was answered without opening it.
    EXPECT_FALSE(fs::exists(install.nativePath(u"Data\\System\\infod.lif")));
    const DrawDetailRecord zero{};
    EXPECT_EQ(0, std::memcmp(&detail, &zero, sizeof detail));
    for (const StoreEntry& e : detail.entries) EXPECT_FALSE(IsStoreEntryInUse(e));
}

TEST_F(DrawFilesTest, DetailRoundsStartAt262) {
    // Two detail records: round 262 names a store, round 263 does not.
    DrawDetailRecord first{};
    SetFixedText(first.entries[0].name, u"행운복권방");
    SetFixedText(first.entries[0].kind, u"자동");
    SetFixedText(first.entries[0].address, u"서울 종로구 1-1");
    // Both records start as zeros and only the first is filled, so round 263 exists without a
    // store.
    std::string bytes(2 * kDrawDetailRecordSize, '\0');
    SerializeDrawDetailRecord(first, reinterpret_cast<std::uint8_t*>(bytes.data()));
    TempInstall::writeFile(install.nativePath(u"Data\\System\\infod.lif"), bytes);

    DrawDetailRecord rec;
    ASSERT_TRUE(ReadDrawDetailRecord(262, &rec));
    EXPECT_EQ(FixedText(rec.entries[0].name), u"행운복권방");
    EXPECT_EQ(FixedText(rec.entries[0].address), u"서울 종로구 1-1");
    EXPECT_TRUE(IsStoreEntryInUse(rec.entries[0]));
    EXPECT_FALSE(IsStoreEntryInUse(rec.entries[1]));
    // A round without stores is still a successful read; only 264, whose record would start at the
    // end of the file, fails.
    ASSERT_TRUE(ReadDrawDetailRecord(263, &rec));
    EXPECT_FALSE(IsStoreEntryInUse(rec.entries[0]));
    EXPECT_FALSE(ReadDrawDetailRecord(264, &rec));
}

TEST_F(DrawFilesTest, MissingFilesAreCreatedEmptyAndTheReadFails) {
    DrawRecord rec;
    install.clearLog();
    // Opening creates the file and the read then fails on its zero length, so a missing file ends
    // like a missing record.
    EXPECT_FALSE(ReadDrawRecord(1, &rec));
    EXPECT_TRUE(fs::exists(install.nativePath(u"Data\\System\\info.lif")));
    EXPECT_NE(install.readLog().find("Orvek정보파일 읽기에 실패했습니다."), std::string::npos);

    // Three entries beforehand, so the empty vector shows that a failed load drops old content.
    std::vector<StatisticsInfo> infos(3);
    EXPECT_FALSE(LoadStatisticsInfo(&infos));
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(fs::exists(install.nativePath(u"Data\\System\\stcs.lif")));
}

TEST_F(DrawFilesTest, StatisticsIgnoreATrailingPartialRecord) {
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        // The first number runs from 1 to 10 and serves as the record's mark, so order and count
        // can both be checked after loading.
        StatisticsInfo s{{std::uint16_t(i + 1), 11, 12, 13, 14, 15}, 45};
        std::uint8_t b[14];
        SerializeStatisticsInfo(s, b);
        bytes.append(reinterpret_cast<char*>(b), 14);
    }
    // The explicit length is needed because the second byte is zero. 142 bytes are ten records of
    // 14 and 2 bytes over, which the loader must drop without failing.
    bytes.append("\x07\x00", 2);  // 142 bytes
    TempInstall::writeFile(install.nativePath(u"Data\\System\\stcs.lif"), bytes);
    std::vector<StatisticsInfo> infos;
    ASSERT_TRUE(LoadStatisticsInfo(&infos));
    ASSERT_EQ(infos.size(), 10u);
    EXPECT_EQ(infos[0].numbers[0], 1);
    EXPECT_EQ(infos[9].numbers[0], 10);
    EXPECT_EQ(infos[9].bonus, 45);
}
