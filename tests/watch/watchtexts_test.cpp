/*
 * Checks the texts and widgets that show watch results to the buyer. Alert lines and load problems
 * are checked in English, Portuguese and Dutch. Every string the watch sources mark for
 * translation must have a text in each language. The alert chime must be a small wave resource
 * that plays quietly when it cannot sound. The rules window and the armed strip must render in the
 * program's black style. The two screenshot tests save their images only when the screenshot
 * folder variable is set. They restore the application's style sheet and consent asker afterwards,
 * so later tests see what they expect.
 */
#include "alertsound.h"
#include "autobuyarming.h"
#include "autobuybar.h"
#include "autobuyconsent.h"
#include "watchlanguage.h"
#include "watchrulestore.h"
#include "watchruleswindow.h"
#include "watchtexts.h"

#include "quaystyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TWatchAlert PescadaAlert()
{
    TWatchAlert alert;
    alert.ClockNr = 2;
    alert.AuctionName = "Lota de Peniche";
    alert.LotText = "Pescada T2 A";
    alert.LimitPrice = 420;
    return alert;
}

TEST(WatchTexts, AlertLineSaysWhatCameWhereAndTheLimit)
{
    TWatchAlert alert = PescadaAlert();
    // The limit of 420 hundredths is printed as 4.20, after the lot text, clock number and
    // auction.
    EXPECT_EQ(WatchAlertText(alert, LanguageIndex::English), "Pescada T2 A - clock 2, Lota de Peniche - limit 4.20");
    EXPECT_EQ(WatchAlertText(alert, LanguageIndex::Portuguese),
              QString::fromUtf8("Pescada T2 A - relógio 2, Lota de Peniche - limite 4.20"));
    // A coming lot gets the "Next:" prefix and, with no limit, drops the limit part.
    alert.Kind = TWatchAlert::TKind::Coming;
    alert.LimitPrice.reset();
    EXPECT_EQ(WatchAlertText(alert, LanguageIndex::English), "Next: Pescada T2 A - clock 2, Lota de Peniche");
    // ArmedLimitText gives the short mark for an armed limit, again in hundredths.
    EXPECT_EQ(ArmedLimitText(420), "AUTO 4.20");
}

TEST(WatchTexts, LoadProblemIsToldWithWhereTheFileWent)
{
    // A result without a problem gives no text at all.
    EXPECT_TRUE(WatchLoadProblemText(TWatchLoadResult{}, LanguageIndex::English).isEmpty());
    TWatchLoadResult result;
    result.Problem = "[WATCH] Rules= is missing";
    result.MovedTo = "/data/watch.ini.unreadable";
    const QString text = WatchLoadProblemText(result, LanguageIndex::English);
    EXPECT_TRUE(text.contains(result.MovedTo));
    EXPECT_TRUE(text.contains("nothing is bought automatically"));
}

TEST(WatchTexts, EachLoadProblemIsWordedInTheBuyersLanguage)
{
    using K = TWatchProblem::TKind;
    struct TCase
    {
        TWatchProblem Problem;
        const char* Portuguese;
        const char* Dutch;
    };
    // Each problem is built from kind, section, value and count in that order; trailing fields
    // left out stay empty.
    const TCase cases[] = {
        {{K::TooManyRules, {}, "1000", 10000}, "o ficheiro tem 10000 regras; no máximo são lidas 1000",
         "het bestand bevat 10000 regels; er worden er hoogstens 1000 gelezen"},
        {{K::NoCount}, "falta o número de regras (Rules= em [WATCH])", "het aantal regels (Rules= onder [WATCH]) ontbreekt"},
        {{K::MissingRule, "RULE2"}, "falta a regra [RULE2]", "regel [RULE2] ontbreekt"},
        {{K::LimitNoPrice, "RULE1", "4.2.0"}, "o limite \"4.2.0\" da regra [RULE1] não é um preço",
         "de limiet \"4.2.0\" van regel [RULE1] is geen prijs"},
        {{K::AmountNoBoxes, "RULE1"}, "a quantidade da regra [RULE1] não é um número de caixas nem ALL",
         "de hoeveelheid van regel [RULE1] is geen aantal dozen en ook geen ALL"},
        {{K::SubBuyerNoNumber, "RULE3"}, "o subcomprador da regra [RULE3] não é um número",
         "de subkoper van regel [RULE3] is geen getal"},
        {{K::SwitchNotZeroOne, "RULE1"}, "AutoBuy= ou Active= da regra [RULE1] não é 0 nem 1",
         "AutoBuy= of Active= van regel [RULE1] is niet 0 of 1"},
        {{K::BinaryData}, "o ficheiro contém dados binários", "het bestand bevat binaire gegevens"},
        {{K::NotRead}, "o ficheiro não pode ser lido", "het bestand kan niet gelezen worden"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WatchProblemText(c.Problem, LanguageIndex::Portuguese), QString::fromUtf8(c.Portuguese));
        EXPECT_EQ(WatchProblemText(c.Problem, LanguageIndex::Dutch), QString::fromUtf8(c.Dutch));
    }
    // Inside the Portuguese sentence, no English left.
    TWatchLoadResult result;
    // The English Problem text is filled in too, to show that the Portuguese sentence is built
    // from Reason and not from Problem.
    result.Reason = {K::TooManyRules, {}, "1000", 10000};
    result.Problem = result.Reason.English();
    result.MovedTo = "/data/watch.ini.unreadable";
    const QString text = WatchLoadProblemText(result, LanguageIndex::Portuguese);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Não foi possível ler as suas regras de vigia (o ficheiro tem 10000 regras")))
        << text.toStdString();
    EXPECT_FALSE(text.contains("holds")) << text.toStdString();
}

// Every text the library marks for translation, read from its sources: (context, source) pairs,
// with adjacent string literals joined as the compiler joins them.
QList<QPair<QByteArray, QByteArray>> MarkedTexts()
{
    QList<QPair<QByteArray, QByteArray>> texts;
    const QDir folder(QStringLiteral(QUAY_WATCH_UI_SOURCE_DIR));
    // Finds QT_TRANSLATE_NOOP with a word context and one or more adjacent string literals.
    // Capture 1 is the context and capture 2 the run of literals; escaped quotes do not end a
    // literal.
    const QRegularExpression mark(QStringLiteral(R"re(QT_TRANSLATE_NOOP\(\s*"(\w+)",((?:\s*"(?:[^"\\]|\\.)*")+)\s*\))re"));
    // Takes each literal's body without its quotes, so adjacent literals can be joined as the
    // compiler joins them.
    const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    // Only .cpp files directly in the source folder are scanned.
    for (const QString& name : folder.entryList({"*.cpp"})) {
        QFile file(folder.filePath(name));
        // An unreadable file is skipped; the size check in the test catches a scan that found
        // little or nothing.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        for (auto it = mark.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString source;
            for (auto lit = literal.globalMatch(m.captured(2)); lit.hasNext();)
                source += lit.next().captured(1);
            // Only the \n and \" escapes are turned back into their characters. The key equals the
            // runtime string for texts that use just these escapes.
            source.replace(QStringLiteral("\\n"), QStringLiteral("\n")).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            texts.append({m.captured(1).toUtf8(), source.toUtf8()});
        }
    }
    return texts;
}

TEST(WatchTranslations, EveryMarkedTextHasATextInEachLanguage)
{
    const auto texts = MarkedTexts();
    // More than 40 texts shows that the sources were really scanned, so an empty list cannot pass
    // without checking anything.
    ASSERT_GT(texts.size(), 40) << "the sources were not found or not read";
    // English is checked as well, so each marked source needs an English entry even where the text
    // would read the same.
    for (int language : {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese}) {
        for (const auto& [context, source] : texts)
            EXPECT_TRUE(WatchLanguage::HasText(language, context.constData(), source.constData()))
                << "language " << language << ", " << context.constData() << ": " << source.constData();
    }
}

TEST(AlertSound, TheChimeIsCompiledInAsASmallWave)
{
    QFile chime(QStringLiteral(":/watch/alert.wav"));
    ASSERT_TRUE(chime.open(QIODevice::ReadOnly));
    const QByteArray data = chime.readAll();
    EXPECT_TRUE(data.startsWith("RIFF"));
    // A wave file starts with RIFF, and bytes 8 to 11 hold WAVE.
    EXPECT_EQ(data.mid(8, 4), "WAVE");
    EXPECT_LT(data.size(), 16 * 1024);
}

TEST(AlertSound, WithoutAWayToSoundPlayIsQuiet)
{
    // No audio server in the test run, or a source that cannot load: Play must neither throw nor
    // block, and counts the silent plays.
    TAlertSound sound(nullptr, QUrl(QStringLiteral("qrc:/watch/no-such-sound.wav")));
    // Lets the sound's loading start or fail before Play is called.
    QCoreApplication::processEvents();
    sound.Play();
    sound.Play();
    // Where the machine can play the sound, the silent count is not checked, since playback there
    // depends on the audio setup.
    if (!sound.CanPlay()) {
        EXPECT_EQ(sound.SilentPlays(), 2);
    }
}

// The rules window with a few rules in the program's style, without orders in progress; saved as
// watch.png in QUAY_SCREENSHOT_DIR when asked, a plain render check otherwise.
TEST(WatchScreenshot, RulesWindowWithAFewRules)
{
    QTemporaryDir folder;
    TWatchRuleStore store;
    store.Load(folder.path() + '/', "DEMO");
    TWatchRule pescada;
    pescada.Name = "Pescada para 4121";
    pescada.Species = "Pescada";
    pescada.Size = "T2";
    pescada.Quality = "A, E";
    pescada.LimitPrice = 420;
    pescada.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 10};
    pescada.SubBuyer = 4121;
    pescada.AutoBuy = true;
    TWatchRule linguado;
    linguado.Name = "Linguado grande";
    linguado.Species = "Linguado";
    linguado.Size = "T1";
    linguado.Auction = "Lota de Matosinhos";
    linguado.LimitPrice = 1800;
    TWatchRule polvo;
    polvo.Name = "Polvo";
    polvo.Species = "Polvo";
    polvo.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    polvo.Active = false;
    store.Replace({pescada, linguado, polvo});

    // The global style sheet is saved here and restored at the end, so other tests keep the
    // previous look.
    const QString previous = qApp->styleSheet();
    QuayStyle::Apply(*qApp);
    TWatchRulesWindow window(store, LanguageIndex::English);
    // Selects the first rule for editing, so the editor appears in the picture.
    window.EditRule(0);
    window.resize(1274, 760); // as it opens on a 1280x1024 screen, not the test screen's 800x600
    window.show();
    QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The black scheme: the window's corner is black, not the platform's grey.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    if (const QString dir = qEnvironmentVariable("QUAY_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath("watch.png")));
    }
    qApp->setStyleSheet(previous);
}

// The auto-buy strip armed, above the message line of an alert, as the main window will show them.
TEST(WatchScreenshot, ArmedStripAndAnAlertLine)
{
    QTemporaryDir folder;
    TWatchRuleStore store;
    store.Load(folder.path() + '/', "DEMO");
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "Pescada";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{};
    rule.AutoBuy = true;
    store.Replace({rule});
    // The asker always says yes, so ButtonClick arms without showing a dialog.
    AutoBuyConsent::SetAsker([](QWidget*, const QString&) { return true; });
    const QString previous = qApp->styleSheet();
    QuayStyle::Apply(*qApp);
    QWidget panel;
    panel.setObjectName("pnlInner");
    // Gives the panel the black background the strip and message line are drawn on.
    panel.setStyleSheet("QWidget#pnlInner { background-color: black; }");
    // The layout and every widget created with the panel as parent are owned by the panel and
    // deleted with it.
    auto* layout = new QVBoxLayout(&panel);
    TAutoBuyArming arming;
    auto* bar = new TAutoBuyBar(arming, store, LanguageIndex::English, &panel);
    bar->ButtonClick();
    EXPECT_TRUE(arming.IsArmed());
    auto* message = new QLabel(&panel);
    message->setObjectName("pnlMessage");
    TWatchAlert alert = PescadaAlert();
    message->setText(WatchAlertText(alert, LanguageIndex::English));
    auto* mark = new QLabel(ArmedLimitText(420), &panel);
    mark->setStyleSheet("color: red; font-size: 16px; font-weight: bold;");
    layout->addWidget(bar);
    layout->addWidget(message);
    layout->addWidget(mark);
    panel.resize(620, 130);
    panel.show();
    QCoreApplication::processEvents();
    const QImage image = panel.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const QString dir = qEnvironmentVariable("QUAY_SCREENSHOT_DIR"); !dir.isEmpty()) {
        EXPECT_TRUE(image.save(QDir(dir).filePath("watch-armed.png")));
    }
    // Clears the asker and the remembered consent, so this yes does not reach other tests.
    AutoBuyConsent::SetAsker({});
    AutoBuyConsent::ForgetForTests();
    qApp->setStyleSheet(previous);
}

} // namespace
