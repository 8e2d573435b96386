// Arbitrary bytes in arbitrary chunk sizes through the TCP stream scanner: no crash, no hang,
// memory bounded, and every delivered frame well formed.
#include "orvoframescanner.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
    if (aSize < 1)
        return 0;
    // The first byte seeds the chunk sizes, so one input explores many ways of splitting.
    std::uint32_t seed = aData[0] + 1;
    const char* p = reinterpret_cast<const char*>(aData + 1);
    qsizetype left = static_cast<qsizetype>(aSize - 1);
    TOrvoFrameScanner scanner;
    QList<TOrvoFrameScanner::TResult> out;
    while (left > 0) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype chunk = std::min<qsizetype>(left, 1 + (seed >> 16) % 97);
        out.clear();
        scanner.Feed(QByteArrayView(p, chunk), out);
        p += chunk;
        left -= chunk;
        for (const auto& r : out) {
            if (r.What != TOrvoFrameScanner::TResult::Kind::Frame)
                continue;
            const QByteArray& f = r.Frame;
            // SOH first, ETX second to last, never larger than the bound.
            if (f.size() < 3 || f.front() != 0x01 || f.at(f.size() - 2) != 0x03
                || f.size() > TOrvoFrameScanner::MaxFrameSize)
                std::abort();
        }
        if (scanner.Pending() > TOrvoFrameScanner::MaxFrameSize)
            std::abort();
    }
    (void)TOrvoFrameScanner::Unstuff(QByteArrayView(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize)));
    return 0;
}
