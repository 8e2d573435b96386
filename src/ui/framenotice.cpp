/*
 * Shows a timed notice laid over another widget. Show sets the text and look, covers the widget,
 * raises itself and starts a single-shot timer that hides it. Dismiss hides it at once. The static
 * texts translate refusal and outcome messages in one fixed context. Mouse events pass through the
 * notice and it never takes focus.
 */
#include "framenotice.h"

#include "quaystyle.h"
#include "uilanguage.h"

#include <QTimer>

namespace {

// The texts keep the context they were first translated in.
constexpr char NoticeContext[] = "TClockFrameNotice";

QString Text(int aLanguage, const char* aSource)
{
    return UiLanguage::Text(aLanguage, NoticeContext, aSource);
}

} // namespace

TFrameNotice::TFrameNotice(QWidget* aParent, QWidget* aCovered) : QLabel(aParent), mCovered(aCovered)
{
    setObjectName(QStringLiteral("pnlNotice"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    // Clicks pass through to the covered widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    mTimeOut = new QTimer(this);
    mTimeOut->setObjectName(QStringLiteral("NoticeTimeOut"));
    mTimeOut->setSingleShot(true);
    connect(mTimeOut, &QTimer::timeout, this, &QLabel::hide);
}

void TFrameNotice::Show(const QString& aText, const char* aLook, int aMilliseconds)
{
    // An empty text leaves any current notice and its timer as they are, so Show(RefusalText(...,
    // None)) does nothing.
    if (aText.isEmpty())
        return;
    setText(aText);
    QuayStyle::SetLook(this, aLook);
    // Placed on every show, because the covered widget may have moved or resized since.
    Place();
    show();
    raise();
    // Restarting the timer gives each new notice its full time.
    mTimeOut->start(aMilliseconds);
}

void TFrameNotice::Place()
{
    // The whole covered widget, so that no row shows half hidden beside the notice.
    setGeometry(mCovered->geometry());
}

void TFrameNotice::Dismiss()
{
    mTimeOut->stop();
    hide();
}

QString TFrameNotice::RefusalText(int aLanguage, TBuyRefusal aRefusal)
{
    const char* source = nullptr;
    switch (aRefusal) {
    case TBuyRefusal::None: return QString();
    case TBuyRefusal::NotLoggedIn: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Not logged in"); break;
    case TBuyRefusal::NoCurrentClock: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Click a clock first"); break;
    case TBuyRefusal::LineUnusable: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Line too poor to buy"); break;
    case TBuyRefusal::InvalidAmount:
        source = QT_TRANSLATE_NOOP("TClockFrameNotice", "This key has no valid amount");
        break;
    case TBuyRefusal::NoBuyerNumber: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Choose a buyer number"); break;
    case TBuyRefusal::AlreadyBought:
        source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Already bought on this start");
        break;
    case TBuyRefusal::ClockNotRunning: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Clock not running"); break;
    }
    // An enum value the switch does not list leaves source null and gives an empty text.
    return source ? Text(UiLanguage::Normalised(aLanguage), source) : QString();
}

QString TFrameNotice::UnconfirmedText(int aLanguage)
{
    // Two translated lines joined by a newline; word wrap handles any further breaks.
    return Text(aLanguage, "Buy not confirmed") + QLatin1Char('\n') + Text(aLanguage, "The price follows the clock again");
}

QString TFrameNotice::NotBoughtText(int aLanguage)
{
    return Text(aLanguage, "Not bought") + QLatin1Char('\n') + Text(aLanguage, "The lot went on without you");
}
