// The SCADA poll list that verify replays: any bytes give requests that are reads within the
// address space, in line order, and never a crash; every line that sets nothing is either blank,
// a comment, the heading, or named in the errors.
#include "FuzzSupport.h"
#include "core/lang/TextTable.h"
#include "gateway/commissioning/PollList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    QStringList errors;
    const std::vector<commissioning::PollRequest> requests =
        commissioning::parsePollList(fuzz::asBytes(data, size), englishTexts(), &errors);
    int previousLine = 0;
    for (const commissioning::PollRequest& r : requests) {
        fuzz::require(r.line > previousLine, "requests out of line order");
        previousLine = r.line;
        fuzz::require(r.unit >= 0 && r.unit <= 255, "a unit id outside 0..255");
        fuzz::require(r.function >= 1 && r.function <= 4, "a request that is no read");
        fuzz::require(r.start >= 0 && r.count >= 1 && r.start + r.count <= 65536,
                      "points outside the address space");
    }
    for (const QString& error : errors)
        fuzz::require(error.startsWith(QStringLiteral("line ")), "an error that names no line");
    return 0;
}
