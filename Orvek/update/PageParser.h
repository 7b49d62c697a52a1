#pragma once
// Turning a downloaded page into history records: the stored bytes become UTF-16 text
// (code page 949), and the values are cut out between fixed markup markers.
#include <string>
#include <string_view>

#include "store/DrawRecords.h"

// Reads a page file and converts it from the system code page; the bytes end at the first
// zero byte. Logs its own progress and failure lines.
bool ConvertPageFile(const std::u16string& path, std::u16string* text);
// The same for page bytes already in memory (what the download wrote into the page file):
// the same text, log lines and failures, without opening the file again.
bool ConvertPageBytes(std::string_view bytes, std::u16string* text);

// One round's result: round number, date text, six numbers and bonus, five prize tiers.
// The record starts all zero; on failure it is partly filled and must be discarded.
bool ParseResultPage(std::u16string_view page, DrawRecord* record);

// Up to `storeCount` (at most 20) first-prize stores into a cleared record. A page listing
// fewer stores keeps those it lists; an empty page or a store row cut short fails.
bool ParseStorePage(std::u16string_view page, int storeCount, DrawDetailRecord* record);

// Decimal value of a text the way the page values are read: leading blanks skipped, an
// optional sign, digits up to the first other character; 0 when there is no digit.
int PageTextToInt(std::u16string_view text);
