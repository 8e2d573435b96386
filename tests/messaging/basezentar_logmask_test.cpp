// No password reaches the protocol log or the user-level log, in clear or scrambled form.
#include "zentarfixture.h"

namespace {

// The two passwords that ExpectNoSecretLogged searches for in every log.
constexpr char kSecret[] = "s3cr3t!";
constexpr char kOldSecret[] = "0ld-s3cr3t";

// A catalogue whose templates name the secret fields like any other: the masking must not depend
// on the templates leaving them out.
TOrvoLogCatalogue TestCatalogue()
{
    TOrvoLogCatalogue catalogue;
    catalogue.Templates = {
        {"li", "Login ClusterID=%1% Password=%2% ApplicatieType=%3% Versie=%4% InternetMode=%5%"},
        {"upw", "UpdatePassword ClusterID=%1% Password=%2% OldPassword=%3%"},
        {"lr", "LoginResponse ClusterID=%1% FTPPassword=%9% WebPassword=%16%"},
        {"LA", "LoginResponseFarbidEFI LoginResult=%1% WebPassword=%11%"},
        {"ups", "UpdatePasswordStatus ClusterID=%1% NewPassword=%2% Changed=%3%"},
    };
    // The secret positions are 1-based field numbers, matching the %n% placeholders. For example,
    // "lr" hides fields 9 and 16, which are indexes 8 and 15 in a TVariantArray.
    catalogue.SecretFields = {{"li", {2}}, {"upw", {2, 3}}, {"lr", {9, 16}}, {"LA", {11}}, {"ups", {2}}};
    return catalogue;
}

// XORs every byte with kDefaultScrambleKey, giving the form the password would take inside a
// scrambled frame. The log check can then catch an unmasked password even when the frame was
// scrambled.
QByteArray Scrambled(const QByteArray& aText)
{
    QByteArray out = aText;
    for (char& b : out)
        b = static_cast<char>(static_cast<std::uint8_t>(b) ^ kDefaultScrambleKey);
    return out;
}

// Fixture: test catalogue and templates loaded, user-level log on. The server and the gateway are
// both connected on connection 4, with client IDs 7 and 8.
class LogMask : public ZentarFixture
{
protected:
    void SetUp() override
    {
        ZentarFixture::SetUp();
        zentar->SetLogCatalogue(TestCatalogue());
        zentar->AddLogTemplates();
        zentar->SetUseUserLevelLog(true);
        ConnectPeer(kServerID, 0, kServerIP, 4, 8003, 7);
        ConnectPeer(kGatewayID, 1, kGatewayIP, 4, 8003, 8);
        engine.ClearCalls();
    }

    void ExpectNoSecretLogged()
    {
        // The protocol log is searched for each secret both in clear and scrambled. The user-level
        // lines are searched for it in clear.
        for (const QByteArray& secret : {QByteArray(kSecret), QByteArray(kOldSecret)}) {
            EXPECT_FALSE(log->AllText().contains(secret));
            EXPECT_FALSE(log->AllText().contains(Scrambled(secret)));
            for (const QByteArray& line : userLines)
                EXPECT_FALSE(line.contains(secret)) << line.constData();
        }
    }
};

TEST_F(LogMask, PasswordsGoingOutAreMaskedInBothLogs)
{
    struct Case
    {
        const char* to;
        QByteArray trigger;
        TVariantArray fields;
        bool scrambled;
        QByteArray userLine;
    };
    // Login to the server goes out scrambled and login to the gateway does not. The user-level
    // line is the same either way.
    const QList<Case> cases = {
        {kServerID, "li", {"BUYER1", kSecret, "2", "1000", "F"}, true,
         "Login ClusterID=BUYER1 Password=***** ApplicatieType=2 Versie=1000 InternetMode=F"},
        {kGatewayID, "li", {"BUYER1", kSecret, "2", "1000", "F"}, false,
         "Login ClusterID=BUYER1 Password=***** ApplicatieType=2 Versie=1000 InternetMode=F"},
        {kServerID, "upw", {"BUYER1", kSecret, kOldSecret}, true,
         "UpdatePassword ClusterID=BUYER1 Password=***** OldPassword=*****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " " + c.trigger.toStdString());
        engine.ClearCalls();
        zentar->SendMessage(c.to, c.trigger, c.fields, false);
        ASSERT_EQ(engine.Sends().size(), 1);
        const TFakeEngineCall sent = engine.Sends()[0];
        // The wire carries the password; the peer reads it back.
        EXPECT_EQ(ParseSent(sent).fields.value(1), kSecret);
        // Feeding the sent bytes back as DataOut on connection 4, client 7, is what produces the
        // lkSent log line checked next.
        engine.InjectDataOut(4, 7, sent.Data, sent.IPAddress, sent.Port);

        const QByteArray logged = log->OfKind(lkSent).last().Text;
        EXPECT_TRUE(logged.startsWith("\x01" + c.trigger + "\x02"));
        if (c.scrambled) {
            // In a scrambled frame the password field is logged as ESC, five asterisks and ETX.
            EXPECT_TRUE(logged.contains("\x1b*****\x03")) << logged.toHex(' ').constData();
        } else {
            // An unscrambled logged frame still parses as a message. Only field 2 became "*****",
            // and the fields around it are intact.
            const TOrvoParsedText parsed = ParseSent({"SendTo", 4, {}, {}, 0, logged});
            EXPECT_EQ(parsed.fields.value(0), "BUYER1");
            EXPECT_EQ(parsed.fields.value(1), "*****");
            EXPECT_EQ(parsed.fields.value(2), "2");
        }
        EXPECT_EQ(userLines.last(), c.userLine);
    }
    ExpectNoSecretLogged();
}

TEST_F(LogMask, PasswordsComingInAreMaskedInBothLogsButReachTheDecoder)
{
    // The sizes 16 and 11 put the passwords at indexes 8, 15 and 10, the last field numbers named
    // in SecretFields for "lr" and "LA".
    TVariantArray lr(16);
    lr[0] = "BUYER1";
    lr[8] = kSecret;
    lr[15] = kOldSecret;
    TVariantArray la(11);
    la[0] = "1";
    la[10] = kSecret;
    struct Case
    {
        QByteArray trigger;
        TVariantArray fields;
        QByteArray userLine;
    };
    const QList<Case> cases = {
        {"lr", lr, "LoginResponse ClusterID=BUYER1 FTPPassword=***** WebPassword=*****"},
        {"LA", la, "LoginResponseFarbidEFI LoginResult=1 WebPassword=*****"},
        {"ups", {"BUYER1", kSecret, "T"}, "UpdatePasswordStatus ClusterID=BUYER1 NewPassword=***** Changed=T"},
    };
    int serial = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger.constData());
        // Each frame gets the next serial, 1 to 3, so none is dropped as a duplicate.
        engine.InjectDataIn(4, 7, Frame(c.trigger, c.fields, 4, serial++), kServerIP, 8003);
        ASSERT_FALSE(unknown.isEmpty());
        EXPECT_EQ(unknown.last().Trigger, c.trigger);
        // The handler still receives the password in clear, so masking touches only the logs.
        EXPECT_TRUE(unknown.last().Data.contains(kSecret));
        EXPECT_TRUE(log->OfKind(lkReceived).last().Text.contains("*****"));
        EXPECT_EQ(userLines.last(), c.userLine);
    }
    ExpectNoSecretLogged();
}

TEST(SecretMask, FramesWithoutSecretsAreLoggedUnchanged)
{
    const TOrvoSecretMask mask(TestCatalogue().SecretFields);
    const TOrvoConnectionFacts tcp{TOrvoConnectionType::ctTCP, true};
    TOrvoOutgoingFacts facts{TOrvoConnectionType::ctTCP, true, false, 1, 3, 0};
    const QByteArray plain = BuildMessageText("lo", {"BUYER1", "2"}, facts);
    // A frame whose trigger has no secret fields comes back byte for byte. So does a frame with no
    // end, which MaskFrame cannot parse.
    EXPECT_EQ(mask.MaskFrame(plain, tcp, {}), plain);
    const QByteArray junk("\x01li\x02no end");
    EXPECT_EQ(mask.MaskFrame(junk, tcp, {}), junk);
    // The serial prefix survives masking, so a support engineer still sees which copy it was.
    const TOrvoParsedText masked =
        ParseMessageText(4, mask.MaskFrame(BuildMessageText("li", {"B", kSecret}, facts), tcp, {}), tcp);
    // The facts give serial 3, and ParseMessageText reads it back from the masked frame.
    EXPECT_EQ(masked.serialNumber, 3);
    EXPECT_EQ(masked.fields.value(1), "*****");
}

} // namespace
