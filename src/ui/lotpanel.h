// TLotPanel: the lot on offer: its number, boxes, weights, vessel, species, size, quality and
// presentation, each a caption over a boxed value, in a grid of its own. The program's style
// sheet reaches its labels through the frame ("TClockFrame QLabel[role=...]").
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVariant;

class TLotPanel : public QWidget
{
    Q_OBJECT

public:
    // The first notification code of the lot's fields; the rest follow in panel order.
    static constexpr int FirstCode = 7;
    static constexpr int LastCode = 15;
    static constexpr int WeightTotalCode = 10;

    explicit TLotPanel(QWidget* aFrame);

    // Shows a lot field's notification (FirstCode..LastCode).
    void Show(int aCode, const QVariant& aValue);
    void Clear();
    // The captions through aText, which translates a source text.
    void SetCaptions(const std::function<QString(const char*)>& aText);

    QLabel* LotNumber() const { return pnlLotNumber; }
    QLabel* BoxesToSell() const { return pnlBoxesToSell; }
    QLabel* Weight() const { return pnlWeight; }
    QLabel* WeightTotal() const { return pnlWeightTotal; }
    QLabel* Vessel() const { return pnlVessel; }
    QLabel* Species() const { return pnlSpecie; }
    QLabel* Size() const { return pnlSize; }
    QLabel* Quality() const { return pnlQuality; }
    QLabel* Presentation() const { return pnlPresentation; }

private:
    QLabel* lblLotNumber;
    QLabel* lblBoxesToSell;
    QLabel* lblWeight;
    QLabel* lblWeightTotal;
    QLabel* lblVessel;
    QLabel* lblSpecie;
    QLabel* lblSize;
    QLabel* lblQuality;
    QLabel* lblPresentation;
    QLabel* pnlLotNumber;
    QLabel* pnlBoxesToSell;
    QLabel* pnlWeight;
    QLabel* pnlWeightTotal;
    QLabel* pnlVessel;
    QLabel* pnlSpecie;
    QLabel* pnlSize;
    QLabel* pnlQuality;
    QLabel* pnlPresentation;
};
