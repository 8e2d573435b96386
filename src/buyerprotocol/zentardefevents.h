// The typed form of the buyer's messages: one record per message, its fields in wire order with
// their catalogue types, and one event type per decoded message. All of it is expanded from
// buyercatalogue.def, so a field changes in the definition file only.
#pragma once

#include "buyercatalogue.h"

#include <QByteArray>

#include <functional>
#include <type_traits>

// The records live in their own namespace: message names such as ClockInfo would otherwise
// collide with the clock engine's types of the same name.
namespace ZentarDEF {

// The macros read better laid out by hand.
// clang-format off

// struct TClockStop { static constexpr TZentarMessageId Id = ...; std::int32_t KlokID{}; ... };
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction)                                            \
    struct T##MessageName                                                                          \
    {                                                                                              \
        static constexpr TZentarMessageId Id = TZentarMessageId::MessageName;
#define ZENTAR_FIELD(FieldName, Type) TZentarFieldValue<TZentarFieldType::ft##Type>::type FieldName{};
#define ZENTAR_END(MessageName)                                                                    \
    bool operator==(const T##MessageName&) const = default;                                        \
    };
#include "buyercatalogue.def"

// Calls aVisit(field) for every field of a record, in wire order; const or not as the record is.
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction)                                            \
    template <class Record, class Visit>                                                           \
        requires std::is_same_v<std::remove_cvref_t<Record>, T##MessageName>                      \
    void ForEachField([[maybe_unused]] Record& aRecord, [[maybe_unused]] Visit&& aVisit)           \
    {
#define ZENTAR_FIELD(FieldName, Type) aVisit(aRecord.FieldName);
#define ZENTAR_END(MessageName) }
#include "buyercatalogue.def"

} // namespace ZentarDEF
// clang-format on

// One event type per decoded message, TOn<message name>: TOnClockStop, TOnClockStart, ... Both
// events of "LgM" share TOnClockInfoMulticastEFI, hence that alias is declared twice (to the same
// type, which the language allows).
#define ZENTAR_EVENT(MessageName, EventName)                                                       \
    using TOn##MessageName =                                                                       \
        std::function<void(const QByteArray& SenderID, const QByteArray& ReceiverID,               \
                           const ZentarDEF::T##MessageName& Message)>;
#include "buyercatalogue.def"
