/*
 * Reads a scenario from JSON into a TSimScenario and checks every entry on the way, stopping at
 * the first fault. The small readers Object, Array, Integer, Text and DecimalText each take the
 * dotted path of the entry they read. On bad input they throw through Fail, and only
 * ParseSimScenario catches the throw and turns it into the error text. Parse reads the parts in a
 * fixed order: halls come before clocks and clocks before users and events, because later parts
 * look up earlier ones through FindHall and FindClock. The rest answers lookups, password checks
 * and the loopback test on the parsed data.
 */
#include "simscenario.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// A scenario error names the entry at fault; the parser stops at the first one.
struct EScenario : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The message joins path and fault, e.g. "users[2].login: must hold 1 to 15 characters"; the throw
// unwinds the whole parse, so nothing half-read is kept.
[[noreturn]] void Fail(const QString& aPath, const QString& aWhat)
{
    throw EScenario((aPath + QStringLiteral(": ") + aWhat).toStdString());
}

// The path names the value being read, not its parent, so callers pass e.g. "clocks[1]" or
// "gateway".
QJsonObject Object(const QJsonValue& aValue, const QString& aPath)
{
    if (!aValue.isObject())
        Fail(aPath, QStringLiteral("must be an object"));
    return aValue.toObject();
}

// Only a missing key counts as absent: an explicit null, or any value that is not a list, fails
// even when the list is optional.
QJsonArray Array(const QJsonObject& aParent, const QString& aKey, const QString& aPath, bool aRequired)
{
    const QJsonValue value = aParent.value(aKey);
    if (value.isUndefined() && !aRequired)
        return {};
    if (!value.isArray())
        Fail(aPath + '.' + aKey, QStringLiteral("must be a list"));
    return value.toArray();
}

// A default is used only when the key is missing and is returned without the range check; a value
// that is given must be a whole number within [aMin, aMax].
qint64 Integer(const QJsonObject& aParent, const QString& aKey, const QString& aPath, qint64 aMin, qint64 aMax,
               std::optional<qint64> aDefault = std::nullopt)
{
    const QJsonValue value = aParent.value(aKey);
    if (value.isUndefined()) {
        if (!aDefault)
            Fail(aPath + '.' + aKey, QStringLiteral("is missing"));
        return *aDefault;
    }
    // The round trip through qint64 rejects fractions: 2.5 casts to 2, and 2.0 differs from 2.5,
    // so the entry fails; isDouble also rejects texts and booleans.
    const double number = value.toDouble(-1e300);
    if (!value.isDouble() || number != static_cast<double>(static_cast<qint64>(number)))
        Fail(aPath + '.' + aKey, QStringLiteral("must be a whole number"));
    const qint64 result = static_cast<qint64>(number);
    if (result < aMin || result > aMax)
        Fail(aPath + '.' + aKey, QStringLiteral("must lie between %1 and %2").arg(aMin).arg(aMax));
    return result;
}

// Protocol texts are Windows-1252 bytes and travel between delimiters; a delimiter or a control
// character would split or corrupt a field on the client.
QByteArray Text(const QJsonObject& aParent, const QString& aKey, const QString& aPath,
                std::optional<QByteArray> aDefault = std::nullopt, const QByteArray& aForbidden = "|;#@")
{
    const QJsonValue value = aParent.value(aKey);
    if (value.isUndefined()) {
        if (!aDefault)
            Fail(aPath + '.' + aKey, QStringLiteral("is missing"));
        return *aDefault;
    }
    if (!value.isString())
        Fail(aPath + '.' + aKey, QStringLiteral("must be a text"));
    const QString text = value.toString();
    QByteArray bytes;
    // Each QChar is one UTF-16 unit; codes up to 0xFF map straight onto one byte each, so the
    // bytes hold the Latin-1 codes of the text. Callers pass "" as aForbidden for free texts such
    // as passwords and messages, which then may hold delimiters but still no control character. An
    // empty string is accepted.
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            Fail(aPath + '.' + aKey, QStringLiteral("holds a character outside Latin-1"));
        if (c.unicode() < 0x20 || aForbidden.contains(static_cast<char>(c.unicode())))
            Fail(aPath + '.' + aKey, QStringLiteral("holds a control character or one of %1")
                                         .arg(QString::fromLatin1(aForbidden)));
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

// Only the canonical form passes: "007" reads as 7 but prints back as "7", so it fails, as do
// "+5", "0" and "-3".
QByteArray DecimalText(const QJsonObject& aParent, const QString& aKey, const QString& aPath)
{
    const QByteArray text = Text(aParent, aKey, aPath);
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number <= 0 || QByteArray::number(number) != text)
        Fail(aPath + '.' + aKey, QStringLiteral("must be a positive decimal number in text"));
    return text;
}

QByteArray LoopbackText(const QJsonObject& aParent, const QString& aKey, const QString& aPath)
{
    const QByteArray address = Text(aParent, aKey, aPath, QByteArray());
    if (!address.isEmpty() && !IsLoopbackAddress(address))
        Fail(aPath + '.' + aKey, QStringLiteral("must be an address in 127.0.0.0/8"));
    return address;
}

// Rows arrive as [threshold, step] pairs and must hold 1 to 50 rows with strictly ascending
// thresholds.
TSimStepTable ParseStepTable(const QJsonObject& aObject, const QString& aPath)
{
    TSimStepTable table;
    table.TickMs = static_cast<int>(Integer(aObject, "tickMs", aPath, 10, 60000));
    const QJsonArray rows = Array(aObject, "rows", aPath, true);
    if (rows.isEmpty() || rows.size() > 50)
        Fail(aPath + ".rows", QStringLiteral("must hold 1 to 50 rows"));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString where = QStringLiteral("%1.rows[%2]").arg(aPath).arg(i);
        // A row that is not a list yields an empty array here, and the check below then fails it,
        // so the early toArray call does no harm.
        const QJsonArray pair = rows[i].toArray();
        if (!rows[i].isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            Fail(where, QStringLiteral("must be [threshold, step]"));
        // toInt returns the given default for a value that is not a whole number, so a fractional
        // threshold becomes -1 and a fractional step 0, both refused just below.
        TSimStepRow row{pair[0].toInt(-1), pair[1].toInt(0)};
        if (row.Threshold < 0 || row.Step <= 0)
            Fail(where, QStringLiteral("needs a threshold of 0 or more and a step above 0"));
        // Strictly rising: a threshold equal to the previous one fails as well.
        if (!table.Rows.isEmpty() && row.Threshold <= table.Rows.last().Threshold)
            Fail(where, QStringLiteral("thresholds must ascend"));
        table.Rows.append(row);
    }
    return table;
}

// Size, freshness and presentation may be left out and then stay empty; a minimum of 0 is allowed
// as long as it lies below the start price.
TSimLot ParseLot(const QJsonObject& aObject, const QString& aPath)
{
    TSimLot lot;
    lot.Number = static_cast<int>(Integer(aObject, "number", aPath, 1, 999999));
    lot.StartPrice = static_cast<int>(Integer(aObject, "startPrice", aPath, 1, 10000000));
    lot.MinimumPrice = static_cast<int>(Integer(aObject, "minimumPrice", aPath, 0, 10000000));
    lot.Boxes = static_cast<int>(Integer(aObject, "boxes", aPath, 1, 100000));
    lot.BoxWeight = static_cast<int>(Integer(aObject, "boxWeight", aPath, 1, 100000));
    lot.Vessel = Text(aObject, "vessel", aPath);
    lot.Species = Text(aObject, "species", aPath);
    lot.Size = Text(aObject, "size", aPath, QByteArray());
    lot.Freshness = Text(aObject, "freshness", aPath, QByteArray());
    lot.Presentation = Text(aObject, "presentation", aPath, QByteArray());
    if (lot.MinimumPrice >= lot.StartPrice)
        Fail(aPath, QStringLiteral("the minimum price must lie below the start price"));
    return lot;
}

// Each item is wrapped in a one-key object so that Text's checks apply to list items; an error
// then reads like "generator.species[2].v".
QList<QByteArray> TextList(const QJsonObject& aObject, const QString& aKey, const QString& aPath)
{
    const QJsonArray items = Array(aObject, aKey, aPath, true);
    if (items.isEmpty())
        Fail(aPath + '.' + aKey, QStringLiteral("must not be empty"));
    QList<QByteArray> texts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject holder{{QStringLiteral("v"), items[i]}};
        texts.append(Text(holder, "v", QStringLiteral("%1.%2[%3]").arg(aPath, aKey).arg(i)));
    }
    return texts;
}

// A generated lot list is fixed by the generator's own seed, so one scenario always offers the
// same lots whatever --seed the robots play with. The lots make a market a buyer would recognise:
// each species has its own price level, larger sizes (earlier in "sizes") and better grades
// (earlier in "freshness") fetch more, and the level of the day wanders slowly from lot to lot,
// so the same fish sells a little dearer or cheaper as the morning goes on.
QList<TSimLot> GenerateLots(const QJsonObject& aObject, const QString& aPath)
{
    // startPriceMax is read with startPriceMin as its lower bound, so high is never below low.
    const int count = static_cast<int>(Integer(aObject, "count", aPath, 1, 10000));
    const int first = static_cast<int>(Integer(aObject, "firstNumber", aPath, 1, 999999, 1));
    const qint64 low = Integer(aObject, "startPriceMin", aPath, 1, 10000000);
    const qint64 high = Integer(aObject, "startPriceMax", aPath, low, 10000000);
    const int floorPercent = static_cast<int>(Integer(aObject, "minimumPercent", aPath, 0, 99, 40));
    const int boxesMax = static_cast<int>(Integer(aObject, "boxesMax", aPath, 1, 1000, 20));
    const int boxWeight = static_cast<int>(Integer(aObject, "boxWeight", aPath, 1, 100000, 200));
    const QList<QByteArray> vessels = TextList(aObject, "vessels", aPath);
    const QList<QByteArray> species = TextList(aObject, "species", aPath);
    const QList<QByteArray> sizes = TextList(aObject, "sizes", aPath);
    const QList<QByteArray> freshness = TextList(aObject, "freshness", aPath);
    const QList<QByteArray> presentations = TextList(aObject, "presentations", aPath);
    // The generator seeds from "seed", or 1 without it. Every draw below happens in a fixed order,
    // so moving, adding or removing a single draw changes every lot generated from the same seed.
    std::mt19937 random(static_cast<std::uint32_t>(Integer(aObject, "seed", aPath, 0, 0xFFFFFFFF, 1)));
    // A uniform index in [0, aSize - 1]; TextList has already refused empty lists, so aSize is at
    // least 1.
    auto index = [&](qsizetype aSize) { return std::uniform_int_distribution<qsizetype>(0, aSize - 1)(random); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    constexpr double SizeStep = 0.12;  // each smaller size fetches this share less
    constexpr double GradeStep = 0.15; // each lower grade too
    constexpr double DayRange = 0.15;  // the day's level wanders by up to 3 % a lot, within this
    constexpr double LotRange = 0.03;  // and each lot a little on its own
    auto sizeFactor = [&](qsizetype aSize) { return std::max(0.3, 1.0 - SizeStep * double(aSize)); };
    auto gradeFactor = [&](qsizetype aGrade) { return std::max(0.3, 1.0 - GradeStep * double(aGrade)); };
    // The start price of the dearest size and grade of each species, chosen so that the cheapest
    // size and grade at the lowest level of the day still lie within [low, high]: a price pressed
    // against a bound would no longer vary.
    const double cheapest = sizeFactor(sizes.size() - 1) * gradeFactor(freshness.size() - 1) * (1.0 - DayRange) * (1.0 - LotRange);
    const double dearest = (1.0 + DayRange) * (1.0 + LotRange);
    const double levelHigh = double(high) / dearest;
    // The min keeps the level range from inverting when the bounds are too close for the spread;
    // prices then meet the clamp at the start-price step.
    const double levelLow = std::min(double(low) / cheapest, levelHigh);
    QList<double> levels;
    for (qsizetype i = 0; i < species.size(); ++i)
        levels.append(levelLow + unit(random) * (levelHigh - levelLow));
    double dayLevel = 1.0;

    QList<TSimLot> lots;
    for (int i = 0; i < count; ++i) {
        TSimLot lot;
        lot.Number = first + i;
        const qsizetype kind = index(species.size());
        const qsizetype size = index(sizes.size());
        const qsizetype grade = index(freshness.size());
        // The day level is a random walk: each lot multiplies it by a factor between 0.97 and
        // 1.03, held within [0.85, 1.15].
        dayLevel = std::clamp(dayLevel * (1.0 + (unit(random) - 0.5) * 0.06), 1.0 - DayRange, 1.0 + DayRange);
        // The last factor adds each lot's own spread between 0.97 and 1.03.
        const double price = levels[kind] * sizeFactor(size) * gradeFactor(grade) * dayLevel
                             * (1.0 - LotRange + 2.0 * LotRange * unit(random));
        // Start prices on whole tens of cents, as an auctioneer sets them, within the bounds.
        lot.StartPrice = static_cast<int>(std::clamp<qint64>(std::llround(price / 10.0) * 10, low, high));
        // Integer division rounds down: a start of 2350 at 40 % gives 940. Since the share is at
        // most 99 % and the start at least 1, the minimum always ends below the start.
        lot.MinimumPrice = lot.StartPrice * floorPercent / 100;
        lot.Boxes = std::uniform_int_distribution<int>(1, boxesMax)(random);
        lot.BoxWeight = boxWeight;
        lot.Vessel = vessels[index(vessels.size())];
        lot.Species = species[kind];
        lot.Size = sizes[size];
        lot.Freshness = freshness[grade];
        lot.Presentation = presentations[index(presentations.size())];
        lots.append(lot);
    }
    return lots;
}

// The cluster ID defaults to "CLOCK" and the number, e.g. "CLOCK3"; the hall must name one already
// read, which is why Parse reads halls first.
TSimClockSetup ParseClock(const QJsonObject& aObject, const QString& aPath, const TSimScenario& aScenario)
{
    TSimClockSetup clock;
    clock.Number = static_cast<int>(Integer(aObject, "number", aPath, 1, 20));
    clock.ClusterID = Text(aObject, "clusterID", aPath, "CLOCK" + QByteArray::number(clock.Number));
    clock.HallID = Text(aObject, "hall", aPath);
    if (!aScenario.FindHall(clock.HallID))
        Fail(aPath + ".hall", QStringLiteral("names no hall"));
    clock.StartAfterMs = static_cast<int>(Integer(aObject, "startAfterMs", aPath, 0, 86400000, 0));
    clock.StepTable = ParseStepTable(Object(aObject.value("stepTable"), aPath + ".stepTable"), aPath + ".stepTable");
    const bool hasLots = aObject.contains("lots");
    // Exactly one source of lots: both keys or neither fail.
    if (hasLots == aObject.contains("generator"))
        Fail(aPath, QStringLiteral("needs either \"lots\" or \"generator\""));
    if (hasLots) {
        const QJsonArray lots = Array(aObject, "lots", aPath, true);
        for (qsizetype i = 0; i < lots.size(); ++i) {
            const QString where = QStringLiteral("%1.lots[%2]").arg(aPath).arg(i);
            clock.Lots.append(ParseLot(Object(lots[i], where), where));
        }
    } else {
        clock.Lots = GenerateLots(Object(aObject.value("generator"), aPath + ".generator"), aPath + ".generator");
    }
    if (clock.Lots.isEmpty())
        Fail(aPath + ".lots", QStringLiteral("must not be empty"));
    // No lot's start price may exceed the last threshold, so the client's rule finds a step row
    // for every price the run shows. ParseStepTable has already made sure that Rows is not empty.
    for (const TSimLot& lot : clock.Lots)
        if (lot.StartPrice > clock.StepTable.Rows.last().Threshold)
            Fail(aPath + ".stepTable.rows", QStringLiteral("the last threshold must lie above every start price (lot %1)")
                                                .arg(lot.Number));
    return clock;
}

TSimUser ParseUser(const QJsonObject& aObject, const QString& aPath, const TSimScenario& aScenario)
{
    TSimUser user;
    // Logins are upper-cased before the checks, so "alice" is stored as "ALICE"; FindUser
    // upper-cases as well, so two logins that differ only in case are caught as used twice.
    user.Login = Text(aObject, "login", aPath).toUpper();
    if (user.Login.isEmpty() || user.Login.size() > 15)
        Fail(aPath + ".login", QStringLiteral("must hold 1 to 15 characters"));
    for (char c : user.Login)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            Fail(aPath + ".login", QStringLiteral("may hold letters, digits, '_' and '-' only"));
    user.Password = Text(aObject, "password", aPath, QByteArray(), "");
    user.PasswordHash = Text(aObject, "passwordHash", aPath, QByteArray(), "");
    // Exactly one of the two must be non-empty; an empty password text counts as absent.
    if (user.Password.isEmpty() == user.PasswordHash.isEmpty())
        Fail(aPath, QStringLiteral("needs either \"password\" or \"passwordHash\""));
    if (!user.PasswordHash.isEmpty()) {
        const QList<QByteArray> parts = user.PasswordHash.split(':');
        // Only the shape is checked here: three parts, the "sha256" tag and a 64-character digest.
        // PasswordMatches relies on this shape when it reads parts[1] and parts[2].
        if (parts.size() != 3 || parts[0] != "sha256" || parts[2].size() != 64)
            Fail(aPath + ".passwordHash", QStringLiteral("must read sha256:<salt hex>:<64 hex digits>"));
    }
    user.CreditLimit = Integer(aObject, "creditLimit", aPath, 0, 99999999999999LL, 0);
    // The balance defaults to the credit limit: a user given only "creditLimit": 5000 starts with
    // a balance of 5000. The credit line counts as present if either key appears, even with the
    // value 0.
    user.Balance = Integer(aObject, "balance", aPath, 0, 99999999999999LL, user.CreditLimit);
    user.HasCreditLine = aObject.contains("creditLimit") || aObject.contains("balance");
    user.Message = Text(aObject, "message", aPath, QByteArray(), "");
    const QJsonArray invoices = Array(aObject, "invoices", aPath, false);
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        const QString where = QStringLiteral("%1.invoices[%2]").arg(aPath).arg(i);
        const QJsonObject invoice = Object(invoices[i], where);
        TSimInvoice item{Text(invoice, "auctionCode", where), Text(invoice, "stamp", where)};
        // The stamp must be exactly 12 characters and form a valid day and time, so day 31 of
        // month 02 fails.
        if (item.Stamp.size() != 12 || !QDateTime::fromString(QString::fromLatin1(item.Stamp), "ddMMyyyyHHmm").isValid())
            Fail(where + ".stamp", QStringLiteral("must read ddMMyyyyhhmm"));
        user.Invoices.append(item);
    }
    const QJsonArray clocks = Array(aObject, "clocks", aPath, true);
    for (qsizetype i = 0; i < clocks.size(); ++i) {
        const QString where = QStringLiteral("%1.clocks[%2]").arg(aPath).arg(i);
        const QJsonObject entry = Object(clocks[i], where);
        TSimClockRights rights;
        // The clock must already be parsed; a user may list the same clock twice, and RightsAt
        // then returns the first entry.
        rights.Clock = static_cast<int>(Integer(entry, "number", where, 1, 20));
        if (!aScenario.FindClock(rights.Clock))
            Fail(where + ".number", QStringLiteral("names no clock"));
        rights.BuyerNumber = DecimalText(entry, "buyer", where);
        rights.Rights = static_cast<int>(Integer(entry, "rights", where, 0, 255, 1));
        const QJsonArray subs = Array(entry, "subBuyers", where, false);
        for (qsizetype k = 0; k < subs.size(); ++k) {
            const QString at = QStringLiteral("%1.subBuyers[%2]").arg(where).arg(k);
            const QJsonObject sub = Object(subs[k], at);
            // "allowed" defaults to true, and a value that is not a boolean also reads as true.
            rights.SubBuyers.append({DecimalText(sub, "number", at), Text(sub, "name", at, QByteArray()),
                                     sub.value("allowed").toBool(true)});
        }
        user.Clocks.append(rights);
    }
    return user;
}

// A putLot event needs a clock number and a full lot; whether that clock exists is checked by the
// caller. Every other event must be dropConnections, whose role defaults to "gateway".
TSimEvent ParseEvent(const QJsonObject& aObject, const QString& aPath)
{
    TSimEvent event;
    event.AtMs = static_cast<int>(Integer(aObject, "atMs", aPath, 0, 86400000));
    const QByteArray action = Text(aObject, "action", aPath);
    if (action == "putLot") {
        event.Action = TSimEvent::TAction::PutLot;
        event.ClockNr = static_cast<int>(Integer(aObject, "clock", aPath, 1, 20));
        event.Lot = ParseLot(Object(aObject.value("lot"), aPath + ".lot"), aPath + ".lot");
        return event;
    }
    if (action != "dropConnections")
        Fail(aPath + ".action", QStringLiteral("must be \"dropConnections\" or \"putLot\""));
    const QByteArray role = Text(aObject, "role", aPath, QByteArray("gateway"));
    if (role == "gateway")
        event.Role = TSimEvent::TRole::Gateway;
    else if (role == "server")
        event.Role = TSimEvent::TRole::Server;
    else if (role == "both")
        event.Role = TSimEvent::TRole::Both;
    else
        Fail(aPath + ".role", QStringLiteral("must be \"gateway\", \"server\" or \"both\""));
    return event;
}

TSimScenario Parse(const QByteArray& aJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(aJson, &error);
    // The error carries Qt's reason and the byte offset into the text.
    if (error.error != QJsonParseError::NoError)
        Fail(QStringLiteral("JSON"), QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        Fail(QStringLiteral("scenario"), QStringLiteral("must be a JSON object"));
    const QJsonObject root = document.object();

    TSimScenario s;
    // The name defaults to "Quaysim", and the newsletter title defaults to the name; both may hold
    // delimiters.
    s.Name = Text(root, "name", "scenario", QByteArray("Quaysim"), "");
    s.NewsletterTitle = Text(root, "newsletterTitle", "scenario", s.Name, "");
    s.NewsletterText = Text(root, "newsletterText", "scenario", QByteArray(), "");
    if (root.contains("gateway")) {
        const QJsonObject gateway = Object(root.value("gateway"), "gateway");
        // Passing the current field as the default keeps "GW01" when the id is left out; the
        // timings and thresholds below keep their struct defaults the same way.
        s.GatewayID = Text(gateway, "id", "gateway", s.GatewayID);
        s.GatewayLocalIP = LoopbackText(gateway, "localIP", "gateway");
        s.GatewayPublicIP = LoopbackText(gateway, "publicIP", "gateway");
    }
    if (root.contains("timings")) {
        const QJsonObject t = Object(root.value("timings"), "timings");
        s.Timings.AnnounceMs = static_cast<int>(Integer(t, "announceMs", "timings", 0, 600000, s.Timings.AnnounceMs));
        s.Timings.ResultMs = static_cast<int>(Integer(t, "resultMs", "timings", 0, 600000, s.Timings.ResultMs));
        s.Timings.AmountTimeoutMs =
            static_cast<int>(Integer(t, "amountTimeoutMs", "timings", 100, 600000, s.Timings.AmountTimeoutMs));
        s.Timings.FloorGraceTicks =
            static_cast<int>(Integer(t, "floorGraceTicks", "timings", 0, 100, s.Timings.FloorGraceTicks));
    }
    if (root.contains("thresholds")) {
        const QJsonObject t = Object(root.value("thresholds"), "thresholds");
        s.Thresholds.Good = static_cast<int>(Integer(t, "good", "thresholds", 1, 60000, s.Thresholds.Good));
        s.Thresholds.Average = static_cast<int>(Integer(t, "average", "thresholds", 1, 60000, s.Thresholds.Average));
        s.Thresholds.Bad = static_cast<int>(Integer(t, "bad", "thresholds", 1, 60000, s.Thresholds.Bad));
    }
    const QJsonArray halls = Array(root, "halls", "scenario", true);
    for (qsizetype i = 0; i < halls.size(); ++i) {
        const QString where = QStringLiteral("halls[%1]").arg(i);
        const QJsonObject hall = Object(halls[i], where);
        TSimHall item{Text(hall, "id", where), Text(hall, "name", where), Text(hall, "shortName", where, QByteArray()),
                      Text(hall, "auctionCode", where, QByteArray())};
        // Hall IDs are compared byte for byte, case included.
        if (s.FindHall(item.ID))
            Fail(where + ".id", QStringLiteral("is used twice"));
        s.Halls.append(item);
    }
    const QJsonArray clocks = Array(root, "clocks", "scenario", true);
    if (clocks.isEmpty())
        Fail(QStringLiteral("clocks"), QStringLiteral("must not be empty"));
    for (qsizetype i = 0; i < clocks.size(); ++i) {
        const QString where = QStringLiteral("clocks[%1]").arg(i);
        TSimClockSetup clock = ParseClock(Object(clocks[i], where), where, s);
        if (s.FindClock(clock.Number))
            Fail(where + ".number", QStringLiteral("is used twice"));
        s.Clocks.append(clock);
    }
    const QJsonArray users = Array(root, "users", "scenario", true);
    if (users.isEmpty())
        Fail(QStringLiteral("users"), QStringLiteral("must not be empty"));
    for (qsizetype i = 0; i < users.size(); ++i) {
        const QString where = QStringLiteral("users[%1]").arg(i);
        TSimUser user = ParseUser(Object(users[i], where), where, s);
        if (s.FindUser(user.Login))
            Fail(where + ".login", QStringLiteral("is used twice"));
        s.Users.append(user);
    }
    if (root.contains("robots")) {
        const QJsonObject robots = Object(root.value("robots"), "robots");
        s.Robots.Count = static_cast<int>(Integer(robots, "count", "robots", 0, 50, 0));
        // Once "robots" is present, "appetite" is required: a missing or non-numeric value reads
        // as -1 and fails.
        const double appetite = robots.value("appetite").toDouble(-1);
        if (appetite < 0 || appetite > 1)
            Fail(QStringLiteral("robots.appetite"), QStringLiteral("must lie between 0 and 1"));
        s.Robots.Appetite = appetite;
        s.Robots.FirstBuyerNumber =
            static_cast<int>(Integer(robots, "firstBuyerNumber", "robots", 1, 999000, s.Robots.FirstBuyerNumber));
    }
    const QJsonArray events = Array(root, "events", "scenario", false);
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QString where = QStringLiteral("events[%1]").arg(i);
        s.Events.append(ParseEvent(Object(events[i], where), where));
        // The event was appended just above, so back() is the one just read.
        if (s.Events.back().Action == TSimEvent::TAction::PutLot && !s.FindClock(s.Events.back().ClockNr))
            Fail(where + ".clock", QStringLiteral("names no clock of the scenario"));
    }
    return s;
}

} // namespace

// With a clear password both sides are the raw bytes. With a hash, the expected value is the
// 32-byte digest decoded from hex, and the given password is hashed with the salt bytes in front,
// so both are then compared as raw digests.
bool TSimUser::PasswordMatches(const QByteArray& aPassword) const
{
    QByteArray expected = Password;
    QByteArray given = aPassword;
    if (!PasswordHash.isEmpty()) {
        const QList<QByteArray> parts = PasswordHash.split(':');
        expected = QByteArray::fromHex(parts[2]);
        given = QCryptographicHash::hash(QByteArray::fromHex(parts[1]) + aPassword, QCryptographicHash::Sha256);
    }
    // Compare every byte, so the time taken tells nothing about where a guess goes wrong.
    if (expected.size() != given.size())
        return false;
    // XOR-ing each byte pair and OR-ing the results leaves 0 only when every byte matched, with no
    // early exit.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    return difference == 0;
}

// Returns the first rights entry for the clock, or null when the user may not buy there.
const TSimClockRights* TSimUser::RightsAt(int aClock) const
{
    for (const TSimClockRights& rights : Clocks)
        if (rights.Clock == aClock)
            return &rights;
    return nullptr;
}

// The lookup upper-cases its argument, so a login matches in any letter case; the stored logins
// are upper case already.
const TSimUser* TSimScenario::FindUser(const QByteArray& aLogin) const
{
    const QByteArray login = aLogin.toUpper();
    for (const TSimUser& user : Users)
        if (user.Login == login)
            return &user;
    return nullptr;
}

// A linear search with an exact byte match; IDs differing only in case are different halls.
const TSimHall* TSimScenario::FindHall(const QByteArray& aID) const
{
    for (const TSimHall& hall : Halls)
        if (hall.ID == aID)
            return &hall;
    return nullptr;
}

// A linear search; clocks are few, at most 20 by their number range.
const TSimClockSetup* TSimScenario::FindClock(int aNumber) const
{
    for (const TSimClockSetup& clock : Clocks)
        if (clock.Number == aNumber)
            return &clock;
    return nullptr;
}

// Only scenario errors are caught; on success Error stays empty, on failure Scenario is empty and
// Error holds the path and fault.
TSimScenarioResult ParseSimScenario(const QByteArray& aJson)
{
    try {
        return {Parse(aJson), {}};
    } catch (const EScenario& error) {
        return {std::nullopt, QString::fromStdString(error.what())};
    }
}

// Reads the text compiled into the Qt resources; if the resource cannot be opened the result is
// empty bytes.
QByteArray DefaultSimScenarioText()
{
    QFile file(QStringLiteral(":/quaysim/default.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsLoopbackAddress(const QByteArray& aAddress)
{
    QHostAddress address;
    if (!address.setAddress(QString::fromLatin1(aAddress)) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    return (address.toIPv4Address() >> 24) == 127;
}
