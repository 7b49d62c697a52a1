// The two results services' JSON answers: whatever the bytes, the adapter either refuses
// with a reason or hands over facts that the draw check then judges without faulting.
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "update/UpstreamJson.h"

namespace {

using ResultParser = UpstreamParse (*)(std::string_view, DrawFacts*);
using StoreParser = UpstreamParse (*)(std::string_view, int, std::vector<StoreFacts>*);

// Both services share these checks and differ only in the functions passed in. The same bytes go
// to the result parser and then to the store parser, whatever the first one made of them.
int FuzzUpstream(const std::uint8_t* data, std::size_t size, ResultParser result, StoreParser stores,
                 DrawFieldNamer namer) {
    const std::string_view bytes = FuzzBytes(data, size);
    DrawFacts facts;
    const UpstreamParse r = result(bytes, &facts);
    // A refusal needs both a problem text and a field the namer can name. A shape that is neither
    // Refused nor Ok gets no check here.
    if (r.shape == UpstreamShape::Refused) {
        if (r.fault.problem.empty() || namer(r.fault.field, r.fault.index).empty())
            FuzzViolation("a refused answer gave no field or reason");
    } else if (r.shape == UpstreamShape::Ok) {
        DrawCheck check;
        check.weekly = check.tiers = true;
        // A fixed earlier draw date keeps the verdict independent of the clock.
        check.previous = CalendarDate{2026, 8, 22};
        if (const auto fault = CheckDrawFacts(facts, check); fault && fault->problem.empty())
            FuzzViolation("a failed check gave no reason");
    }
    std::vector<StoreFacts> list;
    // The round passed in must come back on each store: 1239 here, 1239 in the loop below. A store
    // with just a name or just an address passes; one with neither does not.
    const UpstreamParse s = stores(bytes, 1239, &list);
    if (s.shape != UpstreamShape::Ok && !list.empty()) FuzzViolation("a refused store list left stores behind");
    for (const StoreFacts& st : list)
        if (st.round != 1239 || (st.name.empty() && st.address.empty())) FuzzViolation("a store without name or address");
    return 0;
}

}  // namespace

int FuzzOperatorJson(const std::uint8_t* data, std::size_t size) {
    return FuzzUpstream(data, size, ParseOperatorResult, ParseOperatorShops, OperatorFieldName);
}

int FuzzMirrorJson(const std::uint8_t* data, std::size_t size) {
    return FuzzUpstream(data, size, ParseMirrorResult, ParseMirrorStores, MirrorFieldName);
}
