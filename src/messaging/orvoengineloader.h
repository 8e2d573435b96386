// Finds and loads the communication engine library, refusing libraries of an older engine
// generation. A load gives the engine or a reason a user can read and a log can keep.
#pragma once

#include "orvocommengine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

// An accepted engine library and the engine made from it. Destroying it deletes the engine first
// and then unloads the library, whose code the engine runs on.
class TOrvoLoadedEngine
{
public:
    TOrvoLoadedEngine(std::shared_ptr<QLibrary> aLibrary, QByteArray aVersion);
    ~TOrvoLoadedEngine();
    TOrvoLoadedEngine(const TOrvoLoadedEngine&) = delete;
    TOrvoLoadedEngine& operator=(const TOrvoLoadedEngine&) = delete;

    // Null when the library has no "GetCommEngine".
    TOrvoCommEngine* Engine() const { return m_Engine.get(); }
    QString FileName() const;
    QByteArray LibraryVersion() const { return m_Version; }

private:
    friend class TOrvoEngineLoader;
    std::shared_ptr<QLibrary> m_Library;   // shared by every engine loaded from the same file
    QByteArray m_Version;
    std::unique_ptr<TOrvoCommEngine> m_Engine;
};

struct TOrvoEngineLoadResult
{
    // The accepted library (with or without an engine); null when none was accepted.
    std::unique_ptr<TOrvoLoadedEngine> Library;
    // One line per candidate tried, e.g. "/opt/quaydesk/bin/quaydesk.so: refused, version 2.9".
    QStringList Log;
    // Empty when an engine was created; otherwise why there is none.
    QString Reason;

    TOrvoCommEngine* Engine() const { return Library ? Library->Engine() : nullptr; }
};

class TOrvoEngineLoader
{
public:
    // A version text is accepted when it has a "." and the number before the first "." is 3 or more.
    static bool VersionAccepted(const QByteArray& aVersion);

    // Where the library is looked for, in order: the program's own path + ".so", then
    // liborvocommunicationengine.so beside the program, then in ../lib/quaydesk/.
    static QStringList DefaultCandidates();
    static QStringList CandidatesFor(const QString& aProgramPath);

    // Tries the candidates in order. A missing, unloadable or refused file moves on to the next;
    // the first accepted library ends the search, whether or not it yields an engine. The engine
    // is created for aOwner (its callbacks come on aOwner's thread).
    static TOrvoEngineLoadResult Load(const QStringList& aCandidates, QObject* aOwner);
};
