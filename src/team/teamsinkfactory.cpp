#include "teamsinkfactory.h"

#include "profilefile.h"
#include "windows1252.h"

namespace {

class TNoServerSink final : public ITeamSink
{
public:
    TTeamSendResult Send(const QList<TTeamEntry>&) override
    {
        return {{}, QStringLiteral("this build has no team server connection")};
    }
};

} // namespace

QString ReadTeamDatabase(const QString& aSettingsPath)
{
    // The file's bytes are Windows-1252, like every profile file.
    return FromWindows1252(TProfileFile(aSettingsPath).ReadString("TEAM", "DATABASE", {}).trimmed());
}

std::shared_ptr<ITeamSink> MakeTeamSink(const QString& /*aDatabase*/)
{
    return std::make_shared<TNoServerSink>();
}
