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
    // The first Content-Length header, the only one anybody asks for.
    bool hasLengthHeader = false;
    std::string lengthHeader;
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

const std::string* FindLengthHeader(const HttpRequest& r) { return r.hasLengthHeader ? &r.lengthHeader : nullptr; }

std::string_view Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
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
        r->hasLengthHeader = false;
        r->lengthHeader.clear();
        r->headersComplete = false;
        r->hasLength = false;
        r->announced = 0;
        r->overCap = false;
        std::size_t sp = line.find(' ');
        r->status =
            sp == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(sp + 1)).c_str(), nullptr, 10);
        return n;
    }
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
        if (r->status >= 200) {
            r->headersComplete = true;
            if (const std::string* cl = FindLengthHeader(*r)) {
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
    // Only the header that is asked for is kept: the others would cost a copy each.
    const std::size_t colon = trimmed.find(':');
    if (colon != std::string_view::npos && !r->hasLengthHeader &&
        EqualsNoCase(Trim(trimmed.substr(0, colon)), "Content-Length")) {
        r->hasLengthHeader = true;
        r->lengthHeader.assign(Trim(trimmed.substr(colon + 1)));
    }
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
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    bool multiUsable = false;
    bool prefetchUsable = false;  // a driver of several transfers, as HttpPrefetch needs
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
        c.prefetchUsable = c.multiUsable && Resolve(lib, "curl_multi_info_read", &c.multi_info_read) &&
                           Resolve(lib, "curl_multi_setopt", &c.multi_setopt);
        // The library stays loaded for the rest of the process.
        c.loaded = all && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return Curl().loaded;
}

// A new transfer handle for every request, so that nothing of an earlier answer can
// reach the next one: libcurl before 8.1.0 keeps, on a handle used again (reset or not),
// a pointer to the last header line of the transfer before, whose storage the next transfer
// frees; a folded first header line in the next answer is then appended to freed memory
// (use after free, double free). The fault is the library's, not our callbacks': it is in
// the header store the library keeps for every transfer, whatever callbacks are set. Idle
// keep-alive connections and resolved names still carry over, as with the device's own
// internet library, through a share object per thread (used by one thread only, so it needs
// no locks).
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

namespace {

HttpRequest* NewRequest(HttpRoot* root, const HttpLimits& limits, const HttpStopScope* stop) {
    auto* req = new HttpRequest;
    req->magic = kRequestMagic;
    req->root = root;
    req->cap = limits.maxLength;
    req->stop = stop;
    req->idleLimit = std::chrono::milliseconds(std::max(0L, limits.idleTimeoutMs));
    req->lastByte = std::chrono::steady_clock::now();
    return req;
}

void DeleteRequest(HttpRequest* req) {
    req->magic = 0;
    delete req;
}

// The list that takes curl's own "Accept: */*" away (an empty value removes it), so that
// only Host and User-Agent go out.
curl_slist* NewExtraHeaders() { return Curl().slist_append(nullptr, "Accept:"); }

// The one GET of a request, set up on `curl` (which keeps copies of the texts).
void SetUpTransfer(CURL* curl, const HttpRoot& root, const std::string& url, const HttpLimits& limits,
                   curl_slist* extra, HttpRequest* req) {
    Curl().easy_setopt(curl, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    Curl().easy_setopt(curl, CURLOPT_USERAGENT, root.agent.c_str());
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
}

// The request opened when an answer arrived; what happened to the body afterwards (cut
// short, too long, timed out) shows in the bytes that can be read. Null otherwise.
HINTERNET Opened(HttpRequest* req) {
    if (!req->headersComplete) {
        DeleteRequest(req);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(req->root->mutex);
    req->root->requests.push_back(req);
    return req;
}

}  // namespace

HINTERNET InternetOpenUrlW(HINTERNET internet, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           std::uintptr_t context) {
    HttpRoot* root = AsRoot(internet);
    if (!root || !url) return nullptr;
    const HttpLimits limits = GetHttpLimits();
    HttpRequest* req = NewRequest(root, limits, t_stopScope);
    CURL* curl = NewEasyHandle();
    if (!curl) {
        DeleteRequest(req);
        return nullptr;
    }
    curl_slist* extra = NewExtraHeaders();
    SetUpTransfer(curl, *root, ToUtf8(url), limits, extra, req);
    PerformTransfer(curl, *req);
    Curl().easy_cleanup(curl);
    Curl().slist_free_all(extra);
    return Opened(req);
}

BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, void* buffer, DWORD* bufferLength, DWORD* index) {
    HttpRequest* req = AsRequest(request);
    if (!req || !bufferLength) return FALSE;
    const DWORD query = infoLevel & 0xFFFFu;
    const bool asNumber = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    std::string value;
    if (query == HTTP_QUERY_CONTENT_LENGTH) {
        const std::string* cl = FindLengthHeader(*req);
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

BOOL InternetTakeBody(HINTERNET request, std::string* body) {
    HttpRequest* req = AsRequest(request);
    if (!req || !body) return FALSE;
    if (req->overCap) {
        body->clear();
    } else {
        if (req->readPos > 0) req->body.erase(0, req->readPos);
        body->swap(req->body);
        req->body.clear();
    }
    req->readPos = 0;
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

// The prefetch's own driver keeps its connections between requests; every request still
// gets a fresh transfer handle (see NewEasyHandle).
struct HttpPrefetch::State {
    HttpRoot* root = nullptr;
    std::size_t connections = 1;
    const HttpStopScope* stop = nullptr;
    CURLM* multi = nullptr;
    curl_slist* extra = nullptr;

    enum : std::uint8_t { kQueued, kRunning, kCame, kTaken };
    std::vector<std::string> urls;
    std::vector<std::uint8_t> state;   // per place
    std::vector<HttpRequest*> answer;  // per place, once it came: null when it could not be opened
    struct Transfer {
        CURL* curl;
        std::size_t place;
        HttpRequest* req;
    };
    std::vector<Transfer> active;
    std::size_t next = 0;  // first place not started

    void Came(std::size_t place, HttpRequest* req) {
        answer[place] = req;
        state[place] = kCame;
    }
    void Finish(std::size_t at) {
        const Transfer t = active[at];
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(at));
        // Removing an unfinished transfer abandons it and its connection.
        Curl().multi_remove_handle(multi, t.curl);
        Curl().easy_cleanup(t.curl);
        HttpRequest* req = t.req;
        if (!req->headersComplete) {
            DeleteRequest(req);
            req = nullptr;
        }
        Came(t.place, req);
    }
    // True when a request was started (its first bytes go out at the next turn).
    bool StartQueued() {
        bool started = false;
        while (active.size() < connections && next < urls.size()) {
            const std::size_t place = next++;
            const HttpLimits limits = GetHttpLimits();
            HttpRequest* req = NewRequest(root, limits, stop);
            CURL* curl = Curl().easy_init();
            if (curl) SetUpTransfer(curl, *root, urls[place], limits, extra, req);
            if (!curl || Curl().multi_add_handle(multi, curl) != CURLM_OK) {
                if (curl) Curl().easy_cleanup(curl);
                DeleteRequest(req);
                Came(place, nullptr);
                continue;
            }
            state[place] = kRunning;
            active.push_back({curl, place, req});
            started = true;
        }
        return started;
    }
    // One turn of the driver: sends and receives what it can without waiting, and collects
    // the transfers that ended (done, failed, idle too long or stopped).
    void Turn() {
        int running = 0;
        if (Curl().multi_perform(multi, &running) != CURLM_OK) {
            while (!active.empty()) Finish(active.size() - 1);
            return;
        }
        int left = 0;
        while (CURLMsg* m = Curl().multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            for (std::size_t k = 0; k < active.size(); ++k)
                if (active[k].curl == m->easy_handle) {
                    Finish(k);
                    break;
                }
        }
        for (std::size_t k = active.size(); k-- > 0;)
            if (active[k].req->ShouldEnd()) Finish(k);
    }
    void EndAll() {
        while (!active.empty()) Finish(active.size() - 1);
        for (; next < urls.size(); ++next) Came(next, nullptr);
    }
};

HttpPrefetch::HttpPrefetch(HINTERNET root, int connections) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.root = AsRoot(root);
    s.connections = static_cast<std::size_t>(std::max(1, connections));
    s.stop = t_stopScope;
    // Without a driver of its own each request is made when it is taken.
    if (s.root && Curl().prefetchUsable) s.multi = Curl().multi_init();
    if (s.multi) {
        // Idle connections are kept for the requests that follow, no more than are used.
        Curl().multi_setopt(s.multi, CURLMOPT_MAXCONNECTS, static_cast<long>(s.connections));
        s.extra = NewExtraHeaders();
    }
}

HttpPrefetch::~HttpPrefetch() {
    State& s = *state_;
    while (!s.active.empty()) s.Finish(s.active.size() - 1);
    for (HttpRequest* req : s.answer)
        if (req) DeleteRequest(req);
    if (s.multi) Curl().multi_cleanup(s.multi);
    if (s.extra) Curl().slist_free_all(s.extra);
}

std::size_t HttpPrefetch::Add(const std::u16string& url) {
    State& s = *state_;
    s.urls.push_back(ToUtf8(url));
    s.state.push_back(State::kQueued);
    s.answer.push_back(nullptr);
    return s.urls.size() - 1;
}

HINTERNET HttpPrefetch::Take(std::size_t i) {
    State& s = *state_;
    if (i >= s.urls.size() || !s.root || s.state[i] == State::kTaken) return nullptr;
    if (!s.multi) {
        s.state[i] = State::kTaken;
        const std::u16string url = FromUtf8(s.urls[i]);
        return InternetOpenUrlW(s.root, url.c_str(), nullptr, 0, 0, 0);
    }
    while (s.state[i] == State::kQueued || s.state[i] == State::kRunning) {
        if (s.stop && s.stop->Stopped()) {
            s.EndAll();
            break;
        }
        s.StartQueued();
        s.Turn();
        // Sockets, or at least every 50 ms so that a stop is seen at once.
        if (s.state[i] == State::kQueued || s.state[i] == State::kRunning)
            Curl().multi_poll(s.multi, nullptr, 0, 50, nullptr);
    }
    // The requests after it go out now, to come while the caller works on this answer.
    if (!(s.stop && s.stop->Stopped()) && s.StartQueued()) s.Turn();
    HttpRequest* req = s.answer[i];
    s.answer[i] = nullptr;
    s.state[i] = State::kTaken;
    if (!req) return nullptr;
    std::lock_guard<std::mutex> lock(req->root->mutex);
    req->root->requests.push_back(req);
    return req;
}

}  // namespace platform
