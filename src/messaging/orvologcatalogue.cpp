#include "orvologcatalogue.h"


namespace {

// The data part of a frame starts after STX and the serial prefix; true when it is scrambled.
bool DataIsScrambled(const QByteArray& aFrame, const TOrvoConnectionFacts& aConnection, char aDelimiter)
{
    qsizetype pos = aFrame.indexOf(OrvoControl::STX);
    if (pos < 0)
        return false;
    ++pos;
    int prefixItems = 0;
    if (aConnection.useSerialNumbers)
        prefixItems = aConnection.connectionType == TOrvoConnectionType::ctUDPUnicast ? 3 : 2;
    for (int i = 0; i < prefixItems && pos < aFrame.size(); ++i) {
        const qsizetype next = aFrame.indexOf(aDelimiter, pos);
        pos = next < 0 ? aFrame.size() : next + 1;
    }
    return pos < aFrame.size() && aFrame[pos] == OrvoControl::ESC;
}

} // namespace

TVariantArray TOrvoSecretMask::MaskFields(const QByteArray& aTrigger, const TVariantArray& aFields) const
{
    const auto it = m_SecretFields.constFind(aTrigger);
    if (it == m_SecretFields.constEnd())
        return aFields;
    TVariantArray masked = aFields;
    for (int position : *it)
        if (position >= 1 && position <= masked.size())
            masked[position - 1] = kOrvoSecretMask;
    return masked;
}

QByteArray TOrvoSecretMask::MaskFrame(const QByteArray& aFrame, const TOrvoConnectionFacts& aConnection,
                                      const TOrvoTextForm& aForm) const
{
    const TOrvoParsedText parsed = ParseMessageText(0, aFrame, aConnection, aForm);
    if (!parsed.valid || !HasSecrets(parsed.trigger))
        return aFrame;

    TOrvoOutgoingFacts facts;
    facts.connectionType = aConnection.connectionType;
    facts.useSerialNumbers = aConnection.useSerialNumbers;
    facts.destinationUserNumber = parsed.userNumber;
    facts.serialNumber = parsed.serialNumber;
    facts.resendCount = parsed.resendCount;

    if (DataIsScrambled(aFrame, aConnection, aForm.delimiter)) {
        // Header and prefix as sent, then ESC and the mask in place of the whole data part.
        QByteArray frame = BuildMessageText(parsed.trigger, {}, facts, aForm);
        frame.chop(2); // ETX and checksum
        const qsizetype bodyStart = frame.indexOf(OrvoControl::STX) + 1;
        frame.append(OrvoControl::ESC);
        frame.append(kOrvoSecretMask);
        frame.append(OrvoControl::ETX);
        frame.append(static_cast<char>(MessageChecksum(frame.mid(bodyStart))));
        return frame;
    }

    // The parsed fields end with the ETX-and-checksum pair, which the rebuild adds again.
    TVariantArray fields = parsed.fields;
    if (!fields.isEmpty() && fields.last().startsWith(OrvoControl::ETX))
        fields.removeLast();
    return BuildMessageText(parsed.trigger, MaskFields(parsed.trigger, fields), facts, aForm);
}
