// The rules of the logged-in identity, shared by the rules window, the alerts and the auto-buy:
// loaded at login, replaced as a whole by the window, each change on disk before anyone hears of
// it, so what the window shows is what the file holds.
#pragma once

#include "watchrulefile.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class TWatchRuleStore final : public QObject
{
    Q_OBJECT

public:
    explicit TWatchRuleStore(QObject* aParent = nullptr);
    ~TWatchRuleStore() override;

    // Reads the rules of aLoginID in aDataFolder (ending in '/'). The result's Problem is set, once,
    // when the file could not be used; the rules are then none. Throws EInvalidLoginID.
    TWatchLoadResult Load(const QString& aDataFolder, const QByteArray& aLoginID);
    // At logout: no login, no rules.
    void Clear();

    bool HasLogin() const { return mFile != nullptr; }
    QString FilePath() const;
    const QList<TWatchRule>& Rules() const { return mRules; }

    // Writes aRules and makes them the rules, new rules numbered; on EFileError (rethrown) the
    // rules stay as they were. Throws EFileError without a login too.
    void Replace(const QList<TWatchRule>& aRules);

    // The firm's orders (rule identities) this login switched auto-buy on for, read at Load.
    const QSet<int>& SharedAutoBuy() const { return mSharedAutoBuy; }
    // Switches it for one of them and writes the login's file first; on EFileError (rethrown)
    // nothing changes. Throws EFileError without a login too.
    void SetSharedAutoBuy(int aRuleId, bool aOn);

    // How many rules of an older file were read as orders at the last load; answers it once, 0
    // afterwards, so the rules window explains it once.
    int TakeUpgradeNotice();

signals:
    void RulesChanged(const QList<TWatchRule>& aRules);
    void SharedAutoBuyChanged(const QSet<int>& aRuleIds);

private:
    std::unique_ptr<TWatchRuleFile> mFile;
    QList<TWatchRule> mRules;
    int mUpgradeNotice = 0;
    QSet<int> mSharedAutoBuy;
};
