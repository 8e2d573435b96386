/*
 * A non-modal dialog that reads the market store read-only and shows grouped sales for a date
 * range and auction, a price chart of the current row, and a CSV export. On first show FormShow
 * sets both dates to today, fills the auction list and loads the table. LoadTable resets the model
 * and sets a current row, whose currentRowChanged signal draws the chart through ShowChart. The
 * store is opened on demand by OpenStore and kept once open; read faults and the empty-market
 * notice go to lblStatus. SetLanguage retexts every visible string and can run at any time after
 * construction.
 */
#include "marketwindow.h"

#include "accessiblenames.h"
#include "atomicfile.h"
#include "exportdialog.h"
#include "marketlanguage.h"
#include "marketstore.h"
#include "plaintext.h"
#include "purchaserows.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The category under which read faults are logged, untranslated.
Q_LOGGING_CATEGORY(lcMarketWindow, "quay.ui.market")

constexpr char MarketContext[] = "TfrmMarket";

// One heading per column, in MarketColumn order; SetLanguage pairs them with columns by position,
// so the order must follow the column indexes.
constexpr std::array<const char*, MarketColumn::Count> MarketHeadingTexts = {
    QT_TRANSLATE_NOOP("TfrmMarket", "SPECIES"),  QT_TRANSLATE_NOOP("TfrmMarket", "SIZE"),
    QT_TRANSLATE_NOOP("TfrmMarket", "QUALITY"),  QT_TRANSLATE_NOOP("TfrmMarket", "SALES"),
    QT_TRANSLATE_NOOP("TfrmMarket", "BOXES"),    QT_TRANSLATE_NOOP("TfrmMarket", "KG"),
    QT_TRANSLATE_NOOP("TfrmMarket", "LOWEST/KG"), QT_TRANSLATE_NOOP("TfrmMarket", "AVERAGE/KG"),
    QT_TRANSLATE_NOOP("TfrmMarket", "HIGHEST/KG"), QT_TRANSLATE_NOOP("TfrmMarket", "OWN BOXES"),
    QT_TRANSLATE_NOOP("TfrmMarket", "OWN KG"),
};

// The designed pixel width of each column; SetLanguage only ever widens a column beyond this,
// never narrows it.
constexpr std::array<int, MarketColumn::Count> ColumnWidths = {118, 66, 76, 60, 60, 80, 82, 78, 84, 100, 86};

// The save dialog's title and file type, in the window's language, as the history's.
constexpr char ExportDialogTitle[] = QT_TRANSLATE_NOOP("TfrmMarket", "Save Market");
// Both texts are kept untranslated here and passed through Text when the export runs, so they
// follow the window's current language.
constexpr char ExportFileType[] = QT_TRANSLATE_NOOP("TfrmMarket", "CSV file");

// The selectors name the object names set in the constructor, "frmMarket" and "TblGroups";
// renaming either drops its styling.
constexpr char Sheet[] = R"(
QDialog#frmMarket { background-color: black; border: 2px solid yellow; }
QComboBox, QDateEdit { background-color: white; color: black; font-size: 13px; }
QTableView#TblGroups {
    background-color: black; color: white; gridline-color: rgb(60, 60, 60);
    border: 1px solid rgb(162, 162, 0); font-size: 13px;
    selection-background-color: yellow; selection-color: black;
}
QPushButton { font-size: 14px; padding: 2px 8px; }
)";

} // namespace

TfrmMarket::TfrmMarket(QString aMarketFile, int aLanguage, QWidget* aParent)
    : QDialog(aParent)
    , mMarketFile(std::move(aMarketFile))
    , mLanguage(MarketLanguage::Normalised(aLanguage))
{
    // Matches the QDialog#frmMarket selector of the style sheet.
    setObjectName(QStringLiteral("frmMarket"));
    // Non-modal, so the clocks stay usable while the market is open.
    setModal(false);
    resize(960, 700);
    setStyleSheet(QString::fromLatin1(Sheet));

    lblTitle = PlainText::NewLabel(this);
    lblTitle->setStyleSheet(QStringLiteral("color: yellow; font-size: 20px; font-weight: bold;"));

    DteFrom = new QDateEdit(this);
    DteTil = new QDateEdit(this);
    for (QDateEdit* picker : {DteFrom, DteTil}) {
        picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        picker->setCalendarPopup(true);
    }
    CmbAuction = new QComboBox(this);
    CmbAuction->setEditable(false);
    CmbAuction->setMinimumWidth(180);
    PnlSelect = new QPushButton(this);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(4);
    // Each caption is kept as its untranslated source next to its label in mCaptions, so
    // SetLanguage can retext the labels later.
    const std::array<std::pair<const char*, QWidget*>, 3> captions = {{
        {QT_TRANSLATE_NOOP("TfrmMarket", "DATE"), DteFrom},
        {QT_TRANSLATE_NOOP("TfrmMarket", "UNTIL"), DteTil},
        {QT_TRANSLATE_NOOP("TfrmMarket", "AUCTION"), CmbAuction},
    }};
    for (const auto& [caption, control] : captions) {
        auto* label = PlainText::NewLabel(this);
        label->setStyleSheet(QStringLiteral("color: white; font-size: 13px; font-weight: bold;"));
        label->setBuddy(control); // a screen reader names a combo box after its label
        mCaptions.append({label, caption});
        filters->addWidget(label);
        filters->addWidget(control);
        filters->addSpacing(8);
    }
    filters->addStretch();
    filters->addWidget(PnlSelect);

    Groups = new TMarketTableModel(this);
    TblGroups = new QTableView(this);
    TblGroups->setObjectName(QStringLiteral("TblGroups"));
    TblGroups->setModel(Groups);
    TblGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    TblGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblGroups->setWordWrap(false);
    TblGroups->verticalHeader()->hide();
    TblGroups->verticalHeader()->setDefaultSectionSize(20);
    TblGroups->horizontalHeader()->setStretchLastSection(true);
    TblGroups->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < MarketColumn::Count; ++column)
        TblGroups->setColumnWidth(column, ColumnWidths[static_cast<std::size_t>(column)]);
    // This must come after setModel, which gives the view a new selection model. Any change of the
    // current row, by keys, mouse or LoadTable's setCurrentIndex, redraws the chart; an invalid
    // index draws the empty chart.
    connect(TblGroups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aCurrent) { ShowChart(aCurrent.isValid() ? aCurrent.row() : -1); });

    Chart = new TMarketChart(this);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(TblGroups);
    split->addWidget(Chart);
    split->setChildrenCollapsible(false);
    // The table starts at 260 pixels and the chart at 340, and neither can be collapsed to
    // nothing.
    split->setSizes({260, 340});

    lblStatus = PlainText::NewLabel(this);
    lblStatus->setStyleSheet(QStringLiteral("color: red; font-size: 13px; font-weight: bold;"));
    lblStatus->setWordWrap(true);
    PnlExport = new QPushButton(this);
    pnlClose = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    // The status label takes the spare width, which pushes the two buttons to the right.
    buttons->addWidget(lblStatus, 1);
    for (QPushButton* button : {PnlExport, pnlClose}) {
        button->setMinimumSize(110, 30);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(lblTitle);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // A new selection also offers auctions that sold for the first time since the window opened.
    connect(PnlSelect, &QPushButton::clicked, this, [this] {
        // The auctions are refilled first because CurrentRange, called by LoadTable, maps the
        // combo box index through mAuctionNames.
        FillAuctions();
        LoadTable();
    });
    connect(PnlExport, &QPushButton::clicked, this, &TfrmMarket::PnlExportClick);
    connect(pnlClose, &QPushButton::clicked, this, &QDialog::close);
    // Every caption, heading and button text is set only here; until this call they are blank.
    SetLanguage(mLanguage);
}

TfrmMarket::~TfrmMarket() = default;

// Looks up aSource under the "TfrmMarket" context in the window's current language.
QString TfrmMarket::Text(const char* aSource) const
{
    return MarketLanguage::Text(mLanguage, MarketContext, aSource);
}

void TfrmMarket::SetLanguage(int aLanguage)
{
    mLanguage = MarketLanguage::Normalised(aLanguage);
    setWindowTitle(Text(QT_TRANSLATE_NOOP("TfrmMarket", "Market")));
    lblTitle->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "MARKET")));
    for (const auto& [label, caption] : std::as_const(mCaptions))
        label->setText(Text(caption));
    QStringList headings;
    for (const char* heading : MarketHeadingTexts)
        headings.append(Text(heading));
    // The headings go to the model before the widths below, so the header's size hints measure the
    // new texts.
    Groups->SetHeadings(headings);
    // No heading is cut: a column grows to its heading in the buyer's language, in the font and
    // padding the style sheet gives the headings.
    QHeaderView* header = TblGroups->horizontalHeader();
    // Polishing first applies the style sheet's font and padding, without which sectionSizeHint
    // would measure the default font. Example: the size column is designed at 66; a heading
    // needing 90 makes it 90, one needing 50 leaves it at 66.
    header->ensurePolished();
    for (int column = 0; column < MarketColumn::Count; ++column) {
        const int designed = ColumnWidths[static_cast<std::size_t>(column)];
        TblGroups->setColumnWidth(column, std::max(designed, header->sectionSizeHint(column)));
    }
    Chart->SetSeriesNames(Text(QT_TRANSLATE_NOOP("TfrmMarket", "Sales")),
                          Text(QT_TRANSLATE_NOOP("TfrmMarket", "Own purchases")));
    PnlSelect->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "SELECT")));
    PnlExport->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "EXPORT")));
    pnlClose->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "CLOSE")));
    // Only item 0, the all-auctions entry, is translated; auction names are data and stay as
    // stored.
    if (CmbAuction->count() > 0)
        CmbAuction->setItemText(0, Text(AllItems));
    NameControls();
    // Before the first show no chart is drawn; afterwards the current row's chart is drawn again
    // so its title uses the new language.
    if (mShown)
        ShowChart(TblGroups->currentIndex().isValid() ? TblGroups->currentIndex().row() : -1);
}

void TfrmMarket::NameControls()
{
    AccessibleNames::Apply(
        [this](const char* aSource) { return MarketLanguage::Text(mLanguage, "TfrmMarketAccessible", aSource); },
        {
            {DteFrom, "DteFrom", QT_TRANSLATE_NOOP("TfrmMarketAccessible", "From"),
             QT_TRANSLATE_NOOP("TfrmMarketAccessible", "The first day of the sales counted")},
            {DteTil, "DteTil", QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Until"),
             QT_TRANSLATE_NOOP("TfrmMarketAccessible", "The last day of the sales counted")},
            {CmbAuction, "CmbAuction", nullptr,
             QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Counts the sales of one hall, or of all")},
            {PnlSelect, "PnlSelect", nullptr, QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Counts the sales of the days and hall chosen")},
            {TblGroups, nullptr, QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Sales by species"),
             QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Sales by species, size and quality; a row chosen shows its prices in the chart")},
            {Chart, "Chart", QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Price chart"),
             QT_TRANSLATE_NOOP("TfrmMarketAccessible", "The prices per kilogram of the chosen row over time")},
            {PnlExport, "PnlExport", nullptr, QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Saves the table as a CSV file")},
            {pnlClose, "pnlClose", nullptr, QT_TRANSLATE_NOOP("TfrmMarketAccessible", "Closes the market")},
        });
}

void TfrmMarket::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    // showEvent runs on every show; FormShow runs only the first time, so reopening keeps the
    // dates and auction the buyer chose.
    if (mShown)
        return;
    mShown = true;
    // Centred on the owner's top-level window frame, not on the direct parent widget.
    if (QWidget* owner = parentWidget())
        move(owner->window()->frameGeometry().center() - rect().center());
    FormShow();
    TblGroups->setFocus(); // the arrow keys walk the rows and their charts
}

void TfrmMarket::FormShow()
{
    // Set here as well, so a direct call before the window is shown makes SetLanguage redraw the
    // chart, and the later showEvent then returns early, skipping centring, FormShow and focus.
    mShown = true;
    // A valid Today replaces the system date.
    const QDate today = Today.isValid() ? Today : QDate::currentDate();
    DteFrom->setDate(today);
    DteTil->setDate(today);
    FillAuctions();
    LoadTable();
}

bool TfrmMarket::OpenStore()
{
    // Once a store has opened it is reused; a failed open leaves mStore as it was, so the next
    // call tries again.
    if (mStore && mStore->IsOpen())
        return true;
    // Until the first sale is recorded there is no file: that is an empty market, not a fault.
    if (!QFile::exists(mMarketFile)) {
        // Callers treat false as nothing to show: FillAuctions offers only the all-auctions entry
        // and LoadTable loads no rows.
        lblStatus->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "No sales recorded yet.")));
        return false;
    }
    // The store is kept in mStore only after Open succeeds, so a store that failed to open is
    // never used.
    auto store = std::make_unique<TMarketStore>(mMarketFile);
    try {
        store->Open(TMarketStore::TMode::ReadOnly);
    } catch (const std::exception& error) {
        ShowFault(QT_TRANSLATE_NOOP("TfrmMarket", "The market history cannot be read."), error);
        return false;
    }
    mStore = std::move(store);
    return true;
}

void TfrmMarket::ShowFault(const char* aWhat, const std::exception& aError)
{
    qCWarning(lcMarketWindow) << aWhat << aError.what();
    // The status line shows the translated message plus the exception text decoded from the local
    // 8-bit encoding; the log gets the untranslated message.
    lblStatus->setText(Text(aWhat) + QLatin1Char(' ') + QString::fromLocal8Bit(aError.what()));
}

void TfrmMarket::FillAuctions()
{
    // The choice is remembered by name rather than index, because the refilled list may order or
    // number the auctions differently. Combo index i above 0 stands for mAuctionNames[i - 1].
    const QByteArray chosen = CmbAuction->currentIndex() > 0 ? mAuctionNames.value(CmbAuction->currentIndex() - 1)
                                                             : QByteArray();
    mAuctionNames.clear();
    if (OpenStore()) {
        try {
            mAuctionNames = mStore->Auctions();
        } catch (const std::exception& error) {
            ShowFault(QT_TRANSLATE_NOOP("TfrmMarket", "The market history cannot be read."), error);
        }
    }
    // The blocker lives until the end of the method, so neither the clearing, the refilling nor
    // the final setCurrentIndex emits any combo box signal.
    const QSignalBlocker quiet(CmbAuction);
    CmbAuction->clear();
    CmbAuction->addItem(Text(AllItems));
    for (const QByteArray& name : std::as_const(mAuctionNames))
        CmbAuction->addItem(DecodeWindows1252(name));
    const qsizetype again = mAuctionNames.indexOf(chosen);
    // Example: "B" was chosen and the new list is A, B, C: indexOf gives 1 and the combo box shows
    // index 2. If "B" is gone, or the all-auctions entry was chosen, index 0 is shown.
    CmbAuction->setCurrentIndex(chosen.isEmpty() || again < 0 ? 0 : static_cast<int>(again) + 1);
}

TMarketRange TfrmMarket::CurrentRange() const
{
    TMarketRange range;
    range.From = DteFrom->date();
    range.To = DteTil->date();
    // At index 0 the range's Auction keeps its default value.
    if (CmbAuction->currentIndex() > 0)
        range.Auction = mAuctionNames.value(CmbAuction->currentIndex() - 1);
    return range;
}

void TfrmMarket::LoadTable()
{
    // The current row's key is read before SetGroups, because the model reset clears the view's
    // current index.
    const QModelIndex current = TblGroups->currentIndex();
    const std::optional<TMarketKey> chosen = current.isValid() && current.row() < Groups->Groups().size()
                                                 ? std::optional(Groups->Groups()[current.row()].Key)
                                                 : std::nullopt;
    lblStatus->clear();
    QList<TMarketGroup> groups;
    const TMarketRange range = CurrentRange();
    // A range the store calls invalid is not read; the status says why, and the table is emptied.
    if (!range.IsValid()) {
        lblStatus->setText(Text(QT_TRANSLATE_NOOP("TfrmMarket", "The first date lies after the second.")));
    } else if (OpenStore()) {
        try {
            groups = mStore->Groups(range);
        } catch (const std::exception& error) {
            ShowFault(QT_TRANSLATE_NOOP("TfrmMarket", "The market history cannot be read."), error);
        }
    }
    // Runs on every path, even with no groups, so the rows of an earlier load never stay after an
    // error or an invalid range.
    Groups->SetGroups(std::move(groups));
    int row = -1;
    for (int index = 0; chosen && index < Groups->Groups().size(); ++index)
        if (Groups->Groups()[index].Key == *chosen)
            row = index;
    // A chart from the start: the chosen fish again, or else the first row.
    if (row < 0 && Groups->rowCount() > 0)
        row = 0;
    // After the reset the current index is invalid, so setting any row emits currentRowChanged,
    // and the connection draws the chart.
    if (row >= 0)
        TblGroups->setCurrentIndex(Groups->index(row, 0));
    else
        ShowChart(-1);
}

void TfrmMarket::ShowChart(int aRow)
{
    // Also taken while no store has opened, which shows the empty chart with its notice.
    if (aRow < 0 || aRow >= Groups->Groups().size() || !mStore) {
        Chart->SetPoints(Text(QT_TRANSLATE_NOOP("TfrmMarket", "No sales on these days.")), {});
        return;
    }
    const TMarketKey key = Groups->Groups()[aRow].Key;
    QList<TMarketPoint> points;
    try {
        // The range comes from the date and auction controls as they are at this moment.
        points = mStore->Prices(CurrentRange(), key);
    } catch (const std::exception& error) {
        // On a read fault the points stay empty and the chart is still drawn with its title.
        ShowFault(QT_TRANSLATE_NOOP("TfrmMarket", "The market history cannot be read."), error);
    }
    // The chart draws its title as rich text: the wire's texts are escaped so they show as typed.
    const auto plain = [](const QByteArray& aText) { return DecodeWindows1252(aText).toHtmlEscaped(); };
    // Example: species "Cod", size "2", quality "A" give "Cod  size 2  quality A: price per kg".
    const QString title = Text(QT_TRANSLATE_NOOP("TfrmMarket", "%1  size %2  quality %3: price per kg"))
                              .arg(plain(key.Species), plain(key.Size), plain(key.Quality));
    Chart->SetPoints(title, std::move(points));
}

QByteArray TfrmMarket::ExportText() const
{
    // The headings and groups held by the model, so the export matches the table as shown.
    return MarketExportText(Groups->Headings(), Groups->Groups());
}

void TfrmMarket::ExportTo(const QString& aPath) const
{
    WriteFileAtomically(aPath, ExportText());
}

void TfrmMarket::PnlExportClick()
{
    // The file name is built from the window title in lower case, the two dates and the combo box
    // text.
    const QString name =
        CsvExportFileName(windowTitle().toLower(), DteFrom->date(), DteTil->date(), CmbAuction->currentText());
    const QString path = AskCsvExportPath(this, Text(ExportDialogTitle), Text(ExportFileType), name);
    // An empty path ends the click without writing anything.
    if (path.isEmpty())
        return;
    // The heading line and one line per row.
    WriteCsvExport(this, mLanguage, windowTitle(), path, ExportText(), static_cast<int>(Groups->Groups().size()) + 1,
                   Text(QT_TRANSLATE_NOOP("TfrmMarket", "The export could not be written.")));
}
