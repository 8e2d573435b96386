// What the office's view shows, worked out from what the firm's server holds: today's purchases
// of every desk, each shared order's ordered / bought / remaining / average price (counted as the
// desks count them, through the order book), each desk's presence and last purchase, and the CSV
// export of the purchases. Pure bookkeeping: no widgets, no connection, no clock of its own.
#pragma once

#include "orderbook.h"
#include "teamdatabase.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct TTeamBoardOrderRow
{
    qint64 Id = 0;
    TWatchRule Rule;
    TWatchOrder::TUnit Unit = TWatchOrder::TUnit::Boxes;
    // In the order's unit: boxes, tenths of a kilogram, or lots.
    std::int64_t Ordered = 0;
    std::int64_t Bought = 0;
    std::int64_t Remaining = 0;       // never below 0
    std::int64_t Overfilled = 0;      // bought beyond the order (two desks at once), shown
    std::int32_t AveragePrice = 0;    // hundredths per kilogram, 0 before the first purchase
};

struct TTeamBoardDeskRow
{
    QString Login;
    bool Online = false;
    bool LineUp = false;              // a session of its login is open on the server now
    QDateTime Since;                  // of its last presence row; null when it never logged in
    QString Place;                    // the hall it said, else the name of its PC
    std::optional<TTeamPurchase> LastPurchase; // today's
};

// One read from the server: new purchases after the last id read, and the presence and orders
// as they are now. Reset: the purchases are all of them from From on (the day changed, or the
// first read).
struct TTeamBoardRead
{
    bool Reset = false;
    QDate From;
    QList<TTeamPurchase> Purchases;
    QList<TTeamPresence> Presence;
    QList<TTeamOrder> Orders;
};

class TTeamBoardFigures
{
public:
    void SetToday(const QDate& aToday);
    const QDate& Today() const { return mToday; }
    // Takes a read in; a purchase already held (same id) is not counted twice.
    void Apply(const TTeamBoardRead& aRead);

    // Today's purchases, oldest first.
    QList<TTeamPurchase> TodayPurchases() const;
    QList<TTeamBoardOrderRow> OrderRows() const;
    // Every desk that is present in the presence rows or bought today, by login.
    QList<TTeamBoardDeskRow> DeskRows() const;

private:
    void Recount();

    QDate mToday;
    QList<TTeamPurchase> mPurchases; // from the read's From on (orders over several days need more than today)
    QSet<qint64> mIds;
    QList<TTeamPresence> mPresence;
    QList<TTeamOrder> mOrders;
    TOrderBook mBook;
};

// The first day whose purchases the view needs on aToday: today, or the first day of a running
// order that spans several days.
QDate TeamBoardFirstDay(const QList<TTeamOrder>& aOrders, const QDate& aToday);

// The CSV export of aPurchases with the history's conventions: one line per purchase, each cell
// trimmed and followed by ';', lines ending in CR LF, Windows-1252, no heading line. Cells: the
// desk's login, the time (dd/MM/yyyy HH:mm:ss), the hall, the reference, then the history's ten
// columns from the vessel on (vessel, species, size, quality, presentation, boxes, kg, price per
// kg, total).
QByteArray TeamBoardExportText(const QList<TTeamPurchase>& aPurchases);
