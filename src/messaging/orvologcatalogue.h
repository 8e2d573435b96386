// What the base component needs to know about a message set in order to log it, supplied by the
// component that knows the messages: a user-level log template per trigger and which fields hold
// a secret. Secrets are masked before any text reaches a log, in clear or scrambled form.
#pragma once

#include "orvomessagetext.h"

#include <QHash>
#include <QList>
#include <QPair>

// What a masked field shows instead of its text.
inline constexpr char kOrvoSecretMask[] = "*****";

struct TOrvoLogCatalogue
{
    // (trigger, template), in the order they are registered.
    QList<QPair<QByteArray, QByteArray>> Templates;
    // trigger -> 1-based positions of the fields that hold a secret.
    QHash<QByteArray, QList<int>> SecretFields;
};

class TOrvoSecretMask
{
public:
    TOrvoSecretMask() = default;
    explicit TOrvoSecretMask(QHash<QByteArray, QList<int>> aSecretFields) : m_SecretFields(std::move(aSecretFields)) {}

    bool HasSecrets(const QByteArray& aTrigger) const { return m_SecretFields.contains(aTrigger); }

    // The fields with every secret one replaced by the mask.
    TVariantArray MaskFields(const QByteArray& aTrigger, const TVariantArray& aFields) const;

    // A frame as it may be logged. A frame of a message with secrets is rebuilt with the secret
    // fields masked; a scrambled data part is masked whole. Any other frame is returned as it is.
    QByteArray MaskFrame(const QByteArray& aFrame, const TOrvoConnectionFacts& aConnection,
                         const TOrvoTextForm& aForm) const;

private:
    QHash<QByteArray, QList<int>> m_SecretFields;
};
