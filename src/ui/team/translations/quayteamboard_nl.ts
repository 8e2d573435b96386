<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>TfrmTeamBoard</name>
    <message>
        <source>ORDER</source>
        <translation>BESTELLING</translation>
    </message>
    <message>
        <source>ORDERED</source>
        <translation>BESTELD</translation>
    </message>
    <message>
        <source>BOUGHT</source>
        <translation>GEKOCHT</translation>
    </message>
    <message>
        <source>REMAINING</source>
        <translation>RESTEREND</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>GEMIDDELD/KG</translation>
    </message>
    <message>
        <source>DESK</source>
        <translation>POST</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>VERBONDEN</translation>
    </message>
    <message>
        <source>WHERE</source>
        <translation>WAAR</translation>
    </message>
    <message>
        <source>LAST PURCHASE</source>
        <translation>LAATSTE AANKOOP</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TIJD</translation>
    </message>
    <message>
        <source>HALL</source>
        <translation>HAL</translation>
    </message>
    <message>
        <source>REFERENCE</source>
        <translation>REFERENTIE</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>SCHIP</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>SOORT</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>GROOTTE</translation>
    </message>
    <message>
        <source>QUALITY</source>
        <translation>KWALITEIT</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>KISTEN</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message>
        <source>PRICE/KG</source>
        <translation>PRIJS/KG</translation>
    </message>
    <message>
        <source>Save Team Purchases</source>
        <translation>Aankopen van het team opslaan</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-bestand</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>TEAM - TODAY&apos;S PURCHASES</source>
        <translation>TEAM - AANKOPEN VAN VANDAAG</translation>
    </message>
    <message>
        <source>ORDERS</source>
        <translation>BESTELLINGEN</translation>
    </message>
    <message>
        <source>DESKS</source>
        <translation>POSTEN</translation>
    </message>
    <message>
        <source>PURCHASES TODAY</source>
        <translation>AANKOPEN VANDAAG</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORTEREN</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SLUITEN</translation>
    </message>
    <message>
        <source>TEAM</source>
        <translation>TEAM</translation>
    </message>
    <message>
        <source>Team connected: %1 as %2, read at %3</source>
        <translation>Team verbonden: %1 als %2, gelezen om %3</translation>
    </message>
    <message>
        <source>Team disconnected - figures of %1, trying again: %2</source>
        <translation>Team niet verbonden - cijfers van %1, opnieuw proberen: %2</translation>
    </message>
    <message>
        <source>Team disconnected - trying again: %1</source>
        <translation>Team niet verbonden - opnieuw proberen: %1</translation>
    </message>
    <message>
        <source>Connecting to the team server...</source>
        <translation>Verbinden met de teamserver...</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 kavels</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 kisten</translation>
    </message>
    <message>
        <source>%1 over</source>
        <translation>%1 te veel</translation>
    </message>
    <message>
        <source>%1 %2 %3 %4, %5 boxes at %6</source>
        <translation>%1 %2 %3 %4, %5 kisten à %6</translation>
    </message>
    <message>
        <source>yes, since %1</source>
        <translation>ja, sinds %1</translation>
    </message>
    <message>
        <source>no, since %1</source>
        <translation>nee, sinds %1</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nee</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>De export kon niet worden geschreven.</translation>
    </message>
    <message>
        <source>The team server cannot be read: %1</source>
        <translation>De teamserver kan niet worden gelezen: %1</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 kavel</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 kist</translation>
    </message>
    <message>
        <source>line lost, logged in %1</source>
        <translation>verbinding verloren, ingelogd %1</translation>
    </message>
</context>
<context>
    <name>TfrmTeamBoardAccessible</name>
    <message>
        <source>Opens the team view: every desk&apos;s purchases today</source>
        <translation>Opent het teamoverzicht: de aankopen van elke post vandaag</translation>
    </message>
    <message>
        <source>Team server</source>
        <translation>Teamserver</translation>
    </message>
    <message>
        <source>Whether the firm&apos;s server is being read, and when it last was</source>
        <translation>Of de server van de firma wordt gelezen, en wanneer het laatst</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Bestellingen</translation>
    </message>
    <message>
        <source>Each shared order: ordered, bought by all desks, remaining and average price</source>
        <translation>Elke gedeelde bestelling: besteld, gekocht door alle posten, resterend en gemiddelde prijs</translation>
    </message>
    <message>
        <source>Desks</source>
        <translation>Posten</translation>
    </message>
    <message>
        <source>Each desk: connected or not, where, and its last purchase today</source>
        <translation>Elke post: verbonden of niet, waar, en zijn laatste aankoop vandaag</translation>
    </message>
    <message>
        <source>Purchases today</source>
        <translation>Aankopen vandaag</translation>
    </message>
    <message>
        <source>Every desk&apos;s purchases of today, the newest last</source>
        <translation>De aankopen van vandaag van elke post, de nieuwste onderaan</translation>
    </message>
    <message>
        <source>Saves today&apos;s purchases as a CSV file</source>
        <translation>Bewaart de aankopen van vandaag als CSV-bestand</translation>
    </message>
    <message>
        <source>Closes the team view</source>
        <translation>Sluit het teamoverzicht</translation>
    </message>
</context>
</TS>
