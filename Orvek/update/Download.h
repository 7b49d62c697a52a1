#pragma once
// Fetching one page of a source into the "Temp" folder, and the usage notice.
#include <cstdint>

// Result of a download and of the page set-up built on it.
enum DownloadResult : int {
    DownloadOk = 0,
    DownloadNoConnection = 1,   // the root handle or the request could not be opened
    DownloadShortBody = 2,      // fewer bytes arrived than announced
    DownloadConvertFailed = 3,  // the stored page could not be turned into text
    DownloadParseFailed = 4,    // the page text lacks what the parser expects
    DownloadNoMemory = 5,       // no room for the body (or over the length cap), or the page file failed
};

// Result page of a round (0 = the newest) into "Temp\tmp.ltf".
DownloadResult DownloadResultPage(int round, int source);
// First-prize store page of a round into "Temp\tmpd.ltf".
DownloadResult DownloadStorePage(int round, int source);
// Tells the update server which device updated; true when the request could be opened.
// The answer is never read.
bool SendUsageNotice();
