/*
 * Writes the server's pages as files into a fresh folder next to the target and puts that folder
 * in place with a single rename. WriteTreeBeside does the checks and the writing for both exports
 * and hands back the target and the finished staging folder. ExportPageTree moves it to a free or
 * empty place, while ReplaceExportedTree can also exchange it with an existing tree. On failure
 * the staging folder is removed and the count is 0.
 */
#include "PageExport.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One check after close is enough: a failed open, write or final flush each leaves the stream in a
// failed state.
bool WriteWhole(const fs::path& file, const std::string& bytes, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace

namespace {

// The checks of the target and the tree written into a fresh sibling folder.
bool WriteTreeBeside(const UpdatePages& pages, const std::string& dir, bool mayExist, fs::path* targetOut,
                     fs::path* stagingOut, int* written, std::string* error) {
    *written = 0;
    if (dir.empty()) {
        *error = "no export folder given";
        return false;
    }
    fs::path target = fs::path(dir).lexically_normal();
    if (!target.has_filename()) target = target.parent_path();  // "pages/" is the folder "pages"
    std::error_code ec;
    // Refuses the root folder, which has no sibling place for the staging folder.
    if (target.empty() || target == target.root_path()) {
        *error = "cannot export into " + dir;
        return false;
    }
    if (fs::exists(target, ec)) {
        // Never mixed with an older tree: a round beyond the newest must stay missing.
        if (!fs::is_directory(target, ec) || (!mayExist && !fs::is_empty(target, ec))) {
            *error = dir + " exists and is not an empty folder; export into a new folder";
            return false;
        }
    }
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) {
        *error = "no folder " + parent.string();
        return false;
    }
    // For "out/pages" this is "out/pages.part-XXXXXX"; mkdtemp overwrites the X's in the string
    // itself, so `pattern` then holds the real name. The folder sits beside the target because a
    // rename cannot cross file systems.
    std::string pattern = (parent / (target.filename().string() + ".part-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        *error = "cannot create a folder beside " + dir + ": " + std::strerror(errno);
        return false;
    }
    const fs::path staging = pattern;
    // From here on each error return goes through this, so that no half-written folder stays
    // behind.
    auto fail = [&](const std::string& message) {
        *error = message;
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        *written = 0;
        return false;
    };
    // Readable by a web server that runs as another user.
    fs::permissions(staging,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ec);

    for (const std::string& path : pages.PageTreePaths()) {
        std::string body, type;
        if (pages.Answer(path, {}, &body, &type) != 200) return fail("the server has no page for " + path);
        // The leading slash has to go: joining a path with an absolute one would discard `staging`
        // and point at the root of the file system.
        const fs::path file = staging / path.substr(1);
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fail("cannot create " + file.parent_path().string() + ": " + ec.message());
        std::string message;
        if (!WriteWhole(file, body, &message)) return fail(message);
        ++*written;
    }
    *targetOut = target;
    *stagingOut = staging;
    // The caller now owns the staging folder and must rename or remove it.
    return true;
}

}  // namespace

bool ExportPageTree(const UpdatePages& pages, const std::string& dir, int* written, std::string* error) {
    fs::path target, staging;
    if (!WriteTreeBeside(pages, dir, false, &target, &staging, written, error)) return false;
    std::error_code ec;
    // A rename may replace an empty folder, so an empty target need not be removed first. If it
    // has been filled meanwhile, the rename fails and its files stay.
    fs::rename(staging, target, ec);
    if (ec) {
        *error = "cannot move the pages to " + dir + ": " + ec.message();
        fs::remove_all(staging, ec);
        *written = 0;
        return false;
    }
    return true;
}

bool ReplaceExportedTree(const UpdatePages& pages, const std::string& dir, int* written, std::string* error) {
    fs::path target, staging;
    if (!WriteTreeBeside(pages, dir, true, &target, &staging, written, error)) return false;
    std::error_code ec;
    // The exchange needs both names to exist, so a first export takes the plain rename.
    const bool exists = fs::is_directory(target, ec);
    // One rename either way: into a free name, or exchanged with the tree in place.
    const int r = exists ? ::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)
                         : ::rename(staging.c_str(), target.c_str());
    // The message is built before the clean-up, whose own system calls can change errno.
    if (r != 0) {
        *error = "cannot switch the pages in " + dir + ": " + std::strerror(errno);
        fs::remove_all(staging, ec);
        *written = 0;
        return false;
    }
    if (exists) fs::remove_all(staging, ec);  // now the old tree
    return true;
}
