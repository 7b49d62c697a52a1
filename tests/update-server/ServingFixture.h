#pragma once
// Shared by the serving tests: the facts of data/draws.csv, pages over them, a scratch
// folder that another user (nginx's workers) can read, and the answer our server gives for
// a target with its query.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UpdatePages.h"
#include "support/ServedPages.h"  // AllFacts, AllStores, PagesUpTo

// A fresh folder below the temporary folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct PageAnswer {
    int status = 0;
    std::string type, body;
};
// What UpdatePages answers for "path?query", the query split as the server splits it.
PageAnswer Expected(const UpdatePages& pages, const std::string& target);

// orvek-update-server from the build.
std::string UpdateServerProgram();
// Runs a program, its output (stdout and stderr) into *out; its exit status.
int RunProgram(const std::vector<std::string>& argv, std::string* out);
