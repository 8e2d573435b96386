// The buyer's orders and what has been bought against them: every own purchase of the login, by
// key or automatically, counted once, for one rule. A purchase counts for the rule whose
// automatic buy it was; any other purchase for the first active rule in list order whose order
// covers its day and matches its lot. Automatic buys sent but not yet answered are held as
// commitments, so two clocks can never both fill the last boxes of one order or spend the same
// credit. Pure bookkeeping: no files, no clock of its own.
//
// A team desk also holds the firm's orders (rules marked Shared) and the firm's purchases from the
// team server. The desk's own rules count its own purchases as above; the shared orders count every
// purchase of the firm once, each for one shared order, on every desk alike: the server's copy of a
// purchase this desk holds already (same hall, day and reference, the server's unique key) is the
// same purchase, so one still on its way to the server counts now and once after it arrives.
#pragma once

#include "autobuydecision.h"
#include "clockevents.h"
#include "watchrule.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One own purchase as the orders see it.
struct TOrderPurchase
{
    QDateTime Time;                // local wall time of the purchase
    int ClockNr = 0;
    QByteArray Reference;          // the auction's transaction reference
    std::int32_t Price = 0;        // hundredths per kilogram
    std::int32_t Boxes = 0;
    std::int64_t WeightTenths = 0; // the purchase's total weight
    TLotFacts Lot;                 // hall names empty when unknown (an older purchase)
    std::int32_t LotNumber = 0;    // 0 when unknown
    int RuleId = 0;                // the rule whose automatic buy it was; 0 for a key buy

    TThousandths Cost() const { return std::int64_t(Price) * WeightTenths; }
    // Re-offers of one lot share it: vessel, lot number and day.
    QByteArray LotKey() const;
    // The purchase itself, as the team server keys it: hall, day and reference. (An own purchase
    // whose hall is unknown is matched by day, clock and reference instead.)
    QByteArray Key() const;
};

// The rule identity of the firm's order aOrderId: above every rule file's, so the two never meet,
// and stable, so an automatic buy's journal line finds its order again after a restart.
inline constexpr int SharedRuleIdBase = 1 << 30;
int SharedRuleId(qint64 aOrderId);
inline bool IsSharedRuleId(int aRuleId) { return aRuleId >= SharedRuleIdBase; }
// The firm's order of a shared rule identity. Exact for orders numbered below 2^30, which the
// server's serial numbering never reaches in a firm's lifetime.
inline qint64 SharedOrderIdOf(int aRuleId) { return aRuleId - SharedRuleIdBase; }

// An own sale seen on the wire as the orders count it; aRuleId for an automatic buy, else 0.
TOrderPurchase OrderPurchaseOf(const TSaleRecord& aSale, int aRuleId);

// A lot's key as TOrderPurchase::LotKey gives it, for a lot on a clock now.
QByteArray OrderLotKey(const QString& aVessel, std::int32_t aLotNumber, const QDate& aDay);

// What one rule's order has been given in its period.
struct TOrderProgress
{
    std::int64_t Boxes = 0;
    std::int64_t WeightTenths = 0;
    int Lots = 0;
    TThousandths Spent = 0;
    QHash<QByteArray, std::int64_t> BoxesPerLot;
    QList<TOrderPurchase> AutoBuysToday;

    // Bought in the order's unit: boxes, tenths of a kilogram, or lots.
    std::int64_t InUnit(TWatchOrder::TUnit aUnit) const;
    // Hundredths per kilogram, 0 before the first purchase.
    std::int32_t AveragePrice() const;
};

// A total in the order's unit: boxes, tenths of a kilogram, or lots.
std::int64_t OrderedInUnit(const TWatchOrder& aOrder);

// An automatic buy sent and not yet settled by a sale or a new start of its clock.
struct TOrderCommitment
{
    int RuleId = 0;
    QByteArray LotKey;
    std::int64_t Boxes = 0;
    std::int64_t WeightTenths = 0;
    TThousandths Cost = 0;
};

class TOrderBook
{
public:
    void SetRules(const QList<TWatchRule>& aRules);
    // Replaces the purchases (those read at login) and counts them again.
    void SetPurchases(QList<TOrderPurchase> aPurchases);
    // Forgets the login's purchases and commitments (at logout); the firm's purchases stay.
    void Clear();
    // The purchases could not be read: every order's room is unknown until SetPurchases.
    void SetPurchasesUnreadable();
    bool PurchasesUnreadable() const { return mUnreadable; }
    // The day orders for today count; a new day counts every order anew.
    void SetToday(const QDate& aToday);
    const QDate& Today() const { return mToday; }

    // A purchase just confirmed; its commitment, if any, is settled by the caller.
    void Add(const TOrderPurchase& aPurchase);

    // The firm's purchases as the team server has them (every desk's, this one's included; RuleId
    // names the shared order that bought it, if known): replaced, or some more arrived. They count
    // for shared orders only.
    void SetFirmPurchases(QList<TOrderPurchase> aPurchases);
    void AddFirmPurchases(const QList<TOrderPurchase>& aPurchases);

    // Index of the rule aPurchase counts for among the desk's own rules, else among the shared
    // orders, or -1.
    int RuleFor(const TOrderPurchase& aPurchase) const;
    // The progress of the rule with aRuleId (empty progress for a rule with none yet).
    TOrderProgress Progress(int aRuleId) const;

    // What the rule at aRuleIndex still allows on the lot with aLotKey, commitments taken off.
    TOrderRoom Room(int aRuleIndex, const QByteArray& aLotKey) const;
    // What today's automatic buys and commitments have spent.
    TThousandths AutoSpentToday() const;
    // The cost of every commitment, for the credit that remains.
    TThousandths Committed() const;

    void Commit(int aClockNr, const TOrderCommitment& aCommitment);
    // True when aClockNr had a commitment; its rule identity in aRuleId.
    bool Settle(int aClockNr, int* aRuleId = nullptr);
    bool HasCommitment(int aClockNr) const;

    const QList<TWatchRule>& Rules() const { return mRules; }

private:
    void Recount();
    void Count(const TOrderPurchase& aPurchase, bool aOwn);
    int RuleIn(const TOrderPurchase& aPurchase, bool aShared) const;
    void CountFor(const TOrderPurchase& aPurchase, int aIndex, bool aOwnToday);

    QList<TWatchRule> mRules;
    std::vector<std::optional<TWatchOrder>> mOrders; // EffectiveOrder of each rule
    std::vector<TRuleMatcher> mMatchers;
    QList<TOrderPurchase> mPurchases;
    // The own purchases' keys, for the server's copies of them.
    struct TOwnKeys
    {
        QSet<QByteArray> Full;
        QSet<QByteArray> Hallless;
        void Insert(const TOrderPurchase& aPurchase);
        bool Holds(const TOrderPurchase& aPurchase) const;
    } mOwnKeys;
    QList<TOrderPurchase> mFirmPurchases;
    QSet<QByteArray> mFirmKeys;
    QHash<int, TOrderProgress> mProgress; // by rule identity
    TThousandths mAutoSpentToday = 0;
    std::array<std::optional<TOrderCommitment>, MaxClockNr + 1> mCommitments{};
    QDate mToday;
    bool mUnreadable = false;
};
