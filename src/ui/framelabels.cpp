/*
 * Builds captions and boxed values as plain labels tagged with a "role" property for the style
 * sheet. Values also get a fixed height and the plain look. NewValue delegates to SetUpValue, so
 * subclass labels get the same setup.
 */
#include "framelabels.h"

#include "plaintext.h"
#include "quaystyle.h"

#include <QLabel>
#include <QString>

namespace FrameLabels {

QLabel* NewCaption(QWidget* aParent, const char* aName)
{
    auto* label = PlainText::NewLabel(aParent);
    label->setObjectName(QString::fromLatin1(aName));
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

QLabel* NewValue(QWidget* aParent, const char* aName, Qt::Alignment aAlignment)
{
    auto* panel = PlainText::NewLabel(aParent);
    SetUpValue(panel, aName, aAlignment);
    return panel;
}

void SetUpValue(QLabel* aLabel, const char* aName, Qt::Alignment aAlignment)
{
    aLabel->setObjectName(QString::fromLatin1(aName));
    aLabel->setProperty("role", QStringLiteral("value"));
    aLabel->setFixedHeight(ValueHeight);
    aLabel->setAlignment(aAlignment);
    QuayStyle::SetLook(aLabel, "plain");
}

QString Formatted(const char* aPattern, double aValue)
{
    // The pattern must consume exactly one double, e.g. "%.2f".
    return QString::asprintf(aPattern, aValue);
}

} // namespace FrameLabels
