// The route table: over which engine connection a trigger goes to a peer of a given application
// type, and whether its data part is scrambled on the way.
#pragma once

#include <QByteArray>

#include <vector>

struct TOrvoMessageRouteItem
{
    int ConnectionID = -1;
    int ApplicationType = -1;
    QByteArray Trigger;
    bool Scramble = false;
};

class TOrvoMessageRouteCollection
{
public:
    void AddRoute(const QByteArray& aTrigger, int aApplicationType, int aConnectionID, bool aScramble);
    // The routes every Zentar client declares when it is activated.
    void AddStandardRoutes();
    // Exact trigger (case-sensitive) and application type; the first matching route wins.
    const TOrvoMessageRouteItem* FindRoute(const QByteArray& aTrigger, int aApplicationType) const;
    void Clear() { m_Routes.clear(); }
    int Count() const { return static_cast<int>(m_Routes.size()); }
    const TOrvoMessageRouteItem& At(int aIndex) const { return m_Routes.at(static_cast<size_t>(aIndex)); }

private:
    std::vector<TOrvoMessageRouteItem> m_Routes;
};
