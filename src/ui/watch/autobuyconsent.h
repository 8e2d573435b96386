// The buyer's "yes, buy for me" for auto-buy, asked at most once per run of the program: the
// first time a rule's auto-buy is switched on or the auto-buys are armed. A refusal is not
// remembered, so the next attempt asks again.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;

class QWidget;

namespace AutoBuyConsent {

// Asks the question (the warning that auto-buy spends money) unless it was answered yes before in
// this run; true when the buyer agreed now or earlier.
bool Obtain(QWidget* aParent, int aLanguage);
bool Given();

// The question as the buyer reads it, in aLanguage.
QString Question(int aLanguage);
// The question's box, not yet shown: "No" is its default and its escape answer.
std::unique_ptr<QMessageBox> NewQuestionBox(QWidget* aParent, const QString& aQuestion, int aLanguage);

// Tests and the screenshot tool answer in place of the buyer; an empty function restores the
// real question. ForgetForTests makes the next Obtain ask again.
using TAsker = std::function<bool(QWidget* aParent, const QString& aQuestion)>;
void SetAsker(TAsker aAsker);
void ForgetForTests();

} // namespace AutoBuyConsent
