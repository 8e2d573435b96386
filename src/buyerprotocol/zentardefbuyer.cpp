/*
 * Turns received buyer messages into typed events and typed records into sent messages, all driven
 * by the buyer catalogue. On receipt, DecodeMessage walks BuyerDecodeRows() in step with
 * kEventHooks, pads the fields to the row's fill count, converts each field by its record type
 * with FieldValue and calls the assigned handler. Sending goes the other way: Send looks up the
 * message by the record's Id, turns each field into text with FieldText in wire order and hands
 * the trigger and texts to SendMessage. The three constructors share Construct, and Connect and
 * Disconnect pair a peer's registration with its TCP client connection.
 */
#include "zentardefbuyer.h"

#include <QtGlobal>

#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

namespace {

// Because the value depends on the template parameter, the static_assert below fires only when a
// field type without a conversion is actually instantiated; a plain false would fail every build.
template <class> inline constexpr bool kNoConversion = false;

// Wire text to value, chosen by the value type the catalogue gives the field. Only the date-time
// conversion can raise; every other field reads as 0, false or its text, whatever arrived.
template <class Value> Value FieldValue(const QByteArray& aText)
{
    // if constexpr compiles only the branch for Value, so each field type needs exactly one
    // matching branch here and one FieldText overload below.
    if constexpr (std::is_same_v<Value, std::int32_t>)
        return FieldToInt(aText);
    else if constexpr (std::is_same_v<Value, std::uint32_t>)
        return static_cast<std::uint32_t>(FieldToInt64(aText)); // the low 32 bits
    else if constexpr (std::is_same_v<Value, bool>)
        return FieldToBool(aText);
    else if constexpr (std::is_same_v<Value, QDateTime>)
        return ParseDateTime(aText);
    else if constexpr (std::is_same_v<Value, QByteArray>)
        return aText;
    else
        static_assert(kNoConversion<Value>, "a field type without a conversion");
}

// Value to wire text. Booleans travel as one letter; the peers read nothing else as true.
QByteArray FieldText(std::int32_t aValue)
{
    return QByteArray::number(aValue);
}
// A separate unsigned overload keeps values such as 4294967295 from passing through int32, so
// QByteArray::number prints them unsigned.
QByteArray FieldText(std::uint32_t aValue)
{
    return QByteArray::number(aValue);
}
QByteArray FieldText(bool aValue)
{
    // A true field travels as "T" and a false one as "F".
    return aValue ? QByteArrayLiteral("T") : QByteArrayLiteral("F");
}
QByteArray FieldText(const QByteArray& aValue)
{
    return aValue;
}

// aFields holds at least as many fields as the record (the caller padded it).
template <class Record> Record RecordFromFields(const TVariantArray& aFields)
{
    // Every field is overwritten below, so the record's default initialisers only matter for a
    // record without fields.
    Record record;
    // i advances once per visited field, and ForEachField visits in wire order, so field n of the
    // record takes aFields[n]; fields beyond the record's count are ignored.
    qsizetype i = 0;
    ZentarDEF::ForEachField(record, [&](auto& aValue) {
        // decltype(aValue) is a reference to the field; remove_cvref_t strips it so FieldValue is
        // chosen by the plain field type.
        aValue = FieldValue<std::remove_cvref_t<decltype(aValue)>>(aFields[i++]);
    });
    return record;
}

// What the decoder does for one row: ask whether its event is assigned, and convert and fire.
// One hook per ZENTAR_EVENT line, so hook i belongs to row i of BuyerDecodeRows().
struct TEventHook
{
    // The event name is compared only by HooksFollowTheRows, against the row's Event.
    std::string_view Event;
    // The table's captureless lambdas convert to these plain function pointers, which is what lets
    // kEventHooks be constexpr.
    bool (*Assigned)(const TZentarDEFBuyer& aZentar);
    void (*Fire)(const TZentarDEFBuyer& aZentar, const QByteArray& aSenderID,
                 const QByteArray& aReceiverID, const TVariantArray& aFields);
};

// The record is complete before the handler runs, so a failed conversion fires nothing. The
// handler is called on a copy: it may reassign its own event while it runs.
constexpr TEventHook kEventHooks[] = {
#define ZENTAR_EVENT(MessageName, EventName)                                                       \
    {#EventName,                                                                                   \
     [](const TZentarDEFBuyer& aZentar) { return static_cast<bool>(aZentar.EventName); },          \
     [](const TZentarDEFBuyer& aZentar, const QByteArray& aSenderID,                               \
        const QByteArray& aReceiverID, const TVariantArray& aFields) {                             \
         const auto record = RecordFromFields<ZentarDEF::T##MessageName>(aFields);                 \
         const TOn##MessageName handler = aZentar.EventName;                                       \
         handler(aSenderID, aReceiverID, record);                                                  \
     }},
#include "buyercatalogue.def"
};

// Q_ASSERT_X drops its condition in release builds, so this function would be unused there without
// [[maybe_unused]].
[[maybe_unused]] bool HooksFollowTheRows() // checked in debug builds only
{
    const std::span<const TZentarDecodeRow> rows = BuyerDecodeRows();
    // DecodeMessage indexes kEventHooks by row number, so unequal sizes would let it read past the
    // table's end.
    if (rows.size() != std::size(kEventHooks))
        return false;
    // The first name that differs fails the check, e.g. two catalogue lines swapped in one place
    // but not the other.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Event != kEventHooks[i].Event)
            return false;
    return true;
}

// The size is passed explicitly because a string_view need not end in a null byte; qsizetype is
// signed, hence the cast.
QByteArray TextBytes(std::string_view aText)
{
    return QByteArray(aText.data(), static_cast<qsizetype>(aText.size()));
}

} // namespace

TZentarDEFBuyer::TZentarDEFBuyer(QObject* aParent) : TOrvoBaseZentar(aParent)
{
    // All three constructors end here, so the settings below apply whichever way the engine was
    // obtained.
    Construct();
}

TZentarDEFBuyer::TZentarDEFBuyer(const QStringList& aEngineCandidates, QObject* aParent)
    : TOrvoBaseZentar(aEngineCandidates, aParent)
{
    Construct();
}

TZentarDEFBuyer::TZentarDEFBuyer(TOrvoCommEngine& aEngine, QObject* aParent)
    : TOrvoBaseZentar(aEngine, aParent)
{
    Construct();
}

void TZentarDEFBuyer::Construct()
{
    // Runs for every instance in debug builds, before any message can be decoded with mismatched
    // hooks.
    Q_ASSERT_X(HooksFollowTheRows(), "TZentarDEFBuyer",
               "decoder hooks out of step with the catalogue rows");
    // Construct runs in the constructor body, after the base constructor, so these values replace
    // whatever the base set up.
    SetMessageDelimiter(';');
    SetUseMessageDelimiterDLE(false);
    SetApplicationVersion(kDefaultApplicationVersion);
    SetUseUserLevelLog(false);
    SetLogCatalogue({BuyerLogTemplates(), BuyerSecretFields()});
}

// --- decoding ------------------------------------------------------------------------------

void TZentarDEFBuyer::DecodeMessage(int aConnectionID, const QByteArray& aNetworkID,
                                    const QByteArray& aRemoteHost, int aRemotePort,
                                    const QByteArray& aTrigger, const TVariantArray& data)
{
    const std::span<const TZentarDecodeRow> rows = BuyerDecodeRows();
    // A view over the received trigger's exact bytes; comparison includes length, so a trigger
    // that is only a prefix of a row's trigger does not match.
    const std::string_view trigger(aTrigger.constData(), static_cast<std::size_t>(aTrigger.size()));
    // Row i pairs with hook i; the first row whose trigger matches and whose event is assigned
    // wins.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TEventHook& hook = kEventHooks[i];
        // A row whose event is unassigned does not stop the walk: "LgM" has a second row.
        if (rows[i].Trigger() != trigger || !hook.Assigned(*this))
            continue;
        // The sender is the network ID the message came from and the receiver is
        // MasterNetworkID(). Padding to the row's fill count keeps RecordFromFields within
        // aFields; a date-time conversion that raises leaves this call before any handler runs.
        hook.Fire(*this, aNetworkID, MasterNetworkID(), PadFields(data, rows[i].FillCount()));
        // At most one event fires per message, even when a later row has the same trigger.
        return;
    }
    // Reached when no row matches or every matching row's event is unassigned.
    TOrvoBaseZentar::DecodeMessage(aConnectionID, aNetworkID, aRemoteHost, aRemotePort, aTrigger,
                                   data);
}

// --- sending -------------------------------------------------------------------------------

template <class Record>
void TZentarDEFBuyer::Send(const QByteArray& aNetworkID, const Record& aRecord)
{
    // The catalogue entry for the record's Id gives the wire trigger and the field count used to
    // reserve space.
    const TZentarMessageSpec& message = BuyerMessage(Record::Id);
    TVariantArray fields;
    fields.reserve(static_cast<qsizetype>(message.Fields.size()));
    // ForEachField walks the fields in wire order, so the texts line up with the catalogue's field
    // list.
    ZentarDEF::ForEachField(aRecord, [&](const auto& aValue) { fields.append(FieldText(aValue)); });
    SendMessage(aNetworkID, TextBytes(message.Trigger), fields, false);
}

void TZentarDEFBuyer::SendLogin(const QByteArray& aNetworkID, const QByteArray& ClusterID,
                                const QByteArray& Password, int ApplicatieType, int Versie,
                                bool InternetMode)
{
    // Designated initialisers must follow declaration order, so a catalogue change to the field
    // order makes each of these calls fail to compile rather than send fields in the wrong places.
    Send(aNetworkID, ZentarDEF::TLogin{.ClusterID = ClusterID,
                                       .Password = Password,
                                       .ApplicatieType = ApplicatieType,
                                       .Versie = Versie,
                                       .InternetMode = InternetMode});
}

void TZentarDEFBuyer::SendLogout(const QByteArray& aNetworkID, const QByteArray& ClusterID,
                                 int ApplicatieType)
{
    Send(aNetworkID, ZentarDEF::TLogout{.ClusterID = ClusterID, .ApplicatieType = ApplicatieType});
}

void TZentarDEFBuyer::SendBuyIntention(const QByteArray& aNetworkID, int KlokID,
                                       const QByteArray& CheckID, const QByteArray& BuyerClusterID,
                                       const QByteArray& BuyerID, int SubNr, int KoopPrijs,
                                       int KoopRonde, int KoopPositie, int KoopTijd,
                                       const QByteArray& GewenstAantal, int AccepteerRestant,
                                       bool IsPrebid)
{
    // GewenstAantal goes out as its text unchanged and IsPrebid as "T" or "F".
    Send(aNetworkID, ZentarDEF::TBuyIntention{.KlokID = KlokID,
                                              .CheckID = CheckID,
                                              .BuyerClusterID = BuyerClusterID,
                                              .BuyerID = BuyerID,
                                              .SubNr = SubNr,
                                              .KoopPrijs = KoopPrijs,
                                              .KoopRonde = KoopRonde,
                                              .KoopPositie = KoopPositie,
                                              .KoopTijd = KoopTijd,
                                              .GewenstAantal = GewenstAantal,
                                              .AccepteerRestant = AccepteerRestant,
                                              .IsPrebid = IsPrebid});
}

void TZentarDEFBuyer::SendBuyReply(const QByteArray& aNetworkID, int KlokID,
                                   const QByteArray& CheckID, const QByteArray& BuyerClusterID,
                                   const QByteArray& BuyerID, int SubNr, int KoopPrijs,
                                   int KoopRonde, int KoopPositie, int KoopTijd,
                                   const QByteArray& GewenstAantal, int AccepteerRestant,
                                   bool Gekocht)
{
    Send(aNetworkID, ZentarDEF::TBuyReply{.KlokID = KlokID,
                                          .CheckID = CheckID,
                                          .BuyerClusterID = BuyerClusterID,
                                          .BuyerID = BuyerID,
                                          .SubNr = SubNr,
                                          .KoopPrijs = KoopPrijs,
                                          .KoopRonde = KoopRonde,
                                          .KoopPositie = KoopPositie,
                                          .KoopTijd = KoopTijd,
                                          .GewenstAantal = GewenstAantal,
                                          .AccepteerRestant = AccepteerRestant,
                                          .Gekocht = Gekocht});
}

void TZentarDEFBuyer::SendClockChange(const QByteArray& aNetworkID, const QByteArray& ClusterID,
                                      int OudeKlok, int NieuweKlok, bool InternetMode)
{
    Send(aNetworkID, ZentarDEF::TClockChange{.ClusterID = ClusterID,
                                             .OudeKlok = OudeKlok,
                                             .NieuweKlok = NieuweKlok,
                                             .InternetMode = InternetMode});
}

void TZentarDEFBuyer::SendOmhoogDraaiDataMessage(const QByteArray& aNetworkID, int KlokID,
                                                 const QByteArray& MessageType, int MessageTypeSub,
                                                 bool LoginData, bool KlokFilter,
                                                 const QByteArray& Content)
{
    Send(aNetworkID, ZentarDEF::TOmhoogDraaiDataMessage{.KlokID = KlokID,
                                                        .MessageType = MessageType,
                                                        .MessageTypeSub = MessageTypeSub,
                                                        .LoginData = LoginData,
                                                        .KlokFilter = KlokFilter,
                                                        .Content = Content});
}

// TimeStamp is unsigned and goes through the uint32 FieldText overload, so values above 2147483647
// are sent unsigned.
void TZentarDEFBuyer::SendRoundTripRequest(const QByteArray& aNetworkID,
                                           const QByteArray& ClusterID, const QByteArray& ExtraID,
                                           int AanvraagID, std::uint32_t TimeStamp, int LaatsteTijd,
                                           int GemiddeldeTijd, int StatusLaatste,
                                           int StatusGemiddelde)
{
    // Of the three records built here, only this one sends an unsigned field.
    Send(aNetworkID, ZentarDEF::TRoundTripRequest{.ClusterID = ClusterID,
                                                  .ExtraID = ExtraID,
                                                  .AanvraagID = AanvraagID,
                                                  .TimeStamp = TimeStamp,
                                                  .LaatsteTijd = LaatsteTijd,
                                                  .GemiddeldeTijd = GemiddeldeTijd,
                                                  .StatusLaatste = StatusLaatste,
                                                  .StatusGemiddelde = StatusGemiddelde});
}

void TZentarDEFBuyer::SendBuyerStatistics(const QByteArray& aNetworkID,
                                          const QByteArray& BuyerClusterID, int KlokID,
                                          const QByteArray& BuyerID,
                                          const QByteArray& GatewayClusterID, int LaatsteTijd,
                                          int GemiddeldeTijd, int StatusLaatste,
                                          int StatusGemiddeld)
{
    Send(aNetworkID, ZentarDEF::TBuyerStatistics{.BuyerClusterID = BuyerClusterID,
                                                 .KlokID = KlokID,
                                                 .BuyerID = BuyerID,
                                                 .GatewayClusterID = GatewayClusterID,
                                                 .LaatsteTijd = LaatsteTijd,
                                                 .GemiddeldeTijd = GemiddeldeTijd,
                                                 .StatusLaatste = StatusLaatste,
                                                 .StatusGemiddeld = StatusGemiddeld});
}

// --- the user connections ------------------------------------------------------------------

void TZentarDEFBuyer::ConnectServer(const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                    int aPort)
{
    // The server is registered under application type 0 and the gateway under 1; only the type
    // differs between the two connect calls.
    Connect(aNetworkID, kServerApplicationType, aIPAddress, aPort);
}

void TZentarDEFBuyer::ConnectGateway(const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                     int aPort)
{
    Connect(aNetworkID, kGatewayApplicationType, aIPAddress, aPort);
}

void TZentarDEFBuyer::DisconnectServer(const QByteArray& aNetworkID)
{
    // Disconnecting needs no application type, so server and gateway share the same path.
    Disconnect(aNetworkID);
}

void TZentarDEFBuyer::DisconnectGateway(const QByteArray& aNetworkID)
{
    Disconnect(aNetworkID);
}

void TZentarDEFBuyer::Connect(const QByteArray& aNetworkID, int aApplicationType,
                              const QByteArray& aIPAddress, int aPort)
{
    // Only a new registration connects: a peer that is already known keeps its one connection.
    if (RegisterApplication(aNetworkID, aApplicationType, aIPAddress))
        ConnectUser(aNetworkID, aIPAddress, kTCPClient, aPort);
}

void TZentarDEFBuyer::Disconnect(const QByteArray& aNetworkID)
{
    // The TCP client connection is closed before the network ID's registration is removed.
    DisconnectUser(aNetworkID, kTCPClient);
    UnregisterApplication(aNetworkID);
}
