#pragma once
// Fetching one page of a source into the "Temp" folder, and the usage notice.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class HttpPrefetch;
}

// Result of a download and of the page set-up built on it.
enum DownloadResult : int {
    DownloadOk = 0,
    DownloadNoConnection = 1,   // the root handle or the request could not be opened
    DownloadShortBody = 2,      // fewer bytes arrived than announced
    DownloadConvertFailed = 3,  // the stored page could not be turned into text
    DownloadParseFailed = 4,    // the page text lacks what the parser expects
    DownloadNoMemory = 5,       // no room for the body (or over the length cap), or the page file failed
};

// The page file of a connection of the update: connection 0 uses "Temp\tmp.ltf" and
// "Temp\tmpd.ltf", connection k > 0 "Temp\tmp<k>.ltf" and "Temp\tmpd<k>.ltf", so that
// rounds fetched at the same time never share a file.
std::u16string PageFilePath(bool storePage, int connection);

// Pages of an update's rounds asked for ahead of their download, so that a page's answer is
// on its way while the one before is parsed and stored: each round added puts its result page
// and, from the first detail round on, its store page in the queue, over `connections`
// connections of the thread that made it (see platform::HttpPrefetch). A download of one of
// these pages takes its answer from here and does everything else as it would have, except
// that the two page files stay open from one page to the next (each page still writes its
// file over whole; a failed download closes and removes it). Made and used by one thread,
// inside its HttpStopScope, and gone before anybody else empties the "Temp" folder.
class PagesAhead {
public:
    PagesAhead(int source, int connections);
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

    void Add(int round);
    // Whether that page of that source was added.
    bool Has(int round, int source, bool storePage) const;
    // Its answer as a request handle (null when it could not be opened, or taken before).
    void* Take(int round, bool storePage);

    // Writes a page file over with the page's bytes, through the file kept open.
    bool WritePageFile(bool storePage, const std::string& native, const std::string& bytes);
    void ClosePageFile(bool storePage);

private:
    struct PageFile {
        int fd = -1;
        std::string path;
        std::size_t length = 0;  // of the page written last
    };
    PageFile pageFiles_[2];  // result page, store page
    int source_;
    std::map<int, std::size_t> resultPlace_;  // round -> place of its result page
    std::unique_ptr<platform::HttpPrefetch> prefetch_;
};

// Result page of a round (0 = the newest) into the connection's result page file; with
// `body`, the bytes written there are also handed back, so that nobody needs to read the
// file again. With `ahead`, a page requested there comes from there.
DownloadResult DownloadResultPage(int round, int source, std::string* body = nullptr, int connection = 0,
                                  PagesAhead* ahead = nullptr);
// First-prize store page of a round into the connection's store page file (and `body`).
DownloadResult DownloadStorePage(int round, int source, std::string* body = nullptr, int connection = 0,
                                 PagesAhead* ahead = nullptr);
// Tells the update server which device updated; true when the request could be opened.
// The answer is never read.
bool SendUsageNotice();
