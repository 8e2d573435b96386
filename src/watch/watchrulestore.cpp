/*
 * Holds the logged-in identity's rules and its set of firm orders switched to auto-buy, both kept
 * in files in the login's folder. Load builds the file object, takes its rules and reads the
 * auto-buy list beside it; Clear drops both. Replace and SetSharedAutoBuy write to disk first and
 * only then change memory and emit, so a throw leaves the store as it was. Before Load, or after
 * Clear, both writers throw.
 */
#include "watchrulestore.h"

#include "atomicfile.h"
#include "orderbook.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcSharedAutoBuy, "quay.watch.sharedauto")

namespace {

QString SharedAutoBuyPath(const QString& aRuleFilePath)
{
    return QFileInfo(aRuleFilePath).path() + QLatin1Char('/') + QLatin1String(WatchFile::SharedAutoBuyFileName);
}

// A line that is no shared order's identity is left out: auto-buy stays off until switched on again.
QSet<int> ReadSharedAutoBuy(const QString& aPath)
{
    QSet<int> ids;
    try {
        for (const QByteArray& line : ReadWholeFile(aPath).split('\n')) {
            bool ok = false;
            const int id = line.trimmed().toInt(&ok);
            // Only numbers that IsSharedRuleId accepts are kept; every other line, blank ones
            // included, is dropped.
            if (ok && IsSharedRuleId(id))
                ids.insert(id);
        }
    } catch (const EFileError& error) {
        // After an EFileError the set is empty, so auto-buy for the firm's orders stays off.
        qCWarning(lcSharedAutoBuy) << "auto-buy of the firm's orders not read, it stays off:" << error.what();
    }
    return ids;
}

} // namespace

TWatchRuleStore::TWatchRuleStore(QObject* aParent) : QObject(aParent) {}

TWatchRuleStore::~TWatchRuleStore() = default;

TWatchLoadResult TWatchRuleStore::Load(const QString& aDataFolder, const QByteArray& aLoginID)
{
    auto file = std::make_unique<TWatchRuleFile>(aDataFolder, aLoginID);
    TWatchLoadResult result = file->Load();
    // The file object is taken over only after its Load returned. If the constructor throws
    // EInvalidLoginID, the previous file and rules stay.
    mFile = std::move(file);
    mRules = result.Rules;
    mUpgradeNotice = result.Upgraded;
    mSharedAutoBuy = ReadSharedAutoBuy(SharedAutoBuyPath(mFile->FilePath()));
    emit SharedAutoBuyChanged(mSharedAutoBuy);
    if (result.Upgraded > 0) {
        // Written back in the new form at once, so the older reading is explained only once.
        try {
            // A failed write is swallowed: the upgraded rules stay in memory, and mUpgradeNotice
            // is still set.
            mFile->Save(mRules);
        } catch (const EFileError&) {
            // Read as orders all the same; the next save writes them.
        }
    }
    emit RulesChanged(mRules);
    return result;
}

void TWatchRuleStore::Clear()
{
    // Without a file, HasLogin is false and Replace and SetSharedAutoBuy throw.
    mFile.reset();
    mRules.clear();
    mUpgradeNotice = 0;
    mSharedAutoBuy.clear();
    emit RulesChanged(mRules);
    emit SharedAutoBuyChanged(mSharedAutoBuy);
}

QString TWatchRuleStore::FilePath() const
{
    return mFile ? mFile->FilePath() : QString();
}

void TWatchRuleStore::Replace(const QList<TWatchRule>& aRules)
{
    if (!mFile)
        throw EFileError("no login: the watch rules have no file");
    QList<TWatchRule> rules = aRules;
    // Works on a copy, so a throwing Save changes neither mRules nor the caller's list.
    AssignRuleIds(rules);
    mFile->Save(rules);
    mRules = rules;
    emit RulesChanged(mRules);
}

void TWatchRuleStore::SetSharedAutoBuy(int aRuleId, bool aOn)
{
    if (!mFile)
        throw EFileError("no login: the firm's orders' auto-buy has no file");
    QSet<int> ids = mSharedAutoBuy;
    if (aOn)
        ids.insert(aRuleId);
    else
        ids.remove(aRuleId);
    // An unchanged set means no write and no signal.
    if (ids == mSharedAutoBuy)
        return;
    // Sorted, so the file's lines have a stable order for a given set.
    QList<int> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    QByteArray text;
    for (const int id : sorted)
        text += QByteArray::number(id) + '\n';
    const QString path = SharedAutoBuyPath(mFile->FilePath());
    CreateFolder(QFileInfo(path).path() + QLatin1Char('/'));
    WriteFileAtomically(path, text);
    mSharedAutoBuy = ids;
    emit SharedAutoBuyChanged(mSharedAutoBuy);
}

int TWatchRuleStore::TakeUpgradeNotice()
{
    return std::exchange(mUpgradeNotice, 0);
}
