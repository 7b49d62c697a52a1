#pragma once
// Makes the test's hive refuse every write of chosen value names, so a test can fail one
// write in the middle of a sequence (a trigger in the hive database aborts the statement).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <string>

#include "platform/Registry.h"

inline void ExecOnHive(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(platform::HivePath().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Writes of `valueName` (in any key) fail from now on.
inline void RefuseHiveWrites(const std::string& valueName) {
    std::string tag;
    for (char c : valueName) tag += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    for (const char* op : {"INSERT", "UPDATE"})
        ExecOnHive(std::string("CREATE TRIGGER IF NOT EXISTS refuse_") + op + "_" + tag + " BEFORE " + op +
                   " ON \"values\" WHEN NEW.name = '" + valueName + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
}

inline void AllowHiveWrites(const std::string& valueName) {
    std::string tag;
    for (char c : valueName) tag += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    for (const char* op : {"INSERT", "UPDATE"})
        ExecOnHive(std::string("DROP TRIGGER IF EXISTS refuse_") + op + "_" + tag + ";");
}
