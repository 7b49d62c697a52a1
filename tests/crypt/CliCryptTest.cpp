// orvek-cli crypt: a relative path, an explicit key and the printed result code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "CryptTestUtil.h"
#include "support/TempInstall.h"

using namespace crypt_test;

class CryptCli : public InstallTest {};

namespace {

struct CliRun {
    int status;
    std::string out;
};

CliRun Cli(const TempInstall& install, const std::string& args) {
    // The copy in the test's install folder uses that folder and its hive; the libraries
    // are found through the program's run path.
    const std::string cmd = "cd '" + install.nativeRoot() + "' && ./orvek-cli crypt " + args + " 2>/dev/null";
    CliRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) r.out += buf;
    r.status = pclose(p);
    return r;
}

}  // namespace

TEST_F(CryptCli, CliEncryptsAndDecryptsInPlace) {
    if (!std::filesystem::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli"))
        GTEST_SKIP() << "orvek-cli not built";
    std::filesystem::copy_file(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli", install.nativeRoot() + "/orvek-cli");
    const std::string file = install.nativePath(u"note.txt");
    TempInstall::writeFile(file, "seventeen bytes!!");
    const std::string key = "0123456789abcdef0123456789abcdef";

    CliRun r = Cli(install, "encrypt note.txt --key " + key);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(TempInstall::readFile(file).size(), 32u);
    EXPECT_EQ(r.out.find(key), std::string::npos);

    r = Cli(install, "decrypt --key " + key + " note.txt");
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(TempInstall::readFile(file), "seventeen bytes!!");

    // A key of the wrong length is refused and the file stays as it is.
    r = Cli(install, "encrypt note.txt --key short");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "-1\n");
    EXPECT_EQ(TempInstall::readFile(file), "seventeen bytes!!");

    r = Cli(install, "scramble note.txt");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
}
