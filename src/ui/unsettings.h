// TfrmSettings: edits how many boxes each amount key F1..F10 buys, 1 to 9999. F11 (typed amount)
// and F12 (the entire lot) have fixed meanings and are only shown.
#pragma once

#include "enginesettings.h"
#include "unCommon.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class TAmountSpinBox;

class TfrmSettings : public QDialog
{
    Q_OBJECT

public:
    static constexpr int EditableKeys = 10;

    explicit TfrmSettings(QWidget* aParent = nullptr);
    ~TfrmSettings() override;

    void SetLanguage(int aLanguage);
    void LoadAmountKeys(const TAmountKeys& aKeys);
    // The window's copy of the twelve keys; after Save it holds the edited values.
    const TAmountKeys& AmountKeys() const { return mAmountKeys; }

    // The edit of key aNumber (1..10).
    TAmountSpinBox* KeyEdit(int aNumber) const { return mEdits[static_cast<std::size_t>(aNumber - 1)]; }
    QPushButton* SaveButton() const { return pnlSave; }
    QPushButton* CancelButton() const { return pnlCancel; }

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void BuildControls();
    void pnlSaveClick();

    TAmountKeys mAmountKeys = DefaultAmountKeys;
    std::array<TAmountSpinBox*, EditableKeys> mEdits{};
    QLabel* pnlHeader = nullptr;
    std::array<QLabel*, 2> lblKey{};
    std::array<QLabel*, 2> lblNrOfBoxesBought{};
    QLabel* pnlOther = nullptr;
    QLabel* RzPanel1 = nullptr;
    QPushButton* pnlSave = nullptr;
    QPushButton* pnlCancel = nullptr;
};
