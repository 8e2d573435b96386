// The buyer's message set on top of the base messaging component: every received message the
// buyer understands becomes a typed event, and each of the eight messages the buyer sends has a
// typed send operation. Triggers, field order, types and fill counts all come from the buyer
// catalogue; this class only applies them.
#pragma once

#include "zentardefevents.h"
#include "orvobasezentar.h"

#include <cstdint>

// No Q_OBJECT: the class adds no signals or slots, and moc would have to read the catalogue
// expanded inside the class body.
class TZentarDEFBuyer : public TOrvoBaseZentar
{
public:
    // The application types under which the two peers are registered; the route table picks
    // the connection for each trigger by them.
    static constexpr int kServerApplicationType = 0;
    static constexpr int kGatewayApplicationType = 1;
    static constexpr int kDefaultApplicationVersion = 1000;

    // The same three ways to come by an engine as the base component.
    explicit TZentarDEFBuyer(QObject* aParent = nullptr);
    explicit TZentarDEFBuyer(const QStringList& aEngineCandidates, QObject* aParent = nullptr);
    explicit TZentarDEFBuyer(TOrvoCommEngine& aEngine, QObject* aParent = nullptr);

    // --- events: one per decoder row, in the decoder's order; an empty one is unassigned ----
#define ZENTAR_EVENT(MessageName, EventName) TOn##MessageName EventName;
#include "buyercatalogue.def"

    // --- sending: the destination network ID, then the fields in wire order ----------------
    void SendLogin(const QByteArray& aNetworkID, const QByteArray& ClusterID,
                   const QByteArray& Password, int ApplicatieType, int Versie, bool InternetMode);
    void SendLogout(const QByteArray& aNetworkID, const QByteArray& ClusterID, int ApplicatieType);
    void SendBuyIntention(const QByteArray& aNetworkID, int KlokID, const QByteArray& CheckID,
                          const QByteArray& BuyerClusterID, const QByteArray& BuyerID, int SubNr,
                          int KoopPrijs, int KoopRonde, int KoopPositie, int KoopTijd,
                          const QByteArray& GewenstAantal, int AccepteerRestant, bool IsPrebid);
    void SendBuyReply(const QByteArray& aNetworkID, int KlokID, const QByteArray& CheckID,
                      const QByteArray& BuyerClusterID, const QByteArray& BuyerID, int SubNr,
                      int KoopPrijs, int KoopRonde, int KoopPositie, int KoopTijd,
                      const QByteArray& GewenstAantal, int AccepteerRestant, bool Gekocht);
    void SendClockChange(const QByteArray& aNetworkID, const QByteArray& ClusterID, int OudeKlok,
                         int NieuweKlok, bool InternetMode);
    void SendOmhoogDraaiDataMessage(const QByteArray& aNetworkID, int KlokID,
                                    const QByteArray& MessageType, int MessageTypeSub,
                                    bool LoginData, bool KlokFilter, const QByteArray& Content);
    void SendRoundTripRequest(const QByteArray& aNetworkID, const QByteArray& ClusterID,
                              const QByteArray& ExtraID, int AanvraagID, std::uint32_t TimeStamp,
                              int LaatsteTijd, int GemiddeldeTijd, int StatusLaatste,
                              int StatusGemiddelde);
    void SendBuyerStatistics(const QByteArray& aNetworkID, const QByteArray& BuyerClusterID,
                             int KlokID, const QByteArray& BuyerID,
                             const QByteArray& GatewayClusterID, int LaatsteTijd,
                             int GemiddeldeTijd, int StatusLaatste, int StatusGemiddeld);

    // --- the user connections to the server and the clock gateway (TCP client connection) ---
    // aPort -1: the connection's default remote port. A network ID that is already registered
    // opens no second connection.
    void ConnectServer(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aPort);
    void ConnectGateway(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aPort);
    void DisconnectServer(const QByteArray& aNetworkID);
    void DisconnectGateway(const QByteArray& aNetworkID);

protected:
    // The first decoder row whose trigger matches exactly and whose event is assigned fires that
    // event; anything else goes to the base (OnUnknownMessage). Raises EConvertError for a
    // "cd" whose LastLogin is no date and time; the receive path reports it.
    void DecodeMessage(int aConnectionID, const QByteArray& aNetworkID,
                       const QByteArray& aRemoteHost, int aRemotePort, const QByteArray& aTrigger,
                       const TVariantArray& data) override;

private:
    void Construct();
    template <class Record> void Send(const QByteArray& aNetworkID, const Record& aRecord);
    void Connect(const QByteArray& aNetworkID, int aApplicationType, const QByteArray& aIPAddress,
                 int aPort);
    void Disconnect(const QByteArray& aNetworkID);
};
