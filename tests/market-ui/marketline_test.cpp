#include "fakeclockengine.h"
#include "marketuifixture.h"
#include "marketlink.h"
#include "marketwindow.h"
#include "uitestsupport.h"
#include "clockframe.h"
#include "mainwindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

namespace {

// The fake engine that also reports lots and sales, as the real one does to the market memory.
class FakeMarketEngine : public FakeClockEngine
{
public:
    ~FakeMarketEngine() override
    {
        if (OnGone)
            OnGone(EventListeners.size());
    }
    void AddEventListener(IClockEventListener* aListener) { EventListeners.append(aListener); }
    void RemoveEventListener(IClockEventListener* aListener) { EventListeners.removeOne(aListener); }

    void AnnounceLot(int aClockNr)
    {
        for (IClockEventListener* listener : std::as_const(EventListeners))
            listener->LotAnnounced(Clock(aClockNr));
    }
    void Tick(int aClockNr)
    {
        for (IClockEventListener* listener : std::as_const(EventListeners))
            listener->PriceTicked(Clock(aClockNr));
    }
    void SeeSale(const TSaleRecord& aSale)
    {
        for (IClockEventListener* listener : std::as_const(EventListeners))
            listener->SaleSeen(aSale);
    }

    QList<IClockEventListener*> EventListeners;
    std::function<void(qsizetype aListenersLeft)> OnGone;
};

using TFakeMainEngine = TMainEngineOf<FakeMarketEngine>;

void SetLot(TClockInfo& aClock, const QByteArray& aAuction, const QByteArray& aSpecies, const QByteArray& aSize,
            const QByteArray& aQuality)
{
    aClock.AuctionName = aAuction;
    aClock.Species = aSpecies;
    aClock.Size = aSize;
    aClock.Quality = aQuality;
}

// The main window recording the market of a fake engine into a real file in a private folder.
class MarketInMainWindow : public MarketFileTest
{
protected:
    void SetUp() override
    {
        QuayStyle::Apply(*qApp);
        Open(DataFolder());
    }

    void Open(const QString& aDataFolder)
    {
        TMainWindowOptions options;
        options.ShowNewsletter = false;
        options.RecordMarket = true;
        options.CreateEngine = [this, aDataFolder] {
            auto engine = std::make_unique<TFakeMainEngine>(std::make_unique<FakeMarketEngine>());
            fake = &engine->Engine();
            fake->DataFolder = aDataFolder;
            fake->Lang = LanguageIndex::English;
            fake->OnGone = [this](qsizetype aLeft) { listenersLeftAtEnd = aLeft; };
            SetLot(fake->Clock(3), "MATOSINHOS", "Sardinha", "3", "A");
            SetLot(fake->Clock(9), "MATOSINHOS", "Carapau", "2", "E");
            return engine;
        };
        window = std::make_unique<TfrmMain>(std::move(options));
        ASSERT_TRUE(DropClockTile(*window->Clock1(), 3));
        ASSERT_TRUE(DropClockTile(*window->Clock2(), 9));
    }

    void SeeSale(const QByteArray& aAuction, const QByteArray& aSpecies, int aPrice, qint64 aWeightTenths, bool aOwn = false)
    {
        fake->SeeSale(Sale(QDateTime::currentDateTime(), aAuction, aSpecies, "3", "A", aPrice, aWeightTenths, 1, aOwn));
    }

    QString Line(TClockFrame* aFrame) const { return aFrame->MarketLine()->text(); }

    FakeMarketEngine* fake = nullptr;
    std::unique_ptr<TfrmMain> window;
    qsizetype listenersLeftAtEnd = -1;
};

TEST_F(MarketInMainWindow, TheClockFramesLineFollowsTodaysSalesOfTheLotsKind)
{
    ASSERT_NE(window->Market(), nullptr);
    fake->AnnounceLot(3);
    fake->AnnounceLot(9);
    EXPECT_EQ(Line(window->Clock1()), "");

    struct Step
    {
        const char* Name;
        QByteArray Auction;
        QByteArray Species;
        int Price;
        qint64 WeightTenths;
        const char* Line;
    };
    const std::vector<Step> steps = {
        {"the first sale", "MATOSINHOS", "Sardinha", 250, 200, "Today: 1 sale, average 2.50, last 2.50 /kg"},
        // weighted: (2.50 x 20 + 3.10 x 10) / 30 = 2.70
        {"a second, lighter lot", "MATOSINHOS", "Sardinha", 310, 100, "Today: 2 sales, average 2.70, last 3.10 /kg"},
        {"another auction", "PENICHE", "Sardinha", 900, 100, "Today: 2 sales, average 2.70, last 3.10 /kg"},
        {"another species", "MATOSINHOS", "Pescada", 900, 100, "Today: 2 sales, average 2.70, last 3.10 /kg"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        SeeSale(step.Auction, step.Species, step.Price, step.WeightTenths);
        EXPECT_EQ(Line(window->Clock1()), step.Line);
        EXPECT_EQ(Line(window->Clock2()), ""); // nothing sold of its lot yet
    }

    fake->SetLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(Line(window->Clock1()), "Vandaag: 2 verkopen, gemiddeld 2.70, laatste 3.10 /kg");
    fake->SetLanguage(LanguageIndex::Portuguese);
    EXPECT_EQ(Line(window->Clock1()), "Hoje: 2 vendas, m\u00e9dia 2.70, \u00faltima 3.10 /kg");

    // The buyer drags another clock with the same kind of fish onto the other frame: its line
    // follows at the next step of a price run.
    SetLot(fake->Clock(5), "MATOSINHOS", "Sardinha", "3", "A");
    fake->AnnounceLot(5);
    ASSERT_TRUE(DropClockTile(*window->Clock2(), 5));
    fake->Tick(3);
    EXPECT_EQ(Line(window->Clock2()), Line(window->Clock1()));

    // The next lot on the clock is of another kind: its own line, here none.
    SetLot(fake->Clock(3), "MATOSINHOS", "Polvo", "1", "A");
    fake->AnnounceLot(3);
    EXPECT_EQ(Line(window->Clock1()), "");

    // A logout clears what the clocks showed.
    fake->NotifyAll(NotifyCode::LoggedIn, false);
    for (IClockListener* listener : std::as_const(fake->Listeners))
        listener->ClearDisplay();
    EXPECT_EQ(Line(window->Clock1()), "");
}

TEST_F(MarketInMainWindow, ALineLossClearsTheLinesAndAReconnectShowsNoOldOne)
{
    fake->AnnounceLot(3);
    fake->AnnounceLot(9);
    SeeSale("MATOSINHOS", "Sardinha", 250, 200);
    ASSERT_EQ(Line(window->Clock1()), "Today: 1 sale, average 2.50, last 2.50 /kg");

    // The engine tells a line loss as a logout only; no listener's display is cleared for it.
    fake->NotifyAll(NotifyCode::LoggedIn, false);
    EXPECT_EQ(Line(window->Clock1()), "");

    // Logged in again with the same clocks in the frames: no line until the clock tells its lot.
    fake->NotifyAll(NotifyCode::LoggedIn, true);
    ASSERT_TRUE(DropClockTile(*window->Clock1(), 3));
    fake->Tick(3);
    EXPECT_EQ(Line(window->Clock1()), "");
    fake->AnnounceLot(3);
    EXPECT_EQ(Line(window->Clock1()), "Today: 1 sale, average 2.50, last 2.50 /kg");
}

TEST_F(MarketInMainWindow, SalesReachTheFileAndTheMarketButtonShowsThem)
{
    fake->AnnounceLot(3);
    SeeSale("MATOSINHOS", "Sardinha", 250, 200);
    SeeSale("MATOSINHOS", "Sardinha", 310, 100, true);
    window->Market()->Recorder().Flush();

    window->PurchasesFrame()->PnlMarket->click();
    TfrmMarket* market = window->MarketWindow();
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(market->isVisible());
    EXPECT_EQ(market->DteFrom->date(), QDate::currentDate());
    ASSERT_EQ(market->Groups->rowCount(), 1);
    const TMarketGroup& group = market->Groups->Groups().constFirst();
    EXPECT_EQ(group.Sales, 2);
    EXPECT_EQ(group.AveragePrice, 270);
    EXPECT_EQ(group.OwnWeightTenths, 100);

    // One window: the button brings the same one forward; it follows the language.
    window->PurchasesFrame()->PnlMarket->click();
    EXPECT_EQ(window->MarketWindow(), market);
    fake->SetLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(market->Language(), LanguageIndex::Dutch);
    EXPECT_EQ(window->PurchasesFrame()->PnlMarket->text(), "MARKT");

    // Everything registered with the engine is gone before the engine goes.
    window.reset();
    EXPECT_EQ(listenersLeftAtEnd, 0);
}

TEST_F(MarketInMainWindow, AMarketFileFaultIsSaidOnceInTheWindowAndTheLinesGoOn)
{
    struct Case
    {
        const char* Name;
        const char* Folder;  // under the test's folder
        QByteArray Contents; // of the market file there before the program starts; empty: none
        const char* Said;
    };
    const std::vector<Case> cases = {
        {"the data folder is missing", "no such folder/", {}, "Market history is not being recorded: "},
        {"the file is damaged", "damaged/", QByteArray("no database, only words\n").repeated(100),
         "The market file was damaged. It was kept as "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        window.reset();
        const QString folder = DataFolder() + QString::fromLatin1(test.Folder);
        if (!test.Contents.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile file(folder + QString::fromLatin1(MarketFileName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.Contents);
        }
        Open(folder);
        EXPECT_TRUE(window->MarketStatus()->isHidden());
        QSignalSpy said(window->Market(), &TMarketLink::RecordingProblem);
        ASSERT_TRUE(said.wait(10000));
        EXPECT_FALSE(window->MarketStatus()->isHidden());
        EXPECT_TRUE(window->MarketStatus()->text().startsWith(QLatin1String(test.Said)))
            << window->MarketStatus()->text().toStdString();

        // Today's line goes on, from memory if need be, and nothing more is said.
        fake->AnnounceLot(3);
        SeeSale("MATOSINHOS", "Sardinha", 250, 200);
        window->Market()->Recorder().Flush();
        QCoreApplication::processEvents();
        EXPECT_EQ(Line(window->Clock1()), "Today: 1 sale, average 2.50, last 2.50 /kg");
        EXPECT_EQ(said.size(), 1);
    }
}

} // namespace
