/*
 * Shows one buyer's purchase file as a modal, frameless dialog, filtered by a day range, hall,
 * species and vessel, with the rows it holds printable and exportable as CSV. The constructor
 * builds every control and sets their texts once through ApplyLanguage. The first showEvent runs
 * FormShow, which reads the auction list, sets the default range and loads the list with its
 * species and vessel choices. Select reloads with the current filters and keeps the choices, and
 * Print and Export use only the rows loaded last. KeepPlace, called from event and eventFilter,
 * keeps Qt's idea of the window's screen place true so that pop-ups open beside their fields.
 */
#include "transactionsoverviewwindow.h"
#include "accessiblenames.h"

#include "atomicfile.h"
#include "datafolder.h"
#include "exportdialog.h"
#include "plaintext.h"
#include "purchasefile.h"
#include "purchaseslanguage.h"
#include "qreptransactions.h"
#include "clockengine.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <QFile>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

// File errors met while reading the auction list or the purchase file are logged as warnings under
// this category, and loading goes on.
Q_LOGGING_CATEGORY(lcPurchaseHistory, "quaydesk.purchases")

constexpr char OverviewContext[] = "TfrmTransactionsOverview";

// Entry i becomes the heading of column i in ApplyLanguage, so the order must follow
// PurchaseColumn's numbering. QT_TRANSLATE_NOOP only marks each string for the translation tools;
// Text translates it when it is shown.
constexpr std::array<const char*, PurchaseColumn::Count> OverviewHeadingTexts = {
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "LOT"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "VESSEL"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "SPECIES"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "S"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "Q"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "PRESENTATION"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "BOXES"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "KG"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "PRICE/KG"),
    QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "TOTAL PRICE"),
};

// The save dialog's title and file type, in the window's language.
constexpr char ExportDialogTitle[] = QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "Save Transactions");
constexpr char ExportFileType[] = QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "CSV file");

// The filter bar's captions; the constructor gives each one its text and its buddy.
QLabel* FilterLabel(QWidget* aParent)
{
    auto* label = PlainText::NewLabel(aParent);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 13px; font-weight: bold;"));
    return label;
}

// The choices with "--TODOS--" (in aLanguage) first and selected.
void FillChoices(QComboBox* aBox, const QStringList& aChoices, int aLanguage)
{
    // Clearing first keeps a reload from adding the choices a second time.
    aBox->clear();
    aBox->addItem(PurchasesLanguage::Text(aLanguage, OverviewContext, TfrmTransactionsOverview::AllItems));
    aBox->addItems(aChoices);
    // Index 0 is the "all" item, which FilterText reads as no filter, so each refill also drops
    // any earlier choice.
    aBox->setCurrentIndex(0);
}

// The text a drop-down list filters by; empty for "--TODOS--" (always the first item, whatever
// the language calls it) or nothing chosen.
QString FilterText(const QComboBox* aBox)
{
    return aBox->currentIndex() > 0 ? aBox->currentText() : QString();
}

} // namespace

// AuctionsFile starts from the default data folder; ShowHistory replaces it and sets
// TransactionsFile before the window is shown.
TfrmTransactionsOverview::TfrmTransactionsOverview(int aLanguage, QWidget* aParent)
    : QDialog(aParent, Qt::Dialog | Qt::FramelessWindowHint)
    , AuctionsFile(DataFolderPath() + QLatin1String(DataFile::AuctionList))
    , mLanguage(PurchasesLanguage::Normalised(aLanguage))
{
    setObjectName(QStringLiteral("frmTransactionsOverview"));
    // The layouts fit inside this fixed size. This is why long texts in the status line wrap
    // instead of widening the window.
    setFixedSize(945, 675);
    // The calendars and the save dialog name months and days in the buyer's language.
    setLocale(PurchasesLanguage::Locale(mLanguage));
    setStyleSheet(QStringLiteral("QDialog#frmTransactionsOverview { background-color: white; }"
                                 "QFrame#pnlInner { background-color: black; border: 2px solid yellow; }"
                                 "QComboBox, QDateEdit { background-color: white; color: black; font-size: 13px; }")
                  + PurchasesLook::ButtonSheet());

    // The black inner frame with its yellow border sits 6 pixels inside the dialog's white
    // background, so a white rim shows around it.
    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("pnlInner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(inner);

    lblTitle = PlainText::NewLabel(inner);
    lblTitle->setStyleSheet(QStringLiteral("color: yellow; font-size: 20px; font-weight: bold; border: none;"));

    pnlFilter = new QFrame(inner);
    pnlFilter->setStyleSheet(QStringLiteral("QFrame { border: none; }"));
    pnlFilter->installEventFilter(this); // a click on the bar itself selects, as the button does
    DteFrom = new QDateEdit(pnlFilter);
    DteTil = new QDateEdit(pnlFilter);
    for (QDateEdit* picker : {DteFrom, DteTil}) {
        picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        picker->setCalendarPopup(true);
        picker->installEventFilter(this); // its pop-up opens where Qt thinks the window is
    }
    CmbAuction = new QComboBox(pnlFilter);
    CmbSpecie = new QComboBox(pnlFilter);
    cmbBoat = new QComboBox(pnlFilter);
    for (QComboBox* box : {CmbAuction, CmbSpecie, cmbBoat}) {
        box->setEditable(false); // only its own items
        // The choices share their row: a hall's or a vessel's full name stays readable.
        box->setMinimumWidth(116);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->view()->setMinimumWidth(220); // long names stay readable when the list opens
        box->installEventFilter(this);
    }
    PnlSelect = new QPushButton(pnlFilter);

    // Two rows: the date range and the hall, then species, vessel and the button that applies
    // them all.
    auto* filterLayout = new QVBoxLayout(pnlFilter);
    filterLayout->setContentsMargins(0, 4, 0, 4);
    filterLayout->setSpacing(6);
    auto* dateRow = new QHBoxLayout;
    auto* choiceRow = new QHBoxLayout;
    for (QHBoxLayout* row : {dateRow, choiceRow}) {
        row->setSpacing(4);
        filterLayout->addLayout(row);
    }
    // Caption, control and row for each filter. The array's order is the order, left to right, in
    // which they appear across the two rows.
    const std::array<std::tuple<const char*, QWidget*, QHBoxLayout*>, 5> filters = {{
        {QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "DATE"), DteFrom, dateRow},
        {QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "UNTIL"), DteTil, dateRow},
        {QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "AUCTION"), CmbAuction, dateRow},
        {QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "SPECIES"), CmbSpecie, choiceRow},
        {QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "VESSEL"), cmbBoat, choiceRow},
    }};
    for (const auto& [caption, control, row] : filters) {
        QLabel* label = FilterLabel(pnlFilter);
        // The captions are translated once, here, because the window's language is fixed when it
        // is constructed.
        label->setText(Text(caption));
        label->setBuddy(control); // a screen reader names a combo box after its label
        row->addWidget(label);
        // The date pickers keep their natural width (stretch 0), and the three drop-down lists
        // share the space left over equally (stretch 1).
        row->addWidget(control, control == DteFrom || control == DteTil ? 0 : 1);
        row->addSpacing(4);
    }
    // Added after the loop, so the Select button ends the second row.
    choiceRow->addWidget(PnlSelect);

    lvTransactions = new TPurchaseListView(inner);
    Headings = new TPurchaseHeadings(*lvTransactions, inner);

    lblStatus = PlainText::NewLabel(inner);
    lblStatus->setStyleSheet(QStringLiteral("color: red; font-size: 13px; font-weight: bold; border: none;"));
    // Wrapping lets a long file error, which carries the system's text, break into lines within
    // the fixed width.
    lblStatus->setWordWrap(true);
    PnlPrint = new QPushButton(inner);
    PnlExport = new QPushButton(inner);
    pnlClose = new QPushButton(inner);
    auto* buttons = new QHBoxLayout;
    // The status line takes stretch 1, so the three buttons are pushed to the right.
    buttons->addWidget(lblStatus, 1);
    for (QPushButton* button : {PnlPrint, PnlExport, pnlClose}) {
        button->setMinimumSize(110, 30);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lblTitle);
    layout->addWidget(pnlFilter);
    layout->addSpacing(6);
    layout->addWidget(Headings);
    // The list takes all the height the other rows leave.
    layout->addWidget(lvTransactions, 1);
    layout->addLayout(buttons);

    // The Select button only reloads the list with the current filters, through pnlSaveClick.
    connect(PnlSelect, &QPushButton::clicked, this, &TfrmTransactionsOverview::pnlSaveClick);
    connect(PnlPrint, &QPushButton::clicked, this, &TfrmTransactionsOverview::PnlPrintClick);
    connect(PnlExport, &QPushButton::clicked, this, &TfrmTransactionsOverview::PnlExportClick);
    connect(pnlClose, &QPushButton::clicked, this, &TfrmTransactionsOverview::pnlCloseClick);
    // Called last, because it sets the text of controls created above and names them for screen
    // readers.
    ApplyLanguage();
}

TfrmTransactionsOverview::~TfrmTransactionsOverview() = default;

bool TfrmTransactionsOverview::ShowHistory(TClockEngine& aEngine, QWidget* aParent)
{
    // The && stops at a logged-out engine, so its data folder and login are never read then and
    // the answer is false.
    return aEngine.IsLoggedIn() && ShowHistory(aEngine.DataFolder(), aEngine.LoginID(), aEngine.Language(), aParent);
}

bool TfrmTransactionsOverview::ShowHistory(const QString& aDataFolder, const QByteArray& aLoginID, int aLanguage,
                                           QWidget* aParent)
{
    QString purchases;
    // Only EInvalidLoginID is caught here: a login that cannot name a purchase folder gives false
    // and no window, and any other exception reaches the caller.
    try {
        purchases = TPurchaseFile(aDataFolder, aLoginID).FilePath();
    } catch (const EInvalidLoginID& error) {
        qCWarning(lcPurchaseHistory) << "No purchase history:" << error.what();
        return false;
    }
    // The window lives on the stack: exec blocks until it closes, and it is destroyed when this
    // returns. The answer is true even when the file holds no purchases.
    TfrmTransactionsOverview window(aLanguage, aParent);
    window.TransactionsFile = purchases;
    window.AuctionsFile = aDataFolder + QLatin1String(DataFile::AuctionList);
    window.exec();
    return true;
}

QString TfrmTransactionsOverview::Text(const char* aSource) const
{
    // Every window string is translated under the one OverviewContext in the window's language, so
    // its strings must be marked with that same context.
    return PurchasesLanguage::Text(mLanguage, OverviewContext, aSource);
}

void TfrmTransactionsOverview::ApplyLanguage()
{
    lblTitle->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "PURCHASES")));
    for (int column = 0; column < PurchaseColumn::Count; ++column)
        Headings->Heading(column)->setText(Text(OverviewHeadingTexts[static_cast<std::size_t>(column)]));
    PnlSelect->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "SELECT")));
    PnlPrint->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "PRINT")));
    PnlExport->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "EXPORT")));
    pnlClose->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "CLOSE")));
    // Runs after the texts are set, so the screen-reader names follow the same language.
    NameControls();
}

void TfrmTransactionsOverview::NameControls()
{
    // The accessible strings use their own context. The lambda translates each of them in the
    // window's language, and so do the texts above.
    AccessibleNames::Apply(
        [this](const char* aSource) { return PurchasesLanguage::Text(mLanguage, "TfrmTransactionsOverviewAccessible", aSource); },
        {
            {DteFrom, "DteFrom", QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "From"),
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "The first day of the purchases shown")},
            {DteTil, "DteTil", QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Until"),
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "The last day of the purchases shown")},
            {CmbAuction, "CmbAuction", nullptr,
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Shows the purchases of one hall, or of all")},
            {CmbSpecie, "CmbSpecie", nullptr,
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Shows the purchases of one species, or of all")},
            {cmbBoat, "cmbBoat", nullptr,
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Shows the purchases from one vessel, or from all")},
            {PnlSelect, "PnlSelect", nullptr,
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Shows the purchases that match the choices")},
            {lvTransactions, "lvTransactions", QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Purchases"),
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "The purchases that match the choices")},
            {PnlPrint, "PnlPrint", nullptr, QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Prints the purchases shown")},
            {PnlExport, "PnlExport", nullptr,
             QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Saves the purchases shown as a CSV file")},
            {pnlClose, "pnlClose", nullptr, QT_TRANSLATE_NOOP("TfrmTransactionsOverviewAccessible", "Closes the history")},
        });
}

void TfrmTransactionsOverview::showEvent(QShowEvent* aEvent)
{
    // The base handler runs first. A repeated show, for example after the window was minimised,
    // returns at the guard, so the dates and filters the buyer set are not reset.
    QDialog::showEvent(aEvent);
    if (mShown)
        return;
    mShown = true;
    // QDialog has already centred the window over its owner. Moving a frameless window here,
    // while it is being mapped, left Qt's idea of its place at the screen's corner under a window
    // manager, and every pop-up (calendar, choice list) opened that far off its field.
    FormShow();
}

// Under a window manager Qt may keep a borderless window's place at the screen's corner after
// mapping it, while the window stands where it was put; every pop-up (calendar, choice list)
// then opened that far off its field. The window's own place, once it is active, and the
// screen place a click reports are true: Qt's is set to them before a pop-up can open.
void TfrmTransactionsOverview::KeepPlace(QPoint aScreenOrigin)
{
    // The handle can be null before the native window exists. setPosition is called only when the
    // place differs, so a correct place is left alone.
    QWindow* handle = windowHandle();
    if (handle && handle->position() != aScreenOrigin)
        handle->setPosition(aScreenOrigin);
}

bool TfrmTransactionsOverview::event(QEvent* aEvent)
{
    // Activation brings the window's own place. It is taken as the true place before any click can
    // open a pop-up.
    if (aEvent->type() == QEvent::WindowActivate)
        KeepPlace(pos());
    return QDialog::event(aEvent);
}

bool TfrmTransactionsOverview::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A press comes before the pop-up it opens. The click's screen point minus its point within
    // the window is the window's screen origin: a click at screen (500, 300) that lies at (120,
    // 80) in the window gives (380, 220).
    if (aEvent->type() == QEvent::MouseButtonPress && aWatched->isWidgetType()) {
        const auto* click = static_cast<QMouseEvent*>(aEvent);
        const QPoint inWindow = static_cast<QWidget*>(aWatched)->mapTo(this, click->position().toPoint());
        KeepPlace(click->globalPosition().toPoint() - inWindow);
    }
    // A release the filter bar receives reloads the list as Select does. It is consumed, so
    // nothing else handles it.
    if (aWatched == pnlFilter && aEvent->type() == QEvent::MouseButtonRelease) {
        pnlSaveClick();
        return true;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TfrmTransactionsOverview::FormShow()
{
    ReadAuctions();
    // A valid Today (set by tests) replaces the real date.
    const QDate today = Today.isValid() ? Today : QDate::currentDate();
    // With DefaultRangeDays 30 the range covers 31 whole days, since both the first and the last
    // day are included.
    DteFrom->setDate(today.addDays(-DefaultRangeDays));
    DteTil->setDate(today);
    // true also fills the species and vessel choices from the purchase file.
    LoadList(true);
}

void TfrmTransactionsOverview::ReadAuctions()
{
    // Every description is emptied first, so one from an earlier read cannot stay. Index 0 stays
    // unused, because clock numbers start at 1.
    AuctionDescriptions.fill(QString());
    QStringList auctions;
    // Without the auction list the purchases still load; only the auction choice is lost.
    if (QFile::exists(AuctionsFile)) {
        try {
            const TAuctionList list = TAuctionList::Parse(ReadWholeFile(AuctionsFile));
            // Runs from 1 to AuctionEntryCount inclusive, which is why the array has one extra
            // slot. Descriptions are decoded from Windows-1252. Empty ones are kept in the array
            // but not offered as choices.
            for (int entry = 1; entry <= AuctionEntryCount; ++entry) {
                AuctionDescriptions[static_cast<std::size_t>(entry)] = DecodeWindows1252(list.Description(entry));
                if (!list.Description(entry).isEmpty())
                    auctions.append(AuctionDescriptions[static_cast<std::size_t>(entry)]);
            }
        } catch (const EFileError& error) {
            qCWarning(lcPurchaseHistory) << "Auction list not read:" << error.what();
        }
    }
    // The hall choices are sorted, with "all" first and selected.
    FillChoices(CmbAuction, SortedChoices(auctions), mLanguage);
}

TPurchaseFilter TfrmTransactionsOverview::CurrentFilter() const
{
    TPurchaseFilter filter;
    // From starts at 00:00:00 on the first day and Til ends at 23:59:59 on the last, so both days
    // are counted whole.
    filter.From = PurchaseTimeKey(DteFrom->date(), 0, 0, 0);
    filter.Til = PurchaseTimeKey(DteTil->date(), 23, 59, 59);
    filter.Auction = FilterText(CmbAuction);
    filter.Species = FilterText(CmbSpecie);
    filter.Vessel = FilterText(cmbBoat);
    // The filter also gets the hall descriptions read from the auction list, next to the chosen
    // hall's name.
    filter.AuctionDescriptions = AuctionDescriptions;
    return filter;
}

void TfrmTransactionsOverview::LoadList(bool aFillLists)
{
    // The list, status line and count are cleared first, so a failed read never leaves old rows or
    // an old message on screen.
    lvTransactions->Model().Clear();
    lblStatus->clear();
    mSkippedLines = 0;

    QByteArray contents;
    try {
        contents = ReadWholeFile(TransactionsFile); // a missing file reads as no purchases
    } catch (const EFileError& error) {
        qCWarning(lcPurchaseHistory) << "Purchase file not read:" << error.what();
        // The translated message plus the system's error text. Loading goes on with empty
        // contents, so the list is left empty and, on a first load, so are the species and vessel
        // choices.
        lblStatus->setText(Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "The purchase file cannot be read."))
                           + QLatin1Char(' ') + QString::fromLocal8Bit(error.what()));
    }

    // The filter is applied while the file is parsed; aFillLists also asks for the species and
    // vessel lists.
    TPurchaseHistory history = LoadPurchaseHistory(contents, CurrentFilter(), aFillLists);
    lvTransactions->Model().SetRows(std::move(history.Rows));
    // After each reload the first row is in view.
    lvTransactions->scrollToTop();
    if (aFillLists) {
        FillChoices(CmbSpecie, history.Species, mLanguage);
        FillChoices(cmbBoat, history.Vessels, mLanguage);
    }
    mSkippedLines = history.SkippedLines;
    if (mSkippedLines > 0) {
        // %1 becomes the number of lines left out, for example "3 line(s) … not listed".
        lblStatus->setText(
            Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview",
                                   "%1 line(s) of the purchase file could not be read and are not listed."))
                .arg(mSkippedLines));
    }
}

void TfrmTransactionsOverview::pnlSaveClick()
{
    // false keeps the species and vessel choices, so the choices the buyer made stay selected.
    LoadList(false);
}

QByteArray TfrmTransactionsOverview::ExportText() const
{
    // The rows come from the last load, not from the filter controls; a filter changed without
    // pressing Select is not exported.
    return PurchaseExportText(lvTransactions->Model().Rows());
}

void TfrmTransactionsOverview::ExportTo(const QString& aPath) const
{
    // Replaces any file at aPath. An EFileError from the write reaches the caller.
    WriteFileAtomically(aPath, ExportText());
}

void TfrmTransactionsOverview::PnlExportClick()
{
    const QString path = AskCsvExportPath(this, Text(ExportDialogTitle), Text(ExportFileType), ExportFileName());
    // An empty path means the buyer cancelled the save dialog, and nothing is written.
    if (path.isEmpty())
        return;
    // Along with the path and text, WriteCsvExport gets the title, the number of rows and a
    // translated message for a failed write.
    WriteCsvExport(this, mLanguage, lblTitle->text(), path, ExportText(),
                   static_cast<int>(lvTransactions->Model().Rows().size()),
                   Text(QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "The export could not be written.")));
}

QString TfrmTransactionsOverview::ExportFileName() const
{
    // Built from the lowercase title, the two dates and the hall's text. When no hall is chosen
    // that text is the translated "all" item.
    return CsvExportFileName(lblTitle->text().toLower(), DteFrom->date(), DteTil->date(), CmbAuction->currentText());
}

std::unique_ptr<TFrmQRepTransactions> TfrmTransactionsOverview::CreateReport() const
{
    auto report = std::make_unique<TFrmQRepTransactions>(mLanguage);
    // Rows go into the report in list order, top row first.
    for (const TPurchaseRow& row : lvTransactions->Model().Rows())
        report->AppendRow(row);
    return report;
}

void TfrmTransactionsOverview::PnlPrintClick()
{
    // The report is a temporary, freed once Preview returns.
    CreateReport()->Preview(this);
}

void TfrmTransactionsOverview::pnlCloseClick()
{
    // Closing the modal window ends exec in ShowHistory.
    close();
}
