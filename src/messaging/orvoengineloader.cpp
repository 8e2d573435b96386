#include "orvoengineloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

TOrvoLoadedEngine::TOrvoLoadedEngine(std::unique_ptr<QLibrary> aLibrary, QByteArray aVersion)
    : m_Library(std::move(aLibrary)), m_Version(std::move(aVersion))
{
}

TOrvoLoadedEngine::~TOrvoLoadedEngine()
{
    m_Engine.reset();   // its code lives in the library
    if (m_Library)
        m_Library->unload();
}

QString TOrvoLoadedEngine::FileName() const
{
    return m_Library ? m_Library->fileName() : QString();
}

bool TOrvoEngineLoader::VersionAccepted(const QByteArray& aVersion)
{
    const qsizetype dot = aVersion.indexOf('.');
    if (dot < 0)
        return false;
    bool ok = false;
    const int major = aVersion.left(dot).trimmed().toInt(&ok);
    return ok && major >= 3;
}

QStringList TOrvoEngineLoader::CandidatesFor(const QString& aProgramPath)
{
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
        if (!QFileInfo(path).isFile()) {
            result.Log << QStringLiteral("%1: not found").arg(path);
            continue;
        }
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load()) {
            result.Log << QStringLiteral("%1: cannot be loaded: %2").arg(path, library->errorString());
            continue;
        }
        const auto getVersion = reinterpret_cast<TOrvoGetVersionFunc>(library->resolve("GetVersion"));
        if (!getVersion) {
            result.Log << QStringLiteral("%1: refused, it has no GetVersion").arg(path);
            library->unload();
            continue;
        }
        const char* versionText = getVersion();
        const QByteArray version = versionText ? QByteArray(versionText) : QByteArray();
        if (!VersionAccepted(version)) {
            result.Log << QStringLiteral("%1: refused, version \"%2\" is older than 3.x")
                              .arg(path, QString::fromLatin1(version));
            library->unload();
            continue;
        }
        const auto getCommEngine = reinterpret_cast<TOrvoGetCommEngineFunc>(library->resolve("GetCommEngine"));
        result.Library = std::make_unique<TOrvoLoadedEngine>(std::move(library), version);
        const TOrvoCommEngineFactory factory = getCommEngine ? getCommEngine() : nullptr;
        if (!factory) {
            result.Log << QStringLiteral("%1: version %2 accepted, but it has no GetCommEngine")
                              .arg(path, QString::fromLatin1(version));
            result.Reason = result.Log.join(QStringLiteral("; "));
            return result;
        }
        result.Library->m_Engine.reset(factory(aOwner));
        result.Log << QStringLiteral("%1: version %2 loaded").arg(path, QString::fromLatin1(version));
        if (!result.Library->Engine())
            result.Reason = QStringLiteral("%1: the engine could not be created").arg(path);
        return result;
    }
    result.Reason = aCandidates.isEmpty() ? QStringLiteral("no communication engine library to look for")
                                          : QStringLiteral("no usable communication engine library: ")
            + result.Log.join(QStringLiteral("; "));
    return result;
}
