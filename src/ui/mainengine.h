// What the main window needs of the engine it owns: the operations every frame uses, plus the
// main window's own operations and settings. TMainEngineOf wraps any engine class with the clock
// engine's surface, so the program wraps TClockEngine and tests wrap a small fake.
#pragma once

#include "clockevents.h"
#include "engineautobuyhost.h"
#include "enginesettings.h"
#include "clockcommon.h"
#include "purchasejournal.h"

#include <QByteArray>
#include <QtCore/qnamespace.h>

#include <memory>
#include <type_traits>
#include <utility>

class TClockEngine;

class IMainEngine
{
public:
    virtual ~IMainEngine() = default;

    virtual TCallbackInterfaceObject& Operations() = 0;
    virtual void Logout() = 0;
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;
    virtual void SetAmountKeys(const TAmountKeys& aKeys) = 0;
    // The buyer's language from the settings window: every window follows at once, and the
    // settings file keeps it for the next start (EFileError when that write fails).
    virtual void KeepLanguage(int aIndex) = 0;
    virtual void StartWebcam(int aClockNr) = 0;
    // Asked before any window sees a key; true means the key is consumed.
    virtual bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers) = 0;

    virtual int CurrentClock() const = 0;
    virtual int Language() const = 0;
    virtual TAmountKeys AmountKeys() const = 0;
    virtual QByteArray LoginID() const = 0;
    virtual void SetServerIP(const QByteArray& aAddress) = 0;
    virtual void SetLoginID(const QByteArray& aLoginID) = 0;
    virtual void SetInternetBuyer(bool aInternetBuyer) = 0;
    // The parts beside the buying screen (the market memory) hear of lots and sales here. False
    // when the engine cannot report them; then nothing was registered.
    virtual bool AddEventListener(IClockEventListener* /*aListener*/) { return false; }
    virtual void RemoveEventListener(IClockEventListener* /*aListener*/) {}
    // The team desk's outbox hears of each own purchase with its purchase line (null: none).
    // False when the engine keeps no purchase file; then nothing was set.
    virtual bool SetPurchaseJournal(IPurchaseJournal* /*aJournal*/) { return false; }
    // How the watch list's auto-buyer buys on this engine; null when it cannot (no watch list).
    virtual IAutoBuyHost* AutoBuyHost() { return nullptr; }
    // What automatic buys may spend a day, in hundredths; none: no budget. Setting it writes the
    // settings file at once (EFileError when that fails).
    virtual std::optional<std::int64_t> DailyAutoBuyBudget() const { return std::nullopt; }
    virtual void SetDailyAutoBuyBudget(const std::optional<std::int64_t>& /*aBudget*/) {}
};

template <typename TEngine>
class TMainEngineOf final : public IMainEngine
{
public:
    explicit TMainEngineOf(std::unique_ptr<TEngine> aEngine) : mEngine(std::move(aEngine))
    {
        if constexpr (std::is_same_v<TEngine, TClockEngine>)
            mAutoBuyHost = std::make_unique<TEngineAutoBuyHost>(*mEngine);
    }

    TEngine& Engine() { return *mEngine; }

    TCallbackInterfaceObject& Operations() override { return *mEngine; }
    void Logout() override { mEngine->Logout(); }
    void PageUp() override { mEngine->PageUp(); }
    void PageDown() override { mEngine->PageDown(); }
    void SetAmountKeys(const TAmountKeys& aKeys) override { mEngine->SetAmountKeys(aKeys); }
    void KeepLanguage(int aIndex) override
    {
        if constexpr (requires { mEngine->KeepLanguage(aIndex); })
            mEngine->KeepLanguage(aIndex);
        else
            mEngine->SetLanguage(aIndex);
    }
    void StartWebcam(int aClockNr) override { mEngine->StartWebcam(aClockNr); }
    bool HandleShortcutKey(int aKey, Qt::KeyboardModifiers aModifiers) override
    {
        return mEngine->HandleShortcutKey(aKey, aModifiers);
    }

    int CurrentClock() const override { return mEngine->CurrentClock(); }
    int Language() const override { return mEngine->Language(); }
    TAmountKeys AmountKeys() const override { return mEngine->AmountKeys(); }
    QByteArray LoginID() const override { return mEngine->LoginID(); }
    void SetServerIP(const QByteArray& aAddress) override { mEngine->SetServerIP(aAddress); }
    void SetLoginID(const QByteArray& aLoginID) override { mEngine->SetLoginID(aLoginID); }
    void SetInternetBuyer(bool aInternetBuyer) override { mEngine->SetInternetBuyer(aInternetBuyer); }
    bool AddEventListener(IClockEventListener* aListener) override
    {
        if constexpr (requires { mEngine->AddEventListener(aListener); }) {
            mEngine->AddEventListener(aListener);
            return true;
        }
        return false;
    }
    void RemoveEventListener(IClockEventListener* aListener) override
    {
        if constexpr (requires { mEngine->RemoveEventListener(aListener); })
            mEngine->RemoveEventListener(aListener);
    }

    bool SetPurchaseJournal(IPurchaseJournal* aJournal) override
    {
        if constexpr (requires { mEngine->SetPurchaseJournal(aJournal); }) {
            mEngine->SetPurchaseJournal(aJournal);
            return true;
        }
        return false;
    }

    IAutoBuyHost* AutoBuyHost() override { return mAutoBuyHost.get(); }
    std::optional<std::int64_t> DailyAutoBuyBudget() const override
    {
        if constexpr (requires { mEngine->DailyAutoBuyBudget(); })
            return mEngine->DailyAutoBuyBudget();
        return std::nullopt;
    }
    void SetDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget) override
    {
        if constexpr (requires { mEngine->SetDailyAutoBuyBudget(aBudget); })
            mEngine->SetDailyAutoBuyBudget(aBudget);
    }

private:
    std::unique_ptr<TEngine> mEngine;
    std::unique_ptr<IAutoBuyHost> mAutoBuyHost;
};
