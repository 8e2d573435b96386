<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>AutoBuy</name>
    <message>
        <source>Auto-buy</source>
        <translation>Automatisch kopen</translation>
    </message>
    <message>
        <source>Yes, buy for me</source>
        <translation>Ja, koop voor mij</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
    <message>
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, for the rule's amount. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>Automatisch kopen geeft uw geld uit. Met automatisch kopen aan koopt het programma zelf, zonder toetsaanslag, bij de eerste prijs op of onder de limiet van een regel, voor de hoeveelheid van de regel. Esc stopt alle automatische aankopen tegelijk.

Automatisch kopen aanzetten?</translation>
    </message>
    <message>
        <source>AUTO-BUY ARMED: %1 rule(s) buy by themselves</source>
        <translation>AUTOMATISCH KOPEN AAN: %1 regel(s) kopen zelf</translation>
    </message>
    <message>
        <source>Auto-buy disarmed (%1 rule(s))</source>
        <translation>Automatisch kopen uit (%1 regel(s))</translation>
    </message>
    <message>
        <source>No auto-buy rules</source>
        <translation>Geen regels voor automatisch kopen</translation>
    </message>
    <message>
        <source>Disarm (Esc)</source>
        <translation>Uitschakelen (Esc)</translation>
    </message>
    <message>
        <source>Arm</source>
        <translation>Inschakelen</translation>
    </message>
</context>
<context>
    <name>WatchAlert</name>
    <message>
        <source>clock %1</source>
        <translation>klok %1</translation>
    </message>
    <message>
        <source>limit %1</source>
        <translation>limiet %1</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Straks: %1</translation>
    </message>
    <message>
        <source>no sub-buyer chosen</source>
        <translation>geen onderkoper gekozen</translation>
    </message>
    <message>
        <source>another clock is running</source>
        <translation>een andere klok loopt</translation>
    </message>
    <message>
        <source>the lot changed</source>
        <translation>de partij is veranderd</translation>
    </message>
    <message>
        <source>not logged in</source>
        <translation>niet aangemeld</translation>
    </message>
    <message>
        <source>not possible now</source>
        <translation>nu niet mogelijk</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; did not buy: %2</source>
        <translation>Automatisch kopen &quot;%1&quot; kocht niet: %2</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1). No rule watches and nothing is bought automatically.</source>
        <translation>Uw volgregels konden niet gelezen worden (%1). Geen regel let op en er wordt niets automatisch gekocht.</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1) and were kept aside as %2. No rule watches and nothing is bought automatically.</source>
        <translation>Uw volgregels konden niet gelezen worden (%1) en zijn apart bewaard als %2. Geen regel let op en er wordt niets automatisch gekocht.</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>het bestand kan niet gelezen worden</translation>
    </message>
    <message>
        <source>the file holds binary data</source>
        <translation>het bestand bevat binaire gegevens</translation>
    </message>
    <message>
        <source>the number of rules (Rules= under [WATCH]) is missing</source>
        <translation>het aantal regels (Rules= onder [WATCH]) ontbreekt</translation>
    </message>
    <message>
        <source>the file holds %1 rules; at most %2 are read</source>
        <translation>het bestand bevat %1 regels; er worden er hoogstens %2 gelezen</translation>
    </message>
    <message>
        <source>rule [%1] is missing</source>
        <translation>regel [%1] ontbreekt</translation>
    </message>
    <message>
        <source>the limit &quot;%2&quot; of rule [%1] is no price</source>
        <translation>de limiet &quot;%2&quot; van regel [%1] is geen prijs</translation>
    </message>
    <message>
        <source>the amount of rule [%1] is neither a number of boxes nor ALL</source>
        <translation>de hoeveelheid van regel [%1] is geen aantal dozen en ook geen ALL</translation>
    </message>
    <message>
        <source>the sub-buyer of rule [%1] is no number</source>
        <translation>de subkoper van regel [%1] is geen getal</translation>
    </message>
    <message>
        <source>AutoBuy= or Active= of rule [%1] is not 0 or 1</source>
        <translation>AutoBuy= of Active= van regel [%1] is niet 0 of 1</translation>
    </message>
    <message>
        <source>Watch lots like this</source>
        <translation>Let op partijen zoals deze</translation>
    </message>
    <message>
        <source>the whole lot</source>
        <translation>de hele partij</translation>
    </message>
    <message>
        <source>%1 box(es)</source>
        <translation>%1 kist(en)</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; bought %2 at %3 on clock %4</source>
        <translation>Automatisch kopen &quot;%1&quot; kocht %2 voor %3 op klok %4</translation>
    </message>
</context>
<context>
    <name>WatchRules</name>
    <message>
        <source>On</source>
        <translation>Aan</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Species</source>
        <translation>Soort</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Maat</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Kwaliteit</translation>
    </message>
    <message>
        <source>Presentation</source>
        <translation>Presentatie</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>Schip</translation>
    </message>
    <message>
        <source>Auction</source>
        <translation>Veiling</translation>
    </message>
    <message>
        <source>Limit/kg</source>
        <translation>Limiet/kg</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Hoeveelheid</translation>
    </message>
    <message>
        <source>Sub-buyer</source>
        <translation>Onderkoper</translation>
    </message>
    <message>
        <source>Auto-buy</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Lots to watch</source>
        <translation>Partijen om op te letten</translation>
    </message>
    <message>
        <source>none</source>
        <translation>geen</translation>
    </message>
    <message>
        <source>boxes</source>
        <translation>kisten</translation>
    </message>
    <message>
        <source>whole lot</source>
        <translation>hele partij</translation>
    </message>
    <message>
        <source>any</source>
        <translation>alle</translation>
    </message>
    <message>
        <source>Rule on</source>
        <translation>Regel aan</translation>
    </message>
    <message>
        <source>Auto-buy at the limit</source>
        <translation>Automatisch kopen op de limiet</translation>
    </message>
    <message>
        <source>Auto-buy spends money: the program buys by itself, without a key press, at the first price at or below the limit. Esc stops every auto-buy.</source>
        <translation>Automatisch kopen geeft geld uit: het programma koopt zelf, zonder toetsaanslag, bij de eerste prijs op of onder de limiet. Esc stopt elke automatische aankoop.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>On / off</source>
        <translation>Aan / uit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>on</source>
        <translation>aan</translation>
    </message>
    <message>
        <source>off</source>
        <translation>uit</translation>
    </message>
    <message>
        <source>Give the rule a name or a species.</source>
        <translation>Geef de regel een naam of een soort.</translation>
    </message>
    <message>
        <source>The limit is no price per kilogram, e.g. 4.20.</source>
        <translation>De limiet is geen prijs per kilogram, bijv. 4.20.</translation>
    </message>
    <message>
        <source>The sub-buyer is a number, or empty for the frame's.</source>
        <translation>De onderkoper is een nummer, of leeg voor die van het klokvenster.</translation>
    </message>
    <message>
        <source>Auto-buy needs a limit above 0 and an amount.</source>
        <translation>Automatisch kopen vraagt een limiet boven 0 en een hoeveelheid.</translation>
    </message>
    <message>
        <source>Rules not saved: %1</source>
        <translation>Regels niet opgeslagen: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Opgeslagen.</translation>
    </message>
</context>
</TS>
