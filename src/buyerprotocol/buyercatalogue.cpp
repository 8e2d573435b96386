/*
 * Builds the buyer message catalogue at compile time by including buyercatalogue.def several times
 * under different macros. The passes yield a flat field array, a field count per message, the
 * message heads and the event entries. kMessages slices the flat array into a span per message,
 * and kDecodeRows points each event at its message. The public functions hand out these tables and
 * derive log templates and secret-field positions from them.
 */
#include "buyercatalogue.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Every field of every message, message after message in catalogue order.
constexpr TZentarField kAllFields[] = {
#define ZENTAR_FIELD(FieldName, Type) {#FieldName, TZentarFieldType::ft##Type, false},
#define ZENTAR_SECRET_FIELD(FieldName, Type) {#FieldName, TZentarFieldType::ft##Type, true},
#include "buyercatalogue.def"
};

// How many of kAllFields belong to each message: "0 + 1 + 1 ..." per message.
constexpr std::size_t kFieldCounts[] = {
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction) 0
#define ZENTAR_FIELD(FieldName, Type) +1
#define ZENTAR_END(MessageName) ,
#include "buyercatalogue.def"
};

// Each head's index equals its TZentarMessageId value, because the enum is expanded from the same
// macro in the same order; BuyerMessage relies on this.
constexpr TZentarMessageSpec kMessageHeads[] = {
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction)                                            \
    {TZentarMessageId::MessageName, Trigger, #MessageName, TZentarDirection::md##Direction, {}},
#include "buyercatalogue.def"
};

struct TEventEntry
{
    std::string_view Event;
    TZentarMessageId Message;
};

constexpr TEventEntry kEventEntries[] = {
#define ZENTAR_EVENT(MessageName, EventName) {#EventName, TZentarMessageId::MessageName},
#include "buyercatalogue.def"
};

constexpr std::size_t kMessageCount = std::size(kMessageHeads);
// Every message must have produced exactly one count, or the slicing below would shift.
static_assert(std::size(kFieldCounts) == kMessageCount);

// Message i takes kFieldCounts[i] consecutive fields, starting after all earlier ones. Counts 3,
// 0, 2 give the ranges [0,3), [3,3) and [3,5).
constexpr auto kMessages = [] {
    std::array<TZentarMessageSpec, kMessageCount> messages{};
    std::size_t first = 0;
    for (std::size_t i = 0; i < kMessageCount; ++i) {
        messages[i] = kMessageHeads[i];
        messages[i].Fields =
            std::span<const TZentarField>(kAllFields).subspan(first, kFieldCounts[i]);
        first += kFieldCounts[i];
    }
    return messages;
}();

// Ties each event to its message, and proves that the entry sits inside its own message's block
// (the decoder order is the catalogue order) and that only decoded messages feed events.
constexpr bool EventsBelongToDecodedMessages()
{
    std::size_t previous = 0;
    for (const TEventEntry& entry : kEventEntries) {
        const auto index = static_cast<std::size_t>(entry.Message);
        // A message index lower than the previous entry's breaks catalogue order. An event on a
        // message that is only sent or only logged also fails the static_assert below.
        if (index < previous || !kMessages[index].IsDecoded())
            return false;
        previous = index;
    }
    return true;
}
static_assert(EventsBelongToDecodedMessages());

// One row per event, in .def order, which is the order the decoder tries them.
constexpr auto kDecodeRows = [] {
    std::array<TZentarDecodeRow, std::size(kEventEntries)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {kEventEntries[i].Event,
                   &kMessages[static_cast<std::size_t>(kEventEntries[i].Message)]};
    return rows;
}();

QByteArray ToBytes(std::string_view aText)
{
    return QByteArray(aText.data(), static_cast<qsizetype>(aText.size()));
}

} // namespace

std::span<const TZentarMessageSpec> BuyerCatalogue()
{
    return kMessages;
}

const TZentarMessageSpec& BuyerMessage(TZentarMessageId aId)
{
    // No range check: aId must be one of the enum's values.
    return kMessages[static_cast<std::size_t>(aId)];
}

const TZentarMessageSpec* FindBuyerMessage(std::string_view aTrigger)
{
    // A linear search that returns the first message whose trigger matches exactly.
    const auto found =
        std::find_if(kMessages.begin(), kMessages.end(),
                     [aTrigger](const TZentarMessageSpec& m) { return m.Trigger == aTrigger; });
    return found == kMessages.end() ? nullptr : &*found;
}

std::span<const TZentarDecodeRow> BuyerDecodeRows()
{
    return kDecodeRows;
}

QByteArray LogTemplate(const TZentarMessageSpec& aMessage)
{
    QByteArray text = ToBytes(aMessage.Name);
    // The placeholder number counts every field, secret ones included, so %i% keeps the field's
    // wire position. Fields User, Password and Role give "Name User=%1% Password=" with the mask,
    // then "Role=%3%".
    int placeholder = 1;
    for (const TZentarField& field : aMessage.Fields) {
        text += ' ';
        text += ToBytes(field.Name);
        text += '=';
        if (field.Secret)
            text += ToBytes(SecretFieldMask);
        else
            text += '%' + QByteArray::number(placeholder) + '%';
        ++placeholder;
    }
    return text;
}

TLogTemplateList BuyerLogTemplates()
{
    TLogTemplateList templates;
    templates.reserve(static_cast<qsizetype>(kMessages.size()));
    for (const TZentarMessageSpec& message : kMessages)
        templates.append({ToBytes(message.Trigger), LogTemplate(message)});
    return templates;
}

QHash<QByteArray, QList<int>> BuyerSecretFields()
{
    QHash<QByteArray, QList<int>> secrets;
    for (const TZentarMessageSpec& message : kMessages)
        for (std::size_t i = 0; i < message.Fields.size(); ++i)
            if (message.Fields[i].Secret)
                secrets[ToBytes(message.Trigger)].append(static_cast<int>(i) + 1);
    return secrets;
}
