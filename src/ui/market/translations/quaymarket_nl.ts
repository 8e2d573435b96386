<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>TfrmMarketAccessible</name>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>The first day of the sales counted</source>
        <translation>De eerste dag van de getelde verkopen</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Tot</translation>
    </message>
    <message>
        <source>The last day of the sales counted</source>
        <translation>De laatste dag van de getelde verkopen</translation>
    </message>
    <message>
        <source>Counts the sales of one hall, or of all</source>
        <translation>Telt de verkopen van één hal, of van alle</translation>
    </message>
    <message>
        <source>Counts the sales of the days and hall chosen</source>
        <translation>Telt de verkopen van de gekozen dagen en hal</translation>
    </message>
    <message>
        <source>Sales by species</source>
        <translation>Verkopen per soort</translation>
    </message>
    <message>
        <source>Sales by species, size and quality; a row chosen shows its prices in the chart</source>
        <translation>Verkopen per soort, maat en kwaliteit; een gekozen rij toont zijn prijzen in de grafiek</translation>
    </message>
    <message>
        <source>Price chart</source>
        <translation>Prijsgrafiek</translation>
    </message>
    <message>
        <source>The prices per kilogram of the chosen row over time</source>
        <translation>De prijzen per kilo van de gekozen rij in de tijd</translation>
    </message>
    <message>
        <source>Saves the table as a CSV file</source>
        <translation>Bewaart de tabel als CSV-bestand</translation>
    </message>
    <message>
        <source>Closes the market</source>
        <translation>Sluit de markt</translation>
    </message>
</context>
<context>
    <name>TfrmMarket</name>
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
        <source>SALES</source>
        <translation>VERKOPEN</translation>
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
        <source>LOWEST/KG</source>
        <translation>LAAGSTE/KG</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>GEMIDDELD/KG</translation>
    </message>
    <message>
        <source>HIGHEST/KG</source>
        <translation>HOOGSTE/KG</translation>
    </message>
    <message>
        <source>OWN BOXES</source>
        <translation>EIGEN KISTEN</translation>
    </message>
    <message>
        <source>OWN KG</source>
        <translation>EIGEN KG</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATUM</translation>
    </message>
    <message>
        <source>UNTIL</source>
        <translation>TOT</translation>
    </message>
    <message>
        <source>AUCTION</source>
        <translation>VEILING</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Markt</translation>
    </message>
    <message>
        <source>MARKET</source>
        <translation>MARKT</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>Verkopen</translation>
    </message>
    <message>
        <source>Own purchases</source>
        <translation>Eigen aankopen</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELECTEER</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORTEER</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SLUITEN</translation>
    </message>
    <message>
        <source>No sales recorded yet.</source>
        <translation>Nog geen verkopen opgeslagen.</translation>
    </message>
    <message>
        <source>The market history cannot be read.</source>
        <translation>De marktgeschiedenis kan niet gelezen worden.</translation>
    </message>
    <message>
        <source>The first date lies after the second.</source>
        <translation>De eerste datum ligt na de tweede.</translation>
    </message>
    <message>
        <source>%1  size %2  quality %3: price per kg</source>
        <translation>%1  grootte %2  kwaliteit %3: prijs per kg</translation>
    </message>
    <message>
        <source>No sales on these days.</source>
        <translation>Geen verkopen op deze dagen.</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>De export kon niet geschreven worden.</translation>
    </message>
    <message>
        <source>--TODOS--</source>
        <translation>--ALLE--</translation>
    </message>
    <message>
        <source>Save Market</source>
        <translation>Markt opslaan</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-bestand</translation>
    </message>
</context>
<context>
    <name>TGoingPriceLine</name>
    <message>
        <source>Today: %1 sale, average %2, last %3 /kg</source>
        <translation>Vandaag: %1 verkoop, gemiddeld %2, laatste %3 /kg</translation>
    </message>
    <message>
        <source>Today: %1 sales, average %2, last %3 /kg</source>
        <translation>Vandaag: %1 verkopen, gemiddeld %2, laatste %3 /kg</translation>
    </message>
</context>
</TS>
