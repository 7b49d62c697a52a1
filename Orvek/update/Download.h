#pragma once
// Fetching one page of a source into the "Temp" folder, and the usage notice.
#include <cstdint>
#include <string>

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

// Result page of a round (0 = the newest) into the connection's result page file; with
// `body`, the bytes written there are also handed back, so that nobody needs to read the
// file again.
DownloadResult DownloadResultPage(int round, int source, std::string* body = nullptr, int connection = 0);
// First-prize store page of a round into the connection's store page file (and `body`).
DownloadResult DownloadStorePage(int round, int source, std::string* body = nullptr, int connection = 0);
// Tells the update server which device updated; true when the request could be opened.
// The answer is never read.
bool SendUsageNotice();
