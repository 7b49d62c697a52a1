/*
 * Keeps a list of draw rounds in memory in step with two CSV files and extends both from outside
 * sources. Load fills facts_ and stores_ and has to succeed before FollowOnce, because the last
 * entry of facts_ tells where a catch-up begins and which store lines Append keeps. FollowOnce
 * asks the sources, writes the files, then extends the memory, and last exports the pages if a
 * folder is set. NextRun holds no state and only computes the time of the next look.
 */
#include "Follower.h"

#include <fstream>
#include <sstream>

#include "PageExport.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "store/CalendarDate.h"

namespace {

bool ReadText(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file inserts no characters here, which sets the fail bit of s but not an error for
    // the caller: the result is an empty string and true.
    s << in.rdbuf();
    *out = s.str();
    return true;
}

// The lines of a CSV text whose first field is a round above `newest` are dropped: stores
// of a round that a kill kept out of draws.csv come again with it.
std::string LinesUpTo(const std::string& text, int newest) {
    std::string out;
    std::istringstream in(text);
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // The first line that is not empty counts as the header and is kept whatever it holds.
        // With newest 1100, a line starting "1100," stays and one starting "1101," goes; atoi
        // stops at the comma.
        if (!header) {
            const int round = std::atoi(line.c_str());
            if (round > newest) continue;
        }
        header = false;
        out += line;
        out += '\n';
    }
    return out;
}

// Without the final line end, the first appended line would run on into the last old one. Empty
// text stays empty, so no blank first line appears.
std::string WithLineEnd(std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

bool ReplaceText(const std::string& path, const std::string& text) {
    platform::ReplaceOptions options;
    options.newSuffix = ".follow-new";
    return platform::ReplaceFileDurably(path, {{text.data(), text.size()}}, options);
}

}  // namespace

Follower::Follower(Options options) : options_(std::move(options)) {
    // Sources handed in win, and `follow` is then not looked at.
    if (options_.sources.empty())
        for (const UpstreamKind kind : options_.follow) options_.sources.push_back(MakeUpstreamSource(kind));
}

bool Follower::Load(std::string* error) {
    // Both are emptied before reading, so after a failed Load the former rounds are gone from
    // memory too.
    facts_.clear();
    stores_.clear();
    if (!ReadDrawCsv(options_.draws, &facts_, error)) {
        *error = options_.draws + ": " + *error;
        return false;
    }
    if (!ReadStoreCsv(options_.stores, &stores_, error)) return false;
    // Stores of rounds draws.csv does not hold yet (a kill between the two files) are not
    // served; the next append writes them anew.
    const int newest = NewestRound();
    for (auto it = stores_.begin(); it != stores_.end();) it = it->first > newest ? stores_.erase(it) : std::next(it);
    if (options_.log && options_.sources.size() == 1)
        options_.log("orvek-update-server: following " + platform::ToUtf8(options_.sources[0]->Name()) +
                     " alone: its answers are taken without a second source to agree");
    return true;
}

bool Follower::BuildPages(UpdatePages* pages, std::string* error) const {
    return pages->Load(facts_, stores_, 0, error);
}

void Follower::Note(const std::string& line, std::time_t now) {
    auto it = lastNoted_.find(line);
    // The whole text is the key, so a different message is logged at once. Only a logged line
    // renews the time: noted at 1000, it is silent up to 4599 and logged again at 4600.
    if (it != lastNoted_.end() && now - it->second < 3600) return;
    lastNoted_[line] = now;
    if (options_.log) options_.log(line);
}

bool Follower::Append(const std::vector<DrawFacts>& rounds, const StoreFactsByRound& stores) {
    std::string draws, storeText;
    if (!ReadText(options_.draws, &draws) || !ReadText(options_.stores, &storeText)) return false;
    // FollowOnce extends facts_ only after Append succeeds, so NewestRound() is still the newest
    // round from before this catch-up, and left-over store lines of the new rounds are cut before
    // they are added again.
    storeText = LinesUpTo(WithLineEnd(storeText), NewestRound());
    for (const DrawFacts& f : rounds)
        if (const auto it = stores.find(f.round); it != stores.end())
            for (const StoreFacts& s : it->second) storeText += StoreCsvLine(s) + "\n";
    draws = WithLineEnd(draws);
    for (const DrawFacts& f : rounds) draws += DrawCsvLine(f) + "\n";
    // Stores first: a kill between the two leaves draws.csv without the rounds, and the
    // next catch-up writes their stores again in place of these.
    return ReplaceText(options_.stores, storeText) && ReplaceText(options_.draws, draws);
}

bool Follower::Export(std::string* error) const {
    UpdatePages pages;
    if (!BuildPages(&pages, error)) return false;
    int written = 0;
    return ReplaceExportedTree(pages, options_.exportDir, &written, error);
}

int Follower::FollowOnce(std::time_t now) {
    std::vector<DrawSource*> sources;
    for (const auto& s : options_.sources) sources.push_back(s.get());
    const DrawFacts held = facts_.empty() ? DrawFacts{} : facts_.back();
    const CatchUpResult r = CatchUp(sources, held);
    for (const std::u16string& note : r.notes) Note("orvek-update-server: " + platform::ToUtf8(note), now);
    if (r.rounds.empty()) return 0;
    if (!Append(r.rounds, r.stores)) {
        Note("orvek-update-server: cannot write " + options_.draws + " / " + options_.stores +
                 "; they stay as they were",
             now);
        return -1;
    }
    // Memory follows the files only once both are written; after a failure the next run starts
    // from the same held round. The rounds must come oldest first, since facts_.back() is taken as
    // the newest.
    for (const DrawFacts& f : r.rounds) {
        facts_.push_back(f);
        if (const auto it = r.stores.find(f.round); it != r.stores.end()) stores_[f.round] = it->second;
    }
    if (options_.log)
        options_.log("orvek-update-server: appended rounds " + std::to_string(r.rounds.front().round) + " to " +
                     std::to_string(r.rounds.back().round));
    if (!options_.exportDir.empty()) {
        std::string error;
        // A failed export is only noted; the rounds are already stored, so their number is still
        // returned.
        if (!Export(&error)) Note("orvek-update-server: " + error, now);
    }
    return static_cast<int>(r.rounds.size());
}

std::time_t Follower::NextRun(std::time_t now, const DrawFacts& newest) {
    constexpr std::time_t kKst = 9 * 3600;
    // Shifting by nine hours first makes gmtime_r give Korean clock fields, whatever the time zone
    // of the machine. The value returned at the end is shifted back.
    const std::time_t local = now + kKst;
    std::tm tm{};
    gmtime_r(&local, &tm);
    const std::time_t midnight = local - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    const std::time_t drawTime = 20 * 3600 + 50 * 60;
    const CalendarDate today{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    const bool haveToday = CalendarDate{newest.year, newest.month, newest.day} >= today;
    if (tm.tm_wday == 6 && local >= midnight + drawTime && !haveToday) return now + 600;
    // The next Saturday 20:50 in Korea still to come, without today's round.
    int days = (6 - tm.tm_wday + 7) % 7;
    // Wednesday (3) gives 10 % 7 = 3 days, Sunday (0) gives 6, Saturday 0. On a Saturday at 18:00
    // without the round, the result is 20:50 the same day, as that is nearer than six hours.
    std::time_t saturday = midnight + days * 86400 + drawTime;
    if (saturday <= local || (days == 0 && haveToday)) saturday += 7 * 86400;
    return std::min(now + 6 * 3600, saturday - kKst);
}
