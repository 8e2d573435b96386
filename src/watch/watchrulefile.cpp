#include "watchrulefile.h"

#include "atomicfile.h"
#include "datafolder.h"
#include "purchasefile.h"
#include "profilefile.h"
#include "windows1252.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcWatchFile, "quay.watch.file")

namespace {

constexpr char HeadSection[] = "WATCH";
constexpr char CountKey[] = "Rules";
// Far more than anyone watches; a larger count is damage, not a wish.
constexpr int MaxRules = 1000;

QByteArray RuleSection(int aIndex)
{
    return "RULE" + QByteArray::number(aIndex + 1);
}

// The reverse of FromWindows1252; a character the set lacks becomes '?'.
QByteArray ToWindows1252Text(const QString& aText)
{
    static const QHash<QChar, char> table = [] {
        QHash<QChar, char> reverse;
        for (int byte = 0; byte < 256; ++byte) {
            const QString decoded = FromWindows1252(QByteArray(1, static_cast<char>(byte)));
            if (decoded.size() == 1)
                reverse.insert(decoded.front(), static_cast<char>(byte));
        }
        return reverse;
    }();
    QByteArray bytes;
    bytes.reserve(aText.size());
    for (QChar c : aText)
        bytes.append(table.value(c, '?'));
    return bytes;
}

QByteArray Encoded(const QString& aText)
{
    // One rule field is one line: a line break typed into a field becomes a blank.
    QString text = aText;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ToWindows1252Text(text.trimmed());
}

QByteArray AmountText(const std::optional<TWatchAmount>& aAmount)
{
    if (!aAmount)
        return {};
    return aAmount->Kind == TWatchAmount::TKind::WholeLot ? QByteArray("ALL") : QByteArray::number(aAmount->Boxes);
}

std::optional<int> PositiveNumber(const QByteArray& aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> Switch(const QByteArray& aText)
{
    const QByteArray text = aText.trimmed();
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

} // namespace

QString PriceText(std::int32_t aHundredths)
{
    const QString sign = aHundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 value = qAbs(qint64(aHundredths));
    return sign + QString::number(value / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

std::optional<std::int32_t> ParsePriceText(const QString& aText)
{
    QString text = aText.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty() || text.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    QString cents = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty() || cents.size() > 2)
        return std::nullopt;
    for (const QString& part : {whole, cents}) {
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
    }
    if (whole.size() > 9)
        return std::nullopt;
    cents = cents.leftJustified(2, QLatin1Char('0'));
    const qint64 value = whole.toLongLong() * 100 + cents.toInt();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QByteArray SerialiseWatchRules(const QList<TWatchRule>& aRules)
{
    TProfileDocument document;
    document.SetValue(HeadSection, CountKey, QByteArray::number(aRules.size()));
    for (int i = 0; i < aRules.size(); ++i) {
        const TWatchRule& rule = aRules[i];
        const QByteArray section = RuleSection(i);
        document.SetValue(section, "Name", Encoded(rule.Name));
        document.SetValue(section, "Species", Encoded(rule.Species));
        document.SetValue(section, "Size", Encoded(rule.Size));
        document.SetValue(section, "Quality", Encoded(rule.Quality));
        document.SetValue(section, "Presentation", Encoded(rule.Presentation));
        document.SetValue(section, "Vessel", Encoded(rule.Vessel));
        document.SetValue(section, "Auction", Encoded(rule.Auction));
        document.SetValue(section, "Limit", rule.LimitPrice ? PriceText(*rule.LimitPrice).toLatin1() : QByteArray());
        document.SetValue(section, "Amount", AmountText(rule.Amount));
        document.SetValue(section, "SubBuyer", rule.SubBuyer ? QByteArray::number(*rule.SubBuyer) : QByteArray());
        document.SetValue(section, "AutoBuy", rule.AutoBuy ? "1" : "0");
        document.SetValue(section, "Active", rule.Active ? "1" : "0");
    }
    return document.Serialise();
}

std::optional<QList<TWatchRule>> ParseWatchRules(const QByteArray& aText, TWatchProblem& aProblem)
{
    using K = TWatchProblem::TKind;
    if (aText.contains('\0')) {
        aProblem = {K::BinaryData};
        return std::nullopt;
    }
    const TProfileDocument document = TProfileDocument::Parse(aText);
    const std::optional<QByteArray> countText = document.Value(HeadSection, CountKey);
    bool ok = false;
    const int count = countText ? countText->trimmed().toInt(&ok) : 0;
    if (!ok || count < 0) {
        aProblem = {K::NoCount};
        return std::nullopt;
    }
    if (count > MaxRules) {
        aProblem = {K::TooManyRules, {}, QString::number(MaxRules), count};
        return std::nullopt;
    }
    QList<TWatchRule> rules;
    for (int i = 0; i < count; ++i) {
        const QByteArray section = RuleSection(i);
        const QString where = QString::fromLatin1(section);
        auto text = [&](const char* aKey) { return FromWindows1252(document.Value(section, aKey).value_or(QByteArray())); };
        if (!document.Value(section, "Name")) {
            aProblem = {K::MissingRule, where};
            return std::nullopt;
        }
        TWatchRule rule;
        rule.Name = text("Name");
        rule.Species = text("Species");
        rule.Size = text("Size");
        rule.Quality = text("Quality");
        rule.Presentation = text("Presentation");
        rule.Vessel = text("Vessel");
        rule.Auction = text("Auction");
        if (const QString limit = text("Limit"); !limit.trimmed().isEmpty()) {
            rule.LimitPrice = ParsePriceText(limit);
            if (!rule.LimitPrice) {
                aProblem = {K::LimitNoPrice, where, limit};
                return std::nullopt;
            }
        }
        if (const QByteArray amount = document.Value(section, "Amount").value_or(QByteArray()).trimmed(); !amount.isEmpty()) {
            if (amount.compare("ALL", Qt::CaseInsensitive) == 0) {
                rule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
            } else if (const std::optional<int> boxes = PositiveNumber(amount)) {
                rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, *boxes};
            } else {
                aProblem = {K::AmountNoBoxes, where};
                return std::nullopt;
            }
        }
        if (const QByteArray sub = document.Value(section, "SubBuyer").value_or(QByteArray()).trimmed(); !sub.isEmpty()) {
            rule.SubBuyer = PositiveNumber(sub);
            if (!rule.SubBuyer) {
                aProblem = {K::SubBuyerNoNumber, where};
                return std::nullopt;
            }
        }
        const std::optional<bool> autoBuy = Switch(document.Value(section, "AutoBuy").value_or("0"));
        const std::optional<bool> active = Switch(document.Value(section, "Active").value_or("1"));
        if (!autoBuy || !active) {
            aProblem = {K::SwitchNotZeroOne, where};
            return std::nullopt;
        }
        rule.AutoBuy = *autoBuy;
        rule.Active = *active;
        rules.append(rule);
    }
    return rules;
}

TWatchRuleFile::TWatchRuleFile(const QString& aDataFolder, const QByteArray& aLoginID)
    : mFolderPath(aDataFolder + QLatin1String(DataFile::TransactionsFolder) + LoginFolderName(aLoginID) + QLatin1Char('/')),
      mFilePath(mFolderPath + QLatin1String(WatchFile::FileName))
{
}

TWatchLoadResult TWatchRuleFile::Load()
{
    TWatchLoadResult result;
    mBlocked = false;
    if (!QFile::exists(mFilePath))
        return result;
    TWatchProblem problem;
    try {
        const QByteArray text = ReadWholeFile(mFilePath);
        // An empty file holds no rules; it is no damage either.
        if (text.trimmed().isEmpty())
            return result;
        if (const std::optional<QList<TWatchRule>> rules = ParseWatchRules(text, problem)) {
            result.Rules = *rules;
            return result;
        }
    } catch (const EFileError& error) {
        problem = {TWatchProblem::TKind::NotRead};
        problem.Detail = QString::fromLocal8Bit(error.what());
    }
    result.Reason = problem;
    result.Problem = problem.English();
    // Kept aside, not deleted: the buyer may want his rules back by hand.
    QString aside = mFilePath + QLatin1String(WatchFile::AsideSuffix);
    for (int n = 1; QFile::exists(aside) && n < 1000; ++n)
        aside = mFilePath + QLatin1String(WatchFile::AsideSuffix) + QLatin1Char('.') + QString::number(n);
    if (QFile::rename(mFilePath, aside)) {
        result.MovedTo = aside;
    } else {
        mBlocked = true;
    }
    qCWarning(lcWatchFile).noquote() << "watch rules in" << mFilePath << "not usable:" << result.Problem
                                     << (mBlocked ? QStringLiteral("; left in place") : QStringLiteral("; moved to ") + aside);
    return result;
}

void TWatchRuleFile::Save(const QList<TWatchRule>& aRules)
{
    if (mBlocked)
        throw EFileError(("unusable watch rule file left in place, not overwritten: " + mFilePath).toStdString());
    CreateFolder(mFolderPath);
    WriteFileAtomically(mFilePath, SerialiseWatchRules(aRules));
}
