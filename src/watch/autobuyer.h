// Auto-buy at work: hears the engine's lots and price steps, remembers per clock which armed rule
// matched which lot (by check identity), and at each price step of such a lot asks the decision
// whether to buy now. The buy itself goes to the host, which makes it through the engine's one
// function-key path; the host also answers what the engine knows beyond the clock record.
#pragma once

#include "autobuydecision.h"
#include "clockevents.h"
#include "orderbook.h"
#include "watchalerts.h"

#include <QLoggingCategory>
#include <QObject>

#include <array>

Q_DECLARE_LOGGING_CATEGORY(lcAutoBuy)

class TAutoBuyArming;

// What the auto-buyer needs of the engine and the main window.
class IAutoBuyHost
{
public:
    virtual ~IAutoBuyHost() = default;

    virtual bool IsLoggedIn() const = 0;
    virtual bool IsClockInFrame(int aClockNr) const = 0;
    virtual int CurrentClock() const = 0;
    // The price run of aClockNr is going (its timer steps the price on screen).
    virtual bool IsPriceRunning(int aClockNr) const = 0;
    // The sub-buyer chosen in aClockNr's frame; 0 for none.
    virtual int FrameSubBuyer(int aClockNr) const = 0;
    // The function key's buy on aClockNr at the price now on screen, for aSubBuyer and aAmount,
    // making aClockNr the current clock first when it is not. False when nothing was sent.
    virtual bool BuyNow(int aClockNr, int aSubBuyer, int aAmount) = 0;
    // The available credit the auction reported in this login; none before it did.
    virtual std::optional<double> AvailableCredit() const = 0;
    // The daily auto-buy budget in hundredths; none: no such budget.
    virtual std::optional<std::int64_t> DailyAutoBuyBudget() const { return std::nullopt; }
    // Local wall time, as purchases are stamped: which day today's orders count.
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
    // The automatic buy on aClockNr is over (sold, or the clock went on without it): a clock
    // taken for it may be given back.
    virtual void AutoBuySettled(int /*aClockNr*/) {}
};

// One automatic buy, for the log and the screen.
struct TAutoBuyRecord
{
    int ClockNr = 0;
    QString RuleName;
    QByteArray CheckID;
    std::int32_t Price = 0;
    int Amount = 0;
    int SubBuyer = 0;
    int RuleId = 0;
    int Boxes = 0;            // the boxes bought (the lot's for a whole lot)
    std::int64_t Remaining = 0; // what the order still takes after this buy, in its unit
    int Unit = 0;             // the order's TWatchOrder::TUnit
    int TookClockFrom = 0;    // the buyer's current clock that the buy made way for; 0: none
};

class TAutoBuyer final : public QObject, public IClockEventListener
{
    Q_OBJECT

public:
    // aHost and aArming outlive the auto-buyer.
    TAutoBuyer(IAutoBuyHost& aHost, const TAutoBuyArming& aArming, QObject* aParent = nullptr);

    // Every rule: all count purchases against their orders, the armable ones may buy.
    void SetRules(const QList<TWatchRule>& aRules);
    // The login's purchases as read at login (file and order journal).
    void SetPurchases(QList<TOrderPurchase> aPurchases);
    // The firm's purchases from the team server, for the shared orders (see TOrderBook).
    void SetFirmPurchases(const QList<TOrderPurchase>& aPurchases);
    void AddFirmPurchases(const QList<TOrderPurchase>& aPurchases);
    // They could not be read: no order buys (what it holds is unknown).
    void SetPurchasesUnreadable();
    // Forgets every match, purchase and commitment (at logout).
    void Reset();

    const TOrderBook& Book() const { return mBook; }
    // The orders as they stand today (the host's day).
    const TOrderBook& BookToday();

    // The armed rule (its index among all rules) that matched the lot now on aClockNr, or -1.
    int ArmedRuleOn(const TClockInfo& aClock) const;
    // Whether that rule could buy once the price reaches its limit, and if not why: the frame's
    // "AUTO" mark. NotArmed when no armed rule matched the lot.
    TAutoBuyVerdict Readiness(const TClockInfo& aClock);

    void LotAnnounced(const TClockInfo& aClock) override;
    void PriceTicked(const TClockInfo& aClock) override;
    void ClockStarted(const TClockInfo& aClock) override;
    void SaleSeen(const TSaleRecord& aSale) override;

signals:
    void Bought(const TAutoBuyRecord& aRecord);
    // The limit was reached but the rule could not buy; once per lot.
    void NotBought(int aClockNr, const QString& aRuleName, TAutoBuyReason aReason);
    // An own purchase, counted for its order (RuleId set when it was an automatic buy): for the
    // order journal, which must have it before the next purchase.
    void PurchaseCounted(const TOrderPurchase& aPurchase);
    // What an order holds changed (a purchase, a buy sent or settled).
    void OrdersChanged();

private:
    struct TMatch
    {
        int Rule = -1;     // index among all rules
        QByteArray CheckID;
        QByteArray LotKey;
        bool Done = false; // bought, or told why not for good: the lot is settled for this rule
        TAutoBuyReason Told = TAutoBuyReason::Buy; // the last passing reason told, once
        // The clock's sub-buyers as last read, kept while its texts stay the same: parsing them
        // at every price step would cost more than the decision.
        QByteArray BuyerID;
        QByteArray Subnumbers;
        QList<int> Offered;
    };

    TAutoBuyState StateAt(const TClockInfo& aClock, TMatch& aMatch);
    void TellNotBought(const TClockInfo& aClock, const QString& aRuleName, const TAutoBuyVerdict& aVerdict);
    void Settled(int aClockNr);

    IAutoBuyHost& mHost;
    const TAutoBuyArming& mArming;
    QList<TWatchRule> mRules;
    TWatchRuleSet mArmable;
    QList<int> mArmableIndex; // index among all rules of each armable rule
    TOrderBook mBook;
    std::array<TMatch, MaxClockNr + 1> mMatches;
};

Q_DECLARE_METATYPE(TAutoBuyRecord)
