/*
 * Finds and loads the communication engine library. Load tries candidate paths in order and stops
 * at the first library that loads and exports GetVersion with a major version of 3 or more, then
 * resolves GetCommEngine from it to build the engine. AcquireLibrary shares one QLibrary per path
 * among all engines through shared_ptr. TOrvoLoadedEngine holds that reference with the engine
 * object, so the code stays mapped while the engine lives. Each candidate adds a line to the
 * result's Log, and Reason is set whenever no engine comes out.
 */
#include "orvoengineloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <map>

namespace {

// One loaded QLibrary per file, unloaded when its last user lets go. Qt does not count loads
// across QLibrary objects for the same file: one object's unload() unmaps the code that an
// engine loaded through another object is still running.
std::shared_ptr<QLibrary> AcquireLibrary(const QString& aPath, QString& aError)
{
    // Both statics are shared by every Load call; the mutex makes the check-then-load step atomic,
    // so two threads asking for one path get one QLibrary.
    static QMutex mutex;
    static std::map<QString, std::weak_ptr<QLibrary>> loaded;
    const QMutexLocker lock(&mutex);
    // operator[] inserts an empty weak_ptr for a new path; lock() on it, or on an expired one,
    // yields null and leads to a fresh load.
    if (std::shared_ptr<QLibrary> existing = loaded[aPath].lock())
        return existing;
    auto* library = new QLibrary(aPath);
    if (!library->load()) {
        aError = library->errorString();
        delete library;
        return nullptr;
    }
    // The deleter runs when the last shared_ptr goes, unloading before deleting, after which the
    // map's weak_ptr for the path has expired.
    std::shared_ptr<QLibrary> shared(library, [](QLibrary* aLibrary) {
        aLibrary->unload();
        delete aLibrary;
    });
    loaded[aPath] = shared;
    return shared;
}

} // namespace

TOrvoLoadedEngine::TOrvoLoadedEngine(std::shared_ptr<QLibrary> aLibrary, QByteArray aVersion)
    : m_Library(std::move(aLibrary)), m_Version(std::move(aVersion))
{
}

TOrvoLoadedEngine::~TOrvoLoadedEngine()
{
    m_Engine.reset();    // its code lives in the library
    m_Library.reset();   // unloads it when no other engine uses it
}

QString TOrvoLoadedEngine::FileName() const
{
    return m_Library ? m_Library->fileName() : QString();
}

bool TOrvoEngineLoader::VersionAccepted(const QByteArray& aVersion)
{
    // "3.0" and " 4.2" pass, "2.9" fails on the major, and "3" or an empty version fails for lack
    // of a dot.
    const qsizetype dot = aVersion.indexOf('.');
    if (dot < 0)
        return false;
    bool ok = false;
    const int major = aVersion.left(dot).trimmed().toInt(&ok);
    return ok && major >= 3;
}

QStringList TOrvoEngineLoader::CandidatesFor(const QString& aProgramPath)
{
    // For a program at /opt/app/bin/prog the candidates are /opt/app/bin/prog.so, the library name
    // in /opt/app/bin, and the library name in /opt/app/lib/quaydesk, with cleanPath folding away
    // the "..". The list order is the search order in Load.
    const QFileInfo program(aProgramPath);
    const QDir folder = program.absoluteDir();
    const QString library = QString::fromLatin1(OrvoCommEngineLibraryName);
    return {program.absoluteFilePath() + QStringLiteral(".so"), folder.absoluteFilePath(library),
        QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("../lib/quaydesk/") + library))};
}

QStringList TOrvoEngineLoader::DefaultCandidates()
{
    // QLibrary does not look in the program's folder by itself: always hand it full paths.
    return CandidatesFor(QCoreApplication::applicationFilePath());
}

TOrvoEngineLoadResult TOrvoEngineLoader::Load(const QStringList& aCandidates, QObject* aOwner)
{
    TOrvoEngineLoadResult result;
    for (const QString& path : aCandidates) {
        // A missing file is logged and skipped before QLibrary is asked, so the log tells an
        // absent file apart from one that fails to load.
        if (!QFileInfo(path).isFile()) {
            result.Log << QStringLiteral("%1: not found").arg(path);
            continue;
        }
        QString error;
        std::shared_ptr<QLibrary> library = AcquireLibrary(path, error);
        if (!library) {
            result.Log << QStringLiteral("%1: cannot be loaded: %2").arg(path, error);
            continue;
        }
        const auto getVersion = reinterpret_cast<TOrvoGetVersionFunc>(library->resolve("GetVersion"));
        if (!getVersion) {
            result.Log << QStringLiteral("%1: refused, it has no GetVersion").arg(path);
            continue;   // dropping the last reference unloads it
        }
        // A null return becomes an empty version, which VersionAccepted refuses.
        const char* versionText = getVersion();
        const QByteArray version = versionText ? QByteArray(versionText) : QByteArray();
        if (!VersionAccepted(version)) {
            result.Log << QStringLiteral("%1: refused, version \"%2\" is older than 3.x")
                              .arg(path, QString::fromLatin1(version));
            continue;   // dropping the last reference unloads it
        }
        const auto getCommEngine = reinterpret_cast<TOrvoGetCommEngineFunc>(library->resolve("GetCommEngine"));
        // The library moves into the result before the factory runs, keeping it loaded for the
        // engine's code; from here this candidate ends the search whatever happens.
        result.Library = std::make_unique<TOrvoLoadedEngine>(std::move(library), version);
        const TOrvoCommEngineFactory factory = getCommEngine ? getCommEngine() : nullptr;
        // A missing factory stops the search rather than trying later candidates; the result keeps
        // the library without an engine, and Reason carries the whole log.
        if (!factory) {
            result.Log << QStringLiteral("%1: version %2 accepted, but it has no GetCommEngine")
                              .arg(path, QString::fromLatin1(version));
            result.Reason = result.Log.join(QStringLiteral("; "));
            return result;
        }
        // The factory gets aOwner, and m_Engine owns what it returns; the destructor resets it
        // before releasing the library.
        result.Library->m_Engine.reset(factory(aOwner));
        result.Log << QStringLiteral("%1: version %2 loaded").arg(path, QString::fromLatin1(version));
        // A null engine still comes back with its library, with a Reason naming the path.
        if (!result.Library->Engine())
            result.Reason = QStringLiteral("%1: the engine could not be created").arg(path);
        return result;
    }
    // Reached only when no candidate got past loading and the version check; Reason joins the
    // per-path log lines.
    result.Reason = aCandidates.isEmpty() ? QStringLiteral("no communication engine library to look for")
                                          : QStringLiteral("no usable communication engine library: ")
            + result.Log.join(QStringLiteral("; "));
    return result;
}
