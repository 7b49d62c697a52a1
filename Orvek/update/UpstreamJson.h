#pragma once
// The answers of the two results services we follow, turned into draw facts: the operator's
// JSON service and the public static mirror. Only the shape is read here (fields present,
// numbers where numbers belong); whether the draw makes sense is CheckDrawFacts' business.
#include <string>
#include <string_view>
#include <vector>

#include "store/DrawCsv.h"
#include "store/StoreCsv.h"
#include "update/DrawCheck.h"

enum class UpstreamShape {
    Ok,
    NotDrawn,  // a well-formed answer without the round (not drawn yet)
    Refused,   // not the expected shape; the fault says where
};

struct UpstreamParse {
    UpstreamShape shape = UpstreamShape::Refused;
    DrawFault fault;
};

// `/lt645/selectPstLt645Info.do` and `/wnprchsplcsrch/selectLtWnShp.do`: the envelope
// {"resultCode", "resultMessage", "data": {"list": [...]}}; numbers may come as JSON
// numbers or as numeric strings; unknown fields are ignored.
UpstreamParse ParseOperatorResult(std::string_view body, DrawFacts* facts);
UpstreamParse ParseOperatorShops(std::string_view body, int round, std::vector<StoreFacts>* stores);
std::u16string OperatorFieldName(DrawField field, int index);

// `results/N.json` (and latest.json) and `winning-stores/N.json`.
UpstreamParse ParseMirrorResult(std::string_view body, DrawFacts* facts);
UpstreamParse ParseMirrorStores(std::string_view body, int round, std::vector<StoreFacts>* stores);
std::u16string MirrorFieldName(DrawField field, int index);
