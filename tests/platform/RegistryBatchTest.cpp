// Several values of one key written in one transaction: all of them or none.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "support/HiveFaults.h"
#include "support/TempInstall.h"

using namespace platform;

// Writes several values of one key in a single call and checks that a refusal part way through
// undoes the whole call. The first batch stores 1 in a and b; the second sets both to 2 and adds
// c, whose write is refused, so a and b must still read 1 and c must be absent. Once writes of c
// are allowed again, the same batch succeeds.
TEST(RegistryBatchTest, AllValuesOrNone) {
    TempInstall install;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"\\SOFTWARE\\Batch", &key), ERROR_SUCCESS);
    const DWORD one = 1, two = 2, three = 3;
    RegValueWrite first[] = {{u"a", REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4},
                             {u"b", REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4}};
    size_t failed = 99;
    ASSERT_EQ(RegSetValuesEx(key, first, 2, &failed), ERROR_SUCCESS);

    RefuseHiveWrites("c");
    RegValueWrite second[] = {{u"a", REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4},
                              {u"b", REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4},
                              {u"c", REG_DWORD, reinterpret_cast<const BYTE*>(&three), 4}};
    EXPECT_NE(RegSetValuesEx(key, second, 3, &failed), ERROR_SUCCESS);
    // The index counts from zero, so 2 is c, the last entry; a and b came before it in the batch.
    EXPECT_EQ(failed, 2u);
    for (const char16_t* name : {u"a", u"b"}) {
        DWORD v = 0, size = 4, type = 0;
        ASSERT_EQ(RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
        EXPECT_EQ(v, 1u);
    }
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(key, u"c", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    AllowHiveWrites("c");
    EXPECT_EQ(RegSetValuesEx(key, second, 3, &failed), ERROR_SUCCESS);
    DWORD v = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueEx(key, u"c", nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 3u);
    RegCloseKey(key);
}
