#include "buyersession.h"

#include "windows1252.h"

bool TBuyerSession::IsOwnLoginID(const QByteArray& aLoginID) const
{
    // An empty identity is nobody's: without a login ID no purchase or amount request is ours.
    if (LoginID.isEmpty())
        return false;
    return FromWindows1252(aLoginID).compare(FromWindows1252(LoginID), Qt::CaseInsensitive) == 0;
}
