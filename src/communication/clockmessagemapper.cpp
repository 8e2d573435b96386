/*
 * Turns decoded peer messages into engine callbacks, and engine operations into outgoing messages
 * through mZentar. Every incoming handler first passes the sender and a short message tag to
 * mLink.FromLoginPeer and drops the message when that returns false. The engine pointer is read
 * from mEngine again before each callback, because a callback may detach it. StartClock stores
 * each clock's check ID in mCheckIDs. SendBuyIntention and SendFloorReached read that ID back for
 * mLink.CurrentClock, which SelectClock updates.
 */
#include "clockmessagemapper.h"

#include "clockcommon.h"
#include "clockmessagetext.h"
#include "communicationlog.h"

namespace {

bool HasCheckIDSlot(int aClockNr)
{
    // This guards every index into mCheckIDs: only clock numbers 0 to 21 pass.
    return aClockNr >= 0 && aClockNr < TClockMessageMapper::kCheckIDSlots;
}

} // namespace

TClockMessageMapper::TClockMessageMapper(TZentarDEFBuyer& aZentar, TLinkState& aLink, const TAttachedEngine& aEngine)
    : mZentar(aZentar), mLink(aLink), mEngine(aEngine)
{
}

// --- engine operations to messages ---------------------------------------------------------

void TClockMessageMapper::SelectClock(int aClockNr)
{
    // Sent with or without a login; without a server the component reports it as not routed.
    mZentar.SendClockChange(mLink.ServerID, mZentar.MasterNetworkID(), mLink.CurrentClock, aClockNr,
                           mLink.InternetMode);
    // CurrentClock is updated only after the send, because the message names the clock being left
    // as well as the new one.
    mLink.CurrentClock = aClockNr;
}

void TClockMessageMapper::SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition,
                                           int aBuyTimeMs, int aAmount, int aLotNumber)
{
    // Without a gateway nothing is sent, unlike SendAmount.
    if (mLink.GatewayID.isEmpty())
        return;
    // Example: clock check ID "K7" and lot 42 give "K7|42|"; for a clock outside 0..21 the check
    // ID part is empty, giving "|42|". The amount travels as text.
    mZentar.SendBuyIntention(mLink.GatewayID, mLink.CurrentClock,
                             ClockText::BuyCheckID(CheckID(mLink.CurrentClock), aLotNumber), mZentar.MasterNetworkID(),
                             aSubNr, 0, aPrice, aBuyRound, aBuyPosition, aBuyTimeMs, QByteArray::number(aAmount), 0,
                             false);
}

void TClockMessageMapper::SendFloorReached()
{
    // Without a gateway nothing is sent. The reply carries buyer "0" and zero for every number.
    if (mLink.GatewayID.isEmpty())
        return;
    // The report is about the current clock's lot: its own start names it, as the buy does; the
    // last start of any clock may be another clock's.
    mZentar.SendBuyReply(mLink.GatewayID, mLink.CurrentClock, CheckID(mLink.CurrentClock), mZentar.MasterNetworkID(),
                         "0", 0, 0, 0, 0, 0, "0", 0, false);
}

// Example content: lot 42, sub-buyer "S1", amount 5 and login "ab" give "42|S1|5|AB".
void TClockMessageMapper::SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                                     const QByteArray& aLoginID)
{
    // Always sent; without a gateway the component reports the missing route.
    mZentar.SendOmhoogDraaiDataMessage(mLink.GatewayID, aClockNr, "EBA", 1, false, true,
                                       ClockText::AmountContent(aLotNumber, aSubNr, aAmount, aLoginID));
}

QByteArray TClockMessageMapper::CheckID(int aClockNr) const
{
    // Returns a copy, so a later start does not change a value the caller holds.
    return HasCheckIDSlot(aClockNr) ? mCheckIDs[std::size_t(aClockNr)] : QByteArray();
}

// --- messages to engine calls --------------------------------------------------------------

void TClockMessageMapper::ClockInfo(const QByteArray& aSenderID, const ZentarDEF::TClockInfo& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "cim") || !mEngine.Get())
        return;
    mEngine.Get()->ClockStateChanged(mEngine.Link(), aMessage.ClockID, aMessage.ClusterID, aMessage.AuctionName,
                                     aMessage.AuctionShortName, true);
}

void TClockMessageMapper::ClockStatus(const QByteArray& aSenderID, const ZentarDEF::TClockStatus& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "cls") || !mEngine.Get())
        return;
    // A status message carries no auction names, so both go as empty texts.
    mEngine.Get()->ClockStateChanged(mEngine.Link(), aMessage.KlokID, aMessage.ClockClusterID, {}, {},
                                     aMessage.Status);
}

void TClockMessageMapper::Subnumbers(const QByteArray& aSenderID, const ZentarDEF::TSubnumbers& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "sub") || !mEngine.Get())
        return;
    mEngine.Get()->SubnumberReceived(mEngine.Link(), aMessage.KlokID, aMessage.BuyerID, aMessage.SubNr,
                                     aMessage.EndUser, aMessage.BuyerName, aMessage.Allowed);
}

void TClockMessageMapper::ClockBuyerData(const QByteArray& aSenderID, const ZentarDEF::TClockBuyerData& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "cbd") || !mEngine.Get())
        return;
    mEngine.Get()->ClockBuyerDataReceived(mEngine.Link(), aMessage.ClockID, aMessage.BuyerID, aMessage.Rights);
}

void TClockMessageMapper::StartClock(int aClockNr, int aSpeed, const QByteArray& aCheckID, bool aIsLastStart)
{
    if (!HasCheckIDSlot(aClockNr)) {
        qCDebug(lcCommunication) << "Start of clock" << aClockNr << "ignored: no such clock";
        return;
    }
    // Stored before the engine hears of the start: a buy it sends from inside ClockStarted must
    // already name this lot.
    const QByteArray checkID = ClockText::StartCheckID(aCheckID);
    // Only the first bar-separated piece is stored, so "K7|x" is kept as "K7", while the engine is
    // told the whole "K7|x".
    mCheckIDs[std::size_t(aClockNr)] = checkID;
    // Only "cs" passes true; a CLOCKSTART data message updates the clock's slot but not
    // mLastStartCheckID.
    if (aIsLastStart)
        mLastStartCheckID = checkID;
    if (TCallbackInterfaceObject* engine = mEngine.Get())
        engine->ClockStarted(aClockNr, aSpeed, aCheckID);
}

void TClockMessageMapper::ClockStart(const QByteArray& aSenderID, const ZentarDEF::TClockStart& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "cs"))
        return;
    // There is no engine check here, because StartClock stores the check ID even with no engine
    // attached.
    StartClock(aMessage.KlokID, aMessage.SnelheidOmlaag, aMessage.CheckID, true);
}

void TClockMessageMapper::StopAndReport(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType)
{
    if (!mEngine.Get())
        return;
    // ClockStopped carries no buyer type; only ClockResult gets it.
    mEngine.Get()->ClockStopped(aClockNr, aBuyerNr, aPrice);
    // The engine may have detached inside ClockStopped.
    if (mEngine.Get())
        mEngine.Get()->ClockResult(aClockNr, aBuyerNr, aPrice, aBuyerType);
}

void TClockMessageMapper::ClockStop(const QByteArray& aSenderID, const ZentarDEF::TClockStop& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "csp") || !mEngine.Get())
        return;
    // Example: round 12 and position 34 become price 1234.
    mEngine.Get()->ClockStopped(aMessage.KlokID, aMessage.StopReden,
                                ClockText::StopPrice(aMessage.StopRonde, aMessage.StopPositie));
}

void TClockMessageMapper::BuyerAgreement(const QByteArray& aSenderID, const ZentarDEF::TBuyerAgreement& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "ba"))
        return;
    // Example: KoperID "K123" gives type "K" and buyer 123. The engine then hears ClockStopped
    // followed by ClockResult.
    const ClockText::TBuyerResult r = ClockText::FromKoperID(aMessage.KoperID, aMessage.BuyingPrice);
    StopAndReport(aMessage.KlokID, r.BuyerNr, r.Price, r.BuyerType);
}

void TClockMessageMapper::BuyIntention(const QByteArray& aSenderID, const ZentarDEF::TBuyIntention& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "bi") || !mEngine.Get())
        return;
    mEngine.Get()->BuyIntentionReceived(aMessage.KlokID, aMessage.KoopPrijs);
}

void TClockMessageMapper::DataMessage(const QByteArray& aSenderID, const ZentarDEF::TDataMessage& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "dm"))
        return;
    const QByteArray& type = aMessage.MessageType;
    // LD, SALDOINFO, INVOICEINFO and MESSAGE are compared exactly as sent; DI, TR, CLOCKSTART and
    // CLOCKSTOP are compared in any case.
    const QByteArray upper = type.toUpper();
    const int clockNr = aMessage.KlokID;
    const QByteArray& content = aMessage.Content;
    // Each test on its own, in this order; the engine may have been detached by an earlier call.
    if (type == "LD" && mEngine.Get()) {
        // CutPieces always returns five pieces, so indexing up to p[4] holds: "a#b#c" gives a, b,
        // c and two empty pieces.
        const QList<QByteArray> p = ClockText::CutPieces(content, '#', 5);
        mEngine.Get()->LotDataReceived(mEngine.Link(), clockNr, p[0], p[1], p[2], p[3], p[4]);
    }
    if (upper == "DI" && mEngine.Get())
        mEngine.Get()->StepTableReceived(clockNr, content);
    if (upper == "TR" && mEngine.Get())
        mEngine.Get()->TransactionReceived(clockNr, content);
    // There is no engine test here: StartClock must still store the check ID, and StopAndReport
    // tests the engine itself.
    if (upper == "CLOCKSTART") {
        const ClockText::TClockStartContent start = ClockText::FromClockStart(content);
        StartClock(clockNr, start.Speed, start.CheckID, false);
    }
    if (upper == "CLOCKSTOP") {
        const ClockText::TBuyerResult r = ClockText::FromClockStop(content);
        StopAndReport(clockNr, r.BuyerNr, r.Price, r.BuyerType);
    }
    if (type == "SALDOINFO" && mEngine.Get())
        mEngine.Get()->BalanceInfoReceived(content, false);
    if (type == "INVOICEINFO" && mEngine.Get())
        mEngine.Get()->InvoiceInfoReceived(content);
    if (type == "MESSAGE" && mEngine.Get())
        mEngine.Get()->MessageReceived(content);
}

void TClockMessageMapper::FennDataMessage(const QByteArray& aSenderID, const ZentarDEF::TFennDataMessage& aMessage)
{
    TCallbackInterfaceObject* engine = mEngine.Get();
    // One fetch is enough, because each branch makes a single engine call.
    if (!mLink.FromLoginPeer(aSenderID, "fdm") || !engine)
        return;
    const QByteArray& type = aMessage.MsgType;
    if (type == "SALDOINFO")
        engine->BalanceInfoReceived(aMessage.Content, false);
    else if (type == "INVOICEINFO")
        engine->InvoiceInfoReceived(aMessage.Content);
    else if (type == "MESSAGE")
        engine->MessageReceived(aMessage.Content);
}

void TClockMessageMapper::OmhoogDraaiDataMessage(const QByteArray& aSenderID,
                                                 const ZentarDEF::TOmhoogDraaiDataMessage& aMessage)
{
    if (!mLink.FromLoginPeer(aSenderID, "odm") || !mEngine.Get())
        return;
    // Only "BEA" is handled; any other type is dropped silently.
    if (aMessage.MessageType == "BEA")
        mEngine.Get()->AmountRequested(aMessage.KlokID, aMessage.Content);
}
