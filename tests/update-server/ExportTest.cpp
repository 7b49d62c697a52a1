// orvek-update-server --export: the page tree as files, byte for byte what the server answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "PageExport.h"
#include "ServingFixture.h"
#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

// Lists regular files as paths below root with a leading slash and forward slashes, so
// root/Orvek/Update/last.htm becomes /Orvek/Update/last.htm. That is the form PageTreePaths gives,
// which lets the two sets be compared directly. Folders are not counted.
std::set<std::string> FilesBelow(const std::string& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert("/" + fs::relative(e.path(), root).generic_string());
    return out;
}

TEST(PageExport, TheToolWritesEveryPageTheServerAnswersAndNothingElse) {
    ScratchDir scratch;
    const std::string dir = scratch.path() + "/pages";
    std::string out;
    ASSERT_EQ(RunProgram({UpdateServerProgram(), "--data", std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv",
                          "--export", dir, "--last", "365"},
                         &out),
              0)
        << out;
    // Each round has two pages and last.htm is one more, so 365 rounds give 2 * 365 + 1 = 731.
    EXPECT_NE(out.find("wrote 731 pages of rounds 1 to 365 into " + dir), std::string::npos) << out;

    const UpdatePages pages = PagesUpTo(365);
    const std::vector<std::string> paths = pages.PageTreePaths();
    // Comparing whole sets catches a page that was not written as well as a file that should not
    // be there.
    EXPECT_EQ(FilesBelow(dir), std::set<std::string>(paths.begin(), paths.end()));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const PageAnswer served = Expected(pages, path);
        ASSERT_EQ(served.status, 200);
        // Comparing inside ASSERT_TRUE keeps whole pages out of the failure message; SCOPED_TRACE
        // already names the path.
        ASSERT_TRUE(TempInstall::readFile(dir + path) == served.body);
    }
    // The newest page is round 365's result page; nothing beyond it exists.
    EXPECT_TRUE(TempInstall::readFile(dir + "/Orvek/Update/last.htm") ==
                TempInstall::readFile(dir + "/Orvek/Update/365/365.htm"));
    EXPECT_FALSE(fs::exists(dir + "/Orvek/Update/366"));
}

TEST(PageExport, NeverWritesIntoAnOlderTreeAndLeavesNothingBehindOnFailure) {
    ScratchDir scratch;
    const std::string dir = scratch.path() + "/pages";
    int written = 0;
    std::string error;
    ASSERT_TRUE(ExportPageTree(PagesUpTo(300), dir, &written, &error)) << error;
    EXPECT_EQ(written, 601);

    // A second export into the same folder would leave rounds the newer pages do not have.
    EXPECT_FALSE(ExportPageTree(PagesUpTo(290), dir, &written, &error));
    EXPECT_NE(error.find("not an empty folder"), std::string::npos) << error;
    // The refused export must neither add nor remove files: still 2 * 300 + 1 = 601.
    EXPECT_EQ(FilesBelow(dir).size(), 601u);
    EXPECT_TRUE(fs::exists(dir + "/Orvek/Update/300/300s.htm"));

    // An empty folder is taken; a folder whose parent is missing gets an error and leaves
    // no half-written sibling.
    fs::create_directories(scratch.path() + "/empty");
    // The trailing slash is deliberate: the target must be recognised as the same empty folder
    // with it.
    EXPECT_TRUE(ExportPageTree(PagesUpTo(10), scratch.path() + "/empty/", &written, &error)) << error;
    EXPECT_TRUE(fs::exists(scratch.path() + "/empty/Orvek/Update/10/10s.htm"));
    EXPECT_EQ(written, 21);
    EXPECT_FALSE(ExportPageTree(PagesUpTo(10), scratch.path() + "/missing/pages", &written, &error));
    // written still held 21 from the export before, so 0 shows that the failing call itself resets
    // it.
    EXPECT_EQ(written, 0);
    std::set<std::string> entries;
    for (const auto& e : fs::directory_iterator(scratch.path())) entries.insert(e.path().filename().string());
    // A temporary sibling left by any of the exports above would show up here as a third entry.
    EXPECT_EQ(entries, (std::set<std::string>{"empty", "pages"}));

    std::string out;
    EXPECT_EQ(RunProgram(
                  {UpdateServerProgram(), "--data", std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", "--export", dir},
                  &out),
              1);
    EXPECT_NE(out.find("not an empty folder"), std::string::npos) << out;
    // Exit status 2 for --export combined with --port is distinct from the 1 of an export that was
    // refused its folder.
    EXPECT_EQ(RunProgram({UpdateServerProgram(), "--data", std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv",
                          "--export", scratch.path() + "/other", "--port", "8646"},
                         &out),
              2);
}

}  // namespace
