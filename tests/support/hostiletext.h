// Texts a broken or hostile peer may send, and checks that a window shows them as the characters
// they are. Interpreted as rich text, the deep table crashes Qt's layout, the image from
// /dev/zero never finishes loading and eats memory, and the others show pictures and links.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

inline QString DeepTable(int aDepth)
{
    return QStringLiteral("<table><tr><td>").repeated(aDepth) + QStringLiteral("x");
}

// Each is also a valid protocol field: no ";", "|", CR or LF.
inline QStringList HostileTexts()
{
    return {
        DeepTable(3000),
        QStringLiteral("<img src='/dev/zero'>"),
        QStringLiteral("<img src='/usr/share/pixmaps/debian-logo.png'>LOGO"),
        QStringLiteral("<a href='file:///etc/passwd'>click</a>"),
        QStringLiteral("<b>BOLD</b> & <i>more</i>"),
    };
}

// The text a tool tip shows: Qt renders it as rich text when it looks like some.
inline QString ShownToolTip(const QWidget* aWidget)
{
    const QString tip = aWidget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// The labels under aWindow (itself included) that would interpret a text, by object name.
inline QStringList LabelsNotPlain(QWidget* aWindow)
{
    QList<QLabel*> labels = aWindow->findChildren<QLabel*>();
    if (auto* self = qobject_cast<QLabel*>(aWindow))
        labels.prepend(self);
    QStringList offenders;
    for (const QLabel* label : labels)
        if (label->textFormat() != Qt::PlainText)
            offenders << label->metaObject()->className() + QStringLiteral(" ") + label->objectName()
                             + QStringLiteral(" \"") + label->text().left(40) + QLatin1Char('"');
    return offenders;
}
