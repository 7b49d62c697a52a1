#pragma once
// Starting our own programs as child processes (orvek-cli, orvek-update-server, or this
// test program as a crash victim).
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

struct SpawnOptions {
    std::map<std::string, std::string> env;  // added to (or replacing in) this environment
    std::string stdoutPath;                  // empty = /dev/null
    std::vector<int> keepFds;                // descriptors the child inherits
};

// Starts the program; -1 when it cannot be started.
pid_t SpawnProcess(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options);
// Waits for the child; its exit status, or 128 + signal when a signal ended it.
int WaitProcess(pid_t pid);
