#include "watchrulestore.h"

#include "atomicfile.h"

TWatchRuleStore::TWatchRuleStore(QObject* aParent) : QObject(aParent) {}

TWatchRuleStore::~TWatchRuleStore() = default;

TWatchLoadResult TWatchRuleStore::Load(const QString& aDataFolder, const QByteArray& aLoginID)
{
    auto file = std::make_unique<TWatchRuleFile>(aDataFolder, aLoginID);
    TWatchLoadResult result = file->Load();
    mFile = std::move(file);
    mRules = result.Rules;
    emit RulesChanged(mRules);
    return result;
}

void TWatchRuleStore::Clear()
{
    mFile.reset();
    mRules.clear();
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
    mFile->Save(aRules);
    mRules = aRules;
    emit RulesChanged(mRules);
}
