#include "zentarfilelog.h"

#include "orvoglobal.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <initializer_list>

namespace {

constexpr std::array<const char*, 8> Tags = {"<--", "-->", "CON", "DSC", "ERR", "INF", "<==", "==>"};
constexpr const char* UnknownTag = "???";
const QByteArray Mask = "*****";

struct TSecretFields
{
    const char* trigger;
    std::initializer_list<int> fields; // 1-based, in wire order
};

// Password fields of the buyer catalogue, by trigger (case counts: "LI" is not "Li").
const TSecretFields SecretFields[] = {
    {"li", {2}},      // Login: Password
    {"upw", {2, 3}},  // UpdatePassword: Password, OldPassword
    {"lr", {9, 16}},  // LoginResponse: FTPPassword, WebPassword
    {"ups", {2}},     // UpdatePasswordStatus: NewPassword
    {"LA", {11}},     // LoginResponseFarbidEFI: WebPassword
    {"LI", {4}},      // FarbidLoginEFI: Password
};

// Serial prefixes a connection may put before the fields: none, TCP (2), UDP unicast (3).
constexpr int PrefixLengths[] = {0, 2, 3};

const TSecretFields* FindSecretFields(QByteArrayView aTrigger)
{
    for (const TSecretFields& entry : SecretFields) {
        if (aTrigger == entry.trigger)
            return &entry;
    }
    return nullptr;
}

bool IsTriggerChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Data that a field split may misread: raw frame bytes, a scrambled part, or a DLE that hides
// a delimiter or closes the data.
bool IsAmbiguousData(QByteArrayView aData)
{
    using namespace OrvoControl;
    for (qsizetype i = 0; i < aData.size(); ++i) {
        const char c = aData[i];
        if (c == SOH || c == STX || c == ETX || c == ESC)
            return true;
        if (c == DLE && (i + 1 == aData.size() || aData[i + 1] == DefaultDelimiter))
            return true;
    }
    return false;
}

} // namespace

QString OrvoProtocolLogFolder()
{
    // Relative values are invalid and must be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/orvo/");
}

QByteArray MaskFrameSecrets(const QByteArray& aFrame)
{
    using namespace OrvoControl;
    const qsizetype stx = aFrame.indexOf(STX);
    if (stx <= 0) {
        // No trigger end: should a password-bearing frame have lost its STX, hide what follows.
        const QByteArrayView rest = aFrame.isEmpty() ? QByteArrayView() : QByteArrayView(aFrame).sliced(1);
        for (const TSecretFields& entry : SecretFields) {
            const qsizetype length = qsizetype(qstrlen(entry.trigger));
            if (rest.startsWith(entry.trigger) && (rest.size() == length || !IsTriggerChar(rest[length])))
                return aFrame.left(1 + length) + Mask;
        }
        return aFrame;
    }

    const TSecretFields* secret = FindSecretFields(QByteArrayView(aFrame).sliced(1, stx - 1));
    if (!secret)
        return aFrame;

    const QByteArray head = aFrame.left(stx + 1);
    const QByteArrayView body = QByteArrayView(aFrame).sliced(stx + 1);
    if (body.size() < 2 || body[body.size() - 2] != ETX)
        return head + Mask;
    const QByteArrayView data = body.first(body.size() - 2);
    if (IsAmbiguousData(data))
        return head + Mask;

    QList<QByteArray> tokens = data.toByteArray().split(DefaultDelimiter);
    // Every field is followed by the delimiter: the empty piece after the last one is no field.
    const qsizetype fieldCount = data.endsWith(DefaultDelimiter) ? tokens.size() - 1 : tokens.size();
    bool masked = false;
    for (int prefix : PrefixLengths) {
        for (int field : secret->fields) {
            const qsizetype index = prefix + field - 1;
            if (index < fieldCount) {
                tokens[index] = Mask;
                masked = true;
            }
        }
    }
    if (!masked)
        return aFrame;
    return head + tokens.join(DefaultDelimiter) + ETX + '*';
}

QByteArray EscapeControlCharacters(const QByteArray& aText)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    qsizetype plain = 0;
    while (plain < aText.size()) {
        const auto c = static_cast<unsigned char>(aText[plain]);
        if (c < 0x20 || c == 0x7F || c == '\\')
            break;
        ++plain;
    }
    if (plain == aText.size())
        return aText;

    QByteArray out = aText.left(plain);
    out.reserve(aText.size() + 16);
    for (qsizetype i = plain; i < aText.size(); ++i) {
        const auto c = static_cast<unsigned char>(aText[i]);
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                out += Hex[c >> 4];
                out += Hex[c & 0x0F];
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

TZentarFileLog::TZentarFileLog(bool aPersonalFolder, TOrvoClock aClock, std::unique_ptr<IOrvoCleanTimer> aCleanTimer)
    : m_Logger(std::make_unique<TOrvo_BasicLogger>(aPersonalFolder, std::move(aClock), std::move(aCleanTimer)))
{
    // Received frames are the peers' to choose: without a limit they could fill the disk.
    m_Logger->SetDailyLimit(kDefaultDailyLimit);
}

TZentarFileLog::~TZentarFileLog()
{
    m_Active = false;
    m_VersionSource = nullptr;
}

QByteArray TZentarFileLog::Fit(const QByteArray& aText, int aWidth)
{
    return aText.leftJustified(aWidth, ' ', true);
}

QByteArray TZentarFileLog::FormatMessageLine(int aConnectionID, int aKind, const QByteArray& aNetworkID,
                                             const QByteArray& aHost, int aPort, const QByteArray& aText)
{
    const QByteArray connection = aConnectionID == -1 ? QByteArray(2, ' ') : Fit(QByteArray::number(aConnectionID), 2);
    const QByteArray tag = (aKind >= 0 && aKind < int(Tags.size())) ? QByteArray(Tags[std::size_t(aKind)]) : QByteArray(UnknownTag);
    const QByteArray port = aPort == 0 ? QByteArray(6, ' ') : ':' + Fit(QByteArray::number(aPort), 5);
    return connection + " | " + Fit(aNetworkID, 20) + " | " + tag + " | " + Fit(aHost, 15) + port + " | " + aText;
}

void TZentarFileLog::WriteLog(int /*Kind*/, const QByteArray& Text)
{
    // A CR LF inside a received field must not start a line of its own that looks like ours.
    if (m_Active)
        m_Logger->Log("| " + EscapeControlCharacters(Text));
}

void TZentarFileLog::LogMessage(int ConnectionID, int /*ClientConnectionID*/, int Kind, const QByteArray& NetworkID,
                                const QByteArray& Host, int Port, const QByteArray& Text)
{
    if (!m_Active)
        return;
    // Frames in and out may carry passwords, which never reach a log.
    const QByteArray text = (Kind == 0 || Kind == 1) ? MaskFrameSecrets(Text) : Text;
    WriteLog(Kind, FormatMessageLine(ConnectionID, Kind, NetworkID, Host, Port, text));
}

void TZentarFileLog::WriteBanner(const QByteArray& aLabel, const QByteArray& aValue)
{
    WriteLog(5, "====================[ " + aLabel + " : " + aValue + " ]====================");
}

void TZentarFileLog::SetVersionSource(IOrvoBaseZentar* Source)
{
    m_VersionSource = Source;
    if (!Source)
        return;
    QByteArray version;
    Source->GetVersionText(version);
    WriteBanner("VERSIE", version);
}

void TZentarFileLog::SetName(const QByteArray& Name)
{
    // Network identities are 8-bit texts; Latin-1 keeps every byte as one character.
    m_Logger->SetLogName(QString::fromLatin1(Name));
}

void TZentarFileLog::LogStarted()
{
    WriteBanner("LOG STARTED", m_Logger->Now().toString(QStringLiteral("HH:mm:ss")).toLatin1());
}

void TZentarFileLog::LogEnded()
{
    WriteBanner("LOG ENDED  ", m_Logger->Now().toString(QStringLiteral("HH:mm:ss")).toLatin1());
}

void TZentarFileLog::SetActive(bool Value)
{
    m_Active = Value;
}

void TZentarFileLog::SetLogFolder(const QString& aPath)
{
    m_Logger->SetLogFolder(aPath);
}

void TZentarFileLog::SetAutoCleanEnabled(bool aEnabled)
{
    m_Logger->SetAutoCleanEnabled(aEnabled);
}

void TZentarFileLog::SetAutoCleanDays(int aDays)
{
    m_Logger->SetAutoCleanDays(aDays);
}

void TZentarFileLog::SetDailyLimit(qint64 aBytes)
{
    m_Logger->SetDailyLimit(aBytes);
}
