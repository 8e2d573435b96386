/*
 * Asks for the buyer's consent to auto-buy and remembers it in the process-wide gGiven flag. Once
 * a yes was given, Obtain returns at once. Otherwise it asks through the installed asker, or
 * through a modal warning box from NewQuestionBox, and stores that answer. A no leaves the next
 * call to ask again.
 */
#include "autobuyconsent.h"

#include "accessiblenames.h"
#include "plaintext.h"
#include "watchlanguage.h"

#include <QMessageBox>
#include <QPushButton>

namespace AutoBuyConsent {

namespace {

constexpr char ConsentContext[] = "AutoBuy";

// Set from each answer Obtain gets and cleared by ForgetForTests; nothing else writes it.
bool gGiven = false;

TAsker& Asker()
{
    // Empty until SetAsker installs a function; an empty function tests false in Obtain, which
    // then falls back to the message box.
    static TAsker asker;
    return asker;
}

bool AskWithMessageBox(QWidget* aParent, const QString& aQuestion, int aLanguage)
{
    const std::unique_ptr<QMessageBox> box = NewQuestionBox(aParent, aQuestion, aLanguage);
    box->exec();
    // Any answer other than the button named btnConsentYes, including Esc on the "No" escape
    // answer, counts as a refusal.
    return box->clickedButton() == box->findChild<QPushButton*>(QStringLiteral("btnConsentYes"));
}

} // namespace

std::unique_ptr<QMessageBox> NewQuestionBox(QWidget* aParent, const QString& aQuestion, int aLanguage)
{
    auto box = PlainText::NewMessageBox(
        QMessageBox::Warning, aParent, WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "Auto-buy")),
        aQuestion);
    // Standard buttons are cleared so only the two custom answers appear.
    box->setStandardButtons(QMessageBox::NoButton);
    QPushButton* yes = box->addButton(WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "Yes, buy for me")),
                                      QMessageBox::YesRole);
    QPushButton* no = box->addButton(WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "No")),
                                     QMessageBox::NoRole);
    // The name btnConsentYes must stay as it is: AskWithMessageBox recognises the yes answer by
    // it.
    AccessibleNames::Apply(
        [aLanguage](const char* aSource) { return WatchLanguage::Text(aLanguage, "AutoBuyAccessible", aSource); },
        {
            {yes, "btnConsentYes", nullptr,
             QT_TRANSLATE_NOOP("AutoBuyAccessible", "Switches auto-buy on: the program may buy by itself at the limits")},
            {no, "btnConsentNo", nullptr, QT_TRANSLATE_NOOP("AutoBuyAccessible", "Leaves auto-buy off")},
        });
    // Enter must not spend money: the safe answer is the default.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    return box;
}

QString Question(int aLanguage)
{
    return WatchLanguage::Text(aLanguage, ConsentContext,
                               QT_TRANSLATE_NOOP("AutoBuy", "Auto-buy spends your money. With auto-buy on, the program buys "
                                                            "by itself, without a key press, at the first price at or below "
                                                            "a rule's limit, at most what remains of its order. Esc stops every auto-buy "
                                                            "at once.\n\nSwitch auto-buy on?"));
}

bool Obtain(QWidget* aParent, int aLanguage)
{
    if (gGiven)
        return true;
    const QString question = Question(aLanguage);
    // An installed asker's answer is stored exactly as the box's would be.
    gGiven = Asker() ? Asker()(aParent, question) : AskWithMessageBox(aParent, question, aLanguage);
    return gGiven;
}

bool Given()
{
    return gGiven;
}

void SetAsker(TAsker aAsker)
{
    Asker() = std::move(aAsker);
}

void ForgetForTests()
{
    gGiven = false;
}

} // namespace AutoBuyConsent
