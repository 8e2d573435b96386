// A protocol log for tests: keeps every line the messaging component writes.
#pragma once

#include "orvobasezentarinterfaces.h"

#include <QByteArray>
#include <QList>

// A WriteLog line has -1 for both connection IDs and Port 0, which sets it apart from a LogMessage
// line.
struct TRecordedLogLine
{
    int ConnectionID = -1;
    int ClientConnectionID = -1;
    int Kind = -1;
    QByteArray NetworkID;
    QByteArray Host;
    int Port = 0;
    QByteArray Text;
};

class TRecordingZentarLog : public IOrvoBaseZentarLogging
{
public:
    QList<TRecordedLogLine> Lines;
    // Every SetName call in order, so the same name given twice appears twice.
    QList<QByteArray> Names;
    IOrvoBaseZentar* VersionSource = nullptr;

    // The braces follow TRecordedLogLine's field order, so reordering those fields would shift the
    // values silently.
    void WriteLog(int Kind, const QByteArray& Text) override { Lines.append({-1, -1, Kind, {}, {}, 0, Text}); }
    void LogMessage(int ConnectionID, int ClientConnectionID, int Kind, const QByteArray& NetworkID,
                    const QByteArray& Host, int Port, const QByteArray& Text) override
    {
        Lines.append({ConnectionID, ClientConnectionID, Kind, NetworkID, Host, Port, Text});
    }
    void SetVersionSource(IOrvoBaseZentar* Source) override { VersionSource = Source; }
    void SetName(const QByteArray& Name) override { Names.append(Name); }
    // These hooks record nothing, so a test cannot observe start, end or activation.
    void LogStarted() override {}
    void LogEnded() override {}
    void SetActive(bool) override {}

    // Copies of the lines of Kind aKind in the order written; an empty list when there are none.
    QList<TRecordedLogLine> OfKind(int aKind) const
    {
        QList<TRecordedLogLine> out;
        for (const TRecordedLogLine& l : Lines)
            if (l.Kind == aKind)
                out.append(l);
        return out;
    }
    // Every text written, one after the other: for "appears nowhere" checks.
    QByteArray AllText() const
    {
        QByteArray all;
        for (const TRecordedLogLine& l : Lines)
            all += l.Text + '\n';
        return all;
    }
};
