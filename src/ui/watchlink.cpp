/*
 * Connects the watch list to the main window's clock frames and clock selector. Clock events fill
 * a per-clock table of the latest lot record, and each change re-derives the selector's tile marks
 * and each frame's price mark and next-lot rows. A frame's mark is chosen in order: an armed rule
 * that could buy, an armed rule's reason it cannot, a matching rule's plain limit, or nothing.
 * ShowMark caches what each frame shows so repeated refreshes skip unchanged marks. Login,
 * language and credit notices come in through Notify and reset or redraw the marks.
 */
#include "watchlink.h"

#include "alertsound.h"
#include "autobuybar.h"
#include "notifyvalue.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "watchlanguage.h"
#include "watchlist.h"
#include "watchtexts.h"

namespace {

// The limit is a whole number of hundredths: 420 becomes "limit 4.20".
QString LimitText(std::int32_t aLimit, int aLanguage)
{
    return WatchLanguage::Text(aLanguage, "WatchAlert", QT_TRANSLATE_NOOP("WatchAlert", "limit %1"))
        .arg(QString::asprintf("%.2f", aLimit / 100.0));
}

} // namespace

TWatchLink::TWatchLink(IAutoBuyHost& aHost, TLogin aLogin, QList<TClockFrame*> aFrames,
                       TClockSelectorFrame* aSelector, int aLanguage, QWidget* aWindow)
    : mLogin(std::move(aLogin)), mFrames(std::move(aFrames)), mSelector(aSelector), mWindow(aWindow),
      mList(new TWatchList(aHost, new TAlertSound, aLanguage, this))
{
    connect(mList, &TWatchList::Message, this, [this](const QString& aText, bool aWarning) {
        mSelector->ShowWatchMessage(aText, aWarning);
    });
    connect(mList, &TWatchList::ClockMarked, this, [this](int aClockNr) { mSelector->MarkClock(aClockNr, true); });
    // The rule file logs the problem in English; the buyer's words go on to the window.
    connect(mList, &TWatchList::LoadProblem, this, &TWatchLink::LoadProblem);
    connect(&mList->Arming(), &TAutoBuyArming::ArmedChanged, this, &TWatchLink::RefreshFrames);
    connect(mList, &TWatchList::OrdersChanged, this, &TWatchLink::RefreshFrames);
    // The timer is started only at login and stopped at logout, so these 500 ms refreshes run only
    // while logged in.
    mMarkRefresh.setInterval(500);
    connect(&mMarkRefresh, &QTimer::timeout, this, &TWatchLink::RefreshFrames);
    // A rule change can alter matches on every clock, so all tiles from 1 to MaxClockNr are
    // re-evaluated, not only those with a frame.
    connect(&mList->Store(), &TWatchRuleStore::RulesChanged, this, [this] {
        RefreshFrames();
        for (int nr = 1; nr <= MaxClockNr; ++nr)
            RefreshTile(nr);
    });
    // Automatic buys are written to the log by the auto-buyer itself, with the rule's name.
    for (TClockFrame* frame : mFrames) {
        // Each frame's context menu calls back into WatchLotLike. SetLanguage registers the
        // callback again with the text in the new language.
        frame->SetOnWatchLot([this](int aClockNr, int aRow) { WatchLotLike(aClockNr, aRow); },
                             WatchLotsLikeThisText(aLanguage));
        connect(frame, &TClockFrame::ClockShown, this, [this, frame] {
            // The frame showed its clock anew: its mark is set again whatever it was.
            mShownMarks.remove(frame);
            RefreshFrame(frame);
        });
    }
}

TWatchLink::~TWatchLink() = default;

QList<IClockEventListener*> TWatchLink::EventListeners()
{
    // The link is appended last, so its LotAnnounced and ClockStarted run after the list's own
    // listeners have handled the same event.
    return mList->EventListeners() << this;
}

TAutoBuyBar* TWatchLink::MakeBar(QWidget* aParent)
{
    // The bar is kept so that a later language change can be passed to it.
    mBar = new TAutoBuyBar(mList->Arming(), mList->Store(), mList->Language(), aParent);
    return mBar;
}

void TWatchLink::OpenRulesWindow()
{
    mList->OpenRulesWindow(mWindow);
}

void TWatchLink::Disarm()
{
    mList->Arming().Disarm();
}

void TWatchLink::WatchLotLike(int aClockNr, int aRow)
{
    // Numbers outside the clock range are ignored before the lots table is indexed.
    if (!IsClockNr(aClockNr))
        return;
    const TClockInfo& lot = mLots[static_cast<std::size_t>(aClockNr)];
    std::optional<TLotFacts> facts;
    // A row of -1 takes the frame's current lot, and only when a lot is present. Rows 0 to
    // NextLotCount-1 take that next lot's text. Any other row opens nothing.
    if (aRow < 0 && lot.LotNumber >= 1)
        facts = LotFactsOf(lot);
    else if (aRow >= 0 && aRow < NextLotCount)
        facts = NextLotFactsOf(lot, lot.NextLots[static_cast<std::size_t>(aRow)].Text());
    if (facts)
        mList->OpenRulesWindow(mWindow, RuleLikeLot(*facts));
}

void TWatchLink::Notify(int aCode, const QVariant& aValue)
{
    if (aCode == NotifyCode::Language) {
        SetLanguage(NotifyInt(aValue));
    } else if (aCode == NotifyCode::Credit) {
        RefreshFrames();
    } else if (aCode == NotifyCode::LoggedIn) {
        const bool loggedIn = aValue.toBool();
        // Repeated notices of the same login state are ignored, so the list is not logged in
        // twice.
        if (loggedIn == mLoggedIn)
            return;
        mLoggedIn = loggedIn;
        // The lot table is emptied on both login and logout, so marks from the previous session
        // cannot remain on the frames.
        mLots.fill(TClockInfo{});
        if (loggedIn) {
            mList->LogIn(mLogin.DataFolder(), mLogin.LoginID());
            mMarkRefresh.start();
        } else {
            mList->LogOut();
            mMarkRefresh.stop();
        }
        RefreshFrames();
    }
}

void TWatchLink::SetLanguage(int aLanguage)
{
    mList->SetLanguage(aLanguage);
    // The bar exists only after MakeBar has been called.
    if (mBar != nullptr)
        mBar->SwitchLanguage(mList->Language());
    // The language the list now holds is used for the menu text and the bar.
    for (TClockFrame* frame : mFrames)
        frame->SetOnWatchLot([this](int aClockNr, int aRow) { WatchLotLike(aClockNr, aRow); },
                             WatchLotsLikeThisText(mList->Language()));
    RefreshFrames();
    emit LanguageChanged();
}

void TWatchLink::LotAnnounced(const TClockInfo& aClock)
{
    if (!IsClockNr(aClock.ClockNr))
        return;
    // The lot is stored before refreshing, because RefreshTile and RefreshFrame read it back from
    // mLots.
    mLots[static_cast<std::size_t>(aClock.ClockNr)] = aClock;
    RefreshTile(aClock.ClockNr);
    for (TClockFrame* frame : mFrames) {
        // Several frames may show the same clock, and each is redrawn.
        if (frame->GetClockNr() == aClock.ClockNr)
            RefreshFrame(frame);
    }
}

void TWatchLink::ClockStarted(const TClockInfo& aClock)
{
    // A start may carry another check identity: the armed mark follows the auto-buyer's view.
    LotAnnounced(aClock);
}

void TWatchLink::RefreshFrames()
{
    for (TClockFrame* frame : mFrames)
        RefreshFrame(frame);
}

void TWatchLink::RefreshTile(int aClockNr)
{
    // A tile is marked only when the clock has a lot (number 1 or more) and some rule matches it.
    // Otherwise its mark is cleared.
    const TClockInfo& lot = mLots[static_cast<std::size_t>(aClockNr)];
    const bool matched = lot.LotNumber >= 1 && mList->Alerts().RuleSet().FirstMatch(LotFactsOf(lot)) >= 0;
    mSelector->MarkClock(aClockNr, matched);
}

void TWatchLink::ShowMark(TClockFrame* aFrame, const QString& aText, std::int32_t aLimit, bool aArmed)
{
    // operator[] creates an entry with Limit -1 for a new frame. Even a first blank mark (empty
    // text, 0, false) therefore differs from it and is sent to the frame.
    TShownMark& shown = mShownMarks[aFrame];
    if (shown.Text == aText && shown.Limit == aLimit && shown.Armed == aArmed)
        return;
    shown = {aText, aLimit, aArmed};
    aFrame->SetWatchMark(aText, aLimit, aArmed);
}

void TWatchLink::RefreshFrame(TClockFrame* aFrame)
{
    const int nr = aFrame->GetClockNr();
    // Without a login, or without a clock on the frame, both the mark and the next-lot markings
    // are cleared.
    if (!IsClockNr(nr) || !mLoggedIn) {
        ShowMark(aFrame, QString(), 0, false);
        aFrame->MarkNextLots({});
        return;
    }
    const TClockInfo& lot = mLots[static_cast<std::size_t>(nr)];
    std::array<bool, NextLotCount> next{};
    const std::array<int, NextLotCount> nextMatches = mList->Alerts().RuleSet().NextLotMatches(lot);
    for (int row = 0; row < NextLotCount; ++row)
        next[static_cast<std::size_t>(row)] = nextMatches[static_cast<std::size_t>(row)] >= 0;
    aFrame->MarkNextLots(next);

    // Next lots are marked even when no current lot is known, but the price mark is cleared.
    if (lot.LotNumber < 1) {
        ShowMark(aFrame, QString(), 0, false);
        return;
    }
    // The armed rule first: "AUTO" and the orange price only while it could buy at its limit.
    TAutoBuyer& autoBuyer = mList->AutoBuyer();
    if (const int armed = autoBuyer.ArmedRuleOn(lot); armed >= 0) {
        const TAutoBuyVerdict ready = autoBuyer.Readiness(lot);
        // QList::value yields a default rule for an index it lacks, so a missing limit reads as 0
        // instead of failing.
        const std::int32_t limit = mList->AutoBuyer().Book().Rules().value(armed).LimitPrice.value_or(0);
        if (ready.Buys()) {
            ShowMark(aFrame, ArmedLimitText(limit, mList->RemainingText(armed)), limit, true);
            return;
        }
        // An empty text (a reason with no frame mark) does not return here. The frame then falls
        // through to the matching rule's plain limit below.
        if (QString why = AutoBuyNotReadyText(ready.Reason, mList->Language()); !why.isEmpty()) {
            // Two desks buying the last boxes of a shared order at once overfill it: said, never hidden.
            if (ready.Reason == TAutoBuyReason::OrderFilled && mList->AutoBuyer().Book().Rules().value(armed).Shared)
                why += QStringLiteral(" - ") + mList->RemainingText(armed);
            ShowMark(aFrame, why, 0, false);
            return;
        }
    }
    const QList<TWatchRule>& rules = mList->Alerts().RuleSet().Rules();
    const int match = mList->Alerts().RuleSet().FirstMatch(LotFactsOf(lot));
    // Only a matching rule with a positive limit gets a mark. For example, a limit of 420 with 6
    // boxes left reads "limit 4.20 - 6 box(es) left", not armed.
    if (match >= 0 && rules[match].LimitPrice.value_or(0) > 0) {
        const std::int32_t limit = *rules[match].LimitPrice;
        QString text = LimitText(limit, mList->Language());
        if (const QString remaining = mList->RemainingText(match); !remaining.isEmpty())
            text += QStringLiteral(" - ") + remaining;
        ShowMark(aFrame, text, limit, false);
        return;
    }
    ShowMark(aFrame, QString(), 0, false);
}
