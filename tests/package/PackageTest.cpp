// The Debian package, built by CPack from this build and unpacked into a temporary root
// (never installed): run from there, the programs keep every user's data in that user's
// data folder, laid out from the package at the first start and never overwritten by a
// newer package.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Every path below root with its size and modification time.
std::map<std::string, std::string> Listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        out[fs::relative(e.path(), root).string()] = std::to_string(st.st_size) + "@" +
                                                     std::to_string(st.st_mtim.tv_sec) + "." +
                                                     std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (ORVEK_SANITIZED_BUILD) return;
        std::string tmpl = (fs::temp_directory_path() / "orvek-package-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        workDir_ = tmpl;
        const ShellRun r =
            RunShellJoined(std::string("cd ") + Quote(workDir_) + " && " + Quote(ORVEK_CPACK) + " --config " +
                           Quote(ORVEK_CPACK_CONFIG) + " -G DEB -B " + Quote(workDir_ + "/out"));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        for (const auto& e : fs::directory_iterator(workDir_ + "/out"))
            if (e.path().extension() == ".deb") deb_ = e.path().string();
        ASSERT_FALSE(deb_.empty()) << r.out;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!workDir_.empty()) fs::remove_all(workDir_, ec);
    }
    void SetUp() override {
        if (ORVEK_SANITIZED_BUILD) GTEST_SKIP() << "the package is built from the normal build only";
        ASSERT_FALSE(deb_.empty());
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(workDir_) / name;
        root = dir / "root";
        fs::create_directories(root);
        const ShellRun r = RunShellJoined("dpkg-deb -x " + Quote(deb_) + " " + Quote(root.string()));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        copy = root / "usr/share/orvek/install";
    }

    // orvek-cli of the unpacked package as the user with that home folder; env adds
    // settings such as XDG_DATA_HOME.
    ShellRun Cli(const fs::path& home, const std::string& args, const std::string& env = "") const {
        return RunShellJoined("cd / && env -u XDG_DATA_HOME -u ORVEK_REGISTRY HOME=" + Quote(home.string()) + " " +
                              env + " " + Quote((root / "usr/bin/orvek-cli").string()) + " " + args);
    }
    static std::string Read(const fs::path& p) { return TempInstall::readFile(p.string()); }

    static std::string workDir_, deb_;
    fs::path dir, root, copy;
};
std::string PackageTest::workDir_, PackageTest::deb_;

TEST_F(PackageTest, LaysOutTheUsersFolderAtTheFirstStartAndRunsFromItAfterwards) {
    const auto packageBefore = Listing(root);
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const fs::path folder = home / ".local/share/orvek";

    ShellRun r = Cli(home, "status");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("install folder\t" + folder.string() + "/\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("hive file\t" + (folder / "registry.db").string() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CurRound\t359\n"), std::string::npos) << r.out;
    std::vector<std::string> files = {"Data/System/stcs.lif", "Data/System/info.lif", "Data/System/infod.lif",
                                      "Skins/default_qvga.skn", "Skins/default_vga.skn"};
    // the button pictures beside the skin archives
    for (const char* button : {"details_prev", "details_next", "manager_prev", "manager_today", "manager_next"})
        for (const char* screen : {"_qvga.png", "_vga.png"}) files.push_back(std::string("Skins/") + button + screen);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(folder / file));
        EXPECT_TRUE(Read(folder / file) == Read(copy / file));
    }

    // The second start reuses the folder: what the user saved is there, nothing is copied again.
    ASSERT_EQ(Cli(home, "save 2026-12-19 3 11 19 27 35 43").exitCode, 0);
    const auto userBefore = Listing(folder / "Data/System");
    r = Cli(home, "day 2026-12-19");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("03 11 19 27 35 43"), std::string::npos) << r.out;
    EXPECT_EQ(Listing(folder / "Data/System"), userBefore);

    // Another user, or a user with their own XDG_DATA_HOME, gets a folder of their own.
    const fs::path xdg = dir / "xdg";
    r = Cli(home, "status", "XDG_DATA_HOME=" + Quote(xdg.string()));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("install folder\t" + (xdg / "orvek").string() + "/\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(xdg / "orvek/Data/System/stcs.lif"));
    const fs::path other = dir / "other-home";
    fs::create_directories(other);
    r = Cli(other, "day 2026-12-19");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find("03 11 19 27 35 43"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(other / ".local/share/orvek/registry.db"));

    // The QR decoder, which no start loads, is found in the package at the first picture.
    const std::string picture = (dir / "ticket.png").string();
    ASSERT_EQ(RunShellJoined(Quote(ORVEK_QRENCODE) + " -s 6 -m 4 -o " + Quote(picture) +
                             " 'https://x.invalid/?v=0359m0102030405061'")
                  .exitCode,
              0);
    r = Cli(home, "ticket --dry-run " + Quote(picture));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("m\t01 02 03 04 05 06\t"), std::string::npos) << r.out;

    // The package itself is never written.
    EXPECT_EQ(Listing(root), packageBefore);
}

TEST_F(PackageTest, ANewerPackageOnlyAddsWhatTheUserDoesNotHave) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const fs::path folder = home / ".local/share/orvek";
    ASSERT_EQ(Cli(home, "status").exitCode, 0);
    ASSERT_EQ(Cli(home, "save 2026-12-19 3 11 19 27 35 43").exitCode, 0);
    ASSERT_EQ(Cli(home, "reg add \\\\SOFTWARE\\\\Kestrun\\\\Orvek\\\\Options\\\\Log LogLvl dword 3").exitCode, 0);
    const std::string history = Read(folder / "Data/System/stcs.lif");
    const std::string info = Read(folder / "Data/System/info.lif");

    // The newer package ships rounds 1 to 400 and a further skin archive.
    const ShellRun made = RunShellJoined(Quote(std::string(ORVEK_TOOLS_DIR) + "/orvek-mkhistory") + " --csv " +
                                         Quote(std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv") + " --out " +
                                         Quote((copy / "Data/System").string()) + " --to 400");
    ASSERT_EQ(made.exitCode, 0) << made.out;
    ASSERT_NE(Read(copy / "Data/System/stcs.lif"), history);
    fs::copy_file(copy / "Skins/default_vga.skn", copy / "Skins/extra_vga.skn");

    const ShellRun r = Cli(home, "status");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("CurRound\t359\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("LogLvl\t3\n"), std::string::npos) << r.out;
    EXPECT_TRUE(Read(folder / "Data/System/stcs.lif") == history);
    EXPECT_TRUE(Read(folder / "Data/System/info.lif") == info);
    EXPECT_NE(Cli(home, "day 2026-12-19").out.find("03 11 19 27 35 43"), std::string::npos);
    EXPECT_TRUE(Read(folder / "Skins/extra_vga.skn") == Read(copy / "Skins/extra_vga.skn"));
    for (const auto& e : fs::recursive_directory_iterator(folder))
        EXPECT_EQ(e.path().string().find(".part-"), std::string::npos) << e.path();
}

TEST_F(PackageTest, AMissingPackageCopyIsReportedAndNothingIsLaidOut) {
    fs::remove_all(copy);
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const ShellRun r = Cli(home, "status");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("orvek-cli: the package's data folder"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(home / ".local"));
}

TEST_F(PackageTest, DependsOnWhatTheProgramsLinkAndWhatTheyLoadAtRunTime) {
    const ShellRun r = RunShellJoined("dpkg-deb -f " + Quote(deb_) + " Depends");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::set<std::string> names;
    std::istringstream list(r.out);
    for (std::string item; std::getline(list, item, ',');) {
        const std::size_t start = item.find_first_not_of(" \n");
        if (start == std::string::npos) continue;
        names.insert(item.substr(start, item.find_first_of(" \n(", start) - start));
    }
    // Linked (found by dpkg-shlibdeps), then loaded without being linked: the platform
    // plugins, the fonts, Qt's Korean texts, libcurl, which the HTTP client opens at its first
    // request, libcrypto (in libssl3), which the encryption opens at its first cipher, and the
    // certificates the HTTPS requests are checked against.
    for (const char* needed : {"libqt6widgets6", "libsqlite3-0", "libssl3", "libzxing2", "qt6-qpa-plugins",
                               "fonts-nanum", "qt6-translations-l10n", "libcurl4", "ca-certificates"})
        EXPECT_TRUE(names.count(needed)) << needed << " missing from: " << r.out;
}

TEST_F(PackageTest, LintianAndTheDesktopEntryCheckFindNothing) {
    // Info and experimental tags are no failures; the one warning the package accepts is
    // overridden, with its reason, in packaging/lintian-overrides.
    ShellRun r = RunShellJoined("lintian --fail-on error,warning " + Quote(deb_));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = RunShellJoined("desktop-file-validate " + Quote((root / "usr/share/applications/orvek.desktop").string()));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

}  // namespace
