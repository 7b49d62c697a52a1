#pragma once
#include <string>

// The native path that cannot be opened for update; empty for none.
std::string& FailOpenTarget();

// Makes `path` unreadable for the life of the object.
class ScopedUnreadable {
public:
    explicit ScopedUnreadable(const std::string& path) { FailOpenTarget() = path; }
    ~ScopedUnreadable() { FailOpenTarget().clear(); }
};
