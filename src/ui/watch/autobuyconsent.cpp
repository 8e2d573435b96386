#include "autobuyconsent.h"

#include "plaintext.h"
#include "watchlanguage.h"

#include <QMessageBox>
#include <QPushButton>

namespace AutoBuyConsent {

namespace {

constexpr char ConsentContext[] = "AutoBuy";

bool gGiven = false;

TAsker& Asker()
{
    static TAsker asker;
    return asker;
}

bool AskWithMessageBox(QWidget* aParent, const QString& aQuestion, int aLanguage)
{
    const auto asked = PlainText::NewMessageBox(
        QMessageBox::Warning, aParent, WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "Auto-buy")),
        aQuestion);
    QMessageBox& box = *asked;
    box.setStandardButtons(QMessageBox::NoButton);
    QPushButton* yes = box.addButton(WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "Yes, buy for me")),
                                     QMessageBox::YesRole);
    QPushButton* no = box.addButton(WatchLanguage::Text(aLanguage, ConsentContext, QT_TRANSLATE_NOOP("AutoBuy", "No")),
                                    QMessageBox::NoRole);
    // Enter must not spend money: the safe answer is the default.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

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
