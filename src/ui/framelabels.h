// The clock frame's two kinds of label, shared by its parts: a caption above a field and the
// boxed value under it. Both read their look from the program's style sheet through their role.
#pragma once

#include <Qt>

class QLabel;
class QString;
class QWidget;

namespace FrameLabels {

// The height of a boxed value.
constexpr int ValueHeight = 28;

QLabel* NewCaption(QWidget* aParent, const char* aName);
QLabel* NewValue(QWidget* aParent, const char* aName, Qt::Alignment aAlignment = Qt::AlignLeft | Qt::AlignVCenter);
// Gives an existing label (or one of a subclass) the value's name, role, height and look.
void SetUpValue(QLabel* aLabel, const char* aName, Qt::Alignment aAlignment);

// Numbers on screen always use "." whatever the system's setting; asprintf ignores the locale.
QString Formatted(const char* aPattern, double aValue);

} // namespace FrameLabels
