<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>TfrmMarketAccessible</name>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>The first day of the sales counted</source>
        <translation>The first day of the sales counted</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>The last day of the sales counted</source>
        <translation>The last day of the sales counted</translation>
    </message>
    <message>
        <source>Counts the sales of one hall, or of all</source>
        <translation>Counts the sales of one hall, or of all</translation>
    </message>
    <message>
        <source>Counts the sales of the days and hall chosen</source>
        <translation>Counts the sales of the days and hall chosen</translation>
    </message>
    <message>
        <source>Sales by species</source>
        <translation>Sales by species</translation>
    </message>
    <message>
        <source>Sales by species, size and quality; a row chosen shows its prices in the chart</source>
        <translation>Sales by species, size and quality; a row chosen shows its prices in the chart</translation>
    </message>
    <message>
        <source>Price chart</source>
        <translation>Price chart</translation>
    </message>
    <message>
        <source>The prices per kilogram of the chosen row over time</source>
        <translation>The prices per kilogram of the chosen row over time</translation>
    </message>
    <message>
        <source>Saves the table as a CSV file</source>
        <translation>Saves the table as a CSV file</translation>
    </message>
    <message>
        <source>Closes the market</source>
        <translation>Closes the market</translation>
    </message>
</context>
<context>
    <name>TfrmMarket</name>
    <message>
        <source>SPECIES</source>
        <translation>SPECIES</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>SIZE</translation>
    </message>
    <message>
        <source>QUALITY</source>
        <translation>QUALITY</translation>
    </message>
    <message>
        <source>SALES</source>
        <translation>SALES</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>BOXES</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message>
        <source>LOWEST/KG</source>
        <translation>LOWEST/KG</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>AVERAGE/KG</translation>
    </message>
    <message>
        <source>HIGHEST/KG</source>
        <translation>HIGHEST/KG</translation>
    </message>
    <message>
        <source>OWN BOXES</source>
        <translation>OWN BOXES</translation>
    </message>
    <message>
        <source>OWN KG</source>
        <translation>OWN KG</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATE</translation>
    </message>
    <message>
        <source>UNTIL</source>
        <translation>UNTIL</translation>
    </message>
    <message>
        <source>AUCTION</source>
        <translation>AUCTION</translation>
    </message>
    <message>
        <source>Market</source>
        <translation>Market</translation>
    </message>
    <message>
        <source>MARKET</source>
        <translation>MARKET</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>Sales</translation>
    </message>
    <message>
        <source>Own purchases</source>
        <translation>Own purchases</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELECT</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORT</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>No sales recorded yet.</source>
        <translation>No sales recorded yet.</translation>
    </message>
    <message>
        <source>The market history cannot be read.</source>
        <translation>The market history cannot be read.</translation>
    </message>
    <message>
        <source>The first date lies after the second.</source>
        <translation>The first date lies after the second.</translation>
    </message>
    <message>
        <source>%1  size %2  quality %3: price per kg</source>
        <translation>%1  size %2  quality %3: price per kg</translation>
    </message>
    <message>
        <source>No sales on these days.</source>
        <translation>No sales on these days.</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>The export could not be written.</translation>
    </message>
    <message>
        <source>--TODOS--</source>
        <translation>--ALL--</translation>
    </message>
    <message>
        <source>Save Market</source>
        <translation>Save Market</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV file</translation>
    </message>
</context>
<context>
    <name>TGoingPriceLine</name>
    <message>
        <source>Today: %1 sale, average %2, last %3 /kg</source>
        <translation>Today: %1 sale, average %2, last %3 /kg</translation>
    </message>
    <message>
        <source>Today: %1 sales, average %2, last %3 /kg</source>
        <translation>Today: %1 sales, average %2, last %3 /kg</translation>
    </message>
</context>
</TS>
