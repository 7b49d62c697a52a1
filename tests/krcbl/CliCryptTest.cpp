// orvek-cli crypt: a relative path, an explicit key and the printed result code.
#include <gtest/gtest.h>

#include <filesystem>

#include "CryptTestUtil.h"
#include "support/TempInstall.h"

using namespace crypt_test;

class CryptCli : public InstallTest {};

namespace {

TempInstall::CliResult Cli(const TempInstall& install, const std::string& args) {
    return install.runCli("crypt " + args);
}

}  // namespace

TEST_F(CryptCli, CliEncryptsAndDecryptsInPlace) {
    if (!std::filesystem::exists(std::string(ORVEK_INSTALL_DIR) + "/orvek-cli")) GTEST_SKIP() << "orvek-cli not built";
    install.installCli();
    const std::string file = install.nativePath(u"note.txt");
    TempInstall::writeFile(file, "seventeen bytes!!");
    const std::string key = "0123456789abcdef0123456789abcdef";

    TempInstall::CliResult r = Cli(install, "encrypt note.txt --key " + key);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(TempInstall::readFile(file).size(), 32u);
    EXPECT_EQ(r.out.find(key), std::string::npos);

    r = Cli(install, "decrypt --key " + key + " note.txt");
    EXPECT_EQ(r.out, "0\n");
    EXPECT_EQ(TempInstall::readFile(file), "seventeen bytes!!");

    // A key of the wrong length is refused and the file stays as it is.
    r = Cli(install, "encrypt note.txt --key short");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "-1\n");
    EXPECT_EQ(TempInstall::readFile(file), "seventeen bytes!!");

    r = Cli(install, "scramble note.txt");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}
