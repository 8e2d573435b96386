// TColumnFitter: keeps a table's columns as wide as their contents, and when the list is wider
// than its place cuts chosen columns short first (down to a kept width), so the others stay in
// sight. It fits again whenever the table's viewport gets a new size: the window's own resize
// comes before its layout has given the list its new width.
#pragma once

#include <QList>
#include <QObject>

class QTableWidget;

class TColumnFitter final : public QObject
{
    Q_OBJECT

public:
    // aCutFirst: the columns cut short first, in that order, none below aKeptWidth.
    TColumnFitter(QTableWidget* aTable, QList<int> aCutFirst, int aKeptWidth);

    void Fit();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QTableWidget* mTable;
    QList<int> mCutFirst;
    int mKeptWidth;
};

// A heading of two words on two lines, broken at the blank, hyphen or slash nearest its middle:
// a list of many columns fits a 1280 screen only when no heading is wider than its values.
QString TwoLineCaption(const QString& aCaption);
