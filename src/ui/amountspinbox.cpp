/*
 * A spin box whose text groups thousands with commas and shows negatives in parentheses.
 * valueFromText takes a leading '(' or '-' as the sign and drops every other non-digit. validate
 * lets through only text that parses into the range or that further typing can still bring into
 * it.
 */
#include "amountspinbox.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

QString Grouped(int aValue)
{
    // The absolute value is taken as long long, so the most negative int cannot overflow; the
    // caller adds the sign. For example, 1234567 gets commas at 4 and then at 1, giving
    // "1,234,567".
    QString digits = QString::number(std::abs(static_cast<long long>(aValue)));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

TAmountSpinBox::TAmountSpinBox(QWidget* aParent) : QSpinBox(aParent)
{
    setRange(-99999, 99999);
    setAlignment(Qt::AlignCenter);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}

QString TAmountSpinBox::textFromValue(int aValue) const
{
    return aValue < 0 ? QLatin1Char('(') + Grouped(aValue) + QLatin1Char(')') : Grouped(aValue);
}

int TAmountSpinBox::valueFromText(const QString& aText) const
{
    QString text = aText.trimmed();
    // A closing ')' alone does not make a value negative: "(1,000)" keeps the digits "1000" and
    // gives -1000.
    const bool negative = text.startsWith(QLatin1Char('(')) || text.startsWith(QLatin1Char('-'));
    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const int value = text.toInt();
    return negative ? -value : value;
}

QValidator::State TAmountSpinBox::validate(QString& aText, int&) const
{
    static const QRegularExpression allowed(QStringLiteral("^\\s*[-(]?[0-9,]*\\)?\\s*$"));
    if (!allowed.match(aText).hasMatch())
        return QValidator::Invalid;
    const QString digits = QString(aText).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // Text such as "", "-" or "(" is no number yet, but it may become one.
    if (digits.isEmpty())
        return QValidator::Intermediate;
    const int value = valueFromText(aText);
    if (value >= minimum() && value <= maximum())
        return QValidator::Acceptable;
    // A keystroke that no further typing can bring into range is refused, so the edit never shows
    // a number other than the one it holds.
    if ((value > maximum() && value >= 0) || (value < 0 && minimum() >= 0))
        return QValidator::Invalid;
    return QValidator::Intermediate;
}
