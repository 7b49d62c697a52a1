/*
 * Stores a registry-like tree of keys and typed values in one SQLite database, the hive, behind
 * calls shaped like the Windows registry API. A public call first turns its handle into a row id
 * through RootId, then runs its SQL inside Transaction, which takes the install lock for a write
 * and gets the calling thread's connection from Db. Db reopens the hive through OpenHive whenever
 * the path, the file or its mode has changed. Opened handles are heap objects listed in one set
 * shared by the threads, while the connection, the read-only flag and the last fault belong to a
 * single thread. So LastHiveFault has to be asked on the thread whose call failed.
 */
#include "platform/Registry.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/InstallLock.h"

namespace platform {
namespace {

// The three predefined roots are rows 1 to 3 of the key table.
constexpr sqlite3_int64 kRootClasses = 1;
constexpr sqlite3_int64 kRootUser = 2;
constexpr sqlite3_int64 kRootMachine = 3;
// Counted in UTF-16 units of one path part, before the conversion to UTF-8.
constexpr size_t kMaxNameChars = 255;
// Read when a connection is opened, which may happen on several threads, hence the atomic.
std::atomic<int> g_busyTimeoutMs{5000};

// Runs at every writable open, so each statement must do nothing when its work is already done.
// NOCASE folds ASCII letters only: "Path" and "PATH" are one name, but names that differ in the
// case of an accented letter are two. SQLite treats NULL parents as distinct, so it is the fixed
// id, not UNIQUE(parent, name), that stops the roots from being inserted twice.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER REFERENCES keys(id),"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  UNIQUE(parent, name));"
    "CREATE TABLE IF NOT EXISTS \"values\"("
    "  key_id INTEGER NOT NULL REFERENCES keys(id),"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  type INTEGER NOT NULL,"
    "  data BLOB,"
    "  PRIMARY KEY(key_id, name));"
    "INSERT OR IGNORE INTO keys(id, parent, name) VALUES"
    "  (1, NULL, 'HKEY_CLASSES_ROOT'), (2, NULL, 'HKEY_CURRENT_USER'), (3, NULL, 'HKEY_LOCAL_MACHINE');";

// Guards g_pathOverride; an empty override means that none is set.
std::mutex g_pathMutex;
std::string g_pathOverride;

// What an opened HKEY points to. It stores only the row id and does not keep the row alive: the
// key may be deleted through another handle or by another process, so calls check for the row
// again.
struct KeyObject {
    static constexpr std::uint32_t kMagic = 0x4F524B59u;
    std::uint32_t magic = kMagic;
    sqlite3_int64 id = 0;
    // Consulted when values are set or deleted.
    bool write = false;
};

// Guards g_keys, the set of handles now open. A lookup compares addresses only, so a closed or
// foreign pointer is refused before anything behind it is read.
std::mutex g_keyMutex;
std::unordered_set<const void*> g_keys;

// One connection per thread: a worker reading while the UI thread writes never shares
// a connection, and WAL lets the reader go on during the write.
struct Connection {
    sqlite3* db = nullptr;
    std::string path;
    // Device, inode and mode of the file as it was just after opening; Db compares them to notice
    // a file that was replaced or whose permissions changed.
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    // Runs at thread exit for t_conn, so a finished worker leaves no connection open.
    ~Connection() { close(); }
    // May be called repeatedly. The file identity is left as it was, because Db looks at db first.
    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }
};
thread_local Connection t_conn;
// A later success does not reset this; only ClearHiveFault does.
thread_local HiveFault t_fault = HiveFault::None;
// Describes the connection in t_conn and is set by OpenHive, so it is current only after Db() has
// succeeded.
thread_local bool t_readOnly = false;

// Tests the folder part of the path: "/a/hive.db" tests "/a", "/hive.db" tests "/", and a bare
// name tests the current folder. On failure errno is still that of access(), which OpenHive reads.
bool FolderWritable(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    return ::access(folder.c_str(), W_OK) == 0;
}

// The cause behind a failed SQLite call on the hive.
HiveFault FaultOf(int sqliteCode, int osErrno) {
    // The low byte is SQLite's primary code, and extended codes add detail above it:
    // SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xff is 8, SQLITE_READONLY.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL: return HiveFault::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return HiveFault::Locked;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return HiveFault::Damaged;
    case SQLITE_READONLY:
    case SQLITE_PERM: return HiveFault::ReadOnly;
    default: break;
    }
    // Codes such as SQLITE_IOERR or SQLITE_CANTOPEN do not tell the cause themselves, so the
    // system's error number decides.
    if (osErrno == ENOSPC || osErrno == EDQUOT || osErrno == EFBIG) return HiveFault::DiskFull;
    if (osErrno == EROFS) return HiveFault::ReadOnly;
    return HiveFault::CannotOpen;
}

// Reads the error of the connection's latest call, so Transaction calls it before rolling back,
// which would replace that error. With no connection at all, errno is the only source.
void NoteFault(sqlite3* db) {
    int code = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
    int osErrno = db ? sqlite3_system_errno(db) : errno;
    t_fault = FaultOf(code, osErrno);
}

// Owns one prepared statement. After a failed prepare the pointer is null: SQLite refuses binds on
// it, step() reports SQLITE_ERROR and finalizing it does nothing, so callers may check late. It
// cannot be copied, as two owners would finalize the statement twice.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return ok_; }
    void bind(int i, sqlite3_int64 v) { sqlite3_bind_int64(st_, i, v); }
    void bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as the result
        // of ValueName() may be passed.
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int i, const void* data, size_t size) {
        // A null pointer would bind SQL NULL; the empty literal with length 0 stores a zero-length
        // blob instead.
        sqlite3_bind_blob(st_, i, size ? data : "", static_cast<int>(size), SQLITE_TRANSIENT);
    }
    int step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    sqlite3_int64 int64(int col) { return sqlite3_column_int64(st_, col); }
    std::string text(int col) {
        const unsigned char* t = sqlite3_column_text(st_, col);
        // The byte count is asked for after the text, so it counts the UTF-8 form just fetched.
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }
    std::vector<BYTE> blob(int col) {
        const void* b = sqlite3_column_blob(st_, col);
        int n = sqlite3_column_bytes(st_, col);
        // SQLite returns a null pointer for a zero-length blob too, so NULL and empty data both
        // read back as an empty vector.
        if (!b || n <= 0) return {};
        const BYTE* p = static_cast<const BYTE*>(b);
        return std::vector<BYTE>(p, p + n);
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string DefaultHivePath() {
    std::string exe = ToNativePath(GetModuleFileName());
    size_t slash = exe.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
    return folder + "/registry.db";
}

// A hive holds a few hundred small values: its connections need no page cache set aside
// up front (by default each reserves room for 20 pages at its first read and keeps it).
void ReserveNoPageCache() {
    // sqlite3_config is not thread-safe, and several threads may open their first hive at the same
    // moment.
    static std::once_flag once;
    // Refused, harmlessly, when SQLite was started before the first hive.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

// Returns a connection that the caller must close, or null with t_fault set. The read-only flag is
// stored only on success.
sqlite3* OpenHive(const std::string& path) {
    // A write-protected hive, or one in a folder that cannot be written (its journal
    // could not be made), is opened for reading only, so it is never changed.
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        t_fault = HiveFault::CannotOpen;
        return nullptr;
    }
    // The mode bits are tested rather than access(), which would let root through: a file with
    // mode 0444 is opened for reading whoever runs the program, one with 0644 in a writable folder
    // is not.
    bool readOnly = exists && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !FolderWritable(path));
    if (!exists && !FolderWritable(path)) {
        // This errno was left by the access() call in FolderWritable: a folder that does not exist
        // is a different fault from one that refuses writing.
        t_fault = errno == ENOENT ? HiveFault::CannotOpen : HiveFault::ReadOnly;
        return nullptr;
    }
    ReserveNoPageCache();
    sqlite3* db = nullptr;
    int rc;
    if (readOnly) {
        // Nothing can write a hive in a read-only folder, so it cannot change under us;
        // immutable lets SQLite read a journalled hive without making its shared-memory file.
        std::string uri = "file:";
        // These three characters have a meaning of their own in a URI and are written as escapes:
        // "a%b" becomes "a%25b".
        for (char c : path) {
            if (c == '?' || c == '#' || c == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        // In a writable folder another process could still change the hive, so mode=ro keeps
        // SQLite's locking; immutable turns it off.
        uri += FolderWritable(path) ? "?mode=ro" : "?immutable=1";
        // NOMUTEX drops SQLite's own locking of the connection, which holds only as long as no
        // other thread uses it.
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    } else {
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        NoteFault(db);
        // SQLite usually hands back a connection even when opening fails, and it must be closed;
        // null is accepted.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, g_busyTimeoutMs.load());
    bool ok;
    if (readOnly) {
        // Opening alone does not read the file, so this query brings out a file that is not a
        // database. The schema cannot be made here.
        ok = Exec(db, "SELECT count(*) FROM sqlite_master;");
    } else {
        // Fails on a file that is not a database.
        ok = Exec(db, "PRAGMA journal_mode=WAL;") && Exec(db, "PRAGMA synchronous=NORMAL;") &&
             Exec(db, "BEGIN IMMEDIATE;");
        // The schema is made under the write lock, so two processes that open a new hive together
        // do not interleave.
        if (ok) {
            ok = Exec(db, kSchema);
            // The trailing "&& ok" keeps a schema failure a failure even when the rollback
            // succeeds.
            ok = Exec(db, ok ? "COMMIT;" : "ROLLBACK;") && ok;
        }
    }
    if (!ok) {
        NoteFault(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    t_readOnly = readOnly;
    return db;
}

// The calling thread's connection to the current hive, reopened when the hive path
// changes or the file was replaced.
sqlite3* Db() {
    // Worked out afresh at each call, so a new override reaches every thread at its next use of
    // the hive.
    std::string path = HivePath();
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    // A hive made write-protected (or writable again) is reopened in its new mode.
    if (t_conn.db && t_conn.path == path && exists && st.st_dev == t_conn.dev && st.st_ino == t_conn.ino &&
        st.st_mode == t_conn.mode)
        return t_conn.db;
    // The old connection goes before the new one is tried. If opening fails the thread has none,
    // and its next call tries again.
    t_conn.close();
    sqlite3* db = OpenHive(path);
    if (!db) return nullptr;
    // Asked again because opening may just have created the file, and the first answer would then
    // describe nothing.
    if (::stat(path.c_str(), &st) != 0) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    t_conn.db = db;
    t_conn.path = path;
    t_conn.dev = st.st_dev;
    t_conn.ino = st.st_ino;
    t_conn.mode = st.st_mode;
    return db;
}

// Runs fn inside one transaction; fn returns an error code, which is kept unless the
// commit itself fails.
template <typename Fn>
LONG Transaction(bool write, Fn fn) {
    // A write is a change of the install: one writer at a time, across processes.
    std::optional<InstallLock> installLock;
    // Taken before the hive is opened and held until the function returns, so it covers the commit
    // as well. InstallLock counts its depth per thread, so a caller that already holds it passes
    // straight through.
    if (write) {
        installLock.emplace();
        if (!*installLock) {
            t_fault = HiveFault::Locked;
            return ERROR_LOCK_VIOLATION;
        }
    }
    sqlite3* db = Db();
    if (!db) return ERROR_REGISTRY_IO_FAILED;
    // Tested only after Db(), which may have reopened the hive in another mode.
    if (write && t_readOnly) {
        t_fault = HiveFault::ReadOnly;
        return ERROR_ACCESS_DENIED;
    }
    // IMMEDIATE takes SQLite's write lock now, so a competing writer shows up here and not half
    // way through fn. The plain BEGIN lets all reads of fn see one state of the hive.
    if (!Exec(db, write ? "BEGIN IMMEDIATE;" : "BEGIN;")) {
        NoteFault(db);
        return ERROR_REGISTRY_IO_FAILED;
    }
    // The statements fn makes must be finalized when it returns; the callers do this by keeping
    // each Stmt local to the lambda.
    LONG rc = fn(db);
    if (rc == ERROR_SUCCESS) {
        if (!Exec(db, "COMMIT;")) {
            NoteFault(db);
            // A failed commit can leave the transaction open, and the next BEGIN on this thread's
            // connection would then fail.
            Exec(db, "ROLLBACK;");
            return ERROR_REGISTRY_IO_FAILED;
        }
    } else {
        // Other codes, such as ERROR_FILE_NOT_FOUND, are answers and not faults of the hive, so
        // they leave t_fault alone.
        if (rc == ERROR_REGISTRY_IO_FAILED) NoteFault(db);
        Exec(db, "ROLLBACK;");
    }
    return rc;
}

// Resolves a root handle (predefined or opened) to its row; 0 when invalid.
sqlite3_int64 RootId(HKEY root, bool* writable) {
    auto v = reinterpret_cast<std::uintptr_t>(root);
    // The predefined roots are writable; an opened handle replaces this with its own flag below.
    if (writable) *writable = true;
    if (v == 0x80000000u) return kRootClasses;
    if (v == 0x80000001u) return kRootUser;
    if (v == 0x80000002u) return kRootMachine;
    std::lock_guard<std::mutex> lock(g_keyMutex);
    // Membership is tested before the pointer is followed, and under the mutex, so RegCloseKey
    // cannot delete the object in between.
    if (!root || !g_keys.count(root)) return 0;
    auto* k = reinterpret_cast<const KeyObject*>(root);
    if (k->magic != KeyObject::kMagic) return 0;
    if (writable) *writable = k->write;
    return k->id;
}

// Needed because a handle can outlive its row.
bool KeyRowExists(sqlite3* db, sqlite3_int64 id) {
    Stmt s(db, "SELECT 1 FROM keys WHERE id = ?;");
    s.bind(1, id);
    return s.step() == SQLITE_ROW;
}

// Empty parts are dropped, so "\A\\B\" gives A and B. A null or empty path gives no parts and so
// names the root key itself. When a part is too long the result is false and the list is
// incomplete.
bool SplitPath(const char16_t* subKey, std::vector<std::string>* parts) {
    parts->clear();
    if (!subKey) return true;
    std::u16string_view p(subKey);
    size_t start = 0;
    // The "<=" ends the loop correctly: for "a\b", of size 3, start goes 0, 2, 4 and stops.
    while (start <= p.size()) {
        size_t end = p.find(u'\\', start);
        if (end == std::u16string_view::npos) end = p.size();
        if (end > start) {
            if (end - start > kMaxNameChars) return false;
            parts->push_back(ToUtf8(p.substr(start, end - start)));
        }
        start = end + 1;
    }
    return true;
}

// Walks (and with create, builds) the path below the root. ERROR_FILE_NOT_FOUND when a
// part is missing and create is false.
LONG Walk(sqlite3* db, sqlite3_int64 rootId, const std::vector<std::string>& parts, bool create, sqlite3_int64* out) {
    // Expects to run inside Transaction, so that a failure part way through a create also takes
    // back the keys made before it. *out is written only on success.
    if (!KeyRowExists(db, rootId)) return ERROR_KEY_DELETED;
    sqlite3_int64 id = rootId;
    for (const std::string& name : parts) {
        Stmt find(db, "SELECT id FROM keys WHERE parent = ? AND name = ?;");
        if (!find.ok()) return ERROR_REGISTRY_IO_FAILED;
        find.bind(1, id);
        find.bind(2, name);
        int rc = find.step();
        if (rc == SQLITE_ROW) {
            id = find.int64(0);
            continue;
        }
        if (rc != SQLITE_DONE) return ERROR_REGISTRY_IO_FAILED;
        if (!create) return ERROR_FILE_NOT_FOUND;
        Stmt ins(db, "INSERT INTO keys(parent, name) VALUES(?, ?);");
        ins.bind(1, id);
        ins.bind(2, name);
        if (ins.step() != SQLITE_DONE) return ERROR_REGISTRY_IO_FAILED;
        // The new row is the parent of the next part. The last row id is kept per connection, so
        // inserts by other threads cannot disturb it.
        id = sqlite3_last_insert_rowid(db);
    }
    *out = id;
    return ERROR_SUCCESS;
}

// The object is filled in before it enters the set, so no thread can find a half-made handle. The
// caller owns it until RegCloseKey.
HKEY NewHandle(sqlite3_int64 id, bool write) {
    auto* k = new KeyObject;
    k->id = id;
    k->write = write;
    std::lock_guard<std::mutex> lock(g_keyMutex);
    g_keys.insert(k);
    return reinterpret_cast<HKEY>(k);
}

// Finds the key below `root` (with `create`, making the missing part of the path in one
// write transaction) and hands out a handle to it.
LONG OpenKeyHandle(HKEY root, const char16_t* subKey, bool create, bool write, HKEY* result) {
    // Cleared first, so that a failed call never leaves an old handle in the caller's variable.
    if (result) *result = nullptr;
    sqlite3_int64 rootId = RootId(root, nullptr);
    std::vector<std::string> parts;
    if (!rootId || !result) return rootId ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE;
    if (!SplitPath(subKey, &parts)) return ERROR_INVALID_PARAMETER;
    sqlite3_int64 id = 0;
    // A key that is there already is only opened: no change, so no writer's lock.
    LONG rc = Transaction(false, [&](sqlite3* db) { return Walk(db, rootId, parts, false, &id); });
    // The walk starts again from the root, since another writer may have made some parts since the
    // first one. For A\B with only A present, the first walk ends in ERROR_FILE_NOT_FOUND; this
    // one finds A and inserts B.
    if (rc != ERROR_SUCCESS && create)
        rc = Transaction(true, [&](sqlite3* db) { return Walk(db, rootId, parts, true, &id); });
    // The handle is made only after the commit, so it cannot name a row that was rolled back.
    if (rc == ERROR_SUCCESS) *result = NewHandle(id, write);
    return rc;
}

// A null name and an empty one mean the same value.
std::string ValueName(const char16_t* name) { return name ? ToUtf8(name) : std::string(); }

bool ValueNameOk(const char16_t* name) { return !name || std::u16string_view(name).size() <= 16383; }

}  // namespace

void SetHivePath(const std::string& nativePath) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_pathOverride = nativePath;
}

HiveFault LastHiveFault() { return t_fault; }
void ClearHiveFault() { t_fault = HiveFault::None; }
// Calls Db() first so that the answer fits the file as it is now. When the hive cannot be opened
// the answer is false.
bool HiveIsReadOnly() {
    Db();
    return t_conn.db && t_readOnly;
}
void SetHiveBusyTimeout(int milliseconds) {
    g_busyTimeoutMs = milliseconds;
    // Only this thread's open connection changes at once; other threads take the new time when
    // they next open one.
    if (t_conn.db) sqlite3_busy_timeout(t_conn.db, milliseconds);
}

// An override set by the program wins over the environment variable, which wins over the file
// beside the program. An empty variable counts as unset.
std::string HivePath() {
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        if (!g_pathOverride.empty()) return g_pathOverride;
    }
    if (const char* env = std::getenv("ORVEK_REGISTRY"); env && *env) return env;
    return DefaultHivePath();
}

// An existing key is simply opened. The handle allows writing in either case.
LONG RegCreateKeyEx(HKEY root, const char16_t* subKey, HKEY* result) {
    return OpenKeyHandle(root, subKey, true, true, result);
}

LONG RegOpenKeyEx(HKEY root, const char16_t* subKey, bool write, HKEY* result) {
    return OpenKeyHandle(root, subKey, false, write, result);
}

LONG RegCloseKey(HKEY key) {
    auto v = reinterpret_cast<std::uintptr_t>(key);
    if (v >= 0x80000000u && v <= 0x80000002u) return ERROR_SUCCESS;  // predefined roots stay open
    std::lock_guard<std::mutex> lock(g_keyMutex);
    // Erasing under the mutex decides who deletes: when two threads close the same handle, one
    // gets ERROR_INVALID_HANDLE.
    if (!key || !g_keys.erase(key)) return ERROR_INVALID_HANDLE;
    auto* k = reinterpret_cast<KeyObject*>(key);
    k->magic = 0;
    delete k;
    return ERROR_SUCCESS;
}

// Follows the usual two-step pattern: a call without a buffer gives the size, a second one fetches
// the data. For a 12-byte value and an 8-byte buffer it returns ERROR_MORE_DATA, sets *size to 12
// and copies nothing; *type is already filled in by then.
LONG RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD* type, BYTE* data, DWORD* size) {
    sqlite3_int64 id = RootId(key, nullptr);
    if (!id) return ERROR_INVALID_HANDLE;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (!ValueNameOk(valueName)) return ERROR_INVALID_PARAMETER;
    std::string name = ValueName(valueName);
    DWORD foundType = REG_NONE;
    std::vector<BYTE> bytes;
    // The bytes are gathered in locals first, so a failed read leaves the caller's buffer, size
    // and type as they were.
    LONG rc = Transaction(false, [&](sqlite3* db) -> LONG {
        if (!KeyRowExists(db, id)) return ERROR_KEY_DELETED;
        Stmt s(db, "SELECT type, data FROM \"values\" WHERE key_id = ? AND name = ?;");
        if (!s.ok()) return ERROR_REGISTRY_IO_FAILED;
        s.bind(1, id);
        s.bind(2, name);
        int r = s.step();
        if (r == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
        if (r != SQLITE_ROW) return ERROR_REGISTRY_IO_FAILED;
        foundType = static_cast<DWORD>(s.int64(0));
        bytes = s.blob(1);
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    if (type) *type = foundType;
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (!data) {
        if (size) *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    // The data pointer of an empty vector may be null, which memcpy must not be given.
    if (needed) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, const char16_t* valueName, DWORD type, const BYTE* data, DWORD size) {
    const RegValueWrite value{valueName, type, data, size};
    return RegSetValuesEx(key, &value, 1, nullptr);
}

// Writes all the values or none, in one transaction. *failedIndex has a meaning only when the call
// fails.
LONG RegSetValuesEx(HKEY key, const RegValueWrite* values, size_t count, size_t* failedIndex) {
    if (failedIndex) *failedIndex = 0;
    bool writable = false;
    sqlite3_int64 id = RootId(key, &writable);
    if (!id) return ERROR_INVALID_HANDLE;
    if (!writable) return ERROR_ACCESS_DENIED;
    if (count && !values) return ERROR_INVALID_PARAMETER;
    // The whole batch is checked before the hive is touched.
    for (size_t i = 0; i < count; ++i) {
        if ((!values[i].data && values[i].size) || !ValueNameOk(values[i].name)) {
            if (failedIndex) *failedIndex = i;
            return ERROR_INVALID_PARAMETER;
        }
    }
    // Stays at count when the failure belongs to no single value, such as a lock that was not
    // obtained or a failed commit.
    size_t failed = count;
    // Values that already hold exactly this are left alone: a start that writes its
    // defaults again changes nothing and need not wait for another writer.
    bool same = count > 0;
    const LONG read = Transaction(false, [&](sqlite3* db) -> LONG {
        for (size_t i = 0; i < count && same; ++i) {
            Stmt s(db, "SELECT type, data FROM \"values\" WHERE key_id = ? AND name = ?;");
            // Reports success on purpose, with same cleared: the write below then runs and gives
            // the error that counts.
            if (!s.ok()) return same = false, ERROR_SUCCESS;
            s.bind(1, id);
            s.bind(2, ValueName(values[i].name));
            if (s.step() != SQLITE_ROW || static_cast<DWORD>(s.int64(0)) != values[i].type) {
                same = false;
                break;
            }
            const std::vector<BYTE> stored = s.blob(1);
            // The sizes are compared first, so memcmp never reads past the shorter of the two.
            same = stored.size() == values[i].size &&
                   (values[i].size == 0 || std::memcmp(stored.data(), values[i].data, values[i].size) == 0);
        }
        return ERROR_SUCCESS;
    });
    // An empty batch starts with same as false, so it goes on to the write transaction, which
    // still checks that the key exists.
    if (read == ERROR_SUCCESS && same) return ERROR_SUCCESS;
    LONG rc = Transaction(true, [&](sqlite3* db) -> LONG {
        if (!KeyRowExists(db, id)) {
            failed = 0;
            return ERROR_KEY_DELETED;
        }
        for (size_t i = 0; i < count; ++i) {
            // An update keeps the value's place in the enumeration order.
            Stmt s(db,
                   "INSERT INTO \"values\"(key_id, name, type, data) VALUES(?, ?, ?, ?) "
                   "ON CONFLICT(key_id, name) DO UPDATE SET type = excluded.type, data = excluded.data;");
            if (s.ok()) {
                s.bind(1, id);
                s.bind(2, ValueName(values[i].name));
                s.bind(3, static_cast<sqlite3_int64>(values[i].type));
                s.bindBlob(4, values[i].data, values[i].size);
            }
            // A failed prepare ends up here too, because step() then returns SQLITE_ERROR.
            if (s.step() != SQLITE_DONE) {
                failed = i;
                return ERROR_REGISTRY_IO_FAILED;
            }
        }
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS && failedIndex) *failedIndex = failed;
    return rc;
}

LONG RegDeleteValue(HKEY key, const char16_t* valueName) {
    bool writable = false;
    sqlite3_int64 id = RootId(key, &writable);
    if (!id) return ERROR_INVALID_HANDLE;
    if (!writable) return ERROR_ACCESS_DENIED;
    std::string name = ValueName(valueName);
    return Transaction(true, [&](sqlite3* db) -> LONG {
        Stmt s(db, "DELETE FROM \"values\" WHERE key_id = ? AND name = ?;");
        if (!s.ok()) return ERROR_REGISTRY_IO_FAILED;
        s.bind(1, id);
        s.bind(2, name);
        if (s.step() != SQLITE_DONE) return ERROR_REGISTRY_IO_FAILED;
        // Deleting nothing is no error to SQLite, so the row count tells whether the value was
        // there.
        return sqlite3_changes(db) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

// Deletes the key with everything below it. With an empty path and an opened handle, that is the
// handle's own key.
LONG RegDeleteKey(HKEY root, const char16_t* subKey) {
    sqlite3_int64 rootId = RootId(root, nullptr);
    if (!rootId) return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts;
    if (!SplitPath(subKey, &parts)) return ERROR_INVALID_PARAMETER;
    return Transaction(true, [&](sqlite3* db) -> LONG {
        sqlite3_int64 id = 0;
        LONG rc = Walk(db, rootId, parts, false, &id);
        if (rc != ERROR_SUCCESS) return rc;
        if (id <= kRootMachine) return ERROR_ACCESS_DENIED;  // the roots cannot go
        // Starts from the bound id and keeps adding the children of the rows found so far, which
        // gives the whole subtree.
        static const char* const kTree =
            "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL "
            "SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";
        // Values go first: the subtree is found through the keys table, and once those rows were
        // gone the query would yield only the starting id.
        Stmt values(db, (std::string(kTree) + "DELETE FROM \"values\" WHERE key_id IN tree;").c_str());
        if (!values.ok()) return ERROR_REGISTRY_IO_FAILED;
        values.bind(1, id);
        if (values.step() != SQLITE_DONE) return ERROR_REGISTRY_IO_FAILED;
        Stmt keys(db, (std::string(kTree) + "DELETE FROM keys WHERE id IN tree;").c_str());
        if (!keys.ok()) return ERROR_REGISTRY_IO_FAILED;
        keys.bind(1, id);
        return keys.step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_REGISTRY_IO_FAILED;
    });
}

namespace {

// Serves both enumerations. Every call is a new query that skips index rows, so deleting an entry
// moves the later ones down by one: a caller that deletes while counting upwards would miss
// entries.
LONG EnumName(HKEY key, DWORD index, char16_t* name, DWORD* nameLen, DWORD* type, bool values) {
    sqlite3_int64 id = RootId(key, nullptr);
    if (!id) return ERROR_INVALID_HANDLE;
    if (!name || !nameLen) return ERROR_INVALID_PARAMETER;
    std::string found;
    DWORD foundType = REG_NONE;
    LONG rc = Transaction(false, [&](sqlite3* db) -> LONG {
        if (!KeyRowExists(db, id)) return ERROR_KEY_DELETED;
        // The key query selects a constant 0 so that both queries have a type in the second
        // column.
        Stmt s(db, values ? "SELECT name, type FROM \"values\" WHERE key_id = ? ORDER BY rowid LIMIT 1 OFFSET ?;"
                          : "SELECT name, 0 FROM keys WHERE parent = ? ORDER BY id LIMIT 1 OFFSET ?;");
        if (!s.ok()) return ERROR_REGISTRY_IO_FAILED;
        s.bind(1, id);
        s.bind(2, static_cast<sqlite3_int64>(index));
        int r = s.step();
        if (r == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
        if (r != SQLITE_ROW) return ERROR_REGISTRY_IO_FAILED;
        found = s.text(0);
        foundType = static_cast<DWORD>(s.int64(1));
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    std::u16string wide = FromUtf8(found);
    // *nameLen counts characters, with the terminator on the way in and without it on the way out:
    // "Path" needs at least 5 and gives back 4. When the buffer is too small, *nameLen is not
    // changed.
    if (wide.size() + 1 > *nameLen) return ERROR_MORE_DATA;
    wide.copy(name, wide.size());
    name[wide.size()] = 0;
    *nameLen = static_cast<DWORD>(wide.size());
    if (type) *type = foundType;
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameLen) {
    return EnumName(key, index, name, nameLen, nullptr, false);
}

LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLen, DWORD* type) {
    return EnumName(key, index, name, nameLen, type, true);
}

}  // namespace platform
