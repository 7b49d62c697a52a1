// Encrypting and decrypting files in place: sizes, the zero-fill cut, keys, and what is
// left on disk when something fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "CryptTestUtil.h"
#include "KRCBL.h"
#include "support/TempInstall.h"

using namespace crypt_test;

namespace {

// Encrypts and decrypts real files in a temporary install and checks bytes, return codes and
// leftovers. A test writes a file by its Linux path, hands the device path of the same file to the
// KB_ call and reads the result back. Output goes to a working file, the input's name plus ".kst",
// which is then renamed over the input; failure tests therefore check that the input is unchanged
// and the working file is gone. Failures come from a lowered file size limit or from the path in
// FailRenameTarget(), and both affect the whole process until they are lifted.
class FileCrypt : public InstallTest {
protected:
    std::string native(const char16_t* name = u"data.bin") const { return install.nativePath(name); }
    std::u16string device(const char16_t* name = u"data.bin") const { return install.devicePath(name); }
    void put(const std::string& bytes, const char16_t* name = u"data.bin") const {
        TempInstall::writeFile(native(name), bytes);
    }
    std::string get(const char16_t* name = u"data.bin") const { return TempInstall::readFile(native(name)); }
};

// Limits the size of files this process may write, so a write part-way fails (EFBIG).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while an ignored signal lets the write return an error.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        // The hard limit stays as it was, because an unprivileged process could not raise it again
        // in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so no write can meet the low limit with the old signal action
        // in place.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

// Works on its own copy, so the caller's text keeps its byte. The position must lie inside the
// text.
std::string WithZero(std::string s, std::size_t at) {
    s[at] = '\0';
    return s;
}

}  // namespace

TEST_F(FileCrypt, RoundTripSizesAndZeroFillCut) {
    struct Case {
        const char* name;
        std::string plain;
        std::size_t cipherSize;
        std::string decrypted;
    };
    const std::string a17(17, 'A');
    // 3088 bytes is already a multiple of 16, so no fill is added. Offset 3065 falls in the last
    // block of the first 3072-byte chunk, where a cut applied to each chunk would show.
    const std::string twoChunks = NonZeroBytes(3072 + 16, 7);
    const Case cases[] = {
        {"17 bytes fill to 32 and come back", a17, 32, a17},
        {"one block stays one block", NonZeroBytes(16), 16, NonZeroBytes(16)},
        {"one byte over a chunk", NonZeroBytes(3073, 3), 3072 + 16, NonZeroBytes(3073, 3)},
        {"a last block starting with zero stays whole", std::string(16, '\0'), 16, std::string(16, '\0')},
        {"a zero inside the final block cuts it", std::string("ABC\0DEF", 7), 16, "ABC"},
        // Only the end of the file carries fill; a zero near the end of an earlier
        // chunk is data and must survive.
        {"a zero at the end of an earlier chunk is kept", WithZero(twoChunks, 3065), 3088, WithZero(twoChunks, 3065)},
    };
    // Sizes round up to 16: 17 bytes become 32, and decryption drops the 15 fill bytes again. The
    // cut is made at the first zero of the final block, so "ABC\0DEF" comes back as "ABC", but a
    // final block that begins with zero is kept whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.plain);
        ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
        const std::string cipher = get();
        EXPECT_EQ(cipher.size(), c.cipherSize);
        EXPECT_NE(cipher.substr(0, 16), c.plain.substr(0, 16));
        EXPECT_FALSE(Exists(native() + ".kst"));
        ASSERT_EQ(KB_DecryptFile(device().c_str(), ""), 0);
        EXPECT_EQ(get(), c.decrypted);
    }
}

TEST_F(FileCrypt, PartialFinalBlockWritesOnlyItsBytes) {
    put(std::string(32, 'A'));
    ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
    // Leaves one whole cipher block and 4 stray bytes. The first block must decrypt to 16 letters;
    // the content of the rest is not fixed and a zero in it may shorten the output, hence a range
    // of 16 to 20 bytes.
    put(get().substr(0, 20));
    ASSERT_EQ(KB_DecryptFile(device().c_str(), ""), 0);
    const std::string out = get();
    EXPECT_EQ(out.substr(0, 16), std::string(16, 'A'));
    EXPECT_GE(out.size(), 16u);
    EXPECT_LE(out.size(), 20u);
}

TEST_F(FileCrypt, EmptyAndMissingFiles) {
    put("");
    // An empty file has its own result, 1, apart from the -1 for a missing file.
    EXPECT_EQ(KB_EncryptFile(device().c_str(), ""), 1);
    EXPECT_EQ(KB_DecryptFile(device().c_str(), ""), 1);
    EXPECT_EQ(get(), "");
    EXPECT_FALSE(Exists(native() + ".kst"));

    EXPECT_EQ(KB_EncryptFile(device(u"missing.bin").c_str(), ""), -1);
    EXPECT_EQ(KB_DecryptFile(device(u"missing.bin").c_str(), ""), -1);
    EXPECT_FALSE(Exists(native(u"missing.bin")));
    EXPECT_FALSE(Exists(native(u"missing.bin") + ".kst"));
    // A folder is no file to encrypt.
    EXPECT_EQ(KB_EncryptFile(install.devicePath(u"Log").c_str(), ""), -1);
}

TEST_F(FileCrypt, KeysOfOtherLengthsAreRefused) {
    const std::string plain = NonZeroBytes(40);
    put(plain);
    // The accepted lengths are 16, 24 and 32 bytes, so the list holds neighbours of each. Longer
    // keys are not cut down and shorter ones are not filled up.
    for (std::size_t n : {1u, 15u, 17u, 20u, 23u, 25u, 31u, 33u, 64u}) {
        const std::string key(n, 'k');
        EXPECT_EQ(KB_EncryptFile(device().c_str(), key.c_str()), -1) << n;
        EXPECT_EQ(KB_DecryptFile(device().c_str(), key.c_str()), -1) << n;
    }
    // The file was never encrypted in any of the rounds, which shows that the key is checked
    // before the data is replaced.
    EXPECT_EQ(get(), plain);
    EXPECT_FALSE(Exists(native() + ".kst"));

    // A configured default key of the wrong length is refused the same way.
    ScopedEnv env("ORVEK_CIPHER_KEY16", "tooshort");
    EXPECT_EQ(KB_EncryptFile(device().c_str(), ""), -1);
    EXPECT_EQ(KB_WrapEncryptFile(device().c_str()), -1);
    EXPECT_EQ(get(), plain);
}

TEST_F(FileCrypt, KeysSelectTheCipher) {
    const std::string plain = NonZeroBytes(100);
    put(plain);
    const std::string k16 = "0123456789abcdef", k24 = k16 + "ghijklmn", k32 = k24 + "opqrstuv";
    std::string previous;
    // The default key has to stay last: "previous" then leaves the loop holding its ciphertext,
    // which the empty-key check below compares against.
    for (const std::string& key : {k16, k24, k32, DefaultKey16()}) {
        SCOPED_TRACE(key.size());
        ASSERT_EQ(KB_EncryptFile(device().c_str(), key.c_str()), 0);
        const std::string cipher = get();
        EXPECT_NE(cipher, previous);
        previous = cipher;
        ASSERT_EQ(KB_DecryptFile(device().c_str(), key.c_str()), 0);
        EXPECT_EQ(get(), plain);
    }
    // An empty key text means the default key.
    ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
    EXPECT_EQ(get(), previous);
    // Null stands for the default key just as the empty text does, so it undoes the encryption
    // made with "".
    ASSERT_EQ(KB_DecryptFile(device().c_str(), nullptr), 0);
    EXPECT_EQ(get(), plain);
}

TEST_F(FileCrypt, FailedWriteLeavesInputUnchangedAndNoWorkingFile) {
    const std::string plain = NonZeroBytes(5000);
    put(plain);
    {
        // 5000 bytes of input need 5008 bytes of output, so a limit of 4096 stops the write
        // part-way.
        FileSizeLimit limit(4096);  // the working file cannot be written whole
        EXPECT_EQ(KB_EncryptFile(device().c_str(), ""), -3);
        EXPECT_EQ(KB_WrapEncryptFile(device().c_str()), -3);
    }
    EXPECT_EQ(get(), plain);
    EXPECT_FALSE(Exists(native() + ".kst"));
    // The same file encrypts normally once the limit is gone; 5000 rounds up to 313 blocks of 16,
    // or 5008 bytes.
    ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
    const std::string cipher = get();
    EXPECT_EQ(cipher.size(), 5008u);

    // A decryption cut short must not leave part of the plaintext in the clear.
    {
        FileSizeLimit limit(4096);
        EXPECT_EQ(KB_DecryptFile(device().c_str(), ""), -3);
    }
    EXPECT_EQ(get(), cipher);
    EXPECT_FALSE(Exists(native() + ".kst"));
}

TEST_F(FileCrypt, FailedRenameLeavesInputUnchangedAndRemovesWorkingFile) {
    const std::string plain = NonZeroBytes(5000);
    put(plain);
    // The replaced rename() refuses exactly this target path and passes other calls on. The string
    // is static and keeps its value after the test, so it has to be cleared again.
    FailRenameTarget() = native();
    EXPECT_EQ(KB_EncryptFile(device().c_str(), ""), -3);
    EXPECT_EQ(get(), plain);
    EXPECT_FALSE(Exists(native() + ".kst"));
    FailRenameTarget().clear();

    ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
    const std::string cipher = get();
    FailRenameTarget() = native();
    EXPECT_EQ(KB_DecryptFile(device().c_str(), ""), -3);
    // The wrapper lets -3 through; it does not turn every failure into 0.
    EXPECT_EQ(KB_WrapDecryptFile(device().c_str()), -3);
    FailRenameTarget().clear();
    EXPECT_EQ(get(), cipher);
    EXPECT_FALSE(Exists(native() + ".kst"));
}

TEST_F(FileCrypt, ResultKeepsTheInputsPermissions) {
    put(NonZeroBytes(50));
    // The result is a different file renamed over the input, so the input's mode has to be carried
    // over. Without that, a private file could become readable to others.
    ASSERT_EQ(chmod(native().c_str(), 0600), 0);
    ASSERT_EQ(KB_EncryptFile(device().c_str(), ""), 0);
    ASSERT_EQ(KB_DecryptFile(device().c_str(), ""), 0);
    struct stat st {};
    ASSERT_EQ(stat(native().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileCrypt, WrappersUseTheDefaultKeyAndHideNonNegativeResults) {
    put("");
    // The direct calls return 1 for an empty file; the wrappers report 0.
    EXPECT_EQ(KB_WrapEncryptFile(device().c_str()), 0);
    EXPECT_EQ(KB_WrapDecryptFile(device().c_str()), 0);
    EXPECT_EQ(get(), "");
    // A missing file also gives 0 here, although the direct call returns -1. A wrapper's 0
    // therefore does not prove that anything was encrypted, while a key of the wrong length still
    // comes back as -1.
    EXPECT_EQ(KB_WrapEncryptFile(device(u"missing.bin").c_str()), 0);
    EXPECT_EQ(KB_WrapDecryptFile(device(u"missing.bin").c_str()), 0);
    EXPECT_FALSE(Exists(native(u"missing.bin")));

    const std::string plain = NonZeroBytes(33);
    put(plain);
    ASSERT_EQ(KB_WrapEncryptFile(device().c_str()), 0);
    const std::string cipher = get();
    put(plain, u"copy.bin");
    // The same plaintext under the same key gives the same ciphertext, as no random part is mixed
    // in. Equal files thus prove that the wrapper used the default key.
    ASSERT_EQ(KB_EncryptFile(device(u"copy.bin").c_str(), DefaultKey16().c_str()), 0);
    EXPECT_EQ(get(u"copy.bin"), cipher);
    ASSERT_EQ(KB_WrapDecryptFile(device().c_str()), 0);
    EXPECT_EQ(get(), plain);
}
