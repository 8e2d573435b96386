/*
 * Keeps the figures of the office view, built up from successive reads of the firm's server. Apply
 * merges purchases by id (after clearing them on a Reset), replaces presence and orders whole, and
 * then Recount rebuilds the order book from the orders' rules, mToday and every held purchase.
 * TodayPurchases, OrderRows and DeskRows work their rows out from this state at each call.
 * SetToday recounts only when the date actually changes. TeamBoardFirstDay tells how far back a
 * read must reach, and TeamBoardExportText turns purchases into the CSV text.
 */
#include "teamboardfigures.h"

#include "purchaserows.h"

#include <QMap>

#include <algorithm>

namespace {

// A purchase without an OrderId is passed on with id 0.
TOrderPurchase OrderPurchaseOfTeam(const TTeamPurchase& aPurchase)
{
    // Order ids are small serials on the firm's server: they fit the rule's id.
    return OrderPurchaseOf(aPurchase.Line, aPurchase.OrderId ? static_cast<int>(*aPurchase.OrderId) : 0);
}

} // namespace

// For example, with today the 10th, an active order running from the 7th until the 12th gives the
// 7th. Orders with no Until date, with Until before today or that are inactive leave today.
QDate TeamBoardFirstDay(const QList<TTeamOrder>& aOrders, const QDate& aToday)
{
    QDate first = aToday;
    for (const TTeamOrder& order : aOrders) {
        const std::optional<TWatchOrder>& watchOrder = order.Rule.Order;
        if (order.Rule.Active && watchOrder && watchOrder->Until && *watchOrder->Until >= aToday
            && watchOrder->Since.isValid() && watchOrder->Since < first)
            first = watchOrder->Since;
    }
    return first;
}

void TTeamBoardFigures::SetToday(const QDate& aToday)
{
    // A repeated date costs no recount.
    if (aToday == mToday)
        return;
    mToday = aToday;
    Recount();
}

void TTeamBoardFigures::Apply(const TTeamBoardRead& aRead)
{
    // Purchases and ids are cleared together so that the id set always matches mPurchases.
    if (aRead.Reset) {
        mPurchases.clear();
        mIds.clear();
    }
    for (const TTeamPurchase& purchase : aRead.Purchases) {
        if (!mIds.contains(purchase.Id)) {
            mIds.insert(purchase.Id);
            mPurchases.append(purchase);
        }
    }
    // Presence and orders are replaced, not merged, since each read carries them as they are now.
    mPresence = aRead.Presence;
    mOrders = aRead.Orders;
    Recount();
}

void TTeamBoardFigures::Recount()
{
    // The book is rebuilt from all held purchases, not only today's, so that an order spanning
    // several days counts its earlier days.
    QList<TWatchRule> rules;
    rules.reserve(mOrders.size());
    for (const TTeamOrder& order : std::as_const(mOrders))
        rules.append(order.Rule);
    mBook.SetRules(rules);
    mBook.SetToday(mToday);
    QList<TOrderPurchase> purchases;
    purchases.reserve(mPurchases.size());
    for (const TTeamPurchase& purchase : std::as_const(mPurchases))
        purchases.append(OrderPurchaseOfTeam(purchase));
    mBook.SetPurchases(std::move(purchases));
}

QList<TTeamPurchase> TTeamBoardFigures::TodayPurchases() const
{
    QList<TTeamPurchase> today;
    for (const TTeamPurchase& purchase : mPurchases) {
        // Only purchases whose time falls on mToday are returned.
        if (purchase.Line.Time.date() == mToday)
            today.append(purchase);
    }
    // Ids stand in for age; stable_sort keeps read order between equal ids.
    std::stable_sort(today.begin(), today.end(),
                     [](const TTeamPurchase& aLeft, const TTeamPurchase& aRight) { return aLeft.Id < aRight.Id; });
    return today;
}

QList<TTeamBoardOrderRow> TTeamBoardFigures::OrderRows() const
{
    QList<TTeamBoardOrderRow> rows;
    for (const TTeamOrder& order : mOrders) {
        // Orders with no effective order are left out of the rows.
        const std::optional<TWatchOrder> watchOrder = EffectiveOrder(order.Rule);
        if (!watchOrder)
            continue;
        TTeamBoardOrderRow row;
        row.Id = order.Id;
        row.Rule = order.Rule;
        row.Unit = watchOrder->Unit;
        row.Ordered = OrderedInUnit(*watchOrder);
        const TOrderProgress progress = mBook.Progress(order.Rule.Id);
        row.Bought = progress.InUnit(watchOrder->Unit);
        // For example, Ordered 10 and Bought 12 give Remaining 0 and Overfilled 2.
        row.Remaining = std::max<std::int64_t>(row.Ordered - row.Bought, 0);
        row.Overfilled = std::max<std::int64_t>(row.Bought - row.Ordered, 0);
        row.AveragePrice = progress.AveragePrice();
        rows.append(row);
    }
    return rows;
}

QList<TTeamBoardDeskRow> TTeamBoardFigures::DeskRows() const
{
    // A QMap keyed by login merges presence and purchases per desk and returns the rows sorted by
    // login. A desk found only in purchases keeps Online false and a null Since.
    QMap<QString, TTeamBoardDeskRow> desks;
    for (const TTeamPresence& presence : mPresence) {
        TTeamBoardDeskRow& row = desks[presence.DeskLogin];
        row.Login = presence.DeskLogin;
        row.Online = presence.Online;
        row.LineUp = presence.LineUp;
        row.Since = presence.Since;
        // A desk says no hall at its login (it follows clocks of any hall): its PC's name tells
        // the office where it sits.
        row.Place = presence.Place.isEmpty() ? presence.Host : presence.Place;
    }
    for (const TTeamPurchase& purchase : TodayPurchases()) {
        TTeamBoardDeskRow& row = desks[purchase.DeskLogin];
        row.Login = purchase.DeskLogin;
        row.LastPurchase = purchase; // in id order: the last one stays
    }
    return desks.values();
}

QByteArray TeamBoardExportText(const QList<TTeamPurchase>& aPurchases)
{
    QString text;
    text.reserve(aPurchases.size() * 120);
    for (const TTeamPurchase& purchase : aPurchases) {
        const TSaleRecord& line = purchase.Line;
        // Hundredths and tenths are turned into units: Price 1234 and WeightTenths 55 give 12.34
        // per kg, 5.5 kg and a total of 67.87.
        const double price = line.Price / 100.0;
        const double weight = static_cast<double>(line.WeightTenths) / 10.0;
        const QString cells[] = {
            purchase.DeskLogin,
            line.Time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            DecodeWindows1252(line.AuctionName),
            DecodeWindows1252(line.Reference),
            DecodeWindows1252(line.Vessel),
            DecodeWindows1252(line.Species),
            DecodeWindows1252(line.Size),
            DecodeWindows1252(line.Quality),
            DecodeWindows1252(line.Presentation),
            QString::number(line.Boxes),
            FormatPurchaseAmount(weight),
            FormatPurchaseAmount(price),
            FormatPurchaseAmount(weight * price),
        };
        for (const QString& cell : cells) {
            // A ';' or line break inside a cell from the server would shift every later column.
            QString clean = cell.trimmed();
            // Trimming is done first, so the replaced line breaks in the middle of a cell become
            // spaces and are kept.
            clean.replace(QLatin1Char(';'), QLatin1Char(',')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text += clean;
            text += QLatin1Char(';');
        }
        text += QLatin1String("\r\n");
    }
    return EncodeWindows1252(text);
}
