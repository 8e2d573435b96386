/*
 * A lot's fields shown as a grid of captions over values, filled one notification at a time. Show
 * picks the value label from the notification code. Clear empties the values but leaves the
 * captions, and SetCaptions retranslates the captions alone.
 */
#include "lotpanel.h"

#include "framelabels.h"
#include "notifyvalue.h"

#include <QGridLayout>
#include <QLabel>

using FrameLabels::NewCaption;
using FrameLabels::NewValue;

namespace {

constexpr Qt::Alignment Centred = Qt::AlignCenter;
// Numbers are right-aligned so their digits line up; size and quality are centred, and text fields
// take the label's default alignment.
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

TLotPanel::TLotPanel(QWidget* aFrame)
    : QWidget(aFrame),
      lblLotNumber(NewCaption(this, "lblLotNumber")),
      lblBoxesToSell(NewCaption(this, "lblBoxesToSell")),
      lblWeight(NewCaption(this, "lblWeight")),
      lblWeightTotal(NewCaption(this, "lblWeightTotal")),
      lblVessel(NewCaption(this, "lblVessel")),
      lblSpecie(NewCaption(this, "lblSpecie")),
      lblSize(NewCaption(this, "lblSize")),
      lblQuality(NewCaption(this, "lblQuality")),
      lblPresentation(NewCaption(this, "lblPresentation")),
      pnlLotNumber(NewValue(this, "pnlLotNumber", Right)),
      pnlBoxesToSell(NewValue(this, "pnlBoxesToSell", Right)),
      pnlWeight(NewValue(this, "pnlWeight", Right)),
      pnlWeightTotal(NewValue(this, "pnlWeightTotal", Right)),
      pnlVessel(NewValue(this, "pnlVessel")),
      pnlSpecie(NewValue(this, "pnlSpecie")),
      pnlSize(NewValue(this, "pnlSize", Centred)),
      pnlQuality(NewValue(this, "pnlQuality", Centred)),
      pnlPresentation(NewValue(this, "pnlPresentation"))
{
    setObjectName(QStringLiteral("LotPanel"));
    auto* lot = new QGridLayout(this);
    lot->setContentsMargins(0, 0, 0, 0);
    lot->setHorizontalSpacing(4);
    lot->setVerticalSpacing(1);
    // Rows 0 and 1 hold the lot, boxes, weight and total weight, one column each. Rows 2 and 3
    // hold vessel and species, two columns each. Rows 4 and 5 hold size, quality and the
    // two-column presentation.
    lot->addWidget(lblLotNumber, 0, 0);
    lot->addWidget(lblBoxesToSell, 0, 1);
    lot->addWidget(lblWeight, 0, 2);
    lot->addWidget(lblWeightTotal, 0, 3);
    lot->addWidget(pnlLotNumber, 1, 0);
    lot->addWidget(pnlBoxesToSell, 1, 1);
    lot->addWidget(pnlWeight, 1, 2);
    lot->addWidget(pnlWeightTotal, 1, 3);
    lot->addWidget(lblVessel, 2, 0, 1, 2);
    lot->addWidget(lblSpecie, 2, 2, 1, 2);
    lot->addWidget(pnlVessel, 3, 0, 1, 2);
    lot->addWidget(pnlSpecie, 3, 2, 1, 2);
    lot->addWidget(lblSize, 4, 0);
    lot->addWidget(lblQuality, 4, 1);
    lot->addWidget(lblPresentation, 4, 2, 1, 2);
    lot->addWidget(pnlSize, 5, 0);
    lot->addWidget(pnlQuality, 5, 1);
    lot->addWidget(pnlPresentation, 5, 2, 1, 2);
    // With equal stretch each of the four columns takes a quarter of the spare width, so a
    // two-column field gets half.
    for (int column = 0; column < 4; ++column)
        lot->setColumnStretch(column, 1);
}

void TLotPanel::Show(int aCode, const QVariant& aValue)
{
    // The codes run from FirstCode (7) to LastCode (15) in panel order, e.g. 10 is the total
    // weight. Any other code changes nothing.
    switch (aCode) {
    case 7: pnlLotNumber->setText(NotifyText(aValue)); break;
    case 8: pnlBoxesToSell->setText(NotifyText(aValue)); break;
    // The weights are shown with one decimal, the single weight in a field of 5 and the total in a
    // field of 6.
    case 9: pnlWeight->setText(FrameLabels::Formatted("%5.1f", NotifyNumber(aValue))); break;
    case WeightTotalCode: pnlWeightTotal->setText(FrameLabels::Formatted("%6.1f", NotifyNumber(aValue))); break;
    case 11: pnlVessel->setText(NotifyText(aValue)); break;
    case 12: pnlSpecie->setText(NotifyText(aValue)); break;
    case 13: pnlSize->setText(NotifyText(aValue)); break;
    case 14: pnlQuality->setText(NotifyText(aValue)); break;
    case LastCode: pnlPresentation->setText(NotifyText(aValue)); break;
    default: break;
    }
}

void TLotPanel::Clear()
{
    // Only the values are cleared; the captions stay for the next lot.
    for (QLabel* panel : {pnlLotNumber, pnlBoxesToSell, pnlWeight, pnlWeightTotal, pnlVessel, pnlSpecie, pnlSize,
                          pnlQuality, pnlPresentation})
        panel->clear();
}

void TLotPanel::SetCaptions(const std::function<QString(const char*)>& aText)
{
    lblBoxesToSell->setText(aText("BOXES"));
    lblLotNumber->setText(aText("LOT"));
    lblWeight->setText(aText("WEIGHT"));
    lblWeightTotal->setText(aText("TOTAL WEIGHT"));
    lblVessel->setText(aText("VESSEL"));
    lblSpecie->setText(aText("SPECIE"));
    // Size and quality keep one-letter captions, as their columns hold short values.
    lblSize->setText(aText("S"));
    lblQuality->setText(aText("Q"));
    lblPresentation->setText(aText("PRESENTATION"));
}
