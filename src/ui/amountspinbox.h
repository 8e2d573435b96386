// TAmountSpinBox: a whole-number edit that groups digits and shows negatives in parentheses,
// e.g. "1,000" and "(5)", whatever the system's number settings.
#pragma once

#include <QSpinBox>

class TAmountSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit TAmountSpinBox(QWidget* aParent = nullptr);

    // The key number (1..12) the edit belongs to.
    int Tag() const { return mTag; }
    void SetTag(int aTag) { mTag = aTag; }

protected:
    QString textFromValue(int aValue) const override;
    int valueFromText(const QString& aText) const override;
    QValidator::State validate(QString& aText, int& aPosition) const override;

private:
    int mTag = 0;
};
