/*
 * Gives the serving tests their scratch folders, the answers they compare against and a way to run
 * built programs through the shell.
 */
#include "ServingFixture.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "support/TempInstall.h"

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string tmpl = (fs::temp_directory_path() / "orvek-serving-XXXXXX").string();
    // mkdtemp fills in the X's in place, so tmpl names the real folder only after this call.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    ::chmod(tmpl.c_str(), 0755);
    path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

PageAnswer Expected(const UpdatePages& pages, const std::string& target) {
    PageAnswer a;
    a.status = AnswerTarget(pages, target, &a.body, &a.type);
    return a;
}

std::string UpdateServerProgram() { return std::string(ORVEK_TOOLS_DIR) + "/orvek-update-server"; }

int RunProgram(const std::vector<std::string>& argv, std::string* out) {
    std::string command;
    // Quoting keeps spaces literal; an argument must not contain a single quote itself.
    for (const std::string& a : argv) command += "'" + a + "' ";
    command += "2>&1";
    int exitCode = -1;
    RunShell(command, out, &exitCode);
    return exitCode;
}
