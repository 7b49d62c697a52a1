// HTTP client stand-in over libcurl (see platform/Http.h for what callers rely on).
//
// The request handle performs its single GET when it is opened and keeps the answer in
// memory: the handheld held the whole body in memory anyway, and this lets
// HttpQueryInfoW and InternetReadFile behave like a streamed answer without a second
// thread. The length cap bounds that memory.
#include "platform/Http.h"

// Only the declarations: the library itself is loaded when the first request is made,
// so a program that never goes online does not map it and everything it pulls in.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace platform {
namespace {

constexpr std::uint32_t kRootMagic = 0x4F524F54;     // "OROT"
constexpr std::uint32_t kRequestMagic = 0x4F524551;  // "OREQ"

struct HttpHandle {
    std::uint32_t magic;
};

struct HttpRequest;

struct HttpRoot : HttpHandle {
    std::string agent;
    std::mutex mutex;
    std::vector<HttpRequest*> requests;
};

struct HttpRequest : HttpHandle {
    HttpRoot* root = nullptr;
    long status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    bool headersComplete = false;
    bool hasLength = false;
    std::uint64_t announced = 0;
    bool overCap = false;
    std::uint64_t cap = 0;
    std::string body;
    std::size_t readPos = 0;
    // Ending the exchange early: the thread's stop check, and the idle limit measured from
    // the last byte that arrived (or the start).
    const HttpStopScope* stop = nullptr;
    std::chrono::milliseconds idleLimit{0};
    std::chrono::steady_clock::time_point lastByte{};

    bool ShouldEnd() const {
        if (stop && stop->Stopped()) return true;
        return idleLimit.count() > 0 && std::chrono::steady_clock::now() - lastByte >= idleLimit;
    }
};

thread_local HttpStopScope* t_stopScope = nullptr;

std::mutex g_limitsMutex;
bool g_limitsSet = false;
HttpLimits g_limits;

bool IsValid(HINTERNET h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

HttpRoot* AsRoot(HINTERNET h) {
    if (!IsValid(h)) return nullptr;
    auto* base = static_cast<HttpHandle*>(h);
    return base->magic == kRootMagic ? static_cast<HttpRoot*>(base) : nullptr;
}

HttpRequest* AsRequest(HINTERNET h) {
    if (!IsValid(h)) return nullptr;
    auto* base = static_cast<HttpHandle*>(h);
    return base->magic == kRequestMagic ? static_cast<HttpRequest*>(base) : nullptr;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

const std::string* FindHeader(const HttpRequest& r, std::string_view name) {
    for (const auto& [key, value] : r.headers)
        if (EqualsNoCase(key, name)) return &value;
    return nullptr;
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// Parses the leading decimal digits; false when there are none or they overflow.
bool ParseLength(const std::string& text, std::uint64_t* out) {
    std::uint64_t v = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (v > (UINT64_MAX - 9) / 10) return false;
        v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (i == 0) return false;
    *out = v;
    return true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    std::size_t n = size * count;
    r->lastByte = std::chrono::steady_clock::now();
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after an interim 1xx answer, for example) starts over.
        r->headers.clear();
        r->headersComplete = false;
        r->hasLength = false;
        r->announced = 0;
        r->overCap = false;
        std::size_t sp = line.find(' ');
        r->status =
            sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1)).c_str(), nullptr, 10);
        return n;
    }
    std::string trimmed = Trim(line);
    if (trimmed.empty()) {
        if (r->status >= 200) {
            r->headersComplete = true;
            if (const std::string* cl = FindHeader(*r, "Content-Length")) {
                std::uint64_t v = 0;
                if (ParseLength(*cl, &v)) {
                    r->hasLength = true;
                    r->announced = v;
                    r->overCap = v > r->cap;
                    if (!r->overCap) r->body.reserve(static_cast<std::size_t>(v));
                } else {
                    r->overCap = true;  // a length we cannot even represent
                }
            }
        }
        return n;
    }
    std::size_t colon = trimmed.find(':');
    if (colon != std::string::npos)
        r->headers.emplace_back(Trim(std::string_view(trimmed).substr(0, colon)),
                                Trim(std::string_view(trimmed).substr(colon + 1)));
    return n;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    std::size_t n = size * count;
    r->lastByte = std::chrono::steady_clock::now();
    // Returning less than n aborts the transfer: nothing of an over-long body is kept.
    if (r->overCap) return 0;
    if (r->body.size() + n > r->cap) {
        // Grew past the cap without announcing it: dropped as a whole, like an announced one.
        r->overCap = true;
        r->body.clear();
        r->body.shrink_to_fit();
        return 0;
    }
    r->body.append(data, n);
    return n;
}

// Called by libcurl many times a second while a transfer runs; non-zero ends it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpRequest*>(user)->ShouldEnd() ? 1 : 0;
}

// The libcurl entry points we use, resolved once from the shared library.
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    bool multiUsable = false;
    bool loaded = false;
};

CurlApi& Curl() {
    static CurlApi api;
    return api;
}

template <class F>
bool Resolve(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    return *out != nullptr;
}

// Loads libcurl and initialises it, once per process; false when it cannot be loaded
// (every request then fails as if the server could not be reached).
bool EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        CurlApi& c = Curl();
        const bool all =
            Resolve(lib, "curl_global_init", &c.global_init) && Resolve(lib, "curl_easy_init", &c.easy_init) &&
            Resolve(lib, "curl_easy_setopt", &c.easy_setopt) && Resolve(lib, "curl_easy_perform", &c.easy_perform) &&
            Resolve(lib, "curl_easy_cleanup", &c.easy_cleanup) && Resolve(lib, "curl_share_init", &c.share_init) &&
            Resolve(lib, "curl_share_setopt", &c.share_setopt) &&
            Resolve(lib, "curl_share_cleanup", &c.share_cleanup) &&
            Resolve(lib, "curl_slist_append", &c.slist_append) &&
            Resolve(lib, "curl_slist_free_all", &c.slist_free_all);
        // The driver is optional: without it each transfer runs on its own.
        c.multiUsable = Resolve(lib, "curl_multi_init", &c.multi_init) &&
                        Resolve(lib, "curl_multi_add_handle", &c.multi_add_handle) &&
                        Resolve(lib, "curl_multi_remove_handle", &c.multi_remove_handle) &&
                        Resolve(lib, "curl_multi_perform", &c.multi_perform) &&
                        Resolve(lib, "curl_multi_poll", &c.multi_poll) &&
                        Resolve(lib, "curl_multi_cleanup", &c.multi_cleanup);
        // The library stays loaded for the rest of the process.
        c.loaded = all && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return Curl().loaded;
}

// A new transfer handle for every request, so that nothing of an earlier answer can
// reach the next one: libcurl keeps per-handle header state between transfers, and a
// malformed answer (a folded first header line, headers cut off) after an earlier transfer
// on the same handle corrupts memory inside it. Idle keep-alive connections and resolved
// names still carry over, as with the device's own internet library, through a share
// object per thread (used by one thread only, so it needs no locks).
struct ThreadShare {
    CURLSH* share = nullptr;
    ~ThreadShare() {
        if (share) Curl().share_cleanup(share);
    }
};

// The transfer driver of the thread, made once: a transfer run on its own would make (and
// tear down) a driver with its wake-up socket pair for every request. Only the driver is
// kept; each request still brings its own fresh transfer handle.
struct ThreadMulti {
    CURLM* multi = nullptr;
    ~ThreadMulti() {
        if (multi) Curl().multi_cleanup(multi);
    }
};

CURLM* ThreadTransferDriver() {
    thread_local ThreadMulti local;
    if (!local.multi && Curl().multiUsable) local.multi = Curl().multi_init();
    return local.multi;
}

// Runs one transfer to its end (done, failed, timed out by its own limits, or ended by the
// request's stop check or idle limit). The driver wakes at least every 50 ms even on a
// silent connection, so that a stop is seen at once.
void PerformTransfer(CURL* curl, const HttpRequest& req) {
    CURLM* multi = ThreadTransferDriver();
    if (!multi || Curl().multi_add_handle(multi, curl) != CURLM_OK) {
        Curl().easy_perform(curl);  // the progress callback ends it
        return;
    }
    int running = 1;
    while (running > 0 && !req.ShouldEnd()) {
        if (Curl().multi_perform(multi, &running) != CURLM_OK) break;
        if (running > 0 && Curl().multi_poll(multi, nullptr, 0, 50, nullptr) != CURLM_OK) break;
    }
    // Removing an unfinished transfer abandons it and its connection.
    Curl().multi_remove_handle(multi, curl);
}

CURLSH* ThreadConnectionShare() {
    thread_local ThreadShare local;
    if (!local.share) {
        local.share = Curl().share_init();
        if (local.share) {
            Curl().share_setopt(local.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            Curl().share_setopt(local.share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
    }
    return local.share;
}

// A fresh handle on the thread's connection cache; null when libcurl cannot make one.
CURL* NewEasyHandle() {
    CURL* curl = Curl().easy_init();
    if (curl) {
        if (CURLSH* share = ThreadConnectionShare()) Curl().easy_setopt(curl, CURLOPT_SHARE, share);
    }
    return curl;
}

long EnvLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    long long x = std::strtoll(v, &end, 10);
    if (end == v || x <= 0) return fallback;
    return static_cast<long>(x);
}

}  // namespace

HttpLimits DefaultHttpLimits() {
    HttpLimits l;
    l.connectTimeoutMs = EnvLong("ORVEK_HTTP_CONNECT_TIMEOUT_MS", l.connectTimeoutMs);
    l.pageTimeoutMs = EnvLong("ORVEK_HTTP_PAGE_TIMEOUT_MS", l.pageTimeoutMs);
    l.maxLength = static_cast<std::uint64_t>(EnvLong("ORVEK_HTTP_MAX_LENGTH", static_cast<long>(l.maxLength)));
    l.idleTimeoutMs = EnvLong("ORVEK_HTTP_IDLE_TIMEOUT_MS", l.idleTimeoutMs);
    return l;
}

HttpStopScope::HttpStopScope(std::function<bool()> stopped) : stopped_(std::move(stopped)), previous_(t_stopScope) {
    t_stopScope = this;
}

HttpStopScope::~HttpStopScope() { t_stopScope = previous_; }

bool HttpStopRequested() { return t_stopScope && t_stopScope->Stopped(); }

HttpLimits GetHttpLimits() {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    if (!g_limitsSet) {
        g_limits = DefaultHttpLimits();
        g_limitsSet = true;
    }
    return g_limits;
}

void SetHttpLimits(const HttpLimits& limits) {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_limits = limits;
    g_limitsSet = true;
}

void ResetHttpLimits() {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_limitsSet = false;
}

HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags) {
    // Only direct access exists here; a proxy is never configured for the update.
    if (accessType != INTERNET_OPEN_TYPE_DIRECT && accessType != INTERNET_OPEN_TYPE_PRECONFIG) return nullptr;
    if (!EnsureCurlGlobal()) return nullptr;
    auto* root = new HttpRoot;
    root->magic = kRootMagic;
    if (agent) root->agent = ToUtf8(agent);
    return root;
}

HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           std::uintptr_t context) {
    HttpRoot* root = AsRoot(internet);
    if (!root || !url) return nullptr;
    const HttpLimits limits = GetHttpLimits();

    auto* req = new HttpRequest;
    req->magic = kRequestMagic;
    req->root = root;
    req->cap = limits.maxLength;
    req->stop = t_stopScope;
    req->idleLimit = std::chrono::milliseconds(std::max(0L, limits.idleTimeoutMs));
    req->lastByte = std::chrono::steady_clock::now();

    CURL* curl = NewEasyHandle();
    if (!curl) {
        req->magic = 0;
        delete req;
        return nullptr;
    }
    const std::string utf8Url = ToUtf8(url);
    // curl adds "Accept: */*" on its own; an empty value removes it so that only Host
    // and User-Agent go out.
    curl_slist* extra = Curl().slist_append(nullptr, "Accept:");
    Curl().easy_setopt(curl, CURLOPT_URL, utf8Url.c_str());
    Curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    Curl().easy_setopt(curl, CURLOPT_USERAGENT, root->agent.c_str());
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, extra);
    Curl().easy_setopt(curl, CURLOPT_PROXY, "");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    Curl().easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.pageTimeoutMs);
    Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easy_setopt(curl, CURLOPT_HEADERDATA, req);
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, req);
    Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, req);
    Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    PerformTransfer(curl, *req);
    Curl().easy_cleanup(curl);
    Curl().slist_free_all(extra);

    // The request opened when an answer arrived; what happened to the body afterwards
    // (cut short, too long, timed out) shows in the bytes that can be read.
    if (!req->headersComplete) {
        req->magic = 0;
        delete req;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(root->mutex);
    root->requests.push_back(req);
    return req;
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index) {
    HttpRequest* req = AsRequest(request);
    if (!req || !bufferLength) return FALSE;
    const DWORD query = infoLevel & 0xFFFFu;
    const bool asNumber = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    std::string value;
    if (query == HTTP_QUERY_CONTENT_LENGTH) {
        const std::string* cl = FindHeader(*req, "Content-Length");
        if (!cl) return FALSE;
        value = *cl;
    } else if (query == HTTP_QUERY_STATUS_CODE) {
        value = std::to_string(req->status);
    } else {
        return FALSE;
    }
    if (asNumber) {
        if (*bufferLength < sizeof(DWORD) || !buffer) {
            *bufferLength = sizeof(DWORD);
            return FALSE;
        }
        const DWORD v = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 10));
        std::memcpy(buffer, &v, sizeof v);
        *bufferLength = sizeof(DWORD);
        return TRUE;
    }
    const std::u16string text = FromUtf8(value);
    const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    if (!buffer || *bufferLength < needed) {
        *bufferLength = needed;
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), needed);
    *bufferLength = needed - sizeof(char16_t);
    if (index) *index = 0;
    return TRUE;
}

BOOL InternetReadFile(HINTERNET request, void* buffer, DWORD toRead, DWORD* read) {
    HttpRequest* req = AsRequest(request);
    if (read) *read = 0;
    if (!req || (!buffer && toRead > 0)) return FALSE;
    // An over-long answer was never received; report its end at once.
    const std::size_t left = req->overCap ? 0 : req->body.size() - req->readPos;
    const std::size_t n = std::min<std::size_t>(left, toRead);
    if (n > 0) std::memcpy(buffer, req->body.data() + req->readPos, n);
    req->readPos += n;
    if (read) *read = static_cast<DWORD>(n);
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET handle) {
    if (HttpRequest* req = AsRequest(handle)) {
        HttpRoot* root = req->root;
        {
            std::lock_guard<std::mutex> lock(root->mutex);
            auto& list = root->requests;
            list.erase(std::remove(list.begin(), list.end(), req), list.end());
        }
        req->magic = 0;
        delete req;
        return TRUE;
    }
    if (HttpRoot* root = AsRoot(handle)) {
        std::vector<HttpRequest*> open;
        {
            std::lock_guard<std::mutex> lock(root->mutex);
            open.swap(root->requests);
        }
        for (HttpRequest* req : open) {
            req->magic = 0;
            delete req;
        }
        root->magic = 0;
        delete root;
        return TRUE;
    }
    return FALSE;
}

}  // namespace platform
