#include "marketrecorder.h"

#include "marketworker.h"

TMarketRecorder::TMarketRecorder(QString aPath, QObject* aParent) : QObject(aParent), mPath(std::move(aPath)) {}
TMarketRecorder::~TMarketRecorder() = default;
void TMarketRecorder::SetTodayFunction(TTodayFunction aToday) { mToday = std::move(aToday); }
void TMarketRecorder::Start() {}
void TMarketRecorder::CleanUp(int) {}
void TMarketRecorder::Flush() {}
TGoingPrice TMarketRecorder::GoingPrice(const QByteArray&, const TMarketKey&) const { return {}; }
TGoingPrice TMarketRecorder::GoingPrice(const TClockInfo&) const { return {}; }
void TMarketRecorder::SaleSeen(const TSaleRecord&) {}
QString TMarketRecorder::FaultText(TMarketFault) { return {}; }
void TMarketRecorder::OnWorkerFailed(int, const QString&) {}
void TMarketRecorder::OnDayPricesLoaded(const QDate&, const QList<TMarketStore::TDayPrice>&) {}
void TMarketRecorder::RollOverIfNewDay(const QDate&) {}
size_t qHash(const TMarketRecorder::TDayKey& aKey, size_t aSeed) noexcept
{
    return qHashMulti(aSeed, aKey.Auction, aKey.Key);
}
