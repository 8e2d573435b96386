// Cuts a TCP byte stream into frames. Pure and incremental: bytes go in in chunks of any size,
// whole frames and overflow reports come out; no sockets, no clock.
//
//   - bytes outside a frame are skipped until SOH;
//   - inside a frame DLE makes the next byte plain data;
//   - an unescaped ETX and the one byte after it (the checksum) end the frame;
//   - a frame that grows past MaxFrameSize is dropped, reported once, and the scanner waits for
//     the next unescaped SOH.
//
// Delivered frames are unstuffed: the DLE in front of 0x01, 0x02, 0x03 and 0x10 is removed; any
// other DLE pair (field placeholders, DLE + delimiter) stays as it is, because the text layer
// above decodes those itself.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

class TOrvoFrameScanner
{
public:
    static constexpr qsizetype MaxFrameSize = 64 * 1024;

    struct TResult
    {
        enum class Kind { Frame, Overflow };
        Kind What = Kind::Frame;
        QByteArray Frame;        // Kind::Frame: SOH .. ETX + checksum, unstuffed
        qsizetype Dropped = 0;   // Kind::Overflow: bytes of the dropped frame seen so far
    };

    // Feeds one chunk; appends what it completes to aOut (which is not cleared).
    void Feed(QByteArrayView aChunk, QList<TResult>& aOut);
    QList<TResult> Feed(QByteArrayView aChunk);

    // Forgets a partial frame (the socket was lost or reused).
    void Reset();

    // Raw bytes held for the frame in progress.
    qsizetype Pending() const { return m_RawCount; }

    // The unstuffing rule applied to one whole datagram (UDP: one datagram, one frame).
    static QByteArray Unstuff(QByteArrayView aData);

private:
    enum class State { Hunting, InFrame, Escaped, Checksum, Discarding, DiscardEscaped };

    void StartFrame();

    State m_State = State::Hunting;
    QByteArray m_Frame;         // unstuffed bytes of the frame in progress
    qsizetype m_RawCount = 0;   // wire bytes of the frame in progress (the bound applies to these)
};
