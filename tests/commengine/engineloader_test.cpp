// Finding and refusing engine libraries, with stand-in libraries built beside this test.
#include "orvoengineloader.h"
#include "readableparamname.h"

#include <gtest/gtest.h>

namespace {

// Accepted rows all start with a number of at least 3, then a dot and more digits. "10.2" being
// accepted shows the major number is compared as a number: compared as text against "3" it would
// be refused. A bare "3", an empty text, a non-digit or missing major and a signed major are all
// refused.
TEST(EngineLoader, VersionRule)
{
    struct { const char* Text; bool Accepted; } rows[] = {
        {"3.0", true}, {"3.1.0", true}, {"10.2", true}, {"2.9", false}, {"3", false},
        {"", false}, {"x.1", false}, {".3", false}, {"-4.0", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TOrvoEngineLoader::VersionAccepted(row.Text), row.Accepted) << row.Text;
}

TEST(EngineLoader, SearchOrderBesideTheProgram)
{
    // Candidates come in order: the program path with ".so" added, then the engine library name in
    // the program's own directory, then lib/<program name>/ under the parent of that directory.
    EXPECT_EQ(TOrvoEngineLoader::CandidatesFor(QStringLiteral("/opt/quay/bin/quaydesk")),
        (QStringList{QStringLiteral("/opt/quay/bin/quaydesk.so"),
            QStringLiteral("/opt/quay/bin/liborvocommunicationengine.so"),
            QStringLiteral("/opt/quay/lib/quaydesk/liborvocommunicationengine.so")}));
}

struct TRefusal
{
    const char* Name;
    const char* Path;
    const char* ReasonPart;
};

class EngineLoaderRefusal : public ::testing::TestWithParam<TRefusal> {};

// Each refused library is first tried alone: no library is kept, and the reason names the refusal.
// Then it is tried ahead of the real engine. The search moves on, ends with an empty reason, and
// logs one entry per candidate tried, so two.
TEST_P(EngineLoaderRefusal, RefusedLibraryMovesOnToTheNext)
{
    const TRefusal& c = GetParam();
    const TOrvoEngineLoadResult alone = TOrvoEngineLoader::Load({QString::fromUtf8(c.Path)}, nullptr);
    EXPECT_EQ(alone.Library, nullptr);
    EXPECT_TRUE(alone.Reason.contains(QLatin1String(c.ReasonPart))) << alone.Reason.toStdString();

    const TOrvoEngineLoadResult next =
        TOrvoEngineLoader::Load({QString::fromUtf8(c.Path), QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr);
    ASSERT_NE(next.Engine(), nullptr) << next.Reason.toStdString();
    EXPECT_TRUE(next.Reason.isEmpty());
    EXPECT_EQ(next.Library->FileName(), QStringLiteral(QUAY_COMMENGINE_PATH));
    EXPECT_TRUE(next.Library->LibraryVersion().startsWith("3."));
    EXPECT_EQ(next.Log.size(), 2);
}

// The quoted version texts in the reason parts show that a version refusal quotes the version the
// library answered.
INSTANTIATE_TEST_SUITE_P(Table, EngineLoaderRefusal,
    ::testing::Values(TRefusal{"NoGetVersion", QUAY_FAKE_NOVERSION, "no GetVersion"},
        TRefusal{"Version29", QUAY_FAKE_V29, "\"2.9\""},
        TRefusal{"VersionWithoutDot", QUAY_FAKE_NODOT, "\"3\""},
        TRefusal{"Missing", "/nonexistent/liborvocommunicationengine.so", "not found"}),
                         testsupport::ReadableParamName);

// Unlike a version refusal, a library that passes the version rule but has no factory stops the
// search: Library is set and Engine stays null, although the real engine comes next.
TEST(EngineLoader, AcceptedLibraryWithoutFactoryEndsTheSearch)
{
    const TOrvoEngineLoadResult r =
        TOrvoEngineLoader::Load({QStringLiteral(QUAY_FAKE_NOFACTORY), QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr);
    ASSERT_NE(r.Library, nullptr);
    EXPECT_EQ(r.Engine(), nullptr);
    EXPECT_TRUE(r.Reason.contains(QLatin1String("no GetCommEngine"))) << r.Reason.toStdString();
}

TEST(EngineLoader, RealEngineAnswersItsVersionAndConnections)
{
    TOrvoEngineLoadResult r = TOrvoEngineLoader::Load({QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr);
    ASSERT_NE(r.Engine(), nullptr) << r.Reason.toStdString();
    EXPECT_EQ(r.Engine()->VersionText(), r.Library->LibraryVersion());
    r.Engine()->AddConnection(4, "TCPClient", TOrvoConnectionType::ctTCP, "", 0, "", 8003, true, true, true);
    TConnectionInfo info;
    r.Engine()->GetConnectionInfo(4, info);
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.DefaultRemotePort, 8003);
    EXPECT_GT(info.ResendInterval, 0);
    EXPECT_TRUE(r.Engine()->ConnectionsText().contains("TCPClient"));
    // The same info object is reused, so GetConnectionInfo must clear Found itself for the unknown
    // connection 9.
    r.Engine()->GetConnectionInfo(9, info);
    EXPECT_FALSE(info.Found);
}

} // namespace
