/*
 * Shows waiting notices one at a time in a strip that starts hidden. Add queues a function that
 * builds a notice's words, ShowFirst renders the front one in the current language and shows the
 * strip, and the OK button pops it and shows the next. Each notice is kept as a function, so a
 * language change arriving through Notify rebuilds the shown text in the new language. With
 * nothing queued the strip hides again.
 */
#include "noticeline.h"

#include "accessiblenames.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "uilanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr char NoticeLineContext[] = "TNoticeLine";
} // namespace

TNoticeLine::TNoticeLine(QWidget* aParent) : QFrame(aParent)
{
    // QLabel is itself a QFrame, so the sheet's QFrame#NoticeLine selector needs this name to give
    // the border to this frame alone and not to the label.
    setObjectName(QStringLiteral("NoticeLine"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QFrame#NoticeLine { background-color: black; border: 2px solid red; }"
                                 "QLabel { color: white; font-size: 12px; font-weight: bold; }"
                                 "QPushButton { color: black; background-color: yellow; font-weight: bold;"
                                 " padding: 2px 12px; }"));
    lblNotice = PlainText::NewLabel(this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true); // the whole text, never cut at the edge
    btnOk = new QPushButton(QStringLiteral("OK"), this); // the same word in the three languages
    btnOk->setObjectName(QStringLiteral("btnNoticeOk"));
    btnOk->setFocusPolicy(Qt::NoFocus); // the function keys stay with the clocks
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 6, 2);
    layout->addWidget(lblNotice, 1);
    layout->addWidget(btnOk, 0, Qt::AlignVCenter);
    connect(btnOk, &QPushButton::clicked, this, &TNoticeLine::Acknowledge);
    NameControls();
    // ShowFirst shows the strip once a notice is queued.
    hide();
}

void TNoticeLine::NameControls()
{
    AccessibleNames::Apply([this](const char* aSource) { return UiLanguage::Text(mLanguage, "TNoticeLineAccessible", aSource); },
                           {{btnOk, nullptr, nullptr,
                             QT_TRANSLATE_NOOP("TNoticeLineAccessible", "Says the notice was read and shows the next one")}});
}

void TNoticeLine::Add(TNoticeText aText)
{
    mNotices.push_back(std::move(aText));
    ShowFirst();
}

QString TNoticeLine::Text() const
{
    // The label's text, so it includes the counter that ShowFirst appends.
    return mNotices.empty() ? QString() : lblNotice->text();
}

void TNoticeLine::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    case NotifyCode::Language:
        mLanguage = UiLanguage::Normalised(NotifyInt(aValue));
        NameControls();
        ShowFirst();
        break;
    case NotifyCode::PurchaseCutSetAside: {
        const QString path = NotifyText(aValue);
        // The path is captured by value, so the words can be built again in whatever language is
        // chosen later.
        Add([path](int aLanguage) { return CutSetAsideText(aLanguage, path); });
        break;
    }
    default: break;
    }
}

QString TNoticeLine::CutSetAsideText(int aLanguage, const QString& aSidePath)
{
    return UiLanguage::Text(aLanguage, NoticeLineContext, QT_TRANSLATE_NOOP("TNoticeLine", "@PurchaseCutSetAside")).arg(aSidePath);
}

void TNoticeLine::ShowFirst()
{
    if (mNotices.empty()) {
        lblNotice->clear();
        hide();
        return;
    }
    QString text = mNotices.front()(mLanguage);
    // With three notices waiting the front one ends in "  (1/3)"; a single notice shows no
    // counter.
    if (mNotices.size() > 1)
        text += QStringLiteral("  (1/%1)").arg(mNotices.size());
    lblNotice->setText(text);
    lblNotice->setToolTip(PlainText::ToolTip(text));
    show();
    // raise keeps the strip above sibling widgets that overlap it.
    raise();
}

void TNoticeLine::Acknowledge()
{
    // Guarded so that OK pressed with nothing queued only refreshes the strip.
    if (!mNotices.empty())
        mNotices.pop_front();
    ShowFirst();
}
