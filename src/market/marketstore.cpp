#include "marketstore.h"

EMarketError::EMarketError(TMarketFault aFault, const QString& aMessage)
    : std::runtime_error(aMessage.toStdString()), mFault(aFault)
{
}

TMarketRange TMarketRange::Day(const QDate& aDay, const QByteArray& aAuction)
{
    return {aDay, aDay, aAuction};
}

size_t qHash(const TMarketKey& aKey, size_t aSeed) noexcept
{
    return qHashMulti(aSeed, aKey.Species, aKey.Size, aKey.Quality);
}

void TGoingPrice::Add(const QDateTime&, std::int32_t, std::int64_t) {}

struct TMarketStore::TImpl
{
};

TMarketStore::TMarketStore(QString aPath, QString aConnectionName)
    : mPath(std::move(aPath)), mConnectionName(std::move(aConnectionName))
{
}
TMarketStore::~TMarketStore() = default;
TMarketStore::TOpenResult TMarketStore::Open(TMode) { throw EMarketError(TMarketFault::Other, "not yet"); }
bool TMarketStore::IsOpen() const { return false; }
void TMarketStore::Close() {}
int TMarketStore::Record(const QList<TSaleRecord>&) { return 0; }
QList<TMarketGroup> TMarketStore::Groups(const TMarketRange&) const { return {}; }
QList<TMarketPoint> TMarketStore::Prices(const TMarketRange&, const TMarketKey&) const { return {}; }
TGoingPrice TMarketStore::GoingPrice(const QDate&, const QByteArray&, const TMarketKey&) const { return {}; }
QList<TMarketStore::TDayPrice> TMarketStore::DayPrices(const QDate&) const { return {}; }
QList<QByteArray> TMarketStore::Auctions() const { return {}; }
std::int64_t TMarketStore::CleanUp(const QDate&) { return 0; }
int TMarketStore::FileSchemaVersion() const { return 0; }
int ReadMarketKeepDays(const QString&) { return DefaultMarketKeepDays; }
