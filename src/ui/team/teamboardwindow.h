// The office's view of the firm: today's purchases of every desk as they arrive, each shared
// order's ordered / bought / remaining / average price, each desk connected or not with its last
// purchase, and the purchases exported as CSV. The desk opens it as a window beside the clocks;
// quayboard shows it on an office PC that does not buy. It reads through a feed on a thread of its
// own and says so at once when the server cannot be read, keeping the last figures it had.
#pragma once

#include "clockcommon.h"
#include "teamboardfigures.h"
#include "teamboardreader.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>

class TfrmTeamBoard final : public QDialog
{
    Q_OBJECT

public:
    enum TOrderColumn { OrdOrder, OrdOrdered, OrdBought, OrdRemaining, OrdAverage, OrderColumnCount };
    enum TDeskColumn { DskDesk, DskConnected, DskPlace, DskLastPurchase, DeskColumnCount };
    enum TPurchaseColumn {
        PurTime, PurDesk, PurHall, PurReference, PurVessel, PurSpecies, PurSize, PurQuality, PurBoxes, PurKilograms,
        PurPrice, PurchaseColumnCount
    };

    // aDatabase: the team setting's text (libpq's forms); aLanguage 1..3. aToday stands in for
    // the real date (tests); it is called on the reader's thread.
    explicit TfrmTeamBoard(const QString& aDatabase, int aLanguage = LanguageIndex::Portuguese,
                           QWidget* aParent = nullptr, TTeamBoardTiming aTiming = {},
                           std::function<QDate()> aToday = {});
    ~TfrmTeamBoard() override;

    void SetLanguage(int aLanguage);
    int Language() const { return mLanguage; }

    // The caption and screen-reader description of the desk's button that opens this view.
    static QString OpenButtonText(int aLanguage);
    static QString OpenButtonDescription(int aLanguage);

    // True while the server answers.
    bool IsReading() const { return mReading; }
    const TTeamBoardFigures& Figures() const { return mFigures; }

    // The export of today's purchases as shown, and the same written to aPath (through a temporary
    // file; throws EFileError).
    QByteArray ExportText() const;
    void ExportTo(const QString& aPath) const;
    // Asks for a file name and writes the export there.
    void PnlExportClick();

    // Controls, for tests.
    QLabel* lblTitle = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblOrders = nullptr;
    QLabel* lblDesks = nullptr;
    QLabel* lblPurchases = nullptr;
    QTableWidget* TblOrders = nullptr;
    QTableWidget* TblDesks = nullptr;
    QTableWidget* TblPurchases = nullptr;
    QPushButton* PnlExport = nullptr;
    QPushButton* pnlClose = nullptr;

signals:
    // After each read has been shown (tests wait on it).
    void Shown();

private:
    QString Text(const char* aSource) const;
    void NameControls();
    void ShowStatus();
    void ShowFigures();
    void ShowOrders();
    void ShowDesks();
    void ShowPurchases();
    QString UnitAmount(TWatchOrder::TUnit aUnit, std::int64_t aAmount) const;
    QString PurchaseSummary(const TTeamPurchase& aPurchase) const;

    QString mDisplay; // the connection as the log may show it
    int mLanguage;
    std::function<QDate()> mToday;
    TTeamBoardFigures mFigures;
    std::unique_ptr<TTeamBoardFeed> mFeed;
    bool mReading = false;
    bool mEverRead = false;
    QString mLogin;
    QString mProblem; // the server's last failure, in its own words
    QDateTime mLastRead;
};
