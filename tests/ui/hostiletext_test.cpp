// Texts from the wire reach every window as plain text: no label is left to guess rich text, and
// hostile texts fed through the real frames show literally and neither crash nor hang a paint.
#include "clocktile.h"
#include "marketwindow.h"
#include "hostiletext.h"
#include "uitestsupport.h"
#include "buyerselectionframe.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "loginwindow.h"
#include "mainwindow.h"
#include "maintoolbarframe.h"
#include "settingswindow.h"
#include "watchrulestore.h"
#include "watchruleswindow.h"
#include "transactionframe.h"
#include "plaintext.h"

#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {

// Fields have their lengths on the wire, so a long text arrives cut; what arrives shows as it is.
bool ShowsLiterally(const QString& aShown, const QString& aSent)
{
    return !aShown.isEmpty() && aSent.startsWith(aShown);
}

class HostileText : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<TfrmMain>(FakeEngineWindowOptions(fake));
    }

    // Fills clock 4 and the frame showing it with aText wherever the wire puts a text.
    void FeedEverywhere(const QString& aText)
    {
        const QByteArray bytes = aText.toLatin1();
        TClockInfo& clock = fake->Clock(4);
        clock.LotNumber = 7;
        clock.Vessel = bytes;
        clock.Species = bytes;
        clock.Size = bytes;
        clock.Quality = bytes;
        clock.Presentation = bytes;
        clock.NextLots[0] = bytes + '|' + bytes + '|' + bytes + '|' + bytes + '|' + bytes + "|3|900";
        fake->SetClockActive(4, bytes, true);
        window->Clock1()->AssignClock(4);
        fake->NotifyClock(4, NotifyCode::BuyerType, bytes);
        fake->NotifyClock(4, NotifyCode::BoxesBought, bytes);
        fake->NotifyAll(NotifyCode::Message, bytes);
        fake->NotifyAll(NotifyCode::Purchase, "4|R|7|100|01/06/2024 10:00:00|1|" + bytes + '|' + bytes + "|T|Q|"
                                                  + bytes + "|10");
        fake->NotifyAll(NotifyCode::Credit, bytes + "|32768");
    }

    FakeClockEngine* fake = nullptr;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(HostileText, EveryLabelOfEveryWindowShowsPlainText)
{
    window->show();
    FeedEverywhere(QStringLiteral("<b>x</b>"));
    TfrmLogin login;
    TfrmSettings settings;
    TTransactionFrame purchases;
    TfrmMarket market(QStringLiteral("/nonexistent/market.db"));
    TWatchRuleStore rules;
    TWatchRulesWindow watch(rules, LanguageIndex::Portuguese);
    for (QWidget* shown : std::initializer_list<QWidget*>{window.get(), &login, &settings, &purchases, &market, &watch})
        EXPECT_EQ(LabelsNotPlain(shown), QStringList()) << shown->metaObject()->className();
}

TEST_F(HostileText, WireTextsShowLiterallyInTheMainWindowAndPaintWithoutHarm)
{
    window->show();
    TClockFrame* frame = window->Clock1();
    for (const QString& text : HostileTexts()) {
        const std::string name = text.left(40).toStdString();
        FeedEverywhere(text);
        for (QLabel* shown : {frame->Vessel(), frame->Species(), frame->Size(), frame->Quality(), frame->Presentation(),
                              frame->BuyerType(), frame->BoxesBought(), window->ClockSelector()->InfoLine()})
            EXPECT_TRUE(ShowsLiterally(shown->text(), text)) << shown->objectName().toStdString() << " " << name;
        // A next lot is one field: a long text fills it, and the columns after it stay empty.
        EXPECT_TRUE(ShowsLiterally(frame->NextLots()->item(0, 0)->text(), text)) << name;
        for (int column = 1; column < 5; ++column)
            EXPECT_TRUE(text.startsWith(frame->NextLots()->item(0, column)->text())) << column << " " << name;
        EXPECT_TRUE(ShowsLiterally(ShownToolTip(window->ClockSelector()->Tile(1)), text)) << name;
        EXPECT_TRUE(window->PurchasesFrame()->LblCreditInfo->text().contains(text.left(20))) << name;
        // Painting lays every text out: a text taken for markup would crash here or never end.
        EXPECT_FALSE(window->grab().isNull()) << name;
    }
}

TEST(PlainTextHelpers, ToolTipsAndMessageBoxesShowTheirTextLiterally)
{
    for (const QString& text : HostileTexts()) {
        QWidget holder;
        holder.setToolTip(PlainText::ToolTip(text));
        EXPECT_EQ(ShownToolTip(&holder), text);

        const auto box = PlainText::NewMessageBox(QMessageBox::Warning, nullptr, QStringLiteral("Quaydesk"), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), text);
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        const auto shown = std::find_if(labels.begin(), labels.end(), [&](QLabel* aLabel) { return aLabel->text() == text; });
        ASSERT_NE(shown, labels.end());
        EXPECT_EQ((*shown)->textFormat(), Qt::PlainText);
        EXPECT_FALSE(box->grab().isNull());
    }
    QWidget empty;
    empty.setToolTip(PlainText::ToolTip(QString()));
    EXPECT_TRUE(empty.toolTip().isEmpty());
}

} // namespace
