// Auto-buy at work: hears the engine's lots and price steps, remembers per clock which armed rule
// matched which lot (by check identity), and at each price step of such a lot asks the decision
// whether to buy now. The buy itself goes to the host, which makes it through the engine's one
// function-key path; the host also answers what the engine knows beyond the clock record.
#pragma once

#include "autobuydecision.h"
#include "clockevents.h"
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
};

class TAutoBuyer final : public QObject, public IClockEventListener
{
    Q_OBJECT

public:
    // aHost and aArming outlive the auto-buyer.
    TAutoBuyer(IAutoBuyHost& aHost, const TAutoBuyArming& aArming, QObject* aParent = nullptr);

    void SetRules(const QList<TWatchRule>& aRules);
    // Forgets every match (at logout).
    void Reset();

    // The armed rule that matched the lot now on aClockNr, or -1: for the frame's "AUTO" mark.
    int ArmedRuleOn(const TClockInfo& aClock) const;

    void LotAnnounced(const TClockInfo& aClock) override;
    void PriceTicked(const TClockInfo& aClock) override;

signals:
    void Bought(const TAutoBuyRecord& aRecord);
    // The limit was reached but the rule could not buy; once per lot.
    void NotBought(int aClockNr, const QString& aRuleName, TAutoBuyReason aReason);

private:
    struct TMatch
    {
        int Rule = -1;
        QByteArray CheckID;
        bool Done = false; // bought or told why not: the lot is settled for this rule
    };

    IAutoBuyHost& mHost;
    const TAutoBuyArming& mArming;
    TWatchRuleSet mRuleSet;
    std::array<TMatch, MaxClockNr + 1> mMatches;
};

Q_DECLARE_METATYPE(TAutoBuyRecord)
