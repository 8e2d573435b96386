// The buyer message catalogue: trigger, name, direction and fields of every Zentar message the
// buyer knows, the decoder rows in the order the decoder tries them, and the log templates. All of
// it is expanded from buyercatalogue.def; nothing here describes a message by hand.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>

#include <cstdint>
#include <span>
#include <string_view>

enum class TZentarFieldType : std::uint8_t
{
    ftInt,
    ftUInt,
    ftBool,
    ftText,
    ftDateTime,
    ftUntyped
};

// Seen from the buyer. mdLogOnly: neither sent nor decoded, registered for its log template only.
enum class TZentarDirection : std::uint8_t
{
    mdIn,
    mdOut,
    mdInOut,
    mdLogOnly
};

// The value type a field converts to in a typed record. Untyped fields stay wire text.
template <TZentarFieldType> struct TZentarFieldValue
{
    using type = QByteArray;
};
template <> struct TZentarFieldValue<TZentarFieldType::ftInt>
{
    using type = std::int32_t;
};
template <> struct TZentarFieldValue<TZentarFieldType::ftUInt>
{
    using type = std::uint32_t;
};
template <> struct TZentarFieldValue<TZentarFieldType::ftBool>
{
    using type = bool;
};
template <> struct TZentarFieldValue<TZentarFieldType::ftDateTime>
{
    using type = QDateTime;
};

// One identifier per message, named after the message; the order is the catalogue's.
enum class TZentarMessageId : std::uint8_t
{
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction) MessageName,
#include "buyercatalogue.def"
};

struct TZentarField
{
    std::string_view Name;
    TZentarFieldType Type = TZentarFieldType::ftUntyped;
    bool Secret = false; // a password: masked in every log line
};

struct TZentarMessageSpec
{
    TZentarMessageId Id{};
    std::string_view Trigger;
    std::string_view Name;
    TZentarDirection Direction = TZentarDirection::mdLogOnly;
    std::span<const TZentarField> Fields; // in wire order

    constexpr bool IsSent() const
    {
        return Direction == TZentarDirection::mdOut || Direction == TZentarDirection::mdInOut;
    }
    constexpr bool IsDecoded() const
    {
        return Direction == TZentarDirection::mdIn || Direction == TZentarDirection::mdInOut;
    }
};

// One row of the decoder's walk: a received message whose trigger matches and whose event is
// assigned fires that event. One trigger may have several rows.
struct TZentarDecodeRow
{
    std::string_view Event;
    const TZentarMessageSpec* Message = nullptr;

    std::string_view Trigger() const { return Message->Trigger; }
    // The received field list is padded to this many fields before conversion.
    int FillCount() const { return static_cast<int>(Message->Fields.size()); }
};

// Every message, in the order in which the log templates are registered.
std::span<const TZentarMessageSpec> BuyerCatalogue();
const TZentarMessageSpec& BuyerMessage(TZentarMessageId aId);
// Exact, case-sensitive trigger match ("pc" and "PC" are different messages); nullptr when unknown.
const TZentarMessageSpec* FindBuyerMessage(std::string_view aTrigger);

// The decoder's rows, in the order it tries them.
std::span<const TZentarDecodeRow> BuyerDecodeRows();

// The message name, then per field a blank and FieldName=%i% (i from 1). A password field shows
// a fixed mask instead of its placeholder, so that rendering never puts the password in a log.
QByteArray LogTemplate(const TZentarMessageSpec& aMessage);
inline constexpr std::string_view SecretFieldMask = "*****";

// (trigger, template) for every message, in registration order.
using TLogTemplateList = QList<QPair<QByteArray, QByteArray>>;
TLogTemplateList BuyerLogTemplates();

// trigger -> 1-based positions of the fields that carry a password, for every message that has one.
QHash<QByteArray, QList<int>> BuyerSecretFields();
