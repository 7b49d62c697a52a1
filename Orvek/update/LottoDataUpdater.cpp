#include "update/LottoDataUpdater.h"

#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/Settings.h"
#include "app/MainScreen.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "store/FixedRecordFile.h"
#include "update/HistoryCommit.h"
#include "update/PageParser.h"

std::atomic<std::int32_t> g_updateStopFlag{0};

namespace {


std::u16string Path(DataPathKind kind) {
    std::u16string p;
    GetDataFilePath(kind, &p);
    return p;
}

std::u16string Format(const char* format, int a, int b = 0) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, a, b);
    return platform::FromUtf8(buf);
}

bool SetSetting(const char16_t* name, DWORD value) { return WriteRegDword(kRegLottoInfo, name, value); }
bool SetSetting(const char16_t* name, const std::u16string& text) { return WriteRegText(kRegLottoInfo, name, text); }

bool FolderHasFiles(const std::u16string& folder) {
    platform::FindData data;
    const std::u16string pattern = folder + u"\\*";
    HANDLE h = platform::FindFirstFile(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
    bool any = false;
    do {
        if (data.name != u"." && data.name != u"..") any = true;
    } while (!any && platform::FindNextFile(h, &data));
    platform::FindClose(h);
    return any;
}

}  // namespace

CLottoDataUpdater::CLottoDataUpdater() {
    std::memset(&options_, 0, sizeof options_);
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 옵션취득 처리를 개시합니다.\n");
    const char16_t* failed = nullptr;
    DWORD value = 0;
    if (KB_GetRegDW(HKEY_LOCAL_MACHINE, kRegUpdate, u"UpdateServer", &value)) {
        options_.serverIndex = value;
        if (KB_GetRegDW(HKEY_LOCAL_MACHINE, kRegUpdate, u"UpdateMethod", &value)) {
            options_.method = value;
            WCHAR text[513] = {};  // 1024 bytes of value and a terminator the read never overwrites
            if (KB_GetRegSZ(HKEY_LOCAL_MACHINE, kRegUpdate, u"NextUpdateDate", text))
                SetFixedText(options_.nextUpdateDate, text);
            else
                failed = u"NextUpdateDate";
        } else {
            failed = u"UpdateMethod";
        }
    } else {
        failed = u"UpdateServer";
    }
    if (failed) {
        ORVEK_LOG(LOG_ERROR, u"레지스트리 값을 가져오는 중 에러가 발생했습니다.[취득항목:%s]\n", failed);
        ORVEK_LOG(LOG_ERROR, u"업데이트 옵션설정 처리가 비정상적으로 종료되었습니다.\n");
    } else {
        ORVEK_LOG(LOG_PROGRESS, u"업데이트 옵션취득 처리가 정상적으로 종료되었습니다.\n");
    }
}

bool CLottoDataUpdater::EmptyTempFolder() {
    ORVEK_LOG(LOG_PROGRESS, u"임시파일 삭제처리를 시작합니다.\n");
    std::u16string folder;
    GetTempFilePath(TempPathFolder, &folder);
    // The deletion reports 0 when nothing matched; an empty folder is what we want, so
    // success is judged by what is left.
    if (!KB_DeleteFilesInDirectory(folder.c_str(), u"*.*") && FolderHasFiles(folder)) {
        ORVEK_LOG(LOG_ERROR, u"임시폴더삭제에 실패했습니다.[폴더경로:%s]\n", folder.c_str());
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"임시파일 삭제처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool CLottoDataUpdater::EnsureDataFolder() {
    const std::u16string folder = Path(DataPathFolder);
    if (KB_IsDirExist(folder.c_str())) return true;
    if (KB_CreateDirectory(folder.c_str())) return true;
    ORVEK_LOG(LOG_ERROR, u"Orvek정보 보존폴더 작성에 실패했습니다.[폴더경로:%s]\n", folder.c_str());
    return false;
}

bool CLottoDataUpdater::DeleteTempInfoFiles() {
    for (DataPathKind kind : {DataPathStatisticsTemp, DataPathInfoTemp, DataPathDetailTemp}) {
        const std::u16string path = Path(kind);
        if (!KB_IsFileExist(path.c_str())) continue;
        if (!KB_DeleteFile(path.c_str(), 1)) {
            ORVEK_LOG(LOG_ERROR, u"Orvek임시정보파일 삭제에 실패했습니다.[파일경로:%s]\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool CLottoDataUpdater::AppendToTempFile(DataPathKind kind, const void* data, LONG length) {
    const std::u16string path = Path(kind);
    CFixedRecordFile file(path, KB_GetFileSize(path.c_str()));
    if (!file.Open()) {
        ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 열기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    if (!file.AppendData(data, length)) {
        file.Close();
        ORVEK_LOG(LOG_ERROR, u"Orvek정보파일 쓰기에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return false;
    }
    file.Close();
    return true;
}

DownloadResult CLottoDataUpdater::ResultSetup(int round, DrawRecord* record) {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Lotto정보 설정처리를 시작합니다.\n");
    const DownloadResult r = DownloadResultPage(round, static_cast<int>(options_.serverIndex));
    if (r != DownloadOk) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    std::u16string path, text;
    GetTempFilePath(TempPathResultPage, &path);
    if (!ConvertPageFile(path, &text)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 변환처리에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return DownloadConvertFailed;
    }
    if (!ParseResultPage(text, record)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 분석처리에 실패했습니다.\n");
        return DownloadParseFailed;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Lotto정보 설정처리가 정상적으로 종료되었습니다.\n");
    return DownloadOk;
}

DownloadResult CLottoDataUpdater::StoreSetup(int round, int storeCount, DrawDetailRecord* record) {
    std::memset(record, 0, sizeof *record);
    ORVEK_LOG(LOG_PROGRESS, u"Lotto판매정보 설정처리를 시작합니다.\n");
    const DownloadResult r = DownloadStorePage(round, static_cast<int>(options_.serverIndex));
    if (r != DownloadOk) {
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    std::u16string path, text;
    GetTempFilePath(TempPathStorePage, &path);
    if (!ConvertPageFile(path, &text)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 변환처리에 실패했습니다.[파일경로:%s]\n", path.c_str());
        return DownloadConvertFailed;
    }
    if (!ParseStorePage(text, storeCount, record)) {
        ORVEK_LOG(LOG_ERROR, u"Orvek임시데이터 분석처리에 실패했습니다.\n");
        return DownloadParseFailed;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Lotto판매정보 설정처리가 정상적으로 종료되었습니다.\n");
    return DownloadOk;
}

DownloadResult CLottoDataUpdater::GetNewestRound(int* newest) {
    ORVEK_LOG(LOG_PROGRESS, u"현재의 최종회차 확인을 시작합니다.\n");
    DrawRecord record;
    const DownloadResult r = ResultSetup(0, &record);
    EmptyTempFolder();
    if (r != DownloadOk) {
        *newest = 0;
        ORVEK_LOG(LOG_ERROR, u"Lotto정보 설정처리가 비정상적으로 종료되었습니다.\n");
        return r;
    }
    *newest = record.round;
    ORVEK_LOG(LOG_PROGRESS, u"현재의 최종회차 확인이 정상적으로 종료되었습니다.[%d회]\n", *newest);
    return DownloadOk;
}

CheckResult CLottoDataUpdater::CheckUpdate(int* newest, int* device) {
    *newest = 0;
    *device = 0;
    // An update interrupted earlier is finished (or discarded) before "CurRound" is read.
    RecoverInterruptedUpdate();
    ORVEK_LOG(LOG_PROGRESS, u"업데이트항목 확인 처리를 시작합니다.\n");
    const DownloadResult r = GetNewestRound(newest);
    if (r == DownloadNoConnection) return CheckNoConnection;
    if (r != DownloadOk) return CheckFailed;
    if (!ReadCurrentRound(device)) return CheckFailed;
    if (*newest == *device) return CheckUpToDate;
    if (*newest > *device) return CheckNewRounds;
    ORVEK_LOG(LOG_PROGRESS, u"업데이트항목 확인 처리가 정상적으로 종료되었습니다.\n");
    return CheckFailed;
}

bool CLottoDataUpdater::UpdateRound(int round) {
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 처리를 시작합니다.\n");
    DrawRecord record;
    if (ResultSetup(round, &record) != DownloadOk) {
        EmptyTempFolder();
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return false;
    }
    std::uint8_t bytes[kDrawDetailRecordSize];
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성을 시작합니다.\n");
    SerializeStatisticsInfo(record.numbers, bytes);
    bool ok = AppendToTempFile(DataPathStatisticsTemp, bytes, kStatisticsInfoSize);
    if (ok) {
        SerializeDrawRecord(record, bytes);
        ok = AppendToTempFile(DataPathInfoTemp, bytes, kDrawRecordSize);
    }
    if (!ok) {
        EmptyTempFolder();
        ORVEK_LOG(LOG_ERROR, u"Orvek임시정보파일 작성에 실패했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성이 정상적으로 종료되었습니다.\n");

    if (round < FirstDetailRound) {
        EmptyTempFolder();
        ORVEK_LOG(LOG_PROGRESS, u"업데이트 처리가 정상적으로 종료되었습니다.\n");
        return true;
    }

    const int storeCount = PageTextToInt(FixedText(record.tiers[0].winners));
    DrawDetailRecord detail;
    if (StoreSetup(round, storeCount, &detail) != DownloadOk) {
        EmptyTempFolder();
        ORVEK_LOG(LOG_ERROR, u"Orvek데이터 다운로드가 비정상적으로 종료되었습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성을 시작합니다.\n");
    SerializeDrawDetailRecord(detail, bytes);
    if (!AppendToTempFile(DataPathDetailTemp, bytes, kDrawDetailRecordSize)) {
        EmptyTempFolder();
        ORVEK_LOG(LOG_ERROR, u"Orvek임시정보파일 작성에 실패했습니다.\n");
        return false;
    }
    ORVEK_LOG(LOG_PROGRESS, u"Orvek임시정보파일 작성이 정상적으로 종료되었습니다.\n");
    EmptyTempFolder();
    ORVEK_LOG(LOG_PROGRESS, u"업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool CLottoDataUpdater::FileUpdate() {
    ORVEK_LOG(LOG_PROGRESS, u"파일업데이트 처리를 시작합니다.\n");
    if (!CommitHistoryUpdate()) return false;
    ORVEK_LOG(LOG_PROGRESS, u"파일업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

bool CLottoDataUpdater::SettingsUpdate(int round) {
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리업데이트 처리를 시작합니다.\n");
    DrawRecord record;
    if (!ReadDrawRecord(round, &record)) return false;
    char numbers[64];
    const auto& n = record.numbers;
    std::snprintf(numbers, sizeof numbers, "%02d,%02d,%02d,%02d,%02d,%02d,%02d", n.numbers[0], n.numbers[1],
                  n.numbers[2], n.numbers[3], n.numbers[4], n.numbers[5], n.bonus);
    if (!SetSetting(u"CurRound", static_cast<DWORD>(record.round)) ||
        !SetSetting(u"CurLottoNumber", platform::FromUtf8(numbers)) ||
        !SetSetting(u"CurLotteryDate", FixedText(record.date)))
        return false;
    ORVEK_LOG(LOG_PROGRESS, u"레지스트리업데이트 처리가 정상적으로 종료되었습니다.\n");
    return true;
}

void RunUpdateWorker(int first, int last, IUpdateNoticeSink* sink) {
    CLottoDataUpdater updater;
    if (!updater.EnsureDataFolder() || !updater.DeleteTempInfoFiles()) {
        sink->PostNotice(UpdateNoticeFailure, std::u16string());
        return;
    }
    for (int round = first + 1; round <= last; ++round) {
        if (g_updateStopFlag.load() != 0) {
            sink->PostNotice(UpdateNoticeStop, std::u16string());
            return;
        }
        sink->PostNotice(UpdateNoticeStep, std::u16string());
        sink->PostNotice(UpdateNoticeText, Format("제 %03d 회차의 정보를 업데이트 중...", round));
        sink->PostNotice(UpdateNoticeStep, std::u16string());
        if (!updater.UpdateRound(round)) {
            sink->PostNotice(UpdateNoticeFailure, std::u16string());
            return;
        }
        sink->PostNotice(UpdateNoticeStep, std::u16string());
    }
    sink->PostNotice(UpdateNoticeDone, std::u16string());
}

void UpdateWorkerThread::Start(int first, int last, IUpdateNoticeSink* sink) {
    Join();
    thread_ = std::thread([=] { RunUpdateWorker(first, last, sink); });
}

void UpdateWorkerThread::Join() {
    if (thread_.joinable()) thread_.join();
}

std::u16string CheckResultText(CheckResult result, int newest, int device, const std::u16string& lotteryDate) {
    switch (result) {
        case CheckNewRounds:
            if (newest - device > 1) return Format("%d ~ %d회차의 정보를 업데이트 할 수 있습니다.", device + 1, newest);
            return Format("%d회차의 정보를 업데이트 할 수 있습니다.", newest);
        case CheckUpToDate:
            return u"이미 최신정보로 업데이트되어 있습니다.\r\n" + lotteryDate + u" " + Format("%d회차", newest);
        case CheckNoConnection:
            return u"인터넷에 접속할 수 없습니다. 네트워크 상태를 확인해 주세요.";
        default:
            return u"업데이트정보를 확인할 수 없습니다.";
    }
}
