/*
 * Builds the office's team window: a status line, three captioned tables in a vertical splitter,
 * and export and close buttons, all with texts from the view's own language table. The constructor
 * makes every control before SetLanguage texts them, then parses the setting. An invalid setting
 * leaves the window without a feed, showing only the problem. Otherwise the feed's Read signal
 * applies the read to the figures and redraws every table and the status line. Lost keeps the
 * figures on screen and shows the fault. Both emit Shown afterwards.
 */
#include "teamboardwindow.h"

#include "accessiblenames.h"
#include "atomicfile.h"
#include "exportdialog.h"
#include "plaintext.h"
#include "purchaserows.h"
#include "languagetable.h"
#include "watchrulefile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <array>

namespace {

// The context of every window lookup; it matches the context given to each QT_TRANSLATE_NOOP mark,
// so Text finds the strings those marks extracted.
constexpr char BoardContext[] = "TfrmTeamBoard";

// The view's own tables (":/i18n/quayteamboard_<nl|en|pt>"): it speaks the desk's language in the
// desk and its own in quayboard, whatever translator the application has installed.
const TLanguageTable& Tables()
{
    // Built on first use and shared by every window and by the static button texts, which need no
    // window.
    static const TLanguageTable tables(":/i18n/quayteamboard_");
    return tables;
}

// Sized by the column count and written in the enum's order: heading i names column i, and an
// extra heading fails to compile.
constexpr std::array<const char*, TfrmTeamBoard::OrderColumnCount> OrderHeadings = {
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "ORDER"),     QT_TRANSLATE_NOOP("TfrmTeamBoard", "ORDERED"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "BOUGHT"),    QT_TRANSLATE_NOOP("TfrmTeamBoard", "REMAINING"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "AVERAGE/KG"),
};
constexpr std::array<const char*, TfrmTeamBoard::DeskColumnCount> DeskHeadings = {
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "DESK"), QT_TRANSLATE_NOOP("TfrmTeamBoard", "CONNECTED"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "WHERE"), QT_TRANSLATE_NOOP("TfrmTeamBoard", "LAST PURCHASE"),
};
constexpr std::array<const char*, TfrmTeamBoard::PurchaseColumnCount> PurchaseHeadings = {
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "TIME"),    QT_TRANSLATE_NOOP("TfrmTeamBoard", "DESK"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "HALL"),    QT_TRANSLATE_NOOP("TfrmTeamBoard", "REFERENCE"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "VESSEL"),  QT_TRANSLATE_NOOP("TfrmTeamBoard", "SPECIES"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "SIZE"),    QT_TRANSLATE_NOOP("TfrmTeamBoard", "QUALITY"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "BOXES"),   QT_TRANSLATE_NOOP("TfrmTeamBoard", "KG"),
    QT_TRANSLATE_NOOP("TfrmTeamBoard", "PRICE/KG"),
};

// The save dialog's title and file type, in the window's language, as the history's.
constexpr char ExportDialogTitle[] = QT_TRANSLATE_NOOP("TfrmTeamBoard", "Save Team Purchases");
constexpr char ExportFileType[] = QT_TRANSLATE_NOOP("TfrmTeamBoard", "CSV file");

// The selector QDialog#frmTeamBoard applies only because the constructor sets that object name.
constexpr char Sheet[] = R"(
QDialog#frmTeamBoard { background-color: black; border: 2px solid yellow; }
QTableWidget {
    background-color: black; color: white; gridline-color: rgb(60, 60, 60);
    border: 1px solid rgb(162, 162, 0); font-size: 13px;
    selection-background-color: yellow; selection-color: black;
}
QHeaderView { background-color: black; }
QHeaderView::section {
    background-color: black; color: yellow; font-weight: bold; padding: 2px 4px;
    border: 1px solid rgb(162, 162, 0);
}
QPushButton { font-size: 14px; padding: 2px 8px; }
)";

// ShowStatus picks OkSheet or ProblemSheet each time it runs; the caption sheet is fixed.
constexpr char CaptionSheet[] = "color: yellow; font-size: 14px; font-weight: bold;";
constexpr char OkSheet[] = "color: white; font-size: 13px;";
constexpr char ProblemSheet[] = "color: red; font-size: 13px; font-weight: bold;";

// Every table is read-only and selects one whole row at a time; it has no row numbers, 20 px rows,
// and a last column that takes the spare width.
QTableWidget* NewTable(QWidget* aParent, const char* aObjectName, int aColumns)
{
    auto* table = new QTableWidget(0, aColumns, aParent);
    table->setObjectName(QLatin1String(aObjectName));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

// Texts from the server are plain text: a table item never reads them as markup.
void SetCell(QTableWidget* aTable, int aRow, int aColumn, const QString& aText, bool aNumber = false,
             const QColor& aColour = Qt::white)
{
    // Each call makes a new item; setItem hands it to the table, which replaces any item already
    // in that cell.
    auto* item = new QTableWidgetItem(aText);
    item->setForeground(aColour);
    if (aNumber)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aTable->setItem(aRow, aColumn, item);
}

QString Decoded(const QByteArray& aText)
{
    // Byte fields of a sale record are decoded as Windows-1252 and stripped of leading and
    // trailing whitespace before they are shown or compared.
    return DecodeWindows1252(aText).trimmed();
}

} // namespace

TfrmTeamBoard::TfrmTeamBoard(const QString& aDatabase, int aLanguage, QWidget* aParent, TTeamBoardTiming aTiming,
                             std::function<QDate()> aToday)
    : QDialog(aParent)
    , mLanguage(TLanguageTable::Normalised(aLanguage))
    , mToday(aToday ? std::move(aToday) : [] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("frmTeamBoard"));
    setModal(false);
    resize(1000, 720);
    setStyleSheet(QString::fromLatin1(Sheet));

    lblTitle = PlainText::NewLabel(this);
    lblTitle->setStyleSheet(QStringLiteral("color: yellow; font-size: 20px; font-weight: bold;"));
    lblStatus = PlainText::NewLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    // Makes one captioned table; the caption is the table's buddy, and the table takes all the
    // height the box gets.
    auto section = [this](QLabel*& aCaption, QTableWidget*& aTable, const char* aName, int aColumns) {
        aCaption = PlainText::NewLabel(this);
        aCaption->setStyleSheet(QString::fromLatin1(CaptionSheet));
        aTable = NewTable(this, aName, aColumns);
        aCaption->setBuddy(aTable);
        auto* box = new QWidget(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 4, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(aCaption);
        layout->addWidget(aTable, 1);
        return box;
    };
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(section(lblOrders, TblOrders, "TblOrders", OrderColumnCount));
    split->addWidget(section(lblDesks, TblDesks, "TblDesks", DeskColumnCount));
    split->addWidget(section(lblPurchases, TblPurchases, "TblPurchases", PurchaseColumnCount));
    split->setChildrenCollapsible(false);
    // The starting heights in pixels for orders, desks and purchases; since no pane can collapse,
    // the office can shrink a pane but never hide it.
    split->setSizes({200, 150, 330});

    PnlExport = new QPushButton(this);
    pnlClose = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {PnlExport, pnlClose}) {
        button->setMinimumSize(110, 30);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(lblTitle);
    layout->addWidget(lblStatus);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(PnlExport, &QPushButton::clicked, this, &TfrmTeamBoard::PnlExportClick);
    connect(pnlClose, &QPushButton::clicked, this, &QDialog::close);
    // The figures get a date before any read, so desk times and the export file name have one even
    // when no feed ever runs.
    mFigures.SetToday(mToday());
    // Needs every control made above, since it texts them all and redraws the status and figures;
    // the status is drawn again at the end, once the feed's state is known.
    SetLanguage(mLanguage);

    const TTeamSetting setting = TTeamSetting::Parse(aDatabase.toUtf8());
    if (!setting.IsValid()) {
        // An empty setting and a malformed one are told apart: the first gets its own message, the
        // second the parser's error.
        mProblem = setting.IsEmpty() ? QStringLiteral("No team database is set") : setting.Error();
        ShowStatus();
        // The window stays without a feed, so nothing is ever read, and the status line shows
        // mProblem in red.
        return;
    }
    mDisplay = setting.Display();
    // The feed starts its thread here; mToday is passed on, so the reader calls it on that thread.
    mFeed = std::make_unique<TTeamBoardFeed>(setting, aTiming, mToday);
    connect(mFeed.get(), &TTeamBoardFeed::Connected, this, [this](const QString& aLogin) {
        mLogin = aLogin;
    });
    connect(mFeed.get(), &TTeamBoardFeed::Read, this, [this](const TTeamBoardRead& aRead) {
        mReading = true;
        mEverRead = true;
        mProblem.clear();
        mLastRead = QDateTime::currentDateTime();
        // The date is renewed before Apply, so a window left open past midnight counts the new
        // day.
        mFigures.SetToday(mToday());
        mFigures.Apply(aRead);
        ShowFigures();
        ShowStatus();
        emit Shown();
    });
    connect(mFeed.get(), &TTeamBoardFeed::Lost, this, [this](const QString& aLine) {
        // The figures are left as they were; only the status changes, and it gives the time of the
        // last good read.
        mReading = false;
        mProblem = aLine;
        ShowStatus();
        emit Shown();
    });
    ShowStatus();
}

TfrmTeamBoard::~TfrmTeamBoard() = default;

QString TfrmTeamBoard::Text(const char* aSource) const
{
    return Tables().Text(mLanguage, BoardContext, aSource);
}

void TfrmTeamBoard::SetLanguage(int aLanguage)
{
    // The language is normalised before it is kept, so Language() returns the index actually used.
    mLanguage = TLanguageTable::Normalised(aLanguage);
    setWindowTitle(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "Team")));
    lblTitle->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "TEAM - TODAY'S PURCHASES")));
    lblOrders->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "ORDERS")));
    lblDesks->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "DESKS")));
    lblPurchases->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "PURCHASES TODAY")));
    PnlExport->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "EXPORT")));
    pnlClose->setText(Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "CLOSE")));
    // Looks up each heading in the current language, in the array's order, which is the column
    // order.
    auto headings = [this](const auto& aSources) {
        QStringList texts;
        for (const char* source : aSources)
            texts.append(Text(source));
        return texts;
    };
    TblOrders->setHorizontalHeaderLabels(headings(OrderHeadings));
    TblDesks->setHorizontalHeaderLabels(headings(DeskHeadings));
    TblPurchases->setHorizontalHeaderLabels(headings(PurchaseHeadings));
    NameControls();
    ShowStatus();
    ShowFigures();
}

// Static and window-free: the desk can caption its button before any team window exists.
QString TfrmTeamBoard::OpenButtonText(int aLanguage)
{
    return Tables().Text(aLanguage, BoardContext, QT_TRANSLATE_NOOP("TfrmTeamBoard", "TEAM"));
}

QString TfrmTeamBoard::OpenButtonDescription(int aLanguage)
{
    return Tables().Text(aLanguage, "TfrmTeamBoardAccessible",
                                   QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Opens the team view: every desk's purchases today"));
}

void TfrmTeamBoard::NameControls()
{
    // Screen-reader names and descriptions use a context of their own, looked up in the current
    // language; SetLanguage calls this, so they follow a language change.
    AccessibleNames::Apply(
        [this](const char* aSource) { return Tables().Text(mLanguage, "TfrmTeamBoardAccessible", aSource); },
        {
            {lblStatus, nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Team server"),
             QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Whether the firm's server is being read, and when it last was")},
            {TblOrders, nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Orders"),
             QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Each shared order: ordered, bought by all desks, remaining and average price")},
            {TblDesks, nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Desks"),
             QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Each desk: connected or not, where, and its last purchase today")},
            {TblPurchases, nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Purchases today"),
             QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Every desk's purchases of today, the newest last")},
            {PnlExport, "PnlExport", nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Saves today's purchases as a CSV file")},
            {pnlClose, "pnlClose", nullptr, QT_TRANSLATE_NOOP("TfrmTeamBoardAccessible", "Closes the team view")},
        });
}

// Four cases, in order: no feed (bad setting), reading, a fault after at least one read or before
// any, and still connecting. Example: a read succeeded at 10:15:02 and then the line dropped, so
// the text becomes "figures of 10:15:02, trying again:" followed by the fault. Only reading, or
// connecting with no fault yet, is white; every other case is red.
void TfrmTeamBoard::ShowStatus()
{
    // Shows "-" until the first read succeeds.
    const QString time = mLastRead.isValid() ? mLastRead.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("-");
    QString text;
    if (!mFeed) {
        text = Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "The team server cannot be read: %1")).arg(mProblem);
    } else if (mReading) {
        text = Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "Team connected: %1 as %2, read at %3"))
                   .arg(mDisplay, mLogin, time);
    } else if (!mProblem.isEmpty()) {
        // The figures on screen stay, and say how old they are.
        text = (mEverRead ? Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "Team disconnected - figures of %1, trying again: %2"))
                                .arg(time, mProblem)
                          : Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "Team disconnected - trying again: %1")).arg(mProblem));
    } else {
        text = Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "Connecting to the team server..."));
    }
    lblStatus->setText(text);
    lblStatus->setStyleSheet(QString::fromLatin1(mReading || (mFeed && mProblem.isEmpty()) ? OkSheet : ProblemSheet));
}

void TfrmTeamBoard::ShowFigures()
{
    ShowOrders();
    ShowDesks();
    ShowPurchases();
    // Nothing is cut: names and halls come in every length, the headings in three languages.
    for (QTableWidget* table : {TblOrders, TblDesks, TblPurchases})
        table->resizeColumnsToContents();
}

QString TfrmTeamBoard::UnitAmount(TWatchOrder::TUnit aUnit, std::int64_t aAmount) const
{
    switch (aUnit) {
    case TWatchOrder::TUnit::Kilograms: {
        // Kilogram amounts are tenths: 125 shows as "12.5 kg", while 120 shows as "12 kg" with no
        // decimal.
        const QString number = aAmount % 10 == 0 ? QString::number(aAmount / 10)
                                                 : QString::number(double(aAmount) / 10.0, 'f', 1);
        return Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 kg")).arg(number);
    }
    case TWatchOrder::TUnit::Lots:
        // Only exactly 1 takes the singular; 0 and larger counts take the plural.
        return (aAmount == 1 ? Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 lot"))
                             : Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 lots")))
            .arg(aAmount);
    // Boxes falls through to the shared text below, which also serves any value outside the three
    // cases.
    case TWatchOrder::TUnit::Boxes: break;
    }
    return (aAmount == 1 ? Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 box"))
                         : Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 boxes")))
        .arg(aAmount);
}

void TfrmTeamBoard::ShowOrders()
{
    const QList<TTeamBoardOrderRow> rows = mFigures.OrderRows();
    TblOrders->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const TTeamBoardOrderRow& order : rows) {
        QStringList what;
        // Parts that IsAnyCondition accepts are left out. Example: name "North", species "HKE", a
        // size it accepts and quality "E" give "North: HKE E", followed by " <= " and the limit
        // price when one is set.
        for (const QString& part : {order.Rule.Species, order.Rule.Size, order.Rule.Quality}) {
            if (!IsAnyCondition(part))
                what.append(part.trimmed());
        }
        QString name = order.Rule.Name.trimmed();
        // With no name, the parts stand alone, with no leading colon.
        if (!what.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(": ")) + what.join(QLatin1Char(' '));
        if (order.Rule.LimitPrice)
            name += QStringLiteral(" <= ") + PriceText(*order.Rule.LimitPrice);
        // An inactive order stays listed, but in gray.
        const QColor colour = order.Rule.Active ? QColor(Qt::white) : QColor(Qt::gray);
        SetCell(TblOrders, row, OrdOrder, name, false, colour);
        SetCell(TblOrders, row, OrdOrdered, UnitAmount(order.Unit, order.Ordered), true, colour);
        SetCell(TblOrders, row, OrdBought, UnitAmount(order.Unit, order.Bought), true, colour);
        // Two desks that bought the last boxes at once overfill it: shown, never hidden.
        if (order.Overfilled > 0)
            SetCell(TblOrders, row, OrdRemaining,
                    Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 over")).arg(UnitAmount(order.Unit, order.Overfilled)),
                    true, Qt::red);
        else
            SetCell(TblOrders, row, OrdRemaining, UnitAmount(order.Unit, order.Remaining), true,
                    order.Remaining == 0 ? QColor(Qt::yellow) : colour);
        // The average stays blank until the order has a positive average price.
        SetCell(TblOrders, row, OrdAverage, order.AveragePrice > 0 ? PriceText(order.AveragePrice) : QString(), true,
                colour);
        ++row;
    }
}

QString TfrmTeamBoard::PurchaseSummary(const TTeamPurchase& aPurchase) const
{
    const TSaleRecord& line = aPurchase.Line;
    // The four-string arg fills %1 to %4; the next two calls then fill the lowest markers left, %5
    // with the boxes and %6 with the price.
    return Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "%1 %2 %3 %4, %5 boxes at %6"))
        .arg(line.Time.toString(QStringLiteral("HH:mm:ss")), Decoded(line.Species), Decoded(line.Size),
             Decoded(line.Quality))
        .arg(line.Boxes)
        .arg(PriceText(line.Price));
}

void TfrmTeamBoard::ShowDesks()
{
    const QList<TTeamBoardDeskRow> rows = mFigures.DeskRows();
    TblDesks->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const TTeamBoardDeskRow& desk : rows) {
        // A desk's login is server text and is shown as it comes.
        SetCell(TblDesks, row, DskDesk, desk.Login);
        // Logged in without a session on the server: the desk was killed or lost its line, and
        // never logged out. It is not said to be connected.
        const bool connectedNow = desk.Online && desk.LineUp;
        QString connected = connectedNow  ? Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "yes, since %1"))
                            : desk.Online ? Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "line lost, logged in %1"))
                                          : Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "no, since %1"));
        // A login time from today shows only the clock time; an older one also shows its date.
        // Example: a desk logged in yesterday at 08:30 shows the date as well.
        const QString since = !desk.Since.isValid() ? QStringLiteral("-")
                              : desk.Since.date() == mFigures.Today()
                                  ? desk.Since.toString(QStringLiteral("HH:mm"))
                                  : desk.Since.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        // Without a valid time the text is a plain "no", whatever Online says; the colour below
        // still follows the flags.
        if (!desk.Since.isValid())
            connected = Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "no"));
        else
            connected = connected.arg(since);
        // Green when connected now, orange when logged in with the line lost, and red otherwise.
        const QColor colour = connectedNow ? QColor(0, 220, 0) : desk.Online ? QColor(255, 165, 0) : QColor(Qt::red);
        SetCell(TblDesks, row, DskConnected, connected, false, colour);
        SetCell(TblDesks, row, DskPlace, desk.Place);
        SetCell(TblDesks, row, DskLastPurchase, desk.LastPurchase ? PurchaseSummary(*desk.LastPurchase) : QString());
        ++row;
    }
}

void TfrmTeamBoard::ShowPurchases()
{
    const QList<TTeamPurchase> purchases = mFigures.TodayPurchases();
    // Read before the row count changes, because new rows move the maximum; an empty table has
    // value and maximum both 0, so it counts as at the end.
    const bool atEnd = TblPurchases->verticalScrollBar() == nullptr
                       || TblPurchases->verticalScrollBar()->value() == TblPurchases->verticalScrollBar()->maximum();
    TblPurchases->setRowCount(static_cast<int>(purchases.size()));
    int row = 0;
    for (const TTeamPurchase& purchase : purchases) {
        const TSaleRecord& line = purchase.Line;
        SetCell(TblPurchases, row, PurTime, line.Time.toString(QStringLiteral("HH:mm:ss")));
        SetCell(TblPurchases, row, PurDesk, purchase.DeskLogin);
        SetCell(TblPurchases, row, PurHall, Decoded(line.AuctionName));
        SetCell(TblPurchases, row, PurReference, Decoded(line.Reference));
        SetCell(TblPurchases, row, PurVessel, Decoded(line.Vessel));
        SetCell(TblPurchases, row, PurSpecies, Decoded(line.Species));
        SetCell(TblPurchases, row, PurSize, Decoded(line.Size));
        SetCell(TblPurchases, row, PurQuality, Decoded(line.Quality));
        SetCell(TblPurchases, row, PurBoxes, QString::number(line.Boxes), true);
        SetCell(TblPurchases, row, PurKilograms,
                FormatPurchaseAmount(static_cast<double>(line.WeightTenths) / 10.0).trimmed(), true);
        SetCell(TblPurchases, row, PurPrice, PriceText(line.Price), true);
        ++row;
    }
    // The newest purchase stays in sight unless the office scrolled back.
    if (atEnd)
        TblPurchases->scrollToBottom();
}

QByteArray TfrmTeamBoard::ExportText() const
{
    // The same purchases, in the same order, that the purchases table shows.
    return TeamBoardExportText(mFigures.TodayPurchases());
}

void TfrmTeamBoard::ExportTo(const QString& aPath) const
{
    WriteFileAtomically(aPath, ExportText());
}

void TfrmTeamBoard::PnlExportClick()
{
    const QDate today = mFigures.Today();
    // The file name is built from the lowercased window title, with today as both the first and
    // the last day, and a fixed marker.
    const QString name = CsvExportFileName(windowTitle().toLower(), today, today, QStringLiteral("--TODOS--"));
    const QString path = AskCsvExportPath(this, Text(ExportDialogTitle), Text(ExportFileType), name);
    // A cancelled dialog gives an empty path, and nothing is written.
    if (path.isEmpty())
        return;
    // Read once, so the text written and the count reported come from the same list.
    const QList<TTeamPurchase> purchases = mFigures.TodayPurchases();
    WriteCsvExport(this, mLanguage, windowTitle(), path, TeamBoardExportText(purchases), static_cast<int>(purchases.size()),
                   Text(QT_TRANSLATE_NOOP("TfrmTeamBoard", "The export could not be written.")));
}
