#pragma once
// Where the update fetches its pages: the lottery operator's results site (source 0) and
// our own update server (source 1). Both serve the same markup; only the paths differ.
#include <string>

enum UpdateSource : int {
    UpdateSourceResultsSite = 0,   // "제1서버(권장)"
    UpdateSourceUpdateServer = 1,  // "제2서버"
    UpdateSourceDirect = 2,        // "공식결과(직접)": the results services themselves (update/DirectResults.h)
};

// Base address of a source (scheme, host, port, no trailing slash). Built in, with an
// override from the environment: ORVEK_RESULTS_SITE / ORVEK_UPDATE_SERVER, or the build
// setting names ORVEK_SERVER1_BASE / ORVEK_SERVER2_BASE. Any index other than 1 is source 0.
std::u16string GetSourceBaseAddress(int source);

// Full addresses of the pages. Round 0 asks for the newest-result page.
std::u16string BuildResultPageUrl(int round, int source);
std::u16string BuildStorePageUrl(int round, int source);
// The usage notice always goes to the update server. The two values are percent-encoded
// (UTF-8) where they hold characters a query value cannot carry as they are.
std::u16string BuildUsageNoticeUrl(const std::u16string& oem, const std::u16string& platformType);

// Percent-encoding of one query value: unreserved characters and "!$'()*,/:?@" stay,
// everything else becomes %XX of its UTF-8 bytes.
std::u16string EncodeQueryValue(const std::u16string& value);

// The client identification sent with every request.
inline constexpr const char16_t* kUpdateUserAgent =
    u"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.1.4322)";
