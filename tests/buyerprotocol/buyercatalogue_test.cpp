/*
 * Checks the buyer message catalogue from several sides: the log-template list against an
 * independently written registration order, the naming and typing rules of messages and fields,
 * exact template texts with password masking, and case-sensitive trigger lookup. It also checks
 * the decoder rows with their order and fill counts, and the set of sent messages. The definition
 * file is expanded with X-macros into one struct per message, whose member types are checked at
 * compile time.
 */
#include "buyercatalogue.h"
#include "orvohelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

// The order in which the base component registers the templates, written out independently of
// the catalogue so that a block moved in the definition file shows up here.
const std::vector<std::string> kRegistrationOrder = {
    "AO",  "abi", "KX",  "abiu", "ACI", "LV",  "auc", "agi", "ags",   "ASL", "ASR", "ASU", "ba",
    "KB",  "Kv",  "BAG", "bas",  "bgs", "BLV", "BLG", "bst", "bys",   "BTM", "bi",  "big", "biu",
    "br",  "BR",  "bru", "AC",   "CA",  "CM",  "cbd", "LE",  "clc",   "KW",  "cim", "LgM", "cli",
    "LgU", "Li",  "La",  "Lu",   "cst", "KIM", "KIU", "cs",  "KS",    "csa", "cls", "csp", "cd",
    "clm", "BL",  "AG",  "cas",  "cus", "dgi", "dgs", "dm",  "dlset", "dsp", "fcc", "flo", "GAN",
    "GA",  "gwi", "giU", "GLV",  "GL",  "GR",  "GLU", "GTI", "GML",   "GMR", "GMU", "gws", "gwe",
    "GWE", "gte", "gm",  "GM",   "gmu", "GTZ", "KKU", "KKM", "ILi",   "fdm", "LCA", "LC",  "li",
    "lr",  "LA",  "LO",  "lo",   "nms", "AL",  "ALT", "odm", "OS",    "PAM", "pcd", "pgs", "ppc",
    "pcr", "pc",  "PC",  "KP",   "LI",  "LU",  "ra",  "rau", "rgs",   "rs",  "rta", "rtr", "SGW",
    "sta", "sub", "Va",  "SAB",  "KT",  "TRT", "ucs", "upw", "ups",   "MFW", "MLR", "MML", "MMR",
    "MMU", "MRF", "msc", "msg",  "mst", "mwg", "WUG"};

// Yields a fixed marker for an unknown trigger, so a bad case fails its comparison with a readable
// value instead of dereferencing null.
QByteArray TemplateOf(const char* aTrigger)
{
    const TZentarMessageSpec* message = FindBuyerMessage(aTrigger);
    return message ? LogTemplate(*message) : QByteArray("<no message>");
}

std::vector<std::string> FieldNames(const TZentarMessageSpec& aMessage)
{
    std::vector<std::string> names;
    for (const TZentarField& field : aMessage.Fields)
        names.emplace_back(field.Name);
    return names;
}

} // namespace

TEST(BuyerCatalogue, RegistersOneTemplatePerTriggerInRegistrationOrder)
{
    // Each pair is a trigger and its template; every text must be non-empty, and the triggers must
    // match kRegistrationOrder element by element, in order.
    const TLogTemplateList templates = BuyerLogTemplates();
    std::vector<std::string> triggers;
    for (const auto& [trigger, text] : templates) {
        triggers.push_back(trigger.toStdString());
        EXPECT_FALSE(text.isEmpty()) << trigger.constData();
    }
    EXPECT_THAT(triggers, ElementsAreArray(kRegistrationOrder));
    // A set drops repeats, so its size equals the vector's size only when no trigger occurs twice.
    EXPECT_EQ(std::set<std::string>(triggers.begin(), triggers.end()).size(), triggers.size())
        << "a trigger is described twice";
}

TEST(BuyerCatalogue, EveryMessageAndFieldIsNamed)
{
    std::set<std::string_view> names;
    for (const TZentarMessageSpec& message : BuyerCatalogue()) {
        EXPECT_FALSE(message.Trigger.empty());
        EXPECT_FALSE(message.Name.empty()) << message.Trigger;
        EXPECT_TRUE(names.insert(message.Name).second) << message.Name;
        // Compared by address: looking a message up by its Id must land on this very catalogue
        // element.
        EXPECT_EQ(&BuyerMessage(message.Id), &message) << message.Name;
        for (const TZentarField& field : message.Fields) {
            EXPECT_FALSE(field.Name.empty()) << message.Trigger;
            // Only the messages the buyer never handles leave their field types open.
            EXPECT_EQ(field.Type == TZentarFieldType::ftUntyped,
                      message.Direction == TZentarDirection::mdLogOnly)
                << message.Trigger << " " << field.Name;
        }
    }
}

TEST(BuyerCatalogue, TemplatesFollowTheNamingRule)
{
    struct TCase
    {
        const char* Trigger;
        const char* Template;
    };
    // Placeholders are %n% with n the field's 1-based position. A masked field keeps its position
    // but loses its placeholder: in "li" Password is field 2, so %2% is absent and ApplicatieType
    // stays %3%; in "lr" %9% and %16% are missing.
    const TCase cases[] = {
        {"AO",
         "ActualOfferEFI ClockID=%1% Vessel=%2% Specie=%3% Weight=%4% ProductCode=%5% Mode=%6%"},
        {"ba",
         "BuyerAgreement KlokID=%1% BuyerClusterID=%2% KoperID=%3% SubNr=%4% BuyingPrice=%5%"},
        {"LV", "AuctionClosedEFI ClockID=%1% EndingTime=%2%"},
        {"csp", "ClockStop KlokID=%1% MuntEenheid=%2% StopRonde=%3% StopPositie=%4% StopReden=%5%"},
        {"OS", "OutOfSyncEFI"},
        {"rs", "RestartService"},
        {"KX",
         "AdditionalBuyInformationEFI ClusterID=%1% BuyerID=%2% SubNumber=%3% DesiredAmount=%4% "
         "ClockId=%5%"},
        {"cd", "ClusterData ClusterID=%1% BuyerName=%2% AuctionID=%3% LastLogin=%4%"},
        // Two-digit placeholders of the longest messages.
        {"cs",
         "ClockStart KlokID=%1% CheckID=%2% MuntEenheid=%3% VeilType=%4% VeilMode=%5% "
         "SnelheidOmhoog=%6% SnelheidOmlaag=%7% OpgooiStapGrootte=%8% AfmijnStapGrootte=%9% "
         "StartRonde=%10% StartPositie=%11% OpgooiRonde=%12% OpgooiPositie=%13% MinRonde=%14% "
         "MinPositie=%15% MultiTransactie=%16% MultiTransactieNascanTijd=%17% VoorloopTijd=%18%"},
        // Passwords never get a placeholder, so no rendering can put one in a log.
        {"li", "Login ClusterID=%1% Password=***** ApplicatieType=%3% Versie=%4% InternetMode=%5%"},
        {"upw", "UpdatePassword ClusterID=%1% Password=***** OldPassword=*****"},
        {"lr", "LoginResponse ClusterID=%1% LoginResultaat=%2% MinimumVersie=%3% LaatsteVersie=%4% "
               "UrlVersie=%5% FTPServer=%6% FTPServerPort=%7% FTPUser=%8% FTPPassword=***** "
               "MulticastMask=%10% MulticastPort=%11% AdminMulticastGroup=%12% AstaPublicIP=%13% "
               "AstaPrivateIP=%14% WebLogin=%15% WebPassword=*****"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TemplateOf(c.Trigger), QByteArray(c.Template)) << c.Trigger;
}

TEST(BuyerCatalogue, TriggersAreCaseSensitive)
{
    ASSERT_NE(FindBuyerMessage("pc"), nullptr);
    ASSERT_NE(FindBuyerMessage("PC"), nullptr);
    EXPECT_EQ(FindBuyerMessage("pc")->Name, "PriceChange");
    EXPECT_EQ(FindBuyerMessage("PC")->Name, "PriceChangeEFI");
    // "bi" is registered, so a miss on "BI" shows that lookup does not fold case; an empty trigger
    // matches nothing.
    EXPECT_EQ(FindBuyerMessage("BI"), nullptr);
    EXPECT_EQ(FindBuyerMessage(""), nullptr);
}

TEST(BuyerCatalogue, RenderedTemplateShowsTheReceivedFields)
{
    // Five values fill the five placeholders of the "csp" template in order: %1% takes "3", %3%
    // takes "12".
    const TVariantArray fields = {"3", "0", "12", "4", "1"};
    EXPECT_EQ(
        FormatLogTemplate(TemplateOf("csp"), fields),
        QByteArray("ClockStop KlokID=3 MuntEenheid=0 StopRonde=12 StopPositie=4 StopReden=1"));

    // The second value is the password; the template has ***** where %2% would be, so that value
    // is dropped and must not appear anywhere in the line.
    const TVariantArray login = {"KOPER7", "geheim", "1", "1000", "T"};
    const QByteArray line = FormatLogTemplate(TemplateOf("li"), login);
    EXPECT_EQ(
        line,
        QByteArray(
            "Login ClusterID=KOPER7 Password=***** ApplicatieType=1 Versie=1000 InternetMode=T"));
    EXPECT_FALSE(line.contains("geheim"));
}

TEST(BuyerCatalogue, DecoderRowsInDecoderOrder)
{
    const auto rows = BuyerDecodeRows();
    // The decoder has exactly 79 rows; a change that adds or drops a row fails here.
    ASSERT_EQ(rows.size(), 79u);

    std::vector<std::string> triggers;
    for (const TZentarDecodeRow& row : rows) {
        triggers.emplace_back(row.Trigger());
        // Every row must belong to a decoded message and fill one value per field of that message.
        EXPECT_TRUE(row.Message->IsDecoded()) << row.Event;
        EXPECT_EQ(row.FillCount(), static_cast<int>(row.Message->Fields.size())) << row.Event;
    }
    // Pins both ends of the decoder order, which is not the registration order: here ACI follows
    // AO, while registration puts abi, KX and abiu in between.
    EXPECT_THAT(std::vector<std::string>(triggers.begin(), triggers.begin() + 6),
                ElementsAreArray({"AO", "ACI", "LV", "auc", "agi", "ags"}));
    EXPECT_THAT(std::vector<std::string>(triggers.end() - 5, triggers.end()),
                ElementsAreArray({"ups", "MFW", "MLR", "MRF", "mst"}));

    // "LgM" feeds two events, the unsuffixed one first: the decoder fires the first assigned one.
    const auto lgm = std::find(triggers.begin(), triggers.end(), "LgM") - triggers.begin();
    ASSERT_LT(lgm + 1, static_cast<long>(rows.size()));
    EXPECT_EQ(rows[lgm].Event, "OnClockInfoMulticast");
    EXPECT_EQ(rows[lgm + 1].Event, "OnClockInfoMulticastEFI");
    // Both rows point to the same message spec rather than to two separate specs.
    EXPECT_EQ(rows[lgm].Message, rows[lgm + 1].Message);
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "LgM"), 2);

    // Every decoded message feeds an event; the rest feed none.
    std::set<const TZentarMessageSpec*> fed;
    for (const TZentarDecodeRow& row : rows)
        fed.insert(row.Message);
    // A message is fed exactly when IsDecoded() is true, checked in both directions.
    for (const TZentarMessageSpec& message : BuyerCatalogue())
        EXPECT_EQ(fed.count(&message) == 1, message.IsDecoded()) << message.Trigger;
}

TEST(BuyerCatalogue, FillCountsAndTypesOfDecodedMessages)
{
    struct TCase
    {
        const char* Trigger;
        int FillCount;
    };
    // Fill counts per trigger; "OS" fills none, matching the empty struct asserted for
    // TOutOfSyncEFI below.
    const TCase cases[] = {{"OS", 0},  {"AC", 1},  {"ba", 5},  {"gwi", 12},
                           {"lr", 16}, {"cs", 18}, {"ACI", 18}};
    for (const TCase& c : cases) {
        const auto rows = BuyerDecodeRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TZentarDecodeRow& r) {
            return r.Trigger() == c.Trigger;
        });
        ASSERT_NE(row, rows.end()) << c.Trigger;
        EXPECT_EQ(row->FillCount(), c.FillCount) << c.Trigger;
    }

    // Fields are indexed from 0 while placeholders count from 1: index 3 of "cd" is LastLogin, %4%
    // in its template, typed as a date-time.
    EXPECT_EQ(FindBuyerMessage("cd")->Fields[3].Type, TZentarFieldType::ftDateTime);
    EXPECT_EQ(FindBuyerMessage("rta")->Fields[2].Type, TZentarFieldType::ftUInt);
    // Index 11 of "bi" is its twelfth field, IsPrebid in the list below.
    EXPECT_EQ(FindBuyerMessage("bi")->Fields[11].Type, TZentarFieldType::ftBool);
    EXPECT_EQ(FindBuyerMessage("GM")->Fields[0].Type, TZentarFieldType::ftText);
    EXPECT_EQ(FindBuyerMessage("GM")->Fields[1].Type, TZentarFieldType::ftInt);
}

TEST(BuyerCatalogue, TheEightSentMessages)
{
    struct TCase
    {
        const char* Trigger;
        TZentarDirection Direction;
        std::vector<std::string> Fields;
    };
    const TCase cases[] = {
        {"bst",
         TZentarDirection::mdOut,
         {"BuyerClusterID", "KlokID", "BuyerID", "GatewayClusterID", "LaatsteTijd",
          "GemiddeldeTijd", "StatusLaatste", "StatusGemiddeld"}},
        {"bi",
         TZentarDirection::mdInOut,
         {"KlokID", "CheckID", "BuyerClusterID", "BuyerID", "SubNr", "KoopPrijs", "KoopRonde",
          "KoopPositie", "KoopTijd", "GewenstAantal", "AccepteerRestant", "IsPrebid"}},
        {"br",
         TZentarDirection::mdOut,
         {"KlokID", "CheckID", "BuyerClusterID", "BuyerID", "SubNr", "KoopPrijs", "KoopRonde",
          "KoopPositie", "KoopTijd", "GewenstAantal", "AccepteerRestant", "Gekocht"}},
        {"clc", TZentarDirection::mdOut, {"ClusterID", "OudeKlok", "NieuweKlok", "InternetMode"}},
        {"li",
         TZentarDirection::mdOut,
         {"ClusterID", "Password", "ApplicatieType", "Versie", "InternetMode"}},
        {"lo", TZentarDirection::mdOut, {"ClusterID", "ApplicatieType"}},
        {"odm",
         TZentarDirection::mdInOut,
         {"KlokID", "MessageType", "MessageTypeSub", "LoginData", "KlokFilter", "Content"}},
        {"rtr",
         TZentarDirection::mdOut,
         {"ClusterID", "ExtraID", "AanvraagID", "TimeStamp", "LaatsteTijd", "GemiddeldeTijd",
          "StatusLaatste", "StatusGemiddelde"}},
    };
    std::set<std::string> expected;
    for (const TCase& c : cases) {
        expected.insert(c.Trigger);
        const TZentarMessageSpec* message = FindBuyerMessage(c.Trigger);
        ASSERT_NE(message, nullptr) << c.Trigger;
        EXPECT_EQ(message->Direction, c.Direction) << c.Trigger;
        EXPECT_EQ(FieldNames(*message), c.Fields) << c.Trigger;
    }
    std::set<std::string> sent;
    // Collects every message the catalogue marks as sent; equality with the case triggers shows
    // that both mdOut and mdInOut count as sent and that no other message does.
    for (const TZentarMessageSpec& message : BuyerCatalogue())
        if (message.IsSent())
            sent.emplace(message.Trigger);
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(FindBuyerMessage("rtr")->Fields[3].Type, TZentarFieldType::ftUInt);
}

// The definition file also expands into one typed record per message, as the decoder will use it.
namespace records {
// clang-format off
#define ZENTAR_MESSAGE(MessageName, Trigger, Direction) struct T##MessageName {
// With these three macros the included definition file expands into one struct T<MessageName> per
// message, each field a value-initialised member of the type TZentarFieldValue maps its field type
// to.
#define ZENTAR_FIELD(FieldName, Type) TZentarFieldValue<TZentarFieldType::ft##Type>::type FieldName{};
#define ZENTAR_END(MessageName) };
// clang-format on
#include "buyercatalogue.def"

// Checked at compile time: integer fields map to fixed 32-bit types, Bool to bool, DateTime to
// QDateTime and the password field to QByteArray; a message without fields becomes an empty
// struct.
static_assert(std::is_same_v<decltype(TClockStop::StopReden), std::int32_t>);
static_assert(std::is_same_v<decltype(TRoundTripAnswer::TimeStamp), std::uint32_t>);
static_assert(std::is_same_v<decltype(TBuyIntention::IsPrebid), bool>);
static_assert(std::is_same_v<decltype(TClusterData::LastLogin), QDateTime>);
static_assert(std::is_same_v<decltype(TLogin::Password), QByteArray>);
static_assert(std::is_empty_v<TOutOfSyncEFI>);
} // namespace records
