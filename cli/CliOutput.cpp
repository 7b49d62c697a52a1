// Everything orvek-cli writes: standard output with every write checked, standard error,
// and the files a command writes.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Cli.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

namespace {

// The first failed write to standard output (errno), 0 while all went through.
int g_outError = 0;

void NoteWrite(bool ok) {
    if (!ok && g_outError == 0) g_outError = errno ? errno : EIO;
}

}  // namespace

void CliWrite(std::string_view bytes) {
    if (bytes.empty()) return;
    errno = 0;
    NoteWrite(std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size());
}
void CliOut(std::string_view line) {
    CliWrite(line);
    errno = 0;
    NoteWrite(std::fputc('\n', stdout) != EOF);
}
bool CliOutputFailed(std::string* reason) {
    errno = 0;
    NoteWrite(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (g_outError == 0) return false;
    *reason = std::strerror(g_outError);
    return true;
}
void CliOut(std::u16string_view line) { CliOut(std::string_view(platform::ToUtf8(line))); }
void CliErr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}
void CliErr(std::u16string_view line) { CliErr(std::string_view(platform::ToUtf8(line))); }

bool CliWriteFile(std::string_view command, const std::string& path, std::string_view bytes) {
    const std::string prefix = "orvek-cli " + std::string(command) + ": ";
    // Replacing a device or a pipe would put a plain file in its place.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        CliErr(prefix + path + " is not a file");
        return false;
    }
    errno = 0;
    if (platform::ReplaceFileDurably(path, {{bytes.data(), bytes.size()}})) return true;
    // A read-only file is refused before any system call, with the error code only.
    const int cause = errno ? errno : platform::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    CliErr(prefix + "cannot write " + path + " (" + std::strerror(cause) + ")");
    return false;
}
