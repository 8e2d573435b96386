// A small stand-in for the clock engine: it keeps listeners and clock records the way the engine
// does, answers the frames' questions and records what the windows ask of it.
#pragma once

#include "enginesettings.h"
#include "clockcommon.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

// Logs each call as a line of text in Calls. It keeps listeners and one record per clock number,
// and lets tests push engine events through NotifyAll, NotifyClock and SetClockActive.
class FakeClockEngine : public TCallbackInterfaceObject
{
public:
    // Hands the full call log to OnDestroyed, so a test can check calls made while windows shut
    // down, such as RemoveListener.
    ~FakeClockEngine() override
    {
        if (OnDestroyed)
            OnDestroyed(Calls);
    }

    // --- what the frames call ---
    void ActivateClock(int aClockNr, IClockListener* aListener) override
    {
        Calls << QStringLiteral("ActivateClock %1").arg(aClockNr);
        // Zero or negative numbers are logged but change nothing.
        if (aClockNr <= 0)
            return;
        Current = aClockNr;
        NotifyAll(NotifyCode::CurrentClock, aClockNr);
        // Only the activating listener gets the clock's record; the others learn of it through the
        // CurrentClock notice.
        if (aListener)
            aListener->ShowClockInfo(Clocks[static_cast<std::size_t>(Current)]);
    }
    bool IsClockShown(int aClockNr) override
    {
        // A clock counts as shown when any attached listener reports its number.
        for (IClockListener* listener : Listeners)
            if (listener->GetClockNr() == aClockNr)
                return true;
        return false;
    }
    bool IsLoggedIn() override { return LoggedIn; }
    void RequestClockInfo(int aClockNr, IClockListener* aListener) override
    {
        Calls << QStringLiteral("RequestClockInfo %1").arg(aClockNr);
        // Numbers outside 0 to MaxClockNr are logged but get no answer.
        if (aClockNr >= 0 && aClockNr <= MaxClockNr)
            aListener->ShowClockInfo(Clocks[static_cast<std::size_t>(aClockNr)]);
    }
    void AddListener(IClockListener* aListener) override
    {
        // A repeated add is ignored. A new listener is attached and told the current language at
        // once.
        if (Listeners.contains(aListener))
            return;
        Listeners.append(aListener);
        aListener->AttachEngine(this);
        aListener->Notify(NotifyCode::Language, Lang);
    }
    void RemoveListener(IClockListener* aListener) override
    {
        if (!Listeners.contains(aListener))
            return;
        // Detaches before removal. Only listeners that were present are logged as removed.
        aListener->DetachEngine();
        Listeners.removeOne(aListener);
        Calls << QStringLiteral("RemoveListener");
    }
    void GetDataFolder(QString& aFolder) override { aFolder = DataFolder; }
    void Login(const QByteArray& aServerIP, const QByteArray& aLoginID, const QByteArray& aPassword) override
    {
        Calls << QStringLiteral("Login %1 %2 %3 internet=%4")
                     .arg(QString::fromLatin1(aServerIP), QString::fromLatin1(aLoginID),
                          QString::fromLatin1(aPassword))
                     .arg(InternetBuyer);
    }
    void SetSubnumber(IClockListener* aListener, int aSubNr) override
    {
        Subnumber = aSubNr;
        // Kept per clock under the listener's clock number, or under the current clock when no
        // listener is given.
        SubnumberByClock[aListener ? aListener->GetClockNr() : Current] = aSubNr;
        Calls << QStringLiteral("SetSubnumber %1").arg(aSubNr);
    }
    void GetSetting(const QByteArray& aName, QVariant& aValue) override
    {
        // Names not listed leave aValue as it was.
        if (aName == "LANGUAGE")
            aValue = Lang;
        else if (aName == "MARRIP")
            aValue = ServerIP;
        else if (aName == "INTERNETBUYER")
            aValue = InternetBuyer;
        else if (aName == "LOGINID")
            aValue = StoredLoginID;
    }
    void SetLanguage(int aIndex) override
    {
        Lang = aIndex;
        Calls << QStringLiteral("SetLanguage %1").arg(aIndex);
        // Logs the change, then tells every listener.
        NotifyAll(NotifyCode::Language, aIndex);
    }
    void SubmitAmount(int aAmount) override { Calls << QStringLiteral("SubmitAmount %1").arg(aAmount); }
    void AddCommLink(ICommLink*) override { Calls << QStringLiteral("AddCommLink"); }
    void RemoveCommLink(ICommLink*) override { Calls << QStringLiteral("RemoveCommLink"); }

    // --- what the main window calls ---
    void Logout() { Calls << QStringLiteral("Logout"); }
    void PageUp()
    {
        Calls << QStringLiteral("PageUp");
        // Only listeners showing the current clock get the page notice.
        NotifyClock(Current, NotifyCode::PageUp, QByteArray());
    }
    void PageDown()
    {
        Calls << QStringLiteral("PageDown");
        NotifyClock(Current, NotifyCode::PageDown, QByteArray());
    }
    void SetAmountKeys(const TAmountKeys& aKeys)
    {
        Keys = aKeys;
        Calls << QStringLiteral("SetAmountKeys");
    }
    void StartWebcam(int aClockNr) { Calls << QStringLiteral("StartWebcam %1").arg(aClockNr); }
    bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers)
    {
        // Only F1 to F12 without modifiers count. F3 is logged as "Buy F3", since Key_F3 - Key_F1
        // + 1 = 3. Any other key returns false and is not logged.
        if (aKey < Qt::Key_F1 || aKey > Qt::Key_F12 || aModifiers != Qt::NoModifier)
            return false;
        Calls << QStringLiteral("Buy F%1").arg(aKey - Qt::Key_F1 + 1);
        return true;
    }
    int CurrentClock() const { return Current; }
    const TAmountKeys& AmountKeys() const { return Keys; }
    std::optional<std::int64_t> DailyAutoBuyBudget() const { return Budget; }
    void SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget)
    {
        Budget = aBudget;
        Calls << QStringLiteral("SetDailyAutoBuyBudget");
    }
    QByteArray LoginID() const { return LoginIDValue; }
    void SetServerIP(const QByteArray& aAddress) { ServerIP = aAddress; }
    // Stored upper-cased, whatever case it was given in.
    void SetLoginID(const QByteArray& aLoginID) { LoginIDValue = aLoginID.toUpper(); }
    void SetInternetBuyer(bool aInternetBuyer) { InternetBuyer = aInternetBuyer; }
    int Language() const { return Lang; }

    // --- test helpers: what the engine sends ---
    void NotifyAll(int aCode, const QVariant& aValue)
    {
        // Iterates over a copy, so a listener may add or remove listeners while being notified.
        for (IClockListener* listener : QList<IClockListener*>(Listeners))
            listener->Notify(aCode, aValue);
    }
    void NotifyClock(int aClockNr, int aCode, const QVariant& aValue)
    {
        for (IClockListener* listener : QList<IClockListener*>(Listeners))
            if (listener->GetClockNr() == aClockNr)
                listener->Notify(aCode, aValue);
    }
    void SetClockActive(int aClockNr, const QByteArray& aName, bool aActive)
    {
        // aClockNr indexes Clocks directly, so it must lie within 0 to MaxClockNr.
        TClockInfo& clock = Clocks[static_cast<std::size_t>(aClockNr)];
        clock.ClockNr = aClockNr;
        clock.AuctionName = aName;
        clock.Active = aActive;
        for (IClockListener* listener : QList<IClockListener*>(Listeners))
            listener->ClockStateChanged(aClockNr, aName, aActive);
    }
    // Gives tests a writable record, stamped with its clock number, to fill before the frames ask
    // for it.
    TClockInfo& Clock(int aClockNr)
    {
        TClockInfo& clock = Clocks[static_cast<std::size_t>(aClockNr)];
        clock.ClockNr = aClockNr;
        return clock;
    }

    QList<IClockListener*> Listeners;
    // MaxClockNr + 1 slots, so every clock number indexes its own slot directly.
    std::array<TClockInfo, MaxClockNr + 1> Clocks{};
    QStringList Calls;
    std::function<void(const QStringList&)> OnDestroyed;
    // Stays 0 until ActivateClock is given a positive number.
    int Current = 0;
    bool LoggedIn = false;
    // Portuguese unless a test sets another language before the windows load.
    int Lang = LanguageIndex::Portuguese;
    QByteArray ServerIP = "127.0.0.1";
    QByteArray LoginIDValue;
    QByteArray StoredLoginID = "buyer7"; // the login identity in the settings
    bool InternetBuyer = true;
    // The last number set by any listener, whichever clock it belonged to.
    int Subnumber = 0;
    // The last number each clock's frame reported.
    std::map<int, int> SubnumberByClock;
    TAmountKeys Keys = DefaultAmountKeys;
    std::optional<std::int64_t> Budget; // the daily auto-buy budget, hundredths
    QString DataFolder = QStringLiteral("/tmp/quaydesk-test/");
};
