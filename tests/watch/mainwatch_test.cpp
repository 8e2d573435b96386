// The watch list in the program's main window over the real engine: it is there, its button and
// strip are in sight, Esc disarms every auto-buy wherever the key lands, and a rule file that
// cannot be used is told in the notice line until the buyer has read it; before login the watch
// button says that a login comes first.
#include "autobuybar.h"
#include "noticeline.h"
#include "clockengine.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "mainwindow.h"
#include "uitestsupport.h"
#include "watchlink.h"
#include "watchlist.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        TMainWindowOptions options;
        options.ShowNewsletter = false;
        options.CreateEngine = QuietClockEngine;
        window = std::make_unique<TfrmMain>(std::move(options));
    }

    void TearDown() override
    {
        window.reset();
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    QTemporaryDir home;
    QByteArray oldDataHome;
    std::unique_ptr<TfrmMain> window;
};

TEST_F(MainWatch, EscDisarmsFromAnyWidgetAndTheWatchControlsAreInSight)
{
    ASSERT_NE(window->Watch(), nullptr);
    ASSERT_NE(window->WatchButton(), nullptr);
    ASSERT_NE(window->AutoBuyBar(), nullptr);
    EXPECT_EQ(window->WatchButton()->text(), "Lotes a vigiar");
    EXPECT_TRUE(window->rect().contains(window->AutoBuyBar()->geometry()));
    window->show();
    QCoreApplication::processEvents();
    const QRect clock(window->Clock1()->mapTo(window.get(), QPoint()), window->Clock1()->size());
    EXPECT_FALSE(window->AutoBuyBar()->geometry().intersects(clock));
    EXPECT_FALSE(window->AutoBuyBar()->geometry().intersects(window->PurchasesFrame()->geometry()));

    TAutoBuyArming& arming = window->Watch()->List().Arming();
    for (QWidget* target : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(window->Clock2())}) {
        arming.Arm();
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(arming.IsArmed()) << target->objectName().toStdString();
    }
    // Another key leaves it armed.
    arming.Arm();
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_TRUE(arming.IsArmed());
}

TEST_F(MainWatch, BeforeLoginTheWatchButtonAsksForALoginInTheLanguage)
{
    struct TCase
    {
        int Language;
        const char* Hint;
    };
    const TCase cases[] = {
        {LanguageIndex::Dutch, "Log eerst in"},
        {LanguageIndex::English, "Log in first"},
        {LanguageIndex::Portuguese, "Inicie primeiro a sessão"},
    };
    ASSERT_NE(window->WatchButton(), nullptr);
    ASSERT_FALSE(window->Engine()->Operations().IsLoggedIn());
    QLabel* line = window->ClockSelector()->InfoLine();
    for (const TCase& c : cases) {
        window->Engine()->Operations().SetLanguage(c.Language);
        window->WatchButton()->click(); // a rules window would block here in exec()
        EXPECT_TRUE(window->ClockSelector()->IsHintShown()) << c.Hint;
        EXPECT_EQ(line->text(), QString::fromUtf8(c.Hint));
        QMetaObject::invokeMethod(window->ClockSelector()->HintTimer(), "timeout");
    }
}

TEST_F(MainWatch, ARuleFileOverTheLimitIsToldWholeInTheBuyersLanguageUntilHeAcknowledgesIt)
{
    window->show();
    window->Engine()->SetLoginID("DEMO");
    const QString folder = home.path() + "/OrvoFarbidBrel/TRANSACTIONS/DEMO/";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "watch.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[WATCH]\r\nRules=10000\r\n");
    file.close();

    window->Watch()->Notify(NotifyCode::LoggedIn, true);

    TNoticeLine* notice = window->NoticeLine();
    ASSERT_TRUE(notice->isVisible());
    const QString text = notice->Text();
    EXPECT_TRUE(text.contains("o ficheiro tem 10000 regras; no máximo são lidas 1000")) << text.toStdString();
    EXPECT_TRUE(text.contains("nada é comprado automaticamente")) << text.toStdString();
    EXPECT_FALSE(text.contains("Rules=")) << text.toStdString();
    // Whole: the wrapped text fits the line's label.
    QLabel* label = notice->findChild<QLabel*>("lblNotice");
    ASSERT_NE(label, nullptr);
    const QRect room = label->contentsRect();
    EXPECT_LE(label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, text).height(),
              room.height());

    // The auction's next message goes to the selector's line; the notice stays until OK.
    window->ClockSelector()->Notify(NotifyCode::Message, QByteArray("Leilão a começar"));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->Text(), text);
    notice->OkButton()->click();
    EXPECT_FALSE(notice->isVisible());
}

} // namespace
