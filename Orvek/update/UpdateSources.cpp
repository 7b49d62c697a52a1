/*
 * Builds the page addresses for both update sources and the usage notice address. Each builder
 * takes its base from GetSourceBaseAddress, which looks the setting up afresh on every call, and
 * appends a path that starts with a slash. Only the usage notice carries free text, so only its
 * values go through EncodeQueryValue.
 */
#include "update/UpdateSources.h"

#include <cstdio>
#include <cstdlib>

#include "BuildSettings.h"
#include "base/NumberText.h"
#include "platform/BuildConfig.h"
#include "platform/CodePage.h"

namespace {

std::u16string Base(int source) {
    // The source names win over the generic build-setting names; both are accepted so
    // that a user's existing environment keeps working.
    const char* preferred = source == UpdateSourceUpdateServer ? "ORVEK_UPDATE_SERVER" : "ORVEK_RESULTS_SITE";
    // A variable that is set but empty counts as unset and falls through to the build setting.
    if (const char* v = std::getenv(preferred); v && *v) return platform::FromUtf8(v);
    const std::string base = source == UpdateSourceUpdateServer
                                 ? platform::BuildSetting("ORVEK_SERVER2_BASE", ORVEK_DEFAULT_SERVER2_BASE)
                                 : platform::BuildSetting("ORVEK_SERVER1_BASE", ORVEK_DEFAULT_SERVER1_BASE);
    return platform::FromUtf8(base);
}

}  // namespace

std::u16string GetSourceBaseAddress(int source) {
    // Any source value other than the update server is treated as the results site. Trailing
    // slashes are then dropped, since the appended paths bring their own.
    std::u16string base = Base(source == UpdateSourceUpdateServer ? UpdateSourceUpdateServer : UpdateSourceResultsSite);
    while (!base.empty() && base.back() == u'/') base.pop_back();
    return base;
}

std::u16string BuildResultPageUrl(int round, int source) {
    const std::u16string base = GetSourceBaseAddress(source);
    if (source == UpdateSourceUpdateServer) {
        // Round 0 asks for the newest result; round 1100 gives "/Orvek/Update/1100/1100.htm".
        if (round == 0) return base + u"/Orvek/Update/last.htm";
        return base + u"/Orvek/Update/" + DecimalText(round) + u"/" + DecimalText(round) + u".htm";
    }
    if (round == 0) return base + u"/Confirm/number.asp";
    return base + u"/Confirm/number.asp?sltSeq=" + DecimalText(round);
}

// Unlike the result page, round 0 has no special form here, so callers pass a real round number.
std::u16string BuildStorePageUrl(int round, int source) {
    const std::u16string base = GetSourceBaseAddress(source);
    if (source == UpdateSourceUpdateServer)
        return base + u"/Orvek/Update/" + DecimalText(round) + u"/" + DecimalText(round) + u"s.htm";
    return base + u"/Confirm/guide_top_store.asp?POS=0&sltDRWNO=" + DecimalText(round);
}

// Works on UTF-8 bytes, so one character may become several escapes: "가" turns into "%EA%B0%80".
// Characters such as "&", "=", "+", "#" and "%" are escaped too, which keeps a value from ending
// early or starting another parameter.
std::u16string EncodeQueryValue(const std::u16string& value) {
    static const char* kHex = "0123456789ABCDEF";
    const std::string bytes = platform::ToUtf8(value);
    std::u16string out;
    // The unsigned type matters: bytes from 0x80 up could otherwise be negative and index before
    // the start of kHex.
    for (unsigned char c : bytes) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~' || c == '!' || c == '$' || c == '\'' || c == '(' ||
                          c == ')' || c == '*' || c == ',' || c == '/' || c == ':' || c == '?' || c == '@';
        if (keep) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(u'%');
            out.push_back(static_cast<char16_t>(kHex[c >> 4]));
            out.push_back(static_cast<char16_t>(kHex[c & 15]));
        }
    }
    return out;
}

std::u16string BuildUsageNoticeUrl(const std::u16string& oem, const std::u16string& platformType) {
    return GetSourceBaseAddress(UpdateSourceUpdateServer) + u"/Orvek/update.php?oem=" + EncodeQueryValue(oem) +
           u"&platform=" + EncodeQueryValue(platformType);
}
