// Loading the buyer's purchase file into the history list: the filters by date range, auction,
// species and vessel, and the species and vessel lists the buyer chooses from.
#pragma once

#include "auctionlist.h"
#include "purchaserows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <limits>

struct TPurchaseFilter
{
    // Purchase time keys (PurchaseTimeKey); both ends are included.
    qint64 From = 0;
    qint64 Til = std::numeric_limits<qint64>::max();
    // Empty: every line passes. Texts are compared exactly, letter case counts.
    QString Auction;
    QString Species;
    QString Vessel;
    // The description of each auction, indexed by clock number 1..10 (index 0 unused).
    std::array<QString, AuctionEntryCount + 1> AuctionDescriptions;
};

struct TPurchaseHistory
{
    TPurchaseRows Rows;
    // Every species and vessel of the file, inside the range or not, sorted and each once.
    // Filled only when asked for.
    QStringList Species;
    QStringList Vessels;
    // Lines whose date, clock number, price or weight cannot be read: left out, the rest still
    // loads. Each is logged once per run.
    int SkippedLines = 0;
    int FirstSkippedLine = 0; // 1-based; 0 when none
};

// aFileText: the whole purchase file. Rows keep the file's order.
TPurchaseHistory LoadPurchaseHistory(const QByteArray& aFileText, const TPurchaseFilter& aFilter, bool aFillLists);

// Sorted without regard to letter case (ties in a fixed order), exact duplicates dropped.
QStringList SortedChoices(QStringList aTexts);
