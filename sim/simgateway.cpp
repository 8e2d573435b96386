/*
 * Connects the peer's buyer sessions to the auction clocks. The constructor builds one TSimClock
 * for each scenario clock. All the clocks share m_Credit and report back to this gateway as their
 * sink. Incoming messages reach Received, which dispatches on the trigger. Buy intentions and
 * amount answers first catch the clocks up to Now, then go to the clock they name. What the clocks
 * say comes back through the sink methods and is broadcast to every logged-in session, or sent to
 * a single buyer.
 */
#include "simgateway.h"

#include "simserver.h"

using namespace ZentarDEF;

TSimGateway::TSimGateway(const TSimScenario& aScenario, TSimPeer& aPeer, TSimGatewaySettings aSettings)
    : m_Scenario(aScenario), m_Peer(aPeer), m_Credit(aScenario.Users)
{
    // Every clock holds this sink reference. The clocks live in m_Clocks, so they are destroyed
    // with the gateway they report to.
    ISimClockSink& sink = *this;
    for (const TSimClockSetup& setup : aScenario.Clocks)
        m_Clocks.push_back(std::make_unique<TSimClock>(setup, aScenario.Timings, aScenario.Robots, aSettings.Seed,
                                                       aSettings.Speed, aSettings.Repeat, sink, &m_Credit));
    m_Peer.OnMessage = [this](TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields) {
        Received(aSession, aTrigger, aFields);
    };
}

TSimGateway::~TSimGateway() = default;

void TSimGateway::Tick(TSimTime aNow)
{
    // m_Now is the time every handler passes on to the clocks until the next Tick or CatchUp.
    m_Now = aNow;
    for (const auto& clock : m_Clocks)
        clock->Tick(aNow);
}

bool TSimGateway::AllFinished() const
{
    for (const auto& clock : m_Clocks)
        if (!clock->Finished())
            return false;
    return true;
}

const TSimClock* TSimGateway::Clock(int aNumber) const
{
    for (const auto& clock : m_Clocks)
        if (clock->Number() == aNumber)
            return clock.get();
    return nullptr;
}

bool TSimGateway::PutLot(int aClock, const TSimLot& aLot)
{
    TSimClock* clock = FindClock(aClock);
    if (clock == nullptr)
        return false;
    clock->PutLot(aLot, m_Now);
    m_Peer.Log("clock " + QByteArray::number(aClock) + ": lot " + QByteArray::number(aLot.Number) + " (" + aLot.Species
               + ' ' + aLot.Size + ' ' + aLot.Freshness + ") put on as the next lot");
    return true;
}

TSimClock* TSimGateway::FindClock(int aNumber)
{
    // Uses the same lookup as Clock, so when several clocks share a number the first one is found.
    return const_cast<TSimClock*>(Clock(aNumber));
}

void TSimGateway::Received(TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields)
{
    // "li" and "rtr" are handled before the login check, so a session can log in and measure round
    // trips without a login. Every later trigger needs one.
    if (aTrigger == "li") {
        Login(aSession, SimRecordFrom<TLogin>(aFields));
    } else if (aTrigger == "rtr") {
        const auto request = SimRecordFrom<TRoundTripRequest>(aFields);
        m_Peer.Send(aSession.NetworkID, TRoundTripAnswer{request.ClusterID, request.AanvraagID, request.TimeStamp});
    } else if (aSession.Login.isEmpty()) {
        m_Peer.Log("ignored \"" + aTrigger + "\" from " + aSession.NetworkID + ": not logged in");
    } else if (aTrigger == "bi") {
        BuyIntention(aSession, SimRecordFrom<TBuyIntention>(aFields));
    } else if (aTrigger == "br") {
        const auto reply = SimRecordFrom<TBuyReply>(aFields);
        m_Peer.Log(aSession.Login + " reached the floor on clock " + QByteArray::number(reply.KlokID)
                   + (reply.Gekocht ? " (bought)" : " without buying"));
    } else if (aTrigger == "odm") {
        Amount(aSession, SimRecordFrom<TOmhoogDraaiDataMessage>(aFields));
    } else if (aTrigger == "lo") {
        m_Peer.Log(aSession.Login + " logged out");
        // With the login cleared, every later trigger from this session except "li" and "rtr" is
        // ignored until the session logs in again.
        aSession.Login.clear();
    } else {
        m_Peer.Log("ignored \"" + aTrigger + "\" from " + aSession.Login);
    }
}

void TSimGateway::Login(TSimSession& aSession, const TLogin& aLogin)
{
    // Logins are kept in upper case, so the session login and the server check use the same form.
    const QByteArray login = aLogin.ClusterID.toUpper();
    // The first failing check decides the result: an unknown user, then a wrong application type,
    // then no login at the server (a missing callback counts as none), then the login held by
    // another session.
    TSimLoginResult result = lrLoggedIn;
    // The gateway trusts no identity the server has not accepted.
    if (!m_Scenario.FindUser(login))
        result = lrInvalidCluster;
    else if (aLogin.ApplicatieType != kSimBuyerApplicationType)
        result = lrInvalidApplicationType;
    else if (!IsLoggedInAtServer || !IsLoggedInAtServer(login))
        result = lrFailure;
    else if (const TSimSession* holder = m_Peer.SessionOf(login); holder && holder != &aSession)
        result = lrAlreadyLoggedIn;
    TLoginResponse response;
    response.ClusterID = login;
    response.LoginResultaat = result;
    m_Peer.Send(aSession.NetworkID, response);
    m_Peer.Log(login + " login result " + QByteArray::number(result));
    // A repeated login on the same session gets the response again, but the lot data is not sent a
    // second time.
    if (result != lrLoggedIn || aSession.Login == login)
        return;
    aSession.Login = login;
    // A buyer arriving mid-auction sees the lots on show; a run already going waits for the next start.
    for (const auto& clock : m_Clocks)
        if (clock->CurrentLot()) {
            SendData(aSession.NetworkID, clock->Number(), "LD", clock->LotDataText());
            SendData(aSession.NetworkID, clock->Number(), "DI", clock->StepTableText());
        }
}

void TSimGateway::CatchUp()
{
    // Without a Now callback, time advances only through Tick.
    if (!Now)
        return;
    const TSimTime now = Now();
    // Time only moves forward here; a Now earlier than m_Now leaves the clocks as they are.
    if (now > m_Now)
        Tick(now);
}

void TSimGateway::BuyIntention(const TSimSession& aSession, const TBuyIntention& aIntention)
{
    // Catching up first means the clock judges the buy at its arrival time, not at the last tick.
    CatchUp();
    const QByteArray what = aSession.Login + " buys " + aIntention.GewenstAantal + " on clock "
                            + QByteArray::number(aIntention.KlokID) + " at " + QByteArray::number(aIntention.KoopPrijs)
                            + " as " + aIntention.BuyerID + ": ";
    TSimClock* clock = FindClock(aIntention.KlokID);
    const TSimUser* user = m_Scenario.FindUser(aSession.Login);
    const TSimClockRights* rights = user ? user->RightsAt(aIntention.KlokID) : nullptr;
    // These refusals and the one below are only logged: the client gets no answer, and neither the
    // tally nor the records count them.
    if (!clock || !rights) {
        m_Peer.Log(what + "refused: no rights at this clock");
        return;
    }
    // The buyer number must be the user's own number at this clock or one of his allowed
    // sub-buyers, and the cluster identity in the message must be the session's login.
    bool allowed = aIntention.BuyerID == rights->BuyerNumber;
    for (const TSimSubBuyer& sub : rights->SubBuyers)
        allowed = allowed || (sub.Allowed && sub.Number == aIntention.BuyerID);
    if (!allowed || aIntention.BuyerClusterID.toUpper() != aSession.Login) {
        m_Peer.Log(what + "refused: not a buyer number of " + aSession.Login);
        return;
    }
    // The clock as the buy found it, before judging changes it.
    TSimBuyRecord record{clock->Number(), aSession.Login, aIntention.KoopPrijs, clock->PriceAt(m_Now)};
    // The run is taken before Offer, so the steps are measured on the run the buy met, even if
    // Offer changes the clock.
    const TSimPriceRun* run = clock->OpenRun();
    // A buy that arrives with no run open counts zero steps.
    const qint64 steps = run ? run->StepsAbove(record.CarriedPrice, record.ClockPrice) : 0;
    record.Verdict = clock->Offer(
        {aIntention.CheckID, aSession.Login, aIntention.BuyerID, 'I', aIntention.KoopPrijs, aIntention.GewenstAantal},
        m_Now);
    // A stale buy was meant for another offer: its steps would count on the wrong run.
    record.OnRun = run && record.Verdict != TSimVerdict::Stale;
    record.Steps = record.OnRun ? steps : 0;
    m_Peer.Log(what + SimVerdictText(record.Verdict) + " (" + SimArrivalText(record) + ")");
    m_BuyTally.Add(record);
    // The records are a sliding window: once kMaxBuyRecords are held, the oldest is dropped. The
    // tally still counts every buy.
    if (m_BuyRecords.size() >= kMaxBuyRecords)
        m_BuyRecords.removeFirst();
    m_BuyRecords.append(record);
}

void TSimGateway::Amount(const TSimSession& aSession, const TOmhoogDraaiDataMessage& aMessage)
{
    CatchUp();
    if (aMessage.MessageType != "EBA") {
        m_Peer.Log("ignored data message \"" + aMessage.MessageType + "\" from " + aSession.Login);
        return;
    }
    // Lot number, sub-number, amount, login identity.
    const QList<QByteArray> parts = aMessage.Content.split('|');
    // value returns an empty field when the content has fewer parts, so short content cannot index
    // out of range.
    const int lot = FieldToInt(parts.value(0));
    const int amount = FieldToInt(parts.value(2));
    TSimClock* clock = FindClock(aMessage.KlokID);
    // The login in the content must match the session. Because && short-circuits, the clock is
    // asked only when it exists and the login matches.
    const bool taken = clock && parts.value(3).toUpper() == aSession.Login
                       && clock->AmountAnswered(aSession.Login, lot, amount, m_Now);
    m_Peer.Log(aSession.Login + " answers amount " + QByteArray::number(amount) + " for lot " + QByteArray::number(lot)
               + (taken ? QByteArray() : QByteArray(": not asked for, ignored")));
}

template <class Record> void TSimGateway::Broadcast(const Record& aRecord)
{
    // Sessions without a login, whether they never logged in or logged out, get no broadcasts.
    for (const TSimSession& session : m_Peer.Sessions())
        if (!session.Login.isEmpty())
            m_Peer.Send(session.NetworkID, aRecord);
}

void TSimGateway::SendData(const QByteArray& aNetworkID, int aClock, const QByteArray& aType,
                           const QByteArray& aContent)
{
    m_Peer.Send(aNetworkID, TDataMessage{aClock, aType, 0, false, true, aContent});
}

void TSimGateway::BroadcastData(int aClock, const QByteArray& aType, const QByteArray& aContent)
{
    Broadcast(TDataMessage{aClock, aType, 0, false, true, aContent});
}

// --- what the clocks say -------------------------------------------------------------------

void TSimGateway::ClockActive(int aClock, bool aActive)
{
    // The log line is written for each activity change, whether or not a handler is set.
    m_Peer.Log("clock " + QByteArray::number(aClock) + (aActive ? " starts" : " has finished"));
    if (OnClockActivity)
        OnClockActivity(aClock, aActive);
}

void TSimGateway::LotShown(int aClock, const QByteArray& aLotData, const QByteArray& aStepTable)
{
    BroadcastData(aClock, "LD", aLotData);
    BroadcastData(aClock, "DI", aStepTable);
}

void TSimGateway::ClockStarted(int aClock, const QByteArray& aCheckID, const TSimLot& aLot, int aWireTickMs)
{
    TClockStart start;
    start.KlokID = aClock;
    start.CheckID = aCheckID;
    start.VeilType = "A";
    start.SnelheidOmlaag = aWireTickMs;
    // Prices travel as a round and a position: a start price of 1234 goes out as round 12,
    // position 34; the minimum is split the same way.
    start.StartRonde = aLot.StartPrice / 100;
    start.StartPositie = aLot.StartPrice % 100;
    start.MinRonde = aLot.MinimumPrice / 100;
    start.MinPositie = aLot.MinimumPrice % 100;
    Broadcast(start);
}

void TSimGateway::IntentionAccepted(int aClock, const TSimIntention& aIntention, int)
{
    // The echo: every buyer's run ends at this price at the latest.
    TBuyIntention echo;
    echo.KlokID = aClock;
    echo.CheckID = aIntention.CheckID;
    echo.BuyerClusterID = aIntention.Login;
    echo.BuyerID = aIntention.BuyerNumber;
    echo.KoopPrijs = aIntention.Price;
    echo.GewenstAantal = aIntention.Amount;
    Broadcast(echo);
}

void TSimGateway::Sold(int aClock, const QByteArray& aKoperID, int aPrice)
{
    // BuyerClusterID stays empty: who bought is told by the number, not by the identity.
    Broadcast(TBuyerAgreement{aClock, {}, aKoperID, 0, aPrice});
}

void TSimGateway::Transaction(int aClock, const TSimSale& aSale, const QByteArray& aContent)
{
    m_Peer.Log("clock " + QByteArray::number(aClock) + " sold " + QByteArray::number(aSale.Boxes) + " box(es) of lot "
               + QByteArray::number(aSale.Lot) + " to " + aSale.Login + " at " + QByteArray::number(aSale.Price));
    BroadcastData(aClock, "TR", aContent);
}

void TSimGateway::AskAmount(int aClock, const QByteArray& aLogin, const QByteArray& aContent)
{
    const TSimSession* session = m_Peer.SessionOf(aLogin);
    if (!session)
        return; // a robot, or a buyer gone meanwhile: the request times out
    // The "BEA" request goes only to the winner's session, never as a broadcast.
    m_Peer.Send(session->NetworkID, TOmhoogDraaiDataMessage{aClock, "BEA", 1, false, true, aContent});
}

void TSimGateway::StoppedUnsold(int aClock, int aPrice)
{
    // The stop carries the final price split as in the start, with the unsold reason code the
    // client shows in colour.
    Broadcast(TClockStop{aClock, 0, aPrice / 100, aPrice % 100, TSimClock::kStopReasonUnsold});
}

void TSimGateway::CreditRefused(int aClock, const TSimIntention& aIntention, int aLot, int aBoxes,
                                const TSimCreditCheck& aCheck)
{
    // The refusal is logged in every case, even when the buyer's session is gone.
    m_Peer.Log("credit refused: Buyer=" + aIntention.Login + " BuyerNr=" + aIntention.BuyerNumber + " Clock="
               + QByteArray::number(aClock) + " Lot=" + QByteArray::number(aLot) + " Boxes=" + QByteArray::number(aBoxes)
               + " Price=" + QByteArray::number(aIntention.Price) + " Cost=" + SimCurrencyText(aCheck.Cost)
               + " CreditLeft=" + SimCurrencyText(aCheck.Left));
    const TSimSession* session = m_Peer.SessionOf(aIntention.Login);
    if (!session)
        return; // gone meanwhile: the log says it
    // The refusal reaches only this buyer, as a "MESSAGE" data message sent under the peer's own
    // network identity.
    m_Peer.Send(session->NetworkID, TFennDataMessage{m_Peer.NetworkID(), aIntention.Login, "MESSAGE", 0,
                                                     SimCreditRefusalText(aLot, aBoxes, aIntention.Price, aCheck)});
}

QByteArray SimCreditRefusalText(int aLot, int aBoxes, int aPrice, const TSimCreditCheck& aCheck)
{
    return "Buy refused for lack of credit: lot " + QByteArray::number(aLot) + ", " + QByteArray::number(aBoxes)
           + (aBoxes == 1 ? " box" : " boxes") + " at " + SimCurrencyText(qint64(aPrice) * 10) + " per kg cost "
           + SimCurrencyText(aCheck.Cost) + ", credit left " + SimCurrencyText(aCheck.Left) + ".";
}
