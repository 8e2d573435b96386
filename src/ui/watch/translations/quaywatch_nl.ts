<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>WatchRulesAccessible</name>
    <message>
        <source>Empty: any</source>
        <translation>Leeg: elke</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regels</translation>
    </message>
    <message>
        <source>The buyer's watch rules, then the firm's orders; a rule chosen can be changed below</source>
        <translation>De volgregels van de koper, dan de orders van de firma; een gekozen regel is hieronder te wijzigen</translation>
    </message>
    <message>
        <source>The rule's own name</source>
        <translation>De eigen naam van de regel</translation>
    </message>
    <message>
        <source>The price per kilogram at or below which a lot is announced or bought</source>
        <translation>De prijs per kilo waarop of waaronder een kavel gemeld of gekocht wordt</translation>
    </message>
    <message>
        <source>The sub-buyer an automatic buy is made for</source>
        <translation>De subkoper voor wie automatisch gekocht wordt</translation>
    </message>
    <message>
        <source>What the order counts: boxes, kilograms or whole lots; none only watches</source>
        <translation>Wat de order telt: kisten, kilo's of hele kavels; geen volgt alleen</translation>
    </message>
    <message>
        <source>How much the order buys in all</source>
        <translation>Hoeveel de order in totaal koopt</translation>
    </message>
    <message>
        <source>How much of one lot an automatic buy takes</source>
        <translation>Hoeveel van één kavel automatisch gekocht wordt</translation>
    </message>
    <message>
        <source>Boxes per lot</source>
        <translation>Kisten per kavel</translation>
    </message>
    <message>
        <source>At most this many boxes of one lot</source>
        <translation>Hoogstens zoveel kisten van één kavel</translation>
    </message>
    <message>
        <source>How long the order lasts</source>
        <translation>Hoe lang de order geldt</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Laatste dag</translation>
    </message>
    <message>
        <source>The last day of the order</source>
        <translation>De laatste dag van de order</translation>
    </message>
    <message>
        <source>The most the order may spend</source>
        <translation>Het meeste dat de order mag uitgeven</translation>
    </message>
    <message>
        <source>The rule watches the lots that come</source>
        <translation>De regel volgt de kavels die komen</translation>
    </message>
    <message>
        <source>The program buys by itself at the limit, once the buyer agreed</source>
        <translation>Het programma koopt zelf bij de limiet, als de koper ermee instemde</translation>
    </message>
    <message>
        <source>An order in kilograms may end a little above its total</source>
        <translation>Een order in kilo's mag iets boven zijn totaal eindigen</translation>
    </message>
    <message>
        <source>Automatic buys today</source>
        <translation>Automatische aankopen vandaag</translation>
    </message>
    <message>
        <source>What the chosen rule's order bought by itself today</source>
        <translation>Wat de order van de gekozen regel vandaag zelf kocht</translation>
    </message>
    <message>
        <source>Starts a new rule</source>
        <translation>Begint een nieuwe regel</translation>
    </message>
    <message>
        <source>Keeps the rule as it stands</source>
        <translation>Bewaart de regel zoals hij staat</translation>
    </message>
    <message>
        <source>Switches the chosen rule on or off</source>
        <translation>Zet de gekozen regel aan of uit</translation>
    </message>
    <message>
        <source>Deletes the chosen rule</source>
        <translation>Verwijdert de gekozen regel</translation>
    </message>
    <message>
        <source>Closes the window</source>
        <translation>Sluit het venster</translation>
    </message>
    <message>
        <source>Opens the watch rules: the lots to watch and what to buy by itself</source>
        <translation>Opent de volgregels: de te volgen kavels en wat zelf te kopen</translation>
    </message>
</context>
<context>
    <name>AutoBuyAccessible</name>
    <message>
        <source>Arms or disarms every auto-buy rule at once; Esc disarms them anywhere</source>
        <translation>Zet alle regels voor automatisch kopen tegelijk aan of uit; Esc zet ze overal uit</translation>
    </message>
    <message>
        <source>Switches auto-buy on: the program may buy by itself at the limits</source>
        <translation>Zet automatisch kopen aan: het programma mag zelf kopen bij de limieten</translation>
    </message>
    <message>
        <source>Leaves auto-buy off</source>
        <translation>Laat automatisch kopen uit</translation>
    </message>
</context>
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
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, at most what remains of its order. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>Automatisch kopen geeft uw geld uit. Met automatisch kopen aan koopt het programma zelf, zonder toetsaanslag, bij de eerste prijs op of onder de limiet van een regel, hoogstens wat er van de order nog rest. Esc stopt alle automatische aankopen tegelijk.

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
    <message>
        <source>order filled</source>
        <translation>order vol</translation>
    </message>
    <message>
        <source>order overfilled by %1</source>
        <translation>order overschreden met %1</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot(s)</source>
        <translation>%1 partij(en)</translation>
    </message>
    <message>
        <source>%1 bx</source>
        <translation>%1 kist(en)</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>nog %1</translation>
    </message>
    <message>
        <source>AUTO: no buyer</source>
        <translation>AUTO: geen koper</translation>
    </message>
    <message>
        <source>AUTO: order filled</source>
        <translation>AUTO: order vol</translation>
    </message>
    <message>
        <source>AUTO: order ended</source>
        <translation>AUTO: order verlopen</translation>
    </message>
    <message>
        <source>AUTO: lot already bought</source>
        <translation>AUTO: partij al gekocht</translation>
    </message>
    <message>
        <source>AUTO: lot larger than the order</source>
        <translation>AUTO: partij te groot</translation>
    </message>
    <message>
        <source>AUTO: lot weight unknown</source>
        <translation>AUTO: gewicht onbekend</translation>
    </message>
    <message>
        <source>AUTO: waiting for the credit</source>
        <translation>AUTO: wacht op krediet</translation>
    </message>
    <message>
        <source>AUTO: no credit</source>
        <translation>AUTO: geen krediet</translation>
    </message>
    <message>
        <source>AUTO: budget spent</source>
        <translation>AUTO: budget op</translation>
    </message>
    <message>
        <source>AUTO: daily budget spent</source>
        <translation>AUTO: dagbudget op</translation>
    </message>
    <message>
        <source>AUTO: purchases unreadable</source>
        <translation>AUTO: aankopen onleesbaar</translation>
    </message>
    <message>
        <source>AUTO: not logged in</source>
        <translation>AUTO: niet aangemeld</translation>
    </message>
    <message>
        <source>no credit reported yet</source>
        <translation>nog geen krediet gemeld</translation>
    </message>
    <message>
        <source>no credit</source>
        <translation>geen krediet</translation>
    </message>
    <message>
        <source>the rule's budget is spent</source>
        <translation>het budget van de regel is op</translation>
    </message>
    <message>
        <source>the daily auto-buy budget is spent</source>
        <translation>het dagbudget voor automatisch kopen is op</translation>
    </message>
    <message>
        <source>the whole lot is more than the order's rest</source>
        <translation>de hele partij is meer dan de rest van de order</translation>
    </message>
    <message>
        <source>the lot's weight is unknown</source>
        <translation>het gewicht van de partij is onbekend</translation>
    </message>
    <message>
        <source>clock %1 taken for the buy, clock %2 comes back</source>
        <translation>klok %1 genomen voor de koop, klok %2 komt terug</translation>
    </message>
    <message>
        <source>the order of rule [%1] is no unit and total from 1 to 1000000</source>
        <translation>de order van regel [%1] heeft geen eenheid en totaal van 1 tot 1000000</translation>
    </message>
    <message>
        <source>the period or the last-box switch of rule [%1] cannot be read</source>
        <translation>de periode of de laatste-kist-schakelaar van regel [%1] is onleesbaar</translation>
    </message>
    <message>
        <source>the budget &quot;%2&quot; of rule [%1] is no amount</source>
        <translation>het budget &quot;%2&quot; van regel [%1] is geen bedrag</translation>
    </message>
</context>
<context>
    <name>WatchRules</name>
    <message>
        <source>Firm: %1</source>
        <translation>Firma: %1</translation>
    </message>
    <message>
        <source>The firm's order, from the team server: only its auto-buy can be switched here, for this login.</source>
        <translation>Order van de firma, van de teamserver: hier wordt alleen het automatisch kopen aan- of uitgezet, voor deze login.</translation>
    </message>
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
        <source>Rules not saved: %1</source>
        <translation>Regels niet opgeslagen: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Opgeslagen.</translation>
    </message>
    <message>
        <source>Per lot</source>
        <translation>Per partij</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Besteld</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periode</translation>
    </message>
    <message>
        <source>Bought</source>
        <translation>Gekocht</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Nog te kopen</translation>
    </message>
    <message>
        <source>Spent</source>
        <translation>Besteed</translation>
    </message>
    <message>
        <source>Average/kg</source>
        <translation>Gemiddeld/kg</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tijd</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Klok</translation>
    </message>
    <message>
        <source>Lot</source>
        <translation>Partij</translation>
    </message>
    <message>
        <source>Boxes</source>
        <translation>Kisten</translation>
    </message>
    <message>
        <source>Price/kg</source>
        <translation>Prijs/kg</translation>
    </message>
    <message>
        <source>Rules written before orders (%1) now read their amount as that many boxes in all and at most that many per lot, for the day.</source>
        <translation>Regels van vóór de bestellingen (%1) lezen hun hoeveelheid nu als zoveel kisten in totaal en hoogstens zoveel per partij, voor de dag.</translation>
    </message>
    <message>
        <source>Order in</source>
        <translation>Bestellen in</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
    <message>
        <source>Budget (empty: none)</source>
        <translation>Budget (leeg: geen)</translation>
    </message>
    <message>
        <source>no cap</source>
        <translation>geen grens</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>hoogstens</translation>
    </message>
    <message>
        <source> boxes</source>
        <translation> kisten</translation>
    </message>
    <message>
        <source>none (only watch)</source>
        <translation>geen (alleen volgen)</translation>
    </message>
    <message>
        <source>kilograms</source>
        <translation>kilo's</translation>
    </message>
    <message>
        <source>whole lots</source>
        <translation>hele partijen</translation>
    </message>
    <message>
        <source>today</source>
        <translation>vandaag</translation>
    </message>
    <message>
        <source>until</source>
        <translation>tot en met</translation>
    </message>
    <message>
        <source>The last box may pass the total (kilograms)</source>
        <translation>De laatste kist mag over het totaal gaan (kilo's)</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 partij</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 partijen</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 kist</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 kisten</translation>
    </message>
    <message>
        <source>ended %1</source>
        <translation>verlopen %1</translation>
    </message>
    <message>
        <source>overfilled by %1</source>
        <translation>over met %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>t/m %1</translation>
    </message>
    <message>
        <source>This rule only watches: it has no order.</source>
        <translation>Deze regel volgt alleen: hij heeft geen bestelling.</translation>
    </message>
    <message>
        <source>No automatic buys of this order today.</source>
        <translation>Vandaag nog geen automatische aankopen voor deze bestelling.</translation>
    </message>
    <message>
        <source>Today's automatic buys of this order:</source>
        <translation>Automatische aankopen van vandaag voor deze bestelling:</translation>
    </message>
    <message>
        <source>Give the order a total, e.g. 40.</source>
        <translation>Geef de bestelling een totaal, bijv. 40.</translation>
    </message>
    <message>
        <source>The total is a whole number, e.g. 40.</source>
        <translation>Het totaal is een heel getal, bijv. 40.</translation>
    </message>
    <message>
        <source>The total must be above 0.</source>
        <translation>Het totaal moet boven 0 liggen.</translation>
    </message>
    <message>
        <source>The total can be at most 1,000,000.</source>
        <translation>Het totaal is hoogstens 1.000.000.</translation>
    </message>
    <message>
        <source>That day has passed: an order runs until today or a later day.</source>
        <translation>Die dag is voorbij: een bestelling loopt tot vandaag of een latere dag.</translation>
    </message>
    <message>
        <source>The budget is an amount above 0, e.g. 500.00, or empty for none.</source>
        <translation>Het budget is een bedrag boven 0, bijv. 500.00, of leeg voor geen.</translation>
    </message>
    <message>
        <source>Auto-buy needs a limit above 0 and an order.</source>
        <translation>Automatisch kopen vraagt een limiet boven 0 en een bestelling.</translation>
    </message>
</context>
</TS>
