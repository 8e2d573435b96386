// The market window: what every species, size and quality fetched over a chosen day or range of
// days, on one auction or all, read from the market file; a chosen row's price per kilogram drawn
// over time with the buyer's own purchases marked; the table exported as CSV. It opens on today
// and stays open beside the clocks (not modal), reading the file the recorder writes.
#pragma once

#include "marketchart.h"
#include "markettable.h"
#include "clockcommon.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <memory>

class TMarketStore;

class TfrmMarket final : public QDialog
{
    Q_OBJECT

public:
    // The first item of the auction list: every auction.
    static constexpr char AllItems[] = QT_TRANSLATE_NOOP("TfrmMarket", "--TODOS--");

    // aMarketFile: the database the recorder writes; aLanguage 1..3.
    explicit TfrmMarket(QString aMarketFile, int aLanguage = LanguageIndex::Portuguese, QWidget* aParent = nullptr);
    ~TfrmMarket() override;

    // Stands in for today's date (tests); a null date means the real today.
    QDate Today;

    void SetLanguage(int aLanguage);
    int Language() const { return mLanguage; }

    // --- The window's operations ---
    // Sets the range to today, fills the auction list and loads the table. Runs by itself the
    // first time the window is shown.
    void FormShow();
    // Loads the table again for the chosen days and auction, keeping the chosen row if it is still there.
    void LoadTable();
    // Draws the chart of the table's row aRow (-1: none).
    void ShowChart(int aRow);
    // Asks for a file name and writes the CSV export there.
    void PnlExportClick();

    // The export of the table as it is now, and the same written to aPath (replacing it through a
    // temporary file). ExportTo throws EFileError.
    QByteArray ExportText() const;
    void ExportTo(const QString& aPath) const;

    // The auction names the list offers after "--TODOS--", as stored (Windows-1252).
    const QList<QByteArray>& AuctionNames() const { return mAuctionNames; }

    // Controls, for tests.
    QLabel* lblTitle = nullptr;
    QDateEdit* DteFrom = nullptr;
    QDateEdit* DteTil = nullptr;
    QComboBox* CmbAuction = nullptr;
    QPushButton* PnlSelect = nullptr;
    QTableView* TblGroups = nullptr;
    TMarketTableModel* Groups = nullptr;
    TMarketChart* Chart = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* PnlExport = nullptr;
    QPushButton* pnlClose = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    QString Text(const char* aSource) const;
    // What a screen reader says for the window's controls, in its language.
    void NameControls();
    TMarketRange CurrentRange() const;
    bool OpenStore();
    void FillAuctions();
    void ShowFault(const char* aWhat, const std::exception& aError);

    QString mMarketFile;
    int mLanguage;
    bool mShown = false;
    std::unique_ptr<TMarketStore> mStore;
    QList<QByteArray> mAuctionNames;
    // A short label for each of the three filter captions, re-texted with the language.
    QList<QPair<QLabel*, const char*>> mCaptions;
};
