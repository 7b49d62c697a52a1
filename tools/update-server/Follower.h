#pragma once
// Our update server following the results services: every round newer than the newest in
// draws.csv that the upstreams agree on is appended to draws.csv and stores.csv (each
// replaced durably, so a kill leaves the old or the new file), served at once and, when
// asked, written as a new static tree that is switched in with one rename.
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UpdatePages.h"
#include "update/DrawSources.h"

class Follower {
public:
    using LogFn = std::function<void(const std::string& line)>;

    struct Options {
        std::string draws, stores;          // the CSV files, appended to
        std::vector<UpstreamKind> follow;   // the upstreams, in order of preference
        std::string exportDir;              // "" = no static tree
        LogFn log;
        // The sources; empty = MakeUpstreamSource of each of `follow` (tests give their own).
        std::vector<std::unique_ptr<DrawSource>> sources;
    };

    explicit Follower(Options options);

    // Reads both CSV files. False with *error when either is broken.
    bool Load(std::string* error);
    // The pages of what the files hold now.
    bool BuildPages(UpdatePages* pages, std::string* error) const;

    // One catch-up: the agreed rounds appended (and exported). The number of rounds added,
    // or -1 when writing the files failed (they are as before).
    int FollowOnce(std::time_t now);

    int NewestRound() const { return facts_.empty() ? 0 : facts_.back().round; }
    DrawFacts NewestFacts() const { return facts_.empty() ? DrawFacts{} : facts_.back(); }

    // When to look again after a catch-up at `now`: on Saturdays from 20:50 Korean time
    // every 10 minutes until that day's round is there, otherwise every 6 hours (but not
    // past the next Saturday's 20:50).
    static std::time_t NextRun(std::time_t now, const DrawFacts& newest);

private:
    void Note(const std::string& line, std::time_t now);
    bool Append(const std::vector<DrawFacts>& rounds, const StoreFactsByRound& stores);
    bool Export(std::string* error) const;

    Options options_;
    std::vector<DrawFacts> facts_;
    StoreFactsByRound stores_;
    // A repeated outage or refusal is logged once an hour.
    std::map<std::string, std::time_t> lastNoted_;
};
