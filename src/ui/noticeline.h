// TNoticeLine: a strip in the main window for what the buyer must read once and that must not be
// lost behind the next auction message: a cut write set aside from the purchase file, a watch
// rule file that was not read. Each notice stays until the buyer presses OK; several wait in
// turn. Not a dialog: the buyer may be in the middle of a buy, and the function keys go on
// working while it is shown.
#pragma once

#include "clockcommon.h"

#include <QFrame>
#include <QString>

#include <deque>
#include <functional>

class QLabel;
class QPushButton;

class TNoticeLine : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    // The notice's words in a language (LanguageIndex), asked again when the language changes.
    using TNoticeText = std::function<QString(int aLanguage)>;

    explicit TNoticeLine(QWidget* aParent = nullptr);

    void Add(TNoticeText aText);
    // What is shown now; empty when nothing waits.
    QString Text() const;
    int Waiting() const { return static_cast<int>(mNotices.size()); }
    QPushButton* OkButton() const { return btnOk; }

    // IClockListener: the language, and the engine's notices.
    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject*) override {}
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo&) override {}
    void ClockStateChanged(int, const QByteArray&, bool) override {}
    int GetClockNr() const override { return 0; }
    void RequestAmount(int, int) override {}

    // The buyer's words for a cut write moved to aSidePath.
    static QString CutSetAsideText(int aLanguage, const QString& aSidePath);

private:
    void ShowFirst();
    void Acknowledge();
    // What a screen reader says for the OK button, in the line's language.
    void NameControls();

    std::deque<TNoticeText> mNotices;
    int mLanguage = LanguageIndex::Portuguese;
    QLabel* lblNotice = nullptr;
    QPushButton* btnOk = nullptr;
};
