/*
 * Builds the result and store pages of lottery rounds and decides which page answers a request.
 * Load has to succeed first: until then newest_ is 0 and Round finds nothing. Answer turns an
 * address into a round number, looks it up with Round, and encodes the text from ResultPageText or
 * StorePageText. PageTreePaths applies the same Round check, so the addresses it lists are ones
 * Answer has a page for. Apart from Load, the methods leave the object unchanged.
 */
#include "UpdatePages.h"

#include <cstdio>
#include <regex>

#include "platform/CodePage.h"

namespace {

std::u16string U(const char* utf8) { return platform::FromUtf8(utf8); }

// Everything both pages share up to the start of their title text ("제<round>회 ...").
std::u16string PageStart() {
    // The charset named here has to agree with kHtmlType and with the encoding Answer gives the
    // text.
    return U(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\" />\r\n<title>제");
}

// format must take exactly one long long. "%02lld" turns 7 into "07", the form used in the picture
// file names; 32 characters are enough for any 64-bit number.
std::u16string Num(long long n, const char* format = "%lld") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, n);
    return U(buf);
}

// A round number as the address carries it: decimal digits only, no sign, no blanks.
bool ParseRound(const std::string& text, int* round) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros are accepted: "007" is 7.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *round = v;
    return true;
}

// present tells a missing parameter from an empty one. Answer needs the difference: without sltSeq
// it gives the newest round, with an empty sltSeq a 404.
std::string Param(const std::multimap<std::string, std::string>& query, const char* name, bool* present) {
    auto it = query.find(name);
    *present = it != query.end();
    return *present ? it->second : std::string();
}

const char kHtmlType[] = "text/html; charset=euc-kr";

}  // namespace

// Both checks come before the moves, so a failed call keeps the earlier data. The facts must be
// sorted with round n at index n - 1, because the last element is taken as the newest round and
// Round looks up by index.
bool UpdatePages::Load(std::vector<DrawFacts> facts, StoreFactsByRound stores, int lastRound, std::string* error) {
    if (facts.empty()) {
        *error = "the draw record holds no rounds";
        return false;
    }
    const int max = facts.back().round;
    if (lastRound < 0 || lastRound > max) {
        *error = "--last must lie between 1 and " + std::to_string(max);
        return false;
    }
    facts_ = std::move(facts);
    stores_ = std::move(stores);
    newest_ = lastRound == 0 ? max : lastRound;
    return true;
}

// Null for a round outside 1 to newest_ or one whose slot holds another round. With facts up to
// 900 and newest_ at 850, round 851 is not found although its facts are loaded. The pointer leads
// into facts_ and is valid until the next Load.
const DrawFacts* UpdatePages::Round(int round) const {
    if (round < 1 || round > newest_ || static_cast<std::size_t>(round) > facts_.size()) return nullptr;
    const DrawFacts& f = facts_[static_cast<std::size_t>(round) - 1];
    return f.round == round ? &f : nullptr;
}

std::u16string UpdatePages::ResultPageText(const DrawFacts& f) {
    std::u16string t = PageStart();
    const std::u16string round = Num(f.round);
    t += round + U("회 당첨결과</title>\r\n</head>\r\n<body>\r\n<div class=\"lotto_win\">\r\n<dl>\r\n");
    t += U("<dt><img src=\"../images/Comm/txt_je.gif\" alt=\"제\" /> <strong>") + round +
         U("</strong> <img src=\"../images/Comm/txt_hoi.gif\" alt=\"회차 당첨결과\" /> (") +
         FormatDrawDate(f.year, f.month, f.day) + U(" 추첨)</dt>\r\n<dd class=\"balls\">\r\n");
    // The file name takes two digits, the alt text the plain number: 7 gives s07.gif with alt "7".
    for (int i = 0; i < 6; ++i)
        t += U("<img src=\"../images/Comm/s") + Num(f.numbers[i], "%02lld") + U(".gif\" alt=\"") + Num(f.numbers[i]) +
             U("\" />\r\n");
    t += U("<img src=\"../images/Comm/splus.gif\" alt=\"보너스\" />\r\n");
    t += U("<img src=\"../images/Comm/s") + Num(f.bonus, "%02lld") + U(".gif\" alt=\"") + Num(f.bonus) +
         U("\" />\r\n</dd>\r\n</dl>\r\n</div>\r\n");
    t +=
        U("<table class=\"tbl_data\" summary=\"당첨결과\">\r\n<thead>\r\n<tr><th>순위</th><th>당첨자수</th>"
          "<th>1게임당 당첨금액</th></tr>\r\n</thead>\r\n<tbody>\r\n");
    // The arrays count from 0 but RankLabel from 1, so winners[0] belongs to rank 1.
    for (int tier = 0; tier < 5; ++tier)
        t += U("<tr><td><strong>") + RankLabel(tier + 1) + U("</strong></td><td class=\"tright\">") +
             FormatWinners(f.winners[tier]) + U("</td><td class=\"tright\">") + FormatAmount(f.prize[tier]) +
             U("</td></tr>\r\n");
    t += U("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return t;
}

// A round without an entry in stores_ gives an empty list, which StorePageText turns into a
// message row.
std::vector<UpdatePages::StoreRow> UpdatePages::StoreRows(const DrawFacts& f) const {
    std::vector<StoreRow> rows;
    auto it = stores_.find(f.round);
    if (it == stores_.end()) return rows;
    for (const StoreFacts& s : it->second) rows.push_back({s.name, s.kind, s.address});
    return rows;
}

std::u16string UpdatePages::StorePageText(const DrawFacts& f) const {
    std::u16string t = PageStart();
    const std::u16string round = Num(f.round);
    t += round + U("회 1등 배출점</title>\r\n</head>\r\n<body>\r\n<h3>제 ") + round + U("회 1등 배출점</h3>\r\n");
    t +=
        U("<table class=\"tbl_data\" summary=\"1등 배출점\">\r\n<thead>\r\n<tr><th>번호</th><th>상호명</th>"
          "<th>구분</th><th>소재지</th></tr>\r\n</thead>\r\n<tbody>\r\n");
    // Numbers the rows from 1 and, if still 0 after the loop, shows that a message row is needed.
    int n = 0;
    for (const StoreRow& row : StoreRows(f))
        t += U("<tr><td>") + Num(++n) + U("</td><td class=\"tit\">") + row.name + U("</td><td class=\"tel\">") +
             row.kind + U("</td><td class=\"adr\">") + row.address + U("</td></tr>\r\n");
    // Some rounds list fewer stores than winners, one lists none at all.
    if (n == 0)
        t += U(f.winners[0] > 0 ? "<tr><td colspan=\"4\">판매점 정보가 없습니다.</td></tr>\r\n"
                                : "<tr><td colspan=\"4\">1등 당첨자가 없습니다.</td></tr>\r\n");
    t += U("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return t;
}

std::vector<std::string> UpdatePages::PageTreePaths() const {
    std::vector<std::string> paths{"/Orvek/Update/last.htm"};
    for (int round = 1; round <= newest_; ++round) {
        // A gap in the record is left out, because Answer would return 404 for it and
        // ExportPageTree would then give up.
        if (!Round(round)) continue;
        const std::string n = std::to_string(round);
        paths.push_back("/Orvek/Update/" + n + "/" + n + ".htm");
        paths.push_back("/Orvek/Update/" + n + "/" + n + "s.htm");
    }
    return paths;
}

// The branches for pages only choose facts and storePage. An unknown path, a malformed number and
// a round that does not exist all leave facts null and so end in the same 404.
int UpdatePages::Answer(const std::string& path, const std::multimap<std::string, std::string>& query,
                        std::string* body, std::string* contentType) const {
    body->clear();
    *contentType = kHtmlType;
    // Compiled once, at the first call. The pattern must cover the whole path, and its limit of
    // nine digits matches ParseRound.
    static const std::regex kRoundPage(R"(/Orvek/Update/(\d{1,9})/(\d{1,9})(s?)\.htm)");
    const DrawFacts* facts = nullptr;
    bool storePage = false;
    std::smatch m;
    bool present = false;

    if (path == "/Orvek/update.php") {
        *contentType = "text/plain; charset=euc-kr";
        *body = "OK";
        return 200;
    }
    if (path == "/Orvek/Update/last.htm") {
        facts = Round(newest_);
    } else if (std::regex_match(path, m, kRoundPage)) {
        int a = 0, b = 0;
        // Folder and file must name the same round: 12/12s.htm is the store page of round 12,
        // while 12/13.htm is not found. The values are compared, not the spelling.
        if (ParseRound(m[1].str(), &a) && ParseRound(m[2].str(), &b) && a == b) facts = Round(a);
        storePage = m[3].length() > 0;
    } else if (path == "/Confirm/number.asp") {
        const std::string seq = Param(query, "sltSeq", &present);
        int round = 0;
        if (!present) facts = Round(newest_);
        else if (ParseRound(seq, &round)) facts = Round(round);
    } else if (path == "/Confirm/guide_top_store.asp") {
        const std::string seq = Param(query, "sltDRWNO", &present);
        int round = 0;
        // Unlike the result page above, this one has no default round: without sltDRWNO the answer
        // is 404.
        if (present && ParseRound(seq, &round)) facts = Round(round);
        storePage = true;
    }
    if (!facts) {
        *body = platform::WideToAnsi(U("<html><body><p>요청하신 페이지를 찾을 수 없습니다.</p></body></html>\r\n"));
        return 404;
    }
    *body = platform::WideToAnsi(storePage ? StorePageText(*facts) : ResultPageText(*facts));
    return 200;
}
