#include "watchrulestore.h"

#include "atomicfile.h"

#include <utility>

TWatchRuleStore::TWatchRuleStore(QObject* aParent) : QObject(aParent) {}

TWatchRuleStore::~TWatchRuleStore() = default;

TWatchLoadResult TWatchRuleStore::Load(const QString& aDataFolder, const QByteArray& aLoginID)
{
    auto file = std::make_unique<TWatchRuleFile>(aDataFolder, aLoginID);
    TWatchLoadResult result = file->Load();
    mFile = std::move(file);
    mRules = result.Rules;
    mUpgradeNotice = result.Upgraded;
    if (result.Upgraded > 0) {
        // Written back in the new form at once, so the older reading is explained only once.
        try {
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
    mFile.reset();
    mRules.clear();
    mUpgradeNotice = 0;
    emit RulesChanged(mRules);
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
    AssignRuleIds(rules);
    mFile->Save(rules);
    mRules = rules;
    emit RulesChanged(mRules);
}

int TWatchRuleStore::TakeUpgradeNotice()
{
    return std::exchange(mUpgradeNotice, 0);
}
