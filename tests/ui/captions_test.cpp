// Every caption of every window, started in each language from farbid.ini, belongs to that
// language. The translation catalogues say which words are whose: a word that another language's
// catalogue or an untranslated source holds and the shown language's catalogue does not is a
// caption left behind. Numbers, names and words two languages share are no fault.
#include "autobuyconsent.h"
#include "clockframe.h"
#include "clockselectorframe.h"
#include "framenotice.h"
#include "mainwindow.h"
#include "maintoolbarframe.h"
#include "noticeline.h"
#include "settingswindow.h"
#include "transactionsoverviewwindow.h"
#include "uilanguage.h"
#include "uitestsupport.h"
#include "watchlink.h"
#include "watchruleswindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChartView>

#include <array>

namespace {

// Fault and Foreign index mTables with language - 1. Read fills them in the order nl, en, pt, so
// these lookups hold only while Dutch, English and Portuguese are 1, 2 and 3.
constexpr std::array<int, 3> Languages = {LanguageIndex::Dutch, LanguageIndex::English, LanguageIndex::Portuguese};

// Whitespace runs collapse and case folds, so "OPSLAAN" and "opslaan " land on the same key in
// every set.
QString Folded(const QString& aText)
{
    return aText.simplified().toCaseFolded();
}

// The words of aText; a run with a digit in it (a number, a key, a code) is no word.
QStringList Words(const QString& aText)
{
    // Compiled once and kept for every call. A word is a run of letters or digits, and punctuation
    // splits runs. For example, "BESCHIKBAAR KREDIET: 12.00" yields beschikbaar, krediet, 12 and
    // 00, and the last two are dropped for holding digits.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    static const QRegularExpression digit(QStringLiteral("\\p{N}"));
    QStringList words;
    for (auto it = word.globalMatch(Folded(aText)); it.hasNext();)
        if (const QString run = it.next().captured(); !run.contains(digit))
            words << run;
    return words;
}

// What the .ts files of the windows say about each language.
class TCatalogues
{
public:
    // Every .ts file under QUAY_UI_SOURCE_DIR, in any subfolder, is read once while the catalogues
    // are built.
    TCatalogues()
    {
        QDirIterator files(QStringLiteral(QUAY_UI_SOURCE_DIR), {QStringLiteral("*.ts")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            Read(files.next());
    }

    // Counts only the files that opened; the caption test asserts at least three so an empty
    // search cannot pass unnoticed.
    int Files() const { return mFiles; }

    // Why aCaption, shown in aLanguage, is in another language's words; empty when it is not.
    QString Fault(int aLanguage, const QString& aCaption) const
    {
        const Table& own = mTables[static_cast<std::size_t>(aLanguage - 1)];
        if (const QString whole = Folded(aCaption); !own.Whole.contains(whole) && Foreign(aLanguage, whole, &Table::Whole))
            return aCaption;
        QStringList foreign;
        for (const QString& word : Words(aCaption))
            if (!own.Words.contains(word) && Foreign(aLanguage, word, &Table::Words))
                foreign << word;
        return foreign.join(QLatin1Char(' '));
    }

private:
    struct Table
    {
        QSet<QString> Whole;
        QSet<QString> Words;
    };

    // An untranslated source text counts as foreign just as another language's translation does.
    // The member pointer lets one lookup serve both the whole-caption set and the word set.
    bool Foreign(int aLanguage, const QString& aText, QSet<QString> Table::*aSet) const
    {
        if ((mSources.*aSet).contains(aText))
            return true;
        for (int other : Languages)
            if (other != aLanguage && (mTables[static_cast<std::size_t>(other - 1)].*aSet).contains(aText))
                return true;
        return false;
    }

    // Each text is stored both whole and word by word, so either stage of Fault can find it.
    static void Add(Table& aTable, const QString& aText)
    {
        aTable.Whole.insert(Folded(aText));
        for (const QString& word : Words(aText))
            aTable.Words.insert(word);
    }

    // A file that cannot be opened is skipped and not counted.
    void Read(const QString& aPath)
    {
        QFile file(aPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        ++mFiles;
        QXmlStreamReader xml(&file);
        Table* table = nullptr;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("TS")) {
                // Only the first two letters of the TS language attribute choose the table, so
                // "pt_PT" and "pt" fill the same one. An unknown language sets table to null: its
                // sources are still added, but its translations are not.
                const QString locale = xml.attributes().value(QLatin1String("language")).toString();
                const QStringList names = {QStringLiteral("nl"), QStringLiteral("en"), QStringLiteral("pt")};
                const auto index = names.indexOf(locale.left(2));
                table = index >= 0 ? &mTables[static_cast<std::size_t>(index)] : nullptr;
            } else if (xml.name() == QLatin1String("source")) {
                Add(mSources, xml.readElementText());
            } else if (xml.name() == QLatin1String("translation") && table) {
                // A translation whose type attribute is set (for example unfinished) is still
                // read, which moves the reader past it, but its words are not added to the table.
                const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                // IncludeChildElements gives the text of any child elements instead of stopping
                // with an error at them.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (finished)
                    Add(*table, text);
            }
        }
    }

    int mFiles = 0;
    std::array<Table, 3> mTables;
    Table mSources;
};

const TCatalogues& Catalogues()
{
    // Built on first use and shared by every test in the program, so the .ts files are scanned
    // once.
    static const TCatalogues catalogues;
    return catalogues;
}

struct TCaption
{
    QString Where;
    QString Text;
};

// Class name plus "#objectName" when there is one, used both in failure messages and as part of
// the key for reporting each caption once.
QString Where(const QWidget* aWidget)
{
    QString where = QString::fromLatin1(aWidget->metaObject()->className());
    if (!aWidget->objectName().isEmpty())
        where += QLatin1Char('#') + aWidget->objectName();
    return where;
}

// The words of a text that Qt may show as rich text.
QString Shown(const QString& aText)
{
    // Only a text that looks like HTML is converted, so a plain caption holding "<" keeps its text
    // unchanged.
    return Qt::mightBeRichText(aText) ? QTextDocumentFragment::fromHtml(aText).toPlainText() : aText;
}

// Every caption the widgets of aRoot show: titles, labels, buttons, boxes, headings, tool tips,
// list items, placeholders and the charts' titles.
void Collect(const QWidget* aRoot, QList<TCaption>& aOut)
{
    // The root comes first, then every descendant. findChildren also returns hidden widgets, so
    // their captions are checked too.
    QList<const QWidget*> widgets{aRoot};
    for (const QWidget* child : aRoot->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        const QString where = Where(widget);
        // The tool tip is always gathered; empty entries are dropped at the end.
        QStringList texts{Shown(widget->toolTip())};
        if (widget->isWindow())
            texts << widget->windowTitle();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << (label->textFormat() == Qt::PlainText ? label->text() : Shown(label->text()));
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            texts << box->title();
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->placeholderText();
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        // Hidden headers and headers without a model are skipped. Both the shown heading and its
        // tool tip are read for each section.
        if (const auto* header = qobject_cast<const QHeaderView*>(widget); header && !header->isHidden() && header->model())
            for (int i = 0; i < header->count(); ++i)
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                    texts << header->model()->headerData(i, header->orientation(), role).toString();
        // Chart titles, axis titles and series names are not widgets, so they are read through the
        // chart itself.
        if (const auto* view = qobject_cast<const QChartView*>(widget); view && view->chart()) {
            texts << view->chart()->title();
            for (const QAbstractAxis* axis : view->chart()->axes())
                texts << axis->titleText();
            for (const QAbstractSeries* series : view->chart()->series())
                texts << series->name();
        }
        // Captions that are empty or only whitespace are never recorded.
        for (const QString& text : texts)
            if (!text.trimmed().isEmpty())
                aOut.append({where, text});
    }
}

// Runs aOpen, which opens a modal window and waits in it; lets aUse work the window, collects it
// and closes it.
bool CollectModal(const std::function<void()>& aOpen, QList<TCaption>& aOut,
                  const std::function<void(QWidget*)>& aUse = {})
{
    // aOpen blocks inside the modal's own event loop, so the 1 ms timer fires from there. It polls
    // until a modal widget appears, then stops, so each window is worked and collected only once.
    bool seen = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop();
        seen = true;
        if (aUse)
            aUse(modal);
        Collect(modal, aOut);
        // Rejecting or closing ends the modal loop, which lets aOpen return. The stop after aOpen
        // also covers the case where no modal ever appeared, and that case returns false.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll.start();
    aOpen();
    poll.stop();
    return seen;
}

// The rule itself, on the catalogues as they are: a word only another language has is a fault;
// numbers, names and shared words are not.
TEST(CaptionLanguage, AWordThatOnlyAnotherLanguageHasIsAFault)
{
    struct TCase
    {
        int Language;
        const char* Caption;
        const char* Fault;
    };
    // "S" is a fault in Dutch but not in English, and "KG" passes in Dutch. "F12" and the version
    // number pass because runs with digits are not words. "@Connected" is caught by the
    // whole-caption stage.
    const TCase cases[] = {
        {LanguageIndex::Dutch, "OPSLAAN", ""},
        {LanguageIndex::Dutch, "GRAVAR", "GRAVAR"},
        {LanguageIndex::English, "BESCHIKBAAR KREDIET: 12.00", "beschikbaar krediet"},
        {LanguageIndex::English, "--TODOS--", "--TODOS--"},
        {LanguageIndex::Portuguese, "--TODOS--", ""},
        {LanguageIndex::Dutch, "S", "S"},
        {LanguageIndex::English, "S", ""},
        {LanguageIndex::Dutch, "KG", ""},
        {LanguageIndex::Dutch, "F12", ""},
        {LanguageIndex::Portuguese, "Quaydesk compra à distância - 1.2.3.4", ""},
        {LanguageIndex::English, "@Connected", "@Connected"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Catalogues().Fault(c.Language, QString::fromUtf8(c.Caption)).toStdString(), c.Fault)
            << c.Language << " " << c.Caption;
}

// One instance per language in Languages; GetParam() is the language kept in farbid.ini.
class Captions : public UiTestWithDataHome, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        UiTestWithDataHome::SetUp();
        // Stops here when the base setup already failed, so no settings file is written into a
        // data home that may not exist.
        if (HasFatalFailure())
            return;
        // The language kept by the last run.
        ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("OrvoFarbidBrel"))));
        QFile settings(home.filePath(QStringLiteral("OrvoFarbidBrel/farbid.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // The file is written before any window is made, so the program under test starts in the
        // parameter's language.
        settings.write("[SETTINGS]\r\nLANGUAGE=" + QByteArray::number(GetParam()) + "\r\n");
    }

    // The main window as the program makes it, before login; aExec stands in for its dialogs.
    static std::unique_ptr<TfrmMain> MainWindow(std::function<int(QDialog&)> aExec = {})
    {
        TMainWindowOptions options;
        options.ShowNewsletter = false;
        options.RecordMarket = true;
        options.CreateEngine = QuietClockEngine;
        // The test supplies ExecDialog, so each dialog the window would run goes through the
        // test's function instead.
        options.ExecDialog = std::move(aExec);
        return std::make_unique<TfrmMain>(std::move(options));
    }

    QByteArray SettingsFile() const
    {
        QFile file(home.filePath(QStringLiteral("OrvoFarbidBrel/farbid.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(Captions, EveryWindowSpeaksTheKeptLanguageOnly)
{
    const int language = GetParam();
    // With no catalogues found, every Fault() would be empty and the test would pass without
    // checking anything.
    ASSERT_GE(Catalogues().Files(), 3) << "the catalogues were not found under " << QUAY_UI_SOURCE_DIR;
    QList<TCaption> captions;

    // Its dialogs are collected and closed.
    auto window = MainWindow([&captions](QDialog& aDialog) {
        aDialog.show();
        Collect(&aDialog, captions);
        return int(QDialog::Rejected);
    });
    window->show();
    ASSERT_EQ(window->Engine()->Language(), language);
    ASSERT_EQ(UiLanguage::Active(), language);
    Collect(window.get(), captions);
    // Buttons that need a clock or a login say so in the selector's line.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(window->Toolbar()->WebcamButton()),
                                    static_cast<QAbstractButton*>(window->WatchButton())}) {
        ASSERT_NE(button, nullptr);
        // Before login and with no clock, each click only sets the hint in the selector's info
        // line, and that hint is taken as a caption.
        button->click();
        captions.append({QStringLiteral("hint"), window->ClockSelector()->InfoLine()->text()});
    }
    window->NoticeLine()->Add([](int aLanguage) { return TNoticeLine::CutSetAsideText(aLanguage, QStringLiteral("/1/2.9")); });
    Collect(window->NoticeLine(), captions);
    for (TBuyRefusal refusal : {TBuyRefusal::NotLoggedIn, TBuyRefusal::NoCurrentClock, TBuyRefusal::LineUnusable,
                                TBuyRefusal::InvalidAmount, TBuyRefusal::NoBuyerNumber, TBuyRefusal::AlreadyBought,
                                TBuyRefusal::ClockNotRunning})
        captions.append({QStringLiteral("refusal"), TFrameNotice::RefusalText(language, refusal)});
    captions.append({QStringLiteral("unconfirmed"), TFrameNotice::UnconfirmedText(language)});
    captions.append({QStringLiteral("not bought"), TFrameNotice::NotBoughtText(language)});

    // What the engine tells the frames from a login on, each shown in turn.
    QList<std::pair<int, QVariant>> notices;
    // The loops step through enum values as ints from the first bound to the last, one notice for
    // each.
    for (int state = ConnectionState::LoginStarted; state <= ConnectionState::Reconnecting; ++state)
        notices.append({NotifyCode::ConnectionState, state});
    for (int result = static_cast<int>(TLoginResult::LoggedIn); result <= static_cast<int>(TLoginResult::AlreadyLoggedIn); ++result)
        notices.append({NotifyCode::LoginResult, result});
    for (int quality = LineQuality::Good; quality <= LineQuality::Unusable; ++quality)
        notices.append({NotifyCode::LineQuality, quality});
    notices.append({NotifyCode::Credit, QByteArray("1234.00|32768")});
    notices.append({NotifyCode::LoggedIn, true});
    // Each notice goes to all four listeners, then the whole window is collected again, because a
    // later notice can replace the text an earlier one put up.
    for (const auto& [code, value] : notices) {
        for (IClockListener* listener : std::initializer_list<IClockListener*>{
                 window->Toolbar(), window->ClockSelector(), window->Clock1(), window->PurchasesFrame()})
            listener->Notify(code, value);
        Collect(window.get(), captions);
    }

    // Both clicks open dialogs, and those run through the ExecDialog function above, so their
    // captions are collected there.
    window->Toolbar()->SettingsButton()->click();
    window->Toolbar()->LoginButton()->click();
    window->TransactionFrame1pnlMarketClick();
    ASSERT_NE(window->MarketWindow(), nullptr);
    Collect(window->MarketWindow(), captions);

    // Files that do not exist leave the history window empty, so only its fixed captions are
    // checked.
    TfrmTransactionsOverview history(window->Engine()->Language(), window.get());
    history.TransactionsFile = home.filePath(QStringLiteral("none.txt"));
    history.AuctionsFile = home.filePath(QStringLiteral("none.dat"));
    history.show();
    Collect(&history, captions);
    EXPECT_TRUE(CollectModal([&history] { history.PnlExportClick(); }, captions)) << "no export dialog";
    EXPECT_TRUE(CollectModal([&history] { history.PnlPrintClick(); }, captions)) << "no print preview";

    // The rules window as the watch button opens it once logged in; an empty rule saved makes the
    // form's reading say what is missing.
    window->Engine()->SetLoginID("DEMO");
    window->Watch()->Notify(NotifyCode::LoggedIn, true);
    // aUse runs before Collect, so the message about the empty saved rule is among the captions.
    EXPECT_TRUE(CollectModal([&window] { window->Watch()->OpenRulesWindow(); }, captions, [](QWidget* aWindow) {
        auto* rules = qobject_cast<TWatchRulesWindow*>(aWindow);
        ASSERT_NE(rules, nullptr);
        rules->NewClick();
        rules->SaveClick();
    })) << "no rules window";

    // The remembered answer is cleared before the call, so the question is really asked, and
    // cleared again after, so nothing carries into other tests.
    AutoBuyConsent::ForgetForTests();
    EXPECT_TRUE(CollectModal([&window, language] { AutoBuyConsent::Obtain(window.get(), language); }, captions))
        << "no consent question";
    AutoBuyConsent::ForgetForTests();

    // A low count means windows or dialogs were not reached, rather than that every caption was
    // right.
    ASSERT_GT(captions.size(), 100);
    // Each place and text pair is reported once, even though the window is collected after every
    // notice.
    QSet<QString> told;
    for (const TCaption& caption : captions) {
        if (told.contains(caption.Where + caption.Text))
            continue;
        told.insert(caption.Where + caption.Text);
        const QString fault = Catalogues().Fault(language, caption.Text);
        EXPECT_TRUE(fault.isEmpty()) << caption.Where.toStdString() << ": \"" << caption.Text.toStdString()
                                     << "\" has \"" << fault.toStdString() << "\" of another language";
    }
}

// A language chosen in the settings reaches the open market window at once, is in farbid.ini
// before the program ends, and is the one the next start opens in.
TEST_P(Captions, ASettingsChoiceReachesTheOpenWindowsAndTheNextStart)
{
    // With languages 1 to 3 this always picks another one: 1 gives 2, 2 gives 3, and 3 gives 1.
    const int chosen = GetParam() % 3 + 1;
    auto window = MainWindow([chosen](QDialog& aDialog) {
        // The only dialog this window is expected to run here is the settings window; any other
        // type makes dynamic_cast throw.
        auto& settings = dynamic_cast<TfrmSettings&>(aDialog);
        settings.LanguageButton(chosen)->click();
        settings.SaveButton()->click();
        // The settings window's own result is handed back, so the main window sees whether Save
        // accepted it.
        return settings.result();
    });
    // The market window is opened in the starting language first, so the test can see the choice
    // reach a window that is already open.
    window->TransactionFrame1pnlMarketClick();
    ASSERT_NE(window->MarketWindow(), nullptr);
    ASSERT_EQ(window->MarketWindow()->Language(), GetParam());
    window->Toolbar()->SettingsButton()->click();
    EXPECT_EQ(window->MarketWindow()->Language(), chosen);
    EXPECT_EQ(UiLanguage::Active(), chosen);
    EXPECT_TRUE(SettingsFile().contains("LANGUAGE=" + QByteArray::number(chosen))) << SettingsFile().constData();

    // The first window is destroyed before a second one starts, so the new engine reads its
    // language only from farbid.ini.
    window.reset();
    EXPECT_EQ(MainWindow()->Engine()->Language(), chosen);
}

INSTANTIATE_TEST_SUITE_P(KeptLanguage, Captions, testing::ValuesIn(Languages),
                         [](const testing::TestParamInfo<int>& aInfo) {
                             // Readable test names per language instead of the bare index.
                             return std::string(aInfo.param == LanguageIndex::Dutch     ? "Nederlands"
                                                : aInfo.param == LanguageIndex::English ? "English"
                                                                                        : "Portugues");
                         });

} // namespace
