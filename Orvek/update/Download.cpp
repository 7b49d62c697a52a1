#include "update/Download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "store/DrawFiles.h"
#include "store/DrawRecords.h"
#include "store/FixedRecordFile.h"
#include "update/UpdateSources.h"

namespace {

bool IsValidHandle(HINTERNET h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// One root handle for every page the process fetches (all connections of an update share
// it; requests on it may be opened from several threads), made at the first page and kept
// to the end of the process, so that no fetch still under way at exit loses it. A root
// that could not be made is tried again at the next page.
class SharedRoot {
public:
    HINTERNET Get() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!root_) {
            HINTERNET h = platform::InternetOpenW(kUpdateUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
            if (IsValidHandle(h)) root_ = h;
        }
        return root_;
    }
private:
    std::mutex mutex_;
    HINTERNET root_ = nullptr;
};

HINTERNET Root() {
    static SharedRoot root;
    return root.Get();
}

struct OpenedUrl {
    HINTERNET request = nullptr;
    std::uint64_t announced = 0;
    void Close() {
        if (request) platform::InternetCloseHandle(request);
        request = nullptr;
    }
};

int ClampToInt(std::uint64_t v) { return v > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v); }

// Announced length: the decimal digits of Content-Length up to the first other character;
// no header counts as 0. Saturates instead of wrapping so a huge value stays huge.
std::uint64_t AnnouncedLength(HINTERNET request) {
    char16_t text[32] = {};
    DWORD size = sizeof text;
    if (!platform::HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return 0;
    std::uint64_t v = 0;
    for (const char16_t* p = text; *p >= u'0' && *p <= u'9'; ++p) {
        if (v > (UINT64_MAX - 9) / 10) return UINT64_MAX;
        v = v * 10 + static_cast<std::uint64_t>(*p - u'0');
    }
    return v;
}

// The request of `url`, or with `ahead` the answer requested there before.
bool OpenUrl(const std::u16string& url, OpenedUrl* out, PagesAhead* ahead = nullptr, int round = 0,
             bool storePage = false) {
    if (ahead) {
        out->request = ahead->Take(round, storePage);
    } else {
        HINTERNET root = Root();
        if (!root) return false;
        out->request = platform::InternetOpenUrlW(root, url.c_str(), nullptr, 0, 0, 0);
    }
    if (!IsValidHandle(out->request)) {
        out->request = nullptr;
        return false;
    }
    out->announced = AnnouncedLength(out->request);
    return true;
}

// Opens the page file for writing it over; only when the folder is missing is it made and
// the open tried again. -1 when it cannot be opened.
int OpenPageFile(const std::string& native) {
    // Opened without O_CREAT first: creating takes the folder's lock even when the file is
    // there, which it is for every page after the first.
    int fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        const std::size_t slash = native.rfind('/');
        if (slash == std::string::npos) return -1;
        KB_CreateDirectory(platform::FromNativePath(native.substr(0, slash)).c_str());
        fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    }
    return fd;
}

bool WriteAtStart(int fd, const char* bytes, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the page over the file's start, then, when an earlier page was longer, cuts the
// end behind it (cutting to the same length still costs the file system a change of the
// file). `before` is the file's length when it is known, else -1: then it is looked up once.
bool WriteOver(int fd, const char* bytes, std::size_t size, off_t before) {
    if (!WriteAtStart(fd, bytes, size)) return false;
    const off_t end = before >= 0 ? before : ::lseek(fd, 0, SEEK_END);
    return end >= 0 && (end <= static_cast<off_t>(size) || ::ftruncate(fd, static_cast<off_t>(size)) == 0);
}

// Writes the page file over in place with one open.
bool WritePageFile(const std::string& native, const char* bytes, std::size_t size) {
    const int fd = OpenPageFile(native);
    if (fd < 0) return false;
    const bool ok = WriteOver(fd, bytes, size, -1);
    return ::close(fd) == 0 && ok;
}

DownloadResult DownloadPage(int round, int source, bool storePage, std::string* bodyOut, int connection,
                            PagesAhead* ahead) {
    ORVEK_LOG(LOG_PROGRESS, u"Orvek데이터 다운로드를 시작합니다.[%d회차][제%d서버]\n", round, source + 1);
    const std::u16string url = storePage ? BuildStorePageUrl(round, source) : BuildResultPageUrl(round, source);

    // The page file holds this page or nothing: it is written over in place (what is left of
    // a longer page of the round before is cut away behind it), and removed when this
    // download fails. Written over rather than deleted and made again, and not cut to
    // nothing first: the file system is slow to make a file right after deleting one, and
    // writes a file cut to nothing out to the disk at once when it is closed; an update
    // would do either twice a round.
    const std::u16string path = PageFilePath(storePage, connection);
    const std::string native = platform::ToNativePath(path);
    if (ahead && !ahead->Has(round, source, storePage)) ahead = nullptr;
    auto fail = [&](DownloadResult r) {
        if (ahead) ahead->ClosePageFile(storePage);
        ::unlink(native.c_str());
        return r;
    };

    OpenedUrl http;
    if (!OpenUrl(url, &http, ahead, round, storePage)) {
        ORVEK_LOG(LOG_ERROR, u"인터넷 접속에 실패했습니다.\n");
        return fail(DownloadNoConnection);
    }

    // A length over the cap is treated like a body we have no room for.
    const std::uint64_t announced = http.announced;
    if (announced > platform::GetHttpLimits().maxLength) {
        http.Close();
        ORVEK_LOG(LOG_ERROR, u"메모리공간 확보에 실패했습니다.[%dByte]\n", ClampToInt(announced + 1));
        return fail(DownloadNoMemory);
    }

    // The bytes are taken over as they arrived, without a copy; only the announced length
    // of them counts.
    std::string local;
    std::string& body = bodyOut ? *bodyOut : local;
    body.clear();
    platform::InternetTakeBody(http.request, &body);
    http.Close();
    if (body.size() > announced) body.resize(static_cast<std::size_t>(announced));
    const std::uint64_t got = body.size();
    if (got < announced) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드에 실패했습니다.[%d/%dByte]\n", ClampToInt(got),
                  ClampToInt(announced));
        body.clear();
        return fail(DownloadShortBody);
    }

    if (!(ahead ? ahead->WritePageFile(storePage, native, body) : WritePageFile(native, body.data(), body.size()))) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 파일쓰기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        body.clear();
        return fail(DownloadNoMemory);
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek데이터 다운로드가 정상적으로 종료되었습니다.\n");
    return DownloadOk;
}

}  // namespace

std::u16string PageFilePath(bool storePage, int connection) {
    std::u16string path;
    GetTempFilePath(storePage ? TempPathStorePage : TempPathResultPage, &path);
    if (connection > 0) {
        // "...tmp.ltf" -> "...tmp3.ltf"
        const std::size_t dot = path.rfind(u'.');
        path.insert(dot == std::u16string::npos ? path.size() : dot, DecimalText(connection));
    }
    return path;
}

DownloadResult DownloadResultPage(int round, int source, std::string* body, int connection, PagesAhead* ahead) {
    return DownloadPage(round, source, false, body, connection, ahead);
}

DownloadResult DownloadStorePage(int round, int source, std::string* body, int connection, PagesAhead* ahead) {
    return DownloadPage(round, source, true, body, connection, ahead);
}

PagesAhead::PagesAhead(int source, int connections) : source_(source) {
    if (HINTERNET root = Root()) prefetch_ = std::make_unique<platform::HttpPrefetch>(root, connections);
}

PagesAhead::~PagesAhead() {
    ClosePageFile(false);
    ClosePageFile(true);
}

bool PagesAhead::WritePageFile(bool storePage, const std::string& native, const std::string& bytes) {
    PageFile& file = pageFiles_[storePage ? 1 : 0];
    if (file.fd >= 0 && file.path != native) ClosePageFile(storePage);
    off_t before = static_cast<off_t>(file.length);
    if (file.fd < 0) {
        file.fd = OpenPageFile(native);
        if (file.fd < 0) return false;
        file.path = native;
        before = -1;  // what was there before this fetch is not known
    }
    const bool ok = WriteOver(file.fd, bytes.data(), bytes.size(), before);
    file.length = bytes.size();
    if (!ok) ClosePageFile(storePage);
    return ok;
}

void PagesAhead::ClosePageFile(bool storePage) {
    PageFile& file = pageFiles_[storePage ? 1 : 0];
    if (file.fd >= 0) ::close(file.fd);
    file = PageFile{};
}

void PagesAhead::Add(int round) {
    if (!prefetch_ || resultPlace_.count(round)) return;
    resultPlace_[round] = prefetch_->Add(BuildResultPageUrl(round, source_));
    if (round >= FirstDetailRound) prefetch_->Add(BuildStorePageUrl(round, source_));
}

bool PagesAhead::Has(int round, int source, bool storePage) const {
    return prefetch_ && source == source_ && resultPlace_.count(round) && (!storePage || round >= FirstDetailRound);
}

void* PagesAhead::Take(int round, bool storePage) {
    const auto it = resultPlace_.find(round);
    if (!prefetch_ || it == resultPlace_.end()) return nullptr;
    return prefetch_->Take(it->second + (storePage ? 1 : 0));
}

bool SendUsageNotice() {
    WCHAR oem[256] = {};
    // These lines carry no "\n" of their own: the logger ends every entry with one, so
    // each shows as a single line without the empty line after it.
    if (!KB_GetOEMInfo(oem)) ORVEK_LOG(LOG_ERROR, u"단말기 업데이트정보 취득처리에 실패했습니다.\n");
    ORVEK_LOG(LOG_PROGRESS, u"%s", oem);
    WCHAR platformType[256] = {};
    if (!KB_GetPlatformType(platformType)) ORVEK_LOG(LOG_ERROR, u"단말기 업데이트정보 취득처리에 실패했습니다.\n");
    ORVEK_LOG(LOG_PROGRESS, u"%s", platformType);

    const std::u16string url = BuildUsageNoticeUrl(oem, platformType);
    ORVEK_LOG(LOG_PROGRESS, u"%s", url.c_str());
    OpenedUrl http;
    if (!OpenUrl(url, &http)) {
        ORVEK_LOG(LOG_ERROR, u"인터넷 접속에 실패했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"InternetConnection");
    http.Close();
    return true;
}
