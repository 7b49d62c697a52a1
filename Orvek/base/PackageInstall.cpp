/*
 * Gives each user a writable install folder when the program runs from a package.
 * PrepareUserInstall reads the marker beside the executable, resolves the package's copy from it,
 * finds the user's data folder, adds the missing files and finally redirects the module path.
 * Without a marker it succeeds and changes nothing but the cleared result. It must run before code
 * that derives paths from the module path.
 */
#include "base/PackageInstall.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// The XDG data folder: XDG_DATA_HOME when it is an absolute path (relative ones are to be
// ignored), else ~/.local/share.
fs::path UserDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    std::string home;
    // An empty HOME counts as unset and the password database is asked instead; if that has no
    // folder either, the empty path makes PrepareUserInstall fail.
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share";
}

// Copies one file under a temporary name and renames it into place, so a start cut off in
// the middle never leaves a half-copied history that later starts would take as the user's.
bool AddFile(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + to.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The part file lies beside its target, so the rename stays on one file system, and the
    // process id keeps two simultaneous starts from writing the same part file.
    const fs::path part = to.string() + ".part-" + std::to_string(::getpid());
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    // copy_file takes over the mode of the read-only original; without owner write the user could
    // not change the copied file.
    if (!ec) fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (!ec) fs::rename(part, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::string g_packageCopy;

}  // namespace

std::string PackageCopyFolder() { return g_packageCopy; }

bool PrepareUserInstall(UserInstall* result, std::string* error) {
    *result = UserInstall{};
    const fs::path exe = platform::ToNativePath(platform::GetModuleFileName());
    if (exe.empty()) return true;
    const fs::path marker = exe.parent_path() / kPackageMarkerName;
    std::error_code ec;
    if (!fs::is_regular_file(marker, ec)) return true;

    std::ifstream in(marker);
    std::string relative;
    std::getline(in, relative);
    while (!relative.empty() && (relative.back() == '\r' || relative.back() == ' ')) relative.pop_back();
    if (relative.empty() || relative.front() == '/') {
        *error = marker.string() + " does not name the package's data folder relative to the program";
        return false;
    }
    // The ".." parts are resolved as text: a program in /opt/a/bin with "../share" gives
    // /opt/a/share.
    const fs::path copy = (exe.parent_path() / relative).lexically_normal();
    if (!fs::is_directory(copy, ec)) {
        *error = "the package's data folder " + copy.string() + " is missing";
        return false;
    }
    const fs::path dataHome = UserDataHome();
    if (dataHome.empty()) {
        *error = "no home folder to keep the program's data in";
        return false;
    }
    const fs::path folder = dataHome / "orvek";
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        *error = "cannot create " + folder.string() + (ec ? ": " + ec.message() : "");
        return false;
    }
    result->fromPackage = true;
    result->folder = folder.string();
    g_packageCopy = copy.string();

    for (auto it = fs::recursive_directory_iterator(copy, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // symlink_status does not follow links, so a link here counts as present even when its
        // target is gone.
        const fs::path target = folder / fs::relative(it->path(), copy);
        // Whatever the user has (history, day files, settings, their own changes) stays.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (!AddFile(it->path(), target, error)) return false;
        ++result->filesAdded;
    }
    if (ec) {
        *error = "cannot read " + copy.string() + ": " + ec.message();
        return false;
    }
    // Comes last, so a failed layout leaves the module path as it was.
    platform::SetModuleFileNameOverride(platform::FromNativePath((folder / exe.filename()).string()));
    return true;
}
