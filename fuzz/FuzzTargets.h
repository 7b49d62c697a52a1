#pragma once
// Fuzz targets of every parser of outside input. Each entry takes arbitrary bytes, runs them
// through the same functions the program uses and returns 0; a fault shows as a crash or a
// sanitizer report, and a broken promise (a file written outside its folder) as abort().
// The entries expect an install folder and hive set up by the caller: the libFuzzer program
// makes a temporary one (SetUpFuzzInstall), the test suite its TempInstall.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    const char* name;  // also the folder of its seeds (fuzz/corpus/NAME) and findings (fuzz/regressions/NAME)
    FuzzEntry entry;
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// A temporary install folder and hive for a fuzzing process; logging off.
void SetUpFuzzInstall();

int FuzzCodePage(const std::uint8_t* data, std::size_t size);
int FuzzResultPage(const std::uint8_t* data, std::size_t size);
int FuzzStorePage(const std::uint8_t* data, std::size_t size);
int FuzzHttpAnswer(const std::uint8_t* data, std::size_t size);
int FuzzSkinArchive(const std::uint8_t* data, std::size_t size);
int FuzzDrawCsv(const std::uint8_t* data, std::size_t size);
int FuzzStoreCsv(const std::uint8_t* data, std::size_t size);
int FuzzHistoryFiles(const std::uint8_t* data, std::size_t size);
int FuzzDayFiles(const std::uint8_t* data, std::size_t size);
int FuzzHive(const std::uint8_t* data, std::size_t size);
int FuzzDecrypt(const std::uint8_t* data, std::size_t size);
int FuzzTicketAddress(const std::uint8_t* data, std::size_t size);
int FuzzSavedCsv(const std::uint8_t* data, std::size_t size);
int FuzzOperatorJson(const std::uint8_t* data, std::size_t size);
int FuzzMirrorJson(const std::uint8_t* data, std::size_t size);
