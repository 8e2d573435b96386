// The stream scanner without sockets: every case is fed whole, byte by byte and in odd chunk
// sizes, and must give the same frames.
#include "orvoframescanner.h"

#include <gtest/gtest.h>

namespace {

// Each int is cut to a char, so values above 127, such as 0xC9, keep their byte value.
QByteArray B(std::initializer_list<int> aBytes)
{
    QByteArray out;
    for (int b : aBytes)
        out.append(static_cast<char>(b));
    return out;
}

// Frames are the expected frames in order. Overflows counts the results that are not frames.
struct TScanCase
{
    const char* Name;
    QByteArray Input;
    QList<QByteArray> Frames;
    int Overflows;
};

// A well-formed frame: SOH, body, STX, fields, ETX and one checksum byte. Most cases use it to
// show the scanner finds the next frame after garbage or a dropped frame.
const QByteArray Lo = B({1, 'l', 'o', 2, 'A', ';', 3, 0x55});
// Long enough that a frame opened before it overflows, as the oversize cases expect exactly one
// overflow.
const QByteArray Big(100 * 1024, 'x');

// DLE (0x10) before SOH, STX, ETX or DLE is dropped. For example, 0x10,1 gives 1 and 0x10,0x10
// gives 0x10. DLE before any other byte keeps both bytes, so 0x10,0xC9 stays. In the last case, an
// escaped SOH inside the discarded run does not open a new frame, so only Lo comes out.
std::vector<TScanCase> Cases()
{
    return {
        {"OneFrame", Lo, {Lo}, 0},
        {"TwoFramesBackToBack", Lo + Lo, {Lo, Lo}, 0},
        {"GarbageAndCrLfBetween", "\r\n\r\nzz" + Lo + "\r\n" + Lo, {Lo, Lo}, 0},
        {"ChecksumMayBeAnyByte", B({1, 'a', 2, 3, 1}) + Lo, {B({1, 'a', 2, 3, 1}), Lo}, 0},
        {"StuffedControlBytesUnstuffed", B({1, 'x', 2, 0x10, 1, 0x10, 2, 0x10, 3, 0x10, 0x10, ';', 3, 7}),
            {B({1, 'x', 2, 1, 2, 3, 0x10, ';', 3, 7})}, 0},
        {"OtherDlePairsKept", B({1, 'x', 2, 0x10, 0xC9, 0x10, ';', 0x10, 0x10, 0xCA, 3, 7}),
            {B({1, 'x', 2, 0x10, 0xC9, 0x10, ';', 0x10, 0xCA, 3, 7})}, 0},
        {"EscapedEtxDoesNotEnd", B({1, 'x', 2, 0x10, 3, 'y', 3, 9}), {B({1, 'x', 2, 3, 'y', 3, 9})}, 0},
        {"IncompleteFrameHeldBack", Lo + B({1, 'l', 'o', 2, 'A'}), {Lo}, 0},
        {"OversizeDroppedThenResync", B({1}) + Big + Lo, {Lo}, 1},
        {"OversizeWithEscapedSohKeepsDiscarding", B({1}) + Big + B({0x10, 1, 'q', 3, 0}) + Lo, {Lo}, 1},
    };
}

// aOverflows is reset first, so a second call counts only its own results.
QList<QByteArray> FramesOf(const QList<TOrvoFrameScanner::TResult>& aResults, int& aOverflows)
{
    QList<QByteArray> frames;
    aOverflows = 0;
    for (const auto& r : aResults) {
        if (r.What == TOrvoFrameScanner::TResult::Kind::Frame)
            frames.append(r.Frame);
        else
            ++aOverflows;
    }
    return frames;
}

class FrameScannerCases : public ::testing::TestWithParam<std::tuple<TScanCase, int>> {};

TEST_P(FrameScannerCases, SameFramesForEveryChunkSize)
{
    const auto& [c, chunk] = GetParam();
    TOrvoFrameScanner scanner;
    QList<TOrvoFrameScanner::TResult> results;
    // A chunk size of 0 means the whole input goes in one Feed call.
    const qsizetype step = chunk == 0 ? c.Input.size() : chunk;
    for (qsizetype i = 0; i < c.Input.size(); i += step)
        scanner.Feed(QByteArrayView(c.Input.constData() + i, std::min(step, c.Input.size() - i)), results);
    int overflows = 0;
    EXPECT_EQ(FramesOf(results, overflows), c.Frames);
    EXPECT_EQ(overflows, c.Overflows);
    // Even after an oversize frame is dropped, the scanner may hold at most one frame's worth of
    // bytes.
    EXPECT_LE(scanner.Pending(), TOrvoFrameScanner::MaxFrameSize);
}

// Each case runs with chunk sizes 0, 1, 3 and 7, and is named, for example, "OneFrame_chunk3".
INSTANTIATE_TEST_SUITE_P(Table, FrameScannerCases,
    ::testing::Combine(::testing::ValuesIn(Cases()), ::testing::Values(0, 1, 3, 7)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).Name) + "_chunk" + std::to_string(std::get<1>(info.param));
    });

TEST(FrameScanner, FrameExactlyAtTheBoundIsKept)
{
    // SOH + body + ETX + checksum = MaxFrameSize wire bytes.
    const QByteArray frame = B({1}) + QByteArray(TOrvoFrameScanner::MaxFrameSize - 3, 'a') + B({3, 0});
    TOrvoFrameScanner scanner;
    int overflows = 0;
    EXPECT_EQ(FramesOf(scanner.Feed(frame), overflows), QList<QByteArray>{frame});
    EXPECT_EQ(overflows, 0);
    // One byte over the bound gives one overflow, and Lo in the same Feed call is still found.
    // FramesOf resets the count, so 1 means this call alone.
    const QByteArray oneMore = B({1}) + QByteArray(TOrvoFrameScanner::MaxFrameSize - 2, 'a') + B({3, 0});
    EXPECT_EQ(FramesOf(scanner.Feed(oneMore + Lo), overflows), QList<QByteArray>{Lo});
    EXPECT_EQ(overflows, 1);
}

// After Reset, 'b', ETX, checksum has no SOH before it and counts as garbage, so only Lo is
// framed.
TEST(FrameScanner, ResetForgetsPartialFrame)
{
    TOrvoFrameScanner scanner;
    scanner.Feed(B({1, 'a', 2}));
    scanner.Reset();
    int overflows = 0;
    EXPECT_EQ(FramesOf(scanner.Feed(B({'b', 3, 0}) + Lo), overflows), QList<QByteArray>{Lo});
}

// Datagrams use the same DLE rule as the stream, without framing. A DLE with nothing after it is
// kept.
TEST(FrameScanner, UnstuffDatagram)
{
    struct { QByteArray In, Out; } rows[] = {
        {B({0x10, 1, 0x10, 2, 0x10, 3, 0x10, 0x10}), B({1, 2, 3, 0x10})},
        {B({0x10, 0xC9, 0x10, ';'}), B({0x10, 0xC9, 0x10, ';'})},
        {B({0x10, 0x10, 0xC9}), B({0x10, 0xC9})},
        {B({'a', 0x10}), B({'a', 0x10})},   // a lone trailing DLE stays
    };
    for (const auto& row : rows)
        EXPECT_EQ(TOrvoFrameScanner::Unstuff(row.In), row.Out) << row.In.toHex().constData();
}

} // namespace
