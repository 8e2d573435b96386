/*
 * Drives a state machine over each chunk, with two fast paths: memchr skips garbage up to an SOH,
 * and plain bytes inside a frame are appended as one run. m_State, m_Frame and m_RawCount carry a
 * partial frame across Feed calls, so a frame may be split over any number of chunks. Reset clears
 * that carry-over.
 */
#include "orvoframescanner.h"

#include "orvowire.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsStuffedByte(char aByte)
{
    return aByte == OrvoControl::SOH || aByte == OrvoControl::STX || aByte == OrvoControl::ETX
        || aByte == OrvoControl::DLE;
}

} // namespace

void TOrvoFrameScanner::StartFrame()
{
    m_Frame.clear();
    // Room for a usual message at once, rather than growing from one byte.
    m_Frame.reserve(256);
    // The caller has already consumed the SOH, so it is put back and counted as wire byte one.
    m_Frame.append(OrvoControl::SOH);
    m_RawCount = 1;
    m_State = State::InFrame;
}

void TOrvoFrameScanner::Reset()
{
    m_Frame.clear();
    m_RawCount = 0;
    m_State = State::Hunting;
}

QList<TOrvoFrameScanner::TResult> TOrvoFrameScanner::Feed(QByteArrayView aChunk)
{
    QList<TResult> out;
    Feed(aChunk, out);
    return out;
}

void TOrvoFrameScanner::Feed(QByteArrayView aChunk, QList<TResult>& aOut)
{
    const char* p = aChunk.data();
    const char* const end = p + aChunk.size();
    while (p != end) {
        switch (m_State) {
        case State::Hunting: {
            // Skip garbage in one step rather than byte by byte.
            const void* soh = std::memchr(p, OrvoControl::SOH, static_cast<size_t>(end - p));
            if (!soh)
                return;
            // Without an SOH the whole chunk is dropped and the state stays Hunting.
            p = static_cast<const char*>(soh) + 1;
            StartFrame();
            continue;
        }
        case State::Discarding: {
            const char c = *p++;
            // Only an unescaped SOH ends discarding; ETX is ignored, and a DLE hides the next
            // byte, even an SOH.
            if (c == OrvoControl::SOH)
                StartFrame();
            else if (c == OrvoControl::DLE)
                m_State = State::DiscardEscaped;
            continue;
        }
        case State::DiscardEscaped:
            ++p;
            m_State = State::Discarding;
            continue;
        case State::InFrame: {
            // Plain bytes go in as one run up to the next DLE or ETX, or up to the bound; the
            // byte that ends the run takes the byte-wise path below.
            const char* const stop = p + std::min<qsizetype>(end - p, MaxFrameSize - m_RawCount);
            // Once m_RawCount equals the bound the run is empty, so the next byte takes the
            // byte-wise path, where it counts as the one over.
            const char* q = p;
            while (q != stop && *q != OrvoControl::DLE && *q != OrvoControl::ETX)
                ++q;
            if (q != p) {
                m_Frame.append(p, q - p);
                m_RawCount += q - p;
                p = q;
                continue;
            }
            break;
        }
        default:
            break;
        }

        const char c = *p++;
        // A frame of exactly 65536 wire bytes is kept; byte 65537 drops it and reports Dropped as
        // 65537.
        if (++m_RawCount > MaxFrameSize) {
            // Drop the frame; a DLE-escaped SOH inside it must not restart framing.
            aOut.append(TResult{TResult::Kind::Overflow, {}, m_RawCount});
            m_Frame.clear();
            m_Frame.squeeze();
            m_RawCount = 0;
            // In state Escaped this DLE is itself data, so it must not hide the next byte.
            m_State = c == OrvoControl::DLE && m_State != State::Escaped ? State::DiscardEscaped
                                                                          : State::Discarding;
            continue;
        }
        switch (m_State) {
        case State::InFrame:
            if (c == OrvoControl::DLE) {
                m_State = State::Escaped;
            } else {
                m_Frame.append(c);
                if (c == OrvoControl::ETX)
                    m_State = State::Checksum;
            }
            break;
        case State::Escaped:
            // Example: DLE ETX yields ETX and does not end the frame; DLE 'A' yields DLE 'A'.
            if (!IsStuffedByte(c))
                m_Frame.append(OrvoControl::DLE);
            m_Frame.append(c);
            m_State = State::InFrame;
            break;
        case State::Checksum:
            m_Frame.append(c);
            aOut.append(TResult{TResult::Kind::Frame, std::move(m_Frame), 0});
            m_Frame = QByteArray();
            m_RawCount = 0;
            m_State = State::Hunting;
            break;
        default:
            break;
        }
    }
}

QByteArray TOrvoFrameScanner::Unstuff(QByteArrayView aData)
{
    QByteArray out;
    out.reserve(aData.size());
    for (qsizetype i = 0; i < aData.size(); ++i) {
        const char c = aData[i];
        // A trailing DLE is copied alone. Pairs are taken whole, so DLE DLE DLE 'A' yields DLE DLE
        // 'A'.
        if (c == OrvoControl::DLE && i + 1 < aData.size()) {
            const char next = aData[++i];
            if (!IsStuffedByte(next))
                out.append(c);
            out.append(next);
        } else {
            out.append(c);
        }
    }
    return out;
}
