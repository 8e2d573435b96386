/*
 * Holds the route table as a list searched in insertion order, and fills it with the standard
 * Zentar routes: a trigger sent to an application type goes over one of three standard
 * connections, scrambled or not.
 */
#include "orvomessageroutes.h"

namespace {

// Connection IDs of the three standard connections.
constexpr int kMulticast = 0;
constexpr int kUnicast = 2;
constexpr int kTcp = 4;

// Application types: 0 the server, 1 the clock gateway, 3 and 11 other peers.
struct TStandardRoute
{
    const char* Trigger;
    int ApplicationType;
    int ConnectionID;
    bool Scramble;
};

// Only the login to the server and the password update carry a password over the wire, so only
// those two are scrambled.
constexpr TStandardRoute kStandardRoutes[] = {
    {"abi", 3, kUnicast, false},  {"abi", 1, kTcp, false},      {"KX", 1, kTcp, false},
    {"KX", 3, kUnicast, false},   {"bst", 0, kTcp, false},      {"bi", 3, kMulticast, false},
    {"bi", 1, kTcp, false},       {"br", 1, kTcp, false},       {"br", 3, kUnicast, false},
    {"BR", 1, kTcp, false},       {"BR", 3, kUnicast, false},   {"CA", 0, kTcp, false},
    {"clc", 0, kTcp, false},      {"KW", 0, kTcp, false},       {"gm", 0, kTcp, false},
    {"gm", 1, kTcp, false},       {"KKU", 1, kTcp, false},      {"KKM", 3, kMulticast, false},
    {"fdm", 0, kTcp, false},      {"LC", 1, kTcp, false},       {"li", 1, kTcp, false},
    {"li", 11, kTcp, false},      {"li", 0, kTcp, true},        {"lo", 11, kTcp, false},
    {"lo", 0, kTcp, false},       {"odm", 3, kUnicast, false},  {"odm", 0, kTcp, false},
    {"odm", 1, kTcp, false},      {"LI", 0, kTcp, false},       {"LU", 0, kTcp, false},
    {"ra", 3, kUnicast, false},   {"ra", 1, kTcp, false},       {"rtr", 0, kTcp, false},
    {"rtr", 11, kTcp, false},     {"rtr", 1, kTcp, false},      {"ucs", 0, kTcp, false},
    {"upw", 0, kTcp, true},
};

} // namespace

void TOrvoMessageRouteCollection::AddRoute(const QByteArray& aTrigger, int aApplicationType, int aConnectionID,
                                           bool aScramble)
{
    // No duplicate check; since FindRoute returns the first match, an earlier route for the same
    // trigger and application type hides any later one.
    m_Routes.push_back({aConnectionID, aApplicationType, aTrigger, aScramble});
}

void TOrvoMessageRouteCollection::AddStandardRoutes()
{
    // Appends all 37 standard routes after those already present, so a second call doubles them
    // unless Clear runs first.
    for (const TStandardRoute& r : kStandardRoutes)
        AddRoute(QByteArray(r.Trigger), r.ApplicationType, r.ConnectionID, r.Scramble);
}

const TOrvoMessageRouteItem* TOrvoMessageRouteCollection::FindRoute(const QByteArray& aTrigger,
                                                                    int aApplicationType) const
{
    // A linear scan; the returned pointer points into the vector and is invalidated by a later
    // AddRoute or Clear.
    for (const TOrvoMessageRouteItem& route : m_Routes)
        if (route.ApplicationType == aApplicationType && route.Trigger == aTrigger)
            return &route;
    return nullptr;
}
