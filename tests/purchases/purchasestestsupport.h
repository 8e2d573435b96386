// Shared pieces of the purchases tests: purchase-file lines and files in a temporary folder, and
// the poppler tools that read a printed report back.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One line of the purchase file (without its line end), fields as the engine writes them.
inline QByteArray PurchaseFileLine(int aClockNr, const QByteArray& aReference, const QDateTime& aTime,
                                   const QByteArray& aVessel, const QByteArray& aSpecies, int aPrice = 125,
                                   int aWeight = 2000, int aBoxes = 10)
{
    return QByteArray::number(aClockNr) + ';' + aReference + ";77;" + QByteArray::number(aPrice) + ';'
           + aTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1() + ';' + QByteArray::number(aBoxes)
           + ';' + aVessel + ';' + aSpecies + ";2;A;INTEIRO;" + QByteArray::number(aWeight);
}

inline void WriteBytes(const QString& aPath, const QByteArray& aBytes)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << aPath.toStdString();
    file.write(aBytes);
}

inline QByteArray ReadBytes(const QString& aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QByteArray JoinLines(const QList<QByteArray>& aLines)
{
    QByteArray text;
    for (const QByteArray& line : aLines)
        text += line + "\r\n";
    return text;
}

// Runs a poppler tool; the standard output, or nullopt-like empty with aOk false.
inline QByteArray RunTool(const QString& aTool, const QStringList& aArguments, bool* aOk)
{
    QProcess process;
    process.start(aTool, aArguments);
    *aOk = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

inline bool HasPopplerTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}
