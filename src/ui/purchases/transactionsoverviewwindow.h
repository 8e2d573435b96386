// The buyer's purchase history: the purchase file of his login filtered by date range, auction,
// species and vessel, exported as CSV or printed. Created for one use, shown modally, freed.
#pragma once

#include "auctionlist.h"
#include "purchasehistory.h"
#include "purchaselistview.h"
#include "clockcommon.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <memory>

class TClockEngine;
class TFrmQRepTransactions;

class TfrmTransactionsOverview final : public QDialog
{
    Q_OBJECT

public:
    // The first item of every drop-down list: no filter.
    static constexpr char AllItems[] = QT_TRANSLATE_NOOP("TfrmTransactionsOverview", "--TODOS--");
    // Default range: this many days before today up to today, whole days.
    static constexpr int DefaultRangeDays = 30;

    // aLanguage: the program's language, 1..3. The window centres itself on aParent.
    explicit TfrmTransactionsOverview(int aLanguage = LanguageIndex::Portuguese, QWidget* aParent = nullptr);
    ~TfrmTransactionsOverview() override;

    // The main window's history button: the purchases of the engine's login, shown modally.
    // Does nothing and answers false while the engine is not logged in.
    static bool ShowHistory(TClockEngine& aEngine, QWidget* aParent);
    // The same for a caller that holds the engine's pieces: the purchases of aLoginID in the data
    // folder aDataFolder (ending in '/'), in language aLanguage. False, and nothing shown, when the
    // login identity cannot name a purchase folder.
    static bool ShowHistory(const QString& aDataFolder, const QByteArray& aLoginID, int aLanguage, QWidget* aParent);

    // Set before the window is shown.
    QString TransactionsFile;
    QString AuctionsFile; // "auctions.dat" of the data folder
    // Stands in for today's date (tests); a null date means the real today.
    QDate Today;

    // The description of each auction by clock number 1..10, read when the window shows.
    std::array<QString, AuctionEntryCount + 1> AuctionDescriptions;

    // --- The window's operations ---
    // Reads the auction list, sets the default range and loads the list with its choices. Runs by
    // itself the first time the window is shown.
    void FormShow();
    // PnlSelect: loads the list again with the current filters; the choices stay.
    void pnlSaveClick();
    // Asks for a file name and writes the CSV export there.
    void PnlExportClick();
    // The report of the rows in the list, in a modal print preview.
    void PnlPrintClick();
    void pnlCloseClick();

    // The export of the rows the list holds now, and the same written to aPath (replacing it).
    // ExportTo throws EFileError.
    QByteArray ExportText() const;
    void ExportTo(const QString& aPath) const;
    // The file name the save dialog offers: what the export holds, its days and its hall (the
    // file itself stays the bare rows others read).
    QString ExportFileName() const;
    // The report filled from the rows the list holds now, top row first.
    std::unique_ptr<TFrmQRepTransactions> CreateReport() const;

    // Lines of the purchase file left out at the last load because they could not be read.
    int SkippedLines() const { return mSkippedLines; }

    // Controls, for tests.
    QLabel* lblTitle = nullptr;
    QFrame* pnlFilter = nullptr;
    QDateEdit* DteFrom = nullptr;
    QDateEdit* DteTil = nullptr;
    QComboBox* CmbAuction = nullptr;
    QComboBox* CmbSpecie = nullptr;
    QComboBox* cmbBoat = nullptr;
    QPushButton* PnlSelect = nullptr;
    TPurchaseHeadings* Headings = nullptr;
    TPurchaseListView* lvTransactions = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* PnlPrint = nullptr;
    QPushButton* PnlExport = nullptr;
    QPushButton* pnlClose = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    bool event(QEvent* aEvent) override;

private:
    // Makes the place Qt keeps for the window the screen place aScreenOrigin of its top left.
    void KeepPlace(QPoint aScreenOrigin);
    void ApplyLanguage();
    // What a screen reader says for the window's controls, in its language.
    void NameControls();
    void ReadAuctions();
    void LoadList(bool aFillLists);
    TPurchaseFilter CurrentFilter() const;
    QString Text(const char* aSource) const;

    int mLanguage;
    bool mShown = false;
    int mSkippedLines = 0;
};
