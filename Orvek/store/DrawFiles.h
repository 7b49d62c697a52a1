#pragma once
// The draw history files below the install folder and their three readers.
//
//   "Data\System\stcs.lif"   StatisticsInfo, 14 bytes, round N at index N - 1
//   "Data\System\info.lif"   DrawRecord, 464 bytes, round N at index N - 1
//   "Data\System\infod.lif"  DrawDetailRecord, 2560 bytes, round N at index N - 262
// The ".tmp" siblings hold the rounds of an update under way in the same formats.
// Only the update appends to these files; everything else reads them.
#include <functional>
#include <string>
#include <vector>

#include "store/DrawRecords.h"

enum DataPathKind : int {
    DataPathStatistics = 1,        // "%sData\System\stcs.lif"
    DataPathInfo = 2,              // "%sData\System\info.lif"
    DataPathDetail = 3,            // "%sData\System\infod.lif"
    DataPathStatisticsTemp = 4,    // "%sData\System\stcs.tmp"
    DataPathInfoTemp = 5,          // "%sData\System\info.tmp"
    DataPathDetailTemp = 6,        // "%sData\System\infod.tmp"
    DataPathStatisticsBackup = 7,  // "%sData\System\stcs.bak"
    DataPathInfoBackup = 8,        // "%sData\System\info.bak"
    DataPathDetailBackup = 9,      // "%sData\System\infod.bak"
    DataPathFolder = 10,           // "%sData\System"
};

enum TempPathKind : int {
    TempPathResultPage = 1,  // "%sTemp\tmp.ltf"
    TempPathStorePage = 2,   // "%sTemp\tmpd.ltf"
    TempPathFolder = 3,      // "%sTemp"
};

// The path of a kind below g_appGlobals.installPath; an unknown kind gives an empty path
// and false.
bool GetDataFilePath(DataPathKind kind, std::u16string* path);
bool GetTempFilePath(TempPathKind kind, std::u16string* path);

// One round from "info.lif". The record is cleared first; a missing file is created empty
// and the read fails. Failures are logged.
bool ReadDrawRecord(int round, DrawRecord* record);
// Rounds first..last of "info.lif" with one open and one sequential pass, each handed to
// `row` in order. Fails (logged as ReadDrawRecord logs) at the first round the file does
// not hold, after handing over the rounds before it; *failedRound then names that round.
bool ReadDrawRecords(int first, int last, const std::function<void(const DrawRecord&)>& row, int* failedRound);
// One round from "infod.lif"; rounds before 262 give true and an all-zero record without
// touching the file.
bool ReadDrawDetailRecord(int round, DrawDetailRecord* record);
// The whole of "stcs.lif", round 1 first, into the caller's array (a trailing partial record
// is ignored). On failure the array is empty.
bool LoadStatisticsInfo(std::vector<StatisticsInfo>* infos);
