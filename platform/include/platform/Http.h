#pragma once
// HTTP client stand-in over libcurl: the small set of internet-client calls the update
// uses. One handle chain per page: a root handle (InternetOpenW) and a request handle
// (InternetOpenUrlW) that performs exactly one plain GET with the root's user agent, a
// direct connection (no proxy, environment proxies ignored) and no request headers of
// our own beyond Host and User-Agent.
//
// What callers may rely on:
// - InternetOpenUrlW returns a valid handle as soon as the server answered with a status
//   line and headers, whatever the status; it fails (null) when the connection cannot be
//   made or no answer arrives within the time limits.
// - HttpQueryInfoW(HTTP_QUERY_CONTENT_LENGTH) gives the Content-Length header as text;
//   FALSE when the answer has none.
// - InternetReadFile hands out the body bytes that arrived; a body cut short by the
//   server or by the overall time limit simply ends early (fewer bytes than announced).
// - A body announced longer than the length cap is not received at all: the request
//   handle still opens and reports the announced length, and InternetReadFile gives no
//   bytes. A body without a length that grows past the cap is dropped the same way.
// - A server that sends nothing for the idle limit ends the exchange: before the answer's
//   headers that is a request that cannot be opened, afterwards a body cut short.
// - While an HttpStopScope lives on the calling thread, its stop check ends the exchange
//   under way the same way, within a few hundredths of a second.
// - A handle counts as valid when it is neither null nor all bits set.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

using HINTERNET = void*;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000u;

namespace platform {

// Limits a handheld needs so that a bad server cannot hang the update or exhaust memory.
// Defaults come from the environment (ORVEK_HTTP_CONNECT_TIMEOUT_MS,
// ORVEK_HTTP_PAGE_TIMEOUT_MS, ORVEK_HTTP_MAX_LENGTH, ORVEK_HTTP_IDLE_TIMEOUT_MS) or the
// built-in values below; tests may set them directly.
struct HttpLimits {
    long connectTimeoutMs = 10000;               // TCP connect
    long pageTimeoutMs = 30000;                  // whole exchange of one page
    std::uint64_t maxLength = 4u * 1024 * 1024;  // cap on the announced / received length
    long idleTimeoutMs = 10000;                  // longest time without a byte from the server
};

HttpLimits DefaultHttpLimits();  // built-in values with environment overrides
HttpLimits GetHttpLimits();      // what new requests use
void SetHttpLimits(const HttpLimits& limits);
void ResetHttpLimits();  // back to DefaultHttpLimits()

// Ties the transfers of the calling thread to a stop check (a job's stop flag) for the
// scope's life: a stop ends the page under way instead of waiting for the server. Scopes
// nest; the innermost one counts.
class HttpStopScope {
public:
    explicit HttpStopScope(std::function<bool()> stopped);
    ~HttpStopScope();
    HttpStopScope(const HttpStopScope&) = delete;
    HttpStopScope& operator=(const HttpStopScope&) = delete;

    bool Stopped() const { return stopped_ && stopped_(); }

private:
    std::function<bool()> stopped_;
    HttpStopScope* previous_;
};
// True when the calling thread's innermost HttpStopScope says stop (false without one):
// for callers that wait between requests, so that a stop ends the wait too.
bool HttpStopRequested();

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);
// headers may be null (length ignored); the update passes none.
HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           std::uintptr_t context);
// bufferLength is in bytes (in: capacity, out: bytes written without the terminator, or
// the bytes needed on ERROR_INSUFFICIENT_BUFFER). index may be null.
BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index);
BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read);
// Hands over at once, without a copy, every body byte InternetReadFile has not handed out
// yet (the same bytes it would give); the request then reads as ended.
BOOL InternetTakeBody(HINTERNET request, std::string* body);
// Closing a root handle also closes the requests opened on it.
BOOL InternetCloseHandle(HINTERNET handle);

// GETs made ahead of their use, so that the next answer is on its way while the caller works
// on the one before, without a thread of its own: the requests go out on the calling
// thread's own driver, in the order they were added, at most `connections` at once, and
// make progress whenever the thread is in Take. Each answer is what InternetOpenUrlW would
// have given for that address: the same request, limits, stop and idle rules (the stop of
// the thread's HttpStopScope when the object was made ends every transfer, and the ones not
// started yet then cannot be opened). Used by the thread that made it only.
class HttpPrefetch {
public:
    HttpPrefetch(HINTERNET root, int connections);
    // Ends the transfers under way and closes the answers nobody took.
    ~HttpPrefetch();
    HttpPrefetch(const HttpPrefetch&) = delete;
    HttpPrefetch& operator=(const HttpPrefetch&) = delete;

    // Queues a GET of `url`; returns its place (0, 1, ... in the order of the calls).
    std::size_t Add(const std::u16string& url);
    // Carries out the requests until the answer at place i has come, and starts the ones
    // queued after it before it returns. The answer is a request handle on the root (closed
    // with InternetCloseHandle); null when it could not be opened, when there is no such
    // place, or when it was taken before.
    HINTERNET Take(std::size_t i);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
