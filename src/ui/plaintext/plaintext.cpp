#include "plaintext.h"

#include <QLabel>
#include <QTextDocument>

namespace PlainText {

QLabel* NewLabel(QWidget* aParent)
{
    auto* label = new QLabel(aParent);
    MakePlain(label);
    return label;
}

void MakePlain(QLabel* aLabel)
{
    aLabel->setTextFormat(Qt::PlainText);
    // A plain label still opens links when asked to; nothing from outside may do that.
    aLabel->setOpenExternalLinks(false);
    aLabel->setTextInteractionFlags(aLabel->textInteractionFlags() & ~Qt::LinksAccessibleByMouse
                                    & ~Qt::LinksAccessibleByKeyboard);
}

QString ToolTip(const QString& aText)
{
    if (aText.isEmpty())
        return QString();
    // Escaped, and kept on one line as a label would show it.
    return Qt::convertFromPlainText(aText, Qt::WhiteSpaceNoWrap);
}

std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon aIcon, QWidget* aParent, const QString& aTitle,
                                           const QString& aText)
{
    auto box = std::make_unique<QMessageBox>(aIcon, aTitle, QString(), QMessageBox::Ok, aParent);
    box->setTextFormat(Qt::PlainText);
    box->setText(aText);
    return box;
}

void ShowMessage(QMessageBox::Icon aIcon, QWidget* aParent, const QString& aTitle, const QString& aText)
{
    NewMessageBox(aIcon, aParent, aTitle, aText)->exec();
}

} // namespace PlainText
