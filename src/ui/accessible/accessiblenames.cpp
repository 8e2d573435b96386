/*
 * Applies a window's accessibility table row by row: a row may set the object name, and names and
 * descriptions go through Set, which leaves unchanged values alone.
 */
#include "accessiblenames.h"

#include <QWidget>

namespace AccessibleNames {

void Apply(const TText& aText, std::initializer_list<TRow> aRows)
{
    for (const TRow& row : aRows) {
        if (row.Widget == nullptr)
            continue;
        if (row.ObjectName != nullptr)
            row.Widget->setObjectName(QLatin1String(row.ObjectName));
        // A row without a name passes the widget's current accessible name back, so Set keeps it;
        // a null description clears any earlier one.
        Set(row.Widget, row.Name != nullptr ? aText(row.Name) : row.Widget->accessibleName(),
            row.Description != nullptr ? aText(row.Description) : QString());
    }
}

void Set(QWidget* aWidget, const QString& aName, const QString& aDescription)
{
    if (aWidget->accessibleName() != aName)
        aWidget->setAccessibleName(aName);
    if (aWidget->accessibleDescription() != aDescription)
        aWidget->setAccessibleDescription(aDescription);
}

} // namespace AccessibleNames
