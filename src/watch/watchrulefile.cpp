/*
 * Turns the watch rules into the text of a profile file and back, and keeps that file for one
 * login. Serialise writes a rule count under WATCH and one RULEn section per rule. Parse reads the
 * same sections in order and refuses the whole text at the first field that makes no sense, so it
 * returns either every rule or none. Load reads, parses and numbers the rules. On any failure it
 * moves the file aside or, when that fails, blocks Save so the unusable file is not written over.
 */
#include "watchrulefile.h"

#include "atomicfile.h"
#include "creditamount.h"
#include "datafolder.h"
#include "purchasefile.h"
#include "profilefile.h"
#include "windows1252.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QLoggingCategory>

#include <limits>

Q_LOGGING_CATEGORY(lcWatchFile, "quay.watch.file")

namespace {

constexpr char HeadSection[] = "WATCH";
constexpr char CountKey[] = "Rules";
// Far more than anyone watches; a larger count is damage, not a wish.
constexpr int MaxRules = 1000;

// Sections are numbered from 1: index 0 is "RULE1", index 1 is "RULE2".
QByteArray RuleSection(int aIndex)
{
    return "RULE" + QByteArray::number(aIndex + 1);
}

QByteArray Encoded(const QString& aText)
{
    // One rule field is one line: a line break typed into a field becomes a blank.
    QString text = aText;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Trimming after the replacement means a break at the start or end of a field leaves no blank
    // behind.
    return ToWindows1252(text.trimmed());
}

QByteArray AmountText(const std::optional<TWatchAmount>& aAmount)
{
    if (!aAmount)
        return {};
    // Empty text for no amount, "ALL" for the whole lot, otherwise the box count (10 gives "10");
    // AmountOf reads these same forms back.
    return aAmount->Kind == TWatchAmount::TKind::WholeLot ? QByteArray("ALL") : QByteArray::number(aAmount->Boxes);
}

std::optional<int> PositiveNumber(const QByteArray& aText)
{
    bool ok = false;
    const int value = aText.trimmed().toInt(&ok);
    // Zero, negatives and text that is no whole number all give nullopt; " 12 " gives 12 because
    // the text is trimmed first.
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

// Two-digit day, two-digit month, four-digit year; Parse reads Since and Until only in this form.
constexpr char DateFormat[] = "dd/MM/yyyy";

// Boxes breaks out to the return after the switch, so Boxes and any value outside the three listed
// are written as "BOXES".
QByteArray UnitText(TWatchOrder::TUnit aUnit)
{
    switch (aUnit) {
    case TWatchOrder::TUnit::Kilograms: return "KG";
    case TWatchOrder::TUnit::Lots: return "LOTS";
    case TWatchOrder::TUnit::Boxes: break;
    }
    return "BOXES";
}

std::optional<TWatchOrder::TUnit> UnitOf(const QByteArray& aText)
{
    // Upper-cased before comparing, so "kg" and " Lots " are read too.
    const QByteArray text = aText.trimmed().toUpper();
    if (text == "BOXES")
        return TWatchOrder::TUnit::Boxes;
    if (text == "KG")
        return TWatchOrder::TUnit::Kilograms;
    if (text == "LOTS")
        return TWatchOrder::TUnit::Lots;
    return std::nullopt;
}

std::optional<TWatchAmount> AmountOf(const QByteArray& aText)
{
    // Compared without trimming; the caller in Parse passes trimmed text. Boxes is 0 for the whole
    // lot because it is only used with TKind::Boxes.
    if (aText.compare("ALL", Qt::CaseInsensitive) == 0)
        return TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    if (const std::optional<int> boxes = PositiveNumber(aText))
        return TWatchAmount{TWatchAmount::TKind::Boxes, *boxes};
    return std::nullopt;
}

std::optional<bool> Switch(const QByteArray& aText)
{
    // Only "1" and "0" after trimming count; "yes" or "2" give nullopt, which Parse turns into
    // SwitchNotZeroOne or OrderFieldUnreadable.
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
    return QString::fromLatin1(FormatCreditCents(aHundredths));
}

std::optional<std::int32_t> ParsePriceText(const QString& aText)
{
    // Characters beyond Latin-1 become '?' and are refused with everything else that is no amount.
    const std::optional<std::int64_t> cents = ParseTypedCents(aText.toLatin1());
    // Amounts past the largest int32 are refused rather than wrapped, so 2147483648 hundredths
    // gives nullopt.
    if (!cents || *cents > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*cents);
}

QByteArray SerialiseWatchRules(const QList<TWatchRule>& aRules)
{
    TProfileDocument document;
    // The count is the list size and the sections run RULE1 to RULEn, which is what Parse expects:
    // it reads exactly that many sections and fails at the first one without a Name.
    document.SetValue(HeadSection, CountKey, QByteArray::number(aRules.size()));
    for (int i = 0; i < aRules.size(); ++i) {
        const TWatchRule& rule = aRules[i];
        const QByteArray section = RuleSection(i);
        // A rule with Id 0 is written as "0"; Parse reads that as no identity, and Load then
        // numbers it through AssignRuleIds.
        document.SetValue(section, "Id", QByteArray::number(rule.Id));
        document.SetValue(section, "Name", Encoded(rule.Name));
        document.SetValue(section, "Species", Encoded(rule.Species));
        document.SetValue(section, "Size", Encoded(rule.Size));
        document.SetValue(section, "Quality", Encoded(rule.Quality));
        document.SetValue(section, "Presentation", Encoded(rule.Presentation));
        document.SetValue(section, "Vessel", Encoded(rule.Vessel));
        document.SetValue(section, "Auction", Encoded(rule.Auction));
        // An empty value means no limit; Parse treats a blank Limit as none.
        document.SetValue(section, "Limit", rule.LimitPrice ? PriceText(*rule.LimitPrice).toLatin1() : QByteArray());
        // The old per-run "Amount" is never written again: a program from before orders reads a
        // rule without it as one that cannot buy by itself.
        document.SetValue(section, "PerLot", AmountText(rule.Amount));
        // The order comes from EffectiveOrder, so a rule that has only an amount is written with
        // its derived order. The next read then finds an Order key and counts no upgrade. A rule
        // without an order gets no order keys at all.
        if (const std::optional<TWatchOrder> order = EffectiveOrder(rule)) {
            document.SetValue(section, "Order", UnitText(order->Unit));
            document.SetValue(section, "Total", QByteArray::number(order->Total));
            document.SetValue(section, "LastBoxMayPass", order->LastBoxMayPass ? "1" : "0");
            // An invalid Since is written empty, and Parse leaves Since invalid for an empty
            // value, so it survives the round trip.
            document.SetValue(section, "Since", order->Since.isValid() ? order->Since.toString(DateFormat).toLatin1() : QByteArray());
            document.SetValue(section, "Until", order->Until ? order->Until->toString(DateFormat).toLatin1() : QByteArray());
            document.SetValue(section, "Budget", order->Budget ? PriceText(static_cast<std::int32_t>(*order->Budget)).toLatin1() : QByteArray());
        }
        document.SetValue(section, "SubBuyer", rule.SubBuyer ? QByteArray::number(*rule.SubBuyer) : QByteArray());
        document.SetValue(section, "AutoBuy", rule.AutoBuy ? "1" : "0");
        document.SetValue(section, "Active", rule.Active ? "1" : "0");
    }
    return document.Serialise();
}

std::optional<QList<TWatchRule>> ParseWatchRules(const QByteArray& aText, TWatchProblem& aProblem)
{
    // The count of upgraded rules is not passed on by this overload.
    int upgraded = 0;
    return ParseWatchRules(aText, aProblem, upgraded);
}

void AssignRuleIds(QList<TWatchRule>& aRules)
{
    // The first pass finds the highest identity. The second keeps each first use of a positive
    // identity and renumbers the rest upwards from it. For identities 3, 0, 3: highest is 3, the
    // first 3 stays, 0 becomes 4 and the second 3 becomes 5. Unique positive identities never
    // change.
    QSet<int> seen;
    int highest = 0;
    for (const TWatchRule& rule : aRules)
        highest = std::max(highest, rule.Id);
    for (TWatchRule& rule : aRules) {
        if (rule.Id <= 0 || seen.contains(rule.Id))
            rule.Id = ++highest;
        seen.insert(rule.Id);
    }
}

std::optional<QList<TWatchRule>> ParseWatchRules(const QByteArray& aText, TWatchProblem& aProblem, int& aUpgraded)
{
    aUpgraded = 0;
    using K = TWatchProblem::TKind;
    // A NUL byte marks a text that is no profile file; it is refused before parsing.
    if (aText.contains('\0')) {
        aProblem = {K::BinaryData};
        return std::nullopt;
    }
    const TProfileDocument document = TProfileDocument::Parse(aText);
    const std::optional<QByteArray> countText = document.Value(HeadSection, CountKey);
    bool ok = false;
    // A missing Rules key leaves ok false, so an absent count is NoCount like a count that is no
    // number.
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
        // Only the Name key has to be present, even with an empty value: it marks the section as
        // existing. Every other key may be missing and then reads as empty through text().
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
        // A limit of blanks means no limit; anything else must be a price, or the whole file is
        // refused with the text in the problem.
        if (const QString limit = text("Limit"); !limit.trimmed().isEmpty()) {
            rule.LimitPrice = ParsePriceText(limit);
            if (!rule.LimitPrice) {
                aProblem = {K::LimitNoPrice, where, limit};
                return std::nullopt;
            }
        }
        // An Order key marks the new form, and the cap per lot is then read from PerLot, ignoring
        // any old Amount. A present but blank Order takes the upgrade branch below, like an old
        // rule.
        const std::optional<QByteArray> orderUnit = document.Value(section, "Order");
        // A rule from before orders: its per-run amount becomes the cap per lot and the total.
        const char* amountKey = orderUnit ? "PerLot" : "Amount";
        if (const QByteArray amount = document.Value(section, amountKey).value_or(QByteArray()).trimmed(); !amount.isEmpty()) {
            rule.Amount = AmountOf(amount);
            if (!rule.Amount) {
                aProblem = {K::AmountNoBoxes, where};
                return std::nullopt;
            }
        }
        if (orderUnit && !orderUnit->trimmed().isEmpty()) {
            TWatchOrder order;
            const std::optional<TWatchOrder::TUnit> unit = UnitOf(*orderUnit);
            const QByteArray totalText = document.Value(section, "Total").value_or(QByteArray()).trimmed();
            const std::optional<int> total = PositiveNumber(totalText);
            // Unit and a total in 1..MaxOrderTotal are required; a missing Total reads as empty
            // and fails here.
            if (!unit || !total || *total > MaxOrderTotal) {
                aProblem = {K::NoOrder, where};
                return std::nullopt;
            }
            order.Unit = *unit;
            order.Total = *total;
            // A missing LastBoxMayPass reads as "0", i.e. the crossing box may not pass.
            const std::optional<bool> pass = Switch(document.Value(section, "LastBoxMayPass").value_or("0"));
            // An empty value leaves the date untouched and succeeds, so Since stays invalid and
            // until stays invalid, which means an order for today. A non-empty value must parse in
            // DateFormat.
            auto date = [&](const char* aKey, QDate& aDate) {
                const QByteArray text = document.Value(section, aKey).value_or(QByteArray()).trimmed();
                if (text.isEmpty())
                    return true;
                aDate = QDate::fromString(QString::fromLatin1(text), QLatin1String(DateFormat));
                return aDate.isValid();
            };
            QDate until;
            // The checks short-circuit, but any of the three fields failing gives the same
            // OrderFieldUnreadable problem.
            if (!pass || !date("Since", order.Since) || !date("Until", until)) {
                aProblem = {K::OrderFieldUnreadable, where};
                return std::nullopt;
            }
            order.LastBoxMayPass = *pass;
            if (until.isValid())
                order.Until = until;
            if (const QString budget = text("Budget"); !budget.trimmed().isEmpty()) {
                const std::optional<std::int32_t> cents = ParsePriceText(budget);
                if (!cents) {
                    aProblem = {K::BudgetNoAmount, where, budget};
                    return std::nullopt;
                }
                order.Budget = *cents;
            }
            rule.Order = order;
        } else if (rule.Amount) {
            rule.Order = EffectiveOrder(rule);
            ++aUpgraded;
        }
        // A missing, zero or unreadable Id is not an error; it stays 0 and AssignRuleIds replaces
        // it at load.
        if (const std::optional<int> id = PositiveNumber(document.Value(section, "Id").value_or(QByteArray())))
            rule.Id = *id;
        if (const QByteArray sub = document.Value(section, "SubBuyer").value_or(QByteArray()).trimmed(); !sub.isEmpty()) {
            // A SubBuyer that is present but is no positive number refuses the file; a blank one
            // means none.
            rule.SubBuyer = PositiveNumber(sub);
            if (!rule.SubBuyer) {
                aProblem = {K::SubBuyerNoNumber, where};
                return std::nullopt;
            }
        }
        // Missing switches default to AutoBuy off and Active on, the same as the struct's
        // defaults.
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
    // Reset on every Load, so a file that was stuck before blocks only until a later Load gets
    // past it.
    mBlocked = false;
    // A missing file gives an empty result with no Problem and leaves Save unblocked.
    if (!QFile::exists(mFilePath))
        return result;
    TWatchProblem problem;
    try {
        const QByteArray text = ReadWholeFile(mFilePath);
        // An empty file holds no rules; it is no damage either.
        if (text.trimmed().isEmpty())
            return result;
        int upgraded = 0;
        if (std::optional<QList<TWatchRule>> rules = ParseWatchRules(text, problem, upgraded)) {
            // Rules are numbered before they are handed out, so every rule in memory has a unique
            // positive identity; the file itself is not rewritten here.
            AssignRuleIds(*rules);
            result.Rules = *rules;
            result.Upgraded = upgraded;
            return result;
        }
    } catch (const EFileError& error) {
        // A read error is handled like unusable text: it is reported and the file is moved aside
        // too.
        problem = {TWatchProblem::TKind::NotRead};
        problem.Detail = QString::fromLocal8Bit(error.what());
    }
    result.Reason = problem;
    result.Problem = problem.English();
    // Kept aside, not deleted: the buyer may want his rules back by hand.
    QString aside = mFilePath + QLatin1String(WatchFile::AsideSuffix);
    // Tries ".unreadable", then ".unreadable.1" and so on up to ".999". If all are taken, the last
    // name is used anyway; QFile::rename does not overwrite, so it fails and Save is blocked.
    for (int n = 1; QFile::exists(aside) && n < 1000; ++n)
        aside = mFilePath + QLatin1String(WatchFile::AsideSuffix) + QLatin1Char('.') + QString::number(n);
    if (QFile::rename(mFilePath, aside)) {
        result.MovedTo = aside;
    } else {
        // While blocked, every Save throws until a later Load.
        mBlocked = true;
    }
    qCWarning(lcWatchFile).noquote() << "watch rules in" << mFilePath << "not usable:" << result.Problem
                                     << (mBlocked ? QStringLiteral("; left in place") : QStringLiteral("; moved to ") + aside);
    return result;
}

void TWatchRuleFile::Save(const QList<TWatchRule>& aRules)
{
    // Refuses before touching the disk, so the unusable file keeps its content.
    if (mBlocked)
        throw EFileError(("unusable watch rule file left in place, not overwritten: " + mFilePath).toStdString());
    CreateFolder(mFolderPath);
    WriteFileAtomically(mFilePath, SerialiseWatchRules(aRules));
}
