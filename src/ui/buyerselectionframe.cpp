/*
 * A strip with a caption and up to MaxButtons sub-buyer buttons, numbered from 1. SetSubnumbers
 * fills them from a '|'-separated text, where an entry in parentheses marks a refused number: that
 * button is shown disabled, and selecting it reports 0. SelectButton restyles the old and new
 * choice and reports the chosen number to mOnSelect. A choice made by the buyer is remembered in
 * mWantedNumber and is chosen again when a later text still offers it.
 */
#include "buyerselectionframe.h"

#include "accessiblenames.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "quaystyle.h"
#include "uilanguage.h"
#include "clockcommon.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr char BuyerSelectionContext[] = "TBuyerSelectionFrame";
constexpr int BuyerSelectionHeight = 23;
constexpr int FirstButtonLeft = 100;
constexpr int ButtonGap = 3;
// Room for the caption and eight buttons of the frame's width; wider frames leave the rest free.
constexpr int BuyerSelectionMinimumWidth =
    FirstButtonLeft + TBuyerSelectionFrame::MaxButtons * 40 + (TBuyerSelectionFrame::MaxButtons - 1) * ButtonGap;
constexpr QRect NormalPlace{0, 4, 0, 19};   // top and height of a normal button
constexpr QRect SelectedPlace{0, 2, 0, 21}; // a selected one stands out
} // namespace

TBuyerSelectionFrame::TBuyerSelectionFrame(QWidget* aParent) : QFrame(aParent)
{
    setObjectName(QStringLiteral("BuyerSelection"));
    setFixedHeight(BuyerSelectionHeight);
    setMinimumWidth(BuyerSelectionMinimumWidth);
    pnlBuyer = PlainText::NewLabel(this);
    pnlBuyer->setObjectName(QStringLiteral("pnlBuyer"));
    pnlBuyer->setGeometry(2, 2, 95, 21);
    pnlBuyer->setAlignment(Qt::AlignCenter);
    // Gives the caption a text at once; a later SetLanguage replaces it.
    SetLanguage(LanguageIndex::Portuguese);
}

TBuyerSelectionFrame::~TBuyerSelectionFrame() = default;

void TBuyerSelectionFrame::CreateButtons(int aCount, int aButtonWidth)
{
    // The old buttons are deleted first, so mHighestButton and the selection start again from 0.
    // The new buttons stay hidden until FillButton gives them a number above 0.
    DestroyButtons();
    mSelectedButton = 0;
    const int count = std::clamp(aCount, 0, MaxButtons);
    for (int i = 1; i <= count; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pnlBuyer%1").arg(i));
        // With a width of 40, button 3 sits at 100 + 2 * 43 = 186.
        button->setGeometry(FirstButtonLeft + (i - 1) * (aButtonWidth + ButtonGap), NormalPlace.top(), aButtonWidth,
                            NormalPlace.height());
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("tag", i);
        QuayStyle::SetLook(button, "normal");
        button->hide();
        // Each button captures its own index, and a click counts as the buyer's choice.
        connect(button, &QPushButton::clicked, this, [this, i] { SelectButton(i, true); });
        mButtons.append(button);
    }
}

void TBuyerSelectionFrame::DestroyButtons()
{
    qDeleteAll(mButtons);
    mButtons.clear();
    mHighestButton = 0;
    mSelectedButton = 0;
}

void TBuyerSelectionFrame::SetSubnumbers(const QString& aText)
{
    // An empty text sets every button filled so far to "0", which hides it; the selection is not
    // touched.
    if (aText.isEmpty()) {
        for (int i = 1; i <= std::min(mHighestButton, ButtonCount()); ++i)
            FillButton(i, QStringLiteral("0"));
        return;
    }
    const QStringList items = aText.split(QLatin1Char('|'));
    for (int i = 1; i <= std::min<int>(static_cast<int>(items.size()), ButtonCount()); ++i)
        FillButton(i, items.at(i - 1));
    // The remembered number wins if a button filled from this text offers it. Otherwise the
    // current choice stays, or falls back to button 1 when the text has fewer items. For example,
    // choice 5 with "12|34|(56)" gives 3 < 5, so button 1 is chosen.
    if (const int wanted = ButtonOf(mWantedNumber); wanted > 0 && wanted <= items.size())
        SelectButton(wanted);
    else
        SelectButton(items.size() < mSelectedButton ? 1 : mSelectedButton);
}

int TBuyerSelectionFrame::ButtonOf(int aSubNr) const
{
    // Refused buttons are skipped, so a refused number is never chosen again through the
    // remembered number.
    if (aSubNr <= 0)
        return 0;
    for (int i = 1; i <= ButtonCount(); ++i) {
        if (!IsRefused(Button(i)) && TextToInt(Button(i)->text()) == aSubNr)
            return i;
    }
    return 0;
}

void TBuyerSelectionFrame::Forget()
{
    // The remembered number is cleared first, so the next text does not bring the choice back.
    mWantedNumber = 0;
    SelectButton(0);
}

void TBuyerSelectionFrame::FillButton(int aNumber, const QString& aText)
{
    if (aNumber < 1 || aNumber > ButtonCount())
        return;
    QPushButton* button = Button(aNumber);
    // The parentheses are dropped only to read the number; the button keeps the text as given, and
    // IsRefused reads that text later.
    const bool refused = aText.contains(QLatin1Char('('));
    QString digits = aText;
    if (refused)
        digits.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const int value = TextToInt(digits);
    button->setText(aText);
    NameButton(button);
    // The selected button keeps its selected look unless it has just become refused.
    if (aNumber != mSelectedButton || refused)
        GiveNormalLook(button);
    button->setVisible(value > 0);
    // A button hidden because its number is 0 still raises mHighestButton.
    mHighestButton = std::max(mHighestButton, aNumber);
}

void TBuyerSelectionFrame::SelectButton(int aNumber, bool aByBuyer)
{
    if (mSelectedButton >= 1 && mSelectedButton <= ButtonCount())
        GiveNormalLook(Button(mSelectedButton));
    // The index is stored even for a refused or out-of-range button, which then stays plain and
    // reports 0.
    mSelectedButton = aNumber;
    // Nothing chosen is reported too: the engine must not go on buying for a number that is no
    // longer chosen on screen.
    int chosen = 0;
    if (aNumber >= 1 && aNumber <= ButtonCount() && !IsRefused(Button(aNumber))) {
        QPushButton* button = Button(aNumber);
        QuayStyle::SetLook(button, "selected");
        button->setGeometry(button->x(), SelectedPlace.top(), button->width(), SelectedPlace.height());
        chosen = TextToInt(button->text());
        // Only calls with aByBuyer set, the clicks and the steps here, remember the number.
        if (aByBuyer && chosen > 0)
            mWantedNumber = chosen;
    }
    if (mOnSelect)
        mOnSelect(this, chosen);
}

void TBuyerSelectionFrame::GiveNormalLook(QPushButton* aButton)
{
    const bool refused = IsRefused(aButton);
    QuayStyle::SetLook(aButton, refused ? "refused" : "normal");
    // A refused button is also disabled so it cannot be clicked, and every button drops back to
    // the normal top and height.
    aButton->setEnabled(!refused);
    aButton->setGeometry(aButton->x(), NormalPlace.top(), aButton->width(), NormalPlace.height());
}

bool TBuyerSelectionFrame::IsRefused(const QPushButton* aButton)
{
    return aButton->text().contains(QLatin1Char('('));
}

void TBuyerSelectionFrame::SelectNext()
{
    SelectStepping(+1);
}

void TBuyerSelectionFrame::SelectPrevious()
{
    SelectStepping(-1);
}

void TBuyerSelectionFrame::SelectStepping(int aDirection)
{
    // Steps wrap within the buttons filled so far, with at most highest tries, so a strip whose
    // entries are all in parentheses keeps its choice. With nothing selected, +1 starts at button
    // 1 and -1 at the highest.
    const int highest = std::min(mHighestButton, ButtonCount());
    if (highest == 0)
        return;
    int candidate = mSelectedButton;
    for (int step = 0; step < highest; ++step) {
        candidate += aDirection;
        if (candidate > highest)
            candidate = 1;
        if (candidate < 1)
            candidate = highest;
        if (!Button(candidate)->text().startsWith(QLatin1Char('('))) {
            SelectButton(candidate, true);
            return;
        }
    }
}

void TBuyerSelectionFrame::SetLanguage(int aLanguage)
{
    // Each button's accessible name is rebuilt in the normalised language, not only the caption.
    mLanguage = UiLanguage::Normalised(aLanguage);
    pnlBuyer->setText(UiLanguage::Text(mLanguage, BuyerSelectionContext, "BUYER"));
    for (QPushButton* button : mButtons)
        NameButton(button);
}

void TBuyerSelectionFrame::NameButton(QPushButton* aButton) const
{
    // "Comprador 4121", so that a screen reader says which sub-buyer the button chooses.
    const auto text = [this](const char* aSource) {
        return UiLanguage::Text(mLanguage, "TBuyerSelectionFrameAccessible", aSource);
    };
    // The parentheses are stripped so a refused number is spoken as a plain number; the
    // description says whether it is refused.
    QString number = aButton->text();
    number.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    AccessibleNames::Set(aButton, text(QT_TRANSLATE_NOOP("TBuyerSelectionFrameAccessible", "Buyer %1")).arg(number),
                         IsRefused(aButton)
                             ? text(QT_TRANSLATE_NOOP("TBuyerSelectionFrameAccessible", "This buyer may not buy on this clock"))
                             : text(QT_TRANSLATE_NOOP("TBuyerSelectionFrameAccessible",
                                                      "Purchases on this clock go to this buyer")));
}
