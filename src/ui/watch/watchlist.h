// The watch list as the main window uses it: the login's rules, the alerts, the auto-buy with its
// arming, and the chime, put together. The main window registers EventListeners() with the
// engine, calls LogIn/LogOut and Disarm (Esc), opens the rules window, and shows what Message
// and ClockMarked say in the selector.
#pragma once

#include "autobuyarming.h"
#include "autobuyer.h"
#include "orderjournal.h"
#include "watchalerts.h"
#include "watchrulestore.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class TAlertSound;
class QWidget;

class TWatchList final : public QObject
{
    Q_OBJECT

public:
    // aHost outlives the watch list. aSound may be null (no chime, e.g. in tests); the list owns it.
    TWatchList(IAutoBuyHost& aHost, TAlertSound* aSound, int aLanguage, QObject* aParent = nullptr);
    ~TWatchList() override;

    TWatchRuleStore& Store() { return mStore; }
    TAutoBuyArming& Arming() { return mArming; }
    const TAutoBuyer& AutoBuyer() const { return mAutoBuyer; }
    TAutoBuyer& AutoBuyer() { return mAutoBuyer; }
    const TWatchAlerts& Alerts() const { return mAlerts; }
    // The two engine event listeners, for TClockEngine::AddEventListener / RemoveEventListener.
    QList<IClockEventListener*> EventListeners();

    // Loads the login's rules and counts its purchases against them (the purchase file and the
    // order journal); a file that could not be used is told once through LoadProblem. False
    // (and told) for a login identity that cannot name a folder.
    bool LogIn(const QString& aDataFolder, const QByteArray& aLoginID);
    // Disarms and forgets the rules and the lots seen.
    void LogOut();
    void SetLanguage(int aLanguage);
    int Language() const { return mLanguage; }

    // The firm's orders from the team server (rules marked Shared, after the login's own in every
    // list), and the firm's purchases they count: all of them, or the ones just arrived. Without a
    // team database nothing calls these and the login's rules are all there is.
    void SetSharedOrders(const QList<TWatchRule>& aOrders);
    // As the server has them; the login's auto-buy consent (the store's) is applied to them apart.
    const QList<TWatchRule>& SharedOrders() const { return mSharedOrders; }
    void SetFirmPurchases(const QList<TOrderPurchase>& aPurchases);
    void AddFirmPurchases(const QList<TOrderPurchase>& aPurchases);

    // The firm's order whose automatic buy aPurchase was, as the auto-buyer has just counted it
    // (it hears the sale before the purchase line is written); none for any other purchase.
    std::optional<qint64> SharedOrderOf(const TSaleRecord& aPurchase) const;

    // "6 bx left" for the rule at aRuleIndex (among all rules), empty for a rule without an order.
    QString RemainingText(int aRuleIndex);

    // The rules window, modal; with aLike its editor starts a new rule like that lot.
    void OpenRulesWindow(QWidget* aParent, const std::optional<TWatchRule>& aLike = std::nullopt);

signals:
    // A line for the selector's message line; aWarning for a buy that did not happen.
    void Message(const QString& aText, bool aWarning);
    // A lot matching a rule came to aClockNr: mark its tile.
    void ClockMarked(int aClockNr);
    // What an order holds or may buy changed: the marks are shown again.
    void OrdersChanged();
    // The firm's orders changed (the rules window follows them).
    void SharedOrdersChanged(const QList<TWatchRule>& aOrders);
    // The rule file could not be used (once per login).
    void LoadProblem(const QString& aText);

private:
    void AlertArrived(const TWatchAlert& aAlert);
    void RulesChanged(const QList<TWatchRule>& aRules);
    void LoadPurchases(const QString& aDataFolder, const QByteArray& aLoginID);
    void RecordPurchase(const TOrderPurchase& aPurchase);
    QString RemainingText(int aRuleIndex, int aLanguage);
    void ApplyRules();

    TWatchRuleStore mStore;
    TAutoBuyArming mArming;
    TWatchAlerts mAlerts;
    TAutoBuyer mAutoBuyer;
    std::unique_ptr<TOrderJournal> mJournal;
    QList<TWatchRule> mOwnRules;
    QList<TWatchRule> mSharedOrders;
    TOrderPurchase mLastCounted; // the last own purchase the auto-buyer counted
    TAlertSound* mSound;
    int mLanguage;
};
