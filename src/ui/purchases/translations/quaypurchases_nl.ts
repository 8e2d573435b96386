<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>TTransactionFrameAccessible</name>
    <message>
        <source>Opens the purchase history, to print or export it</source>
        <translation>Opent het aankoopoverzicht, om het af te drukken of te exporteren</translation>
    </message>
    <message>
        <source>Opens the market: what each species fetched</source>
        <translation>Opent de markt: wat elke soort opbracht</translation>
    </message>
    <message>
        <source>Latest purchases</source>
        <translation>Laatste aankopen</translation>
    </message>
    <message>
        <source>The buyer's latest purchases</source>
        <translation>De laatste aankopen van de koper</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverviewAccessible</name>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>The first day of the purchases shown</source>
        <translation>De eerste dag van de getoonde aankopen</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Tot</translation>
    </message>
    <message>
        <source>The last day of the purchases shown</source>
        <translation>De laatste dag van de getoonde aankopen</translation>
    </message>
    <message>
        <source>Shows the purchases of one hall, or of all</source>
        <translation>Toont de aankopen van één hal, of van alle</translation>
    </message>
    <message>
        <source>Shows the purchases of one species, or of all</source>
        <translation>Toont de aankopen van één soort, of van alle</translation>
    </message>
    <message>
        <source>Shows the purchases from one vessel, or from all</source>
        <translation>Toont de aankopen van één schip, of van alle</translation>
    </message>
    <message>
        <source>Shows the purchases that match the choices</source>
        <translation>Toont de aankopen die bij de keuzes passen</translation>
    </message>
    <message>
        <source>Purchases</source>
        <translation>Aankopen</translation>
    </message>
    <message>
        <source>The purchases that match the choices</source>
        <translation>De aankopen die bij de keuzes passen</translation>
    </message>
    <message>
        <source>Prints the purchases shown</source>
        <translation>Drukt de getoonde aankopen af</translation>
    </message>
    <message>
        <source>Saves the purchases shown as a CSV file</source>
        <translation>Bewaart de getoonde aankopen als CSV-bestand</translation>
    </message>
    <message>
        <source>Closes the history</source>
        <translation>Sluit het overzicht</translation>
    </message>
</context>
<context>
    <name>TTransactionFrame</name>
    <message>
        <source>CLOCK</source>
        <translation>KLOK</translation>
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
        <source>S</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>K</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>PRESENTATIE</translation>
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
        <source>TOTAL PRICE</source>
        <translation>TOTAAL PRIJS</translation>
    </message>
    <message>
        <source>LATEST PURCHASES</source>
        <translation>LAATSTE GEKOCHTE LOTEN</translation>
    </message>
    <message>
        <source>TRANSACTION OVERVIEW</source>
        <translation>TRANSACTIEOVERZICHT</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT</source>
        <translation>BESCHIKBAAR KREDIET</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT: %1</source>
        <translation>BESCHIKBAAR KREDIET: %1</translation>
    </message>
    <message>
        <source>(%1 below zero)</source>
        <translation>(%1 onder nul)</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverview</name>
    <message>
        <source>PURCHASES</source>
        <translation>AANKOPEN</translation>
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
        <source>SPECIES</source>
        <translation>SOORT</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>SCHIP</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>KAVEL</translation>
    </message>
    <message>
        <source>S</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>K</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>PRESENTATIE</translation>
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
        <source>TOTAL PRICE</source>
        <translation>TOTAAL PRIJS</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELECT.</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>AFDRUKKEN</translation>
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
        <source>The purchase file cannot be read.</source>
        <translation>Het aankoopbestand kan niet gelezen worden.</translation>
    </message>
    <message>
        <source>%1 line(s) of the purchase file could not be read and are not listed.</source>
        <translation>%1 regel(s) van het aankoopbestand onleesbaar, niet getoond.</translation>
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
        <source>Save Transactions</source>
        <translation>Transacties opslaan</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV-bestand</translation>
    </message>
</context>
<context>
    <name>TFrmQRepTransactions</name>
    <message>
        <source>LOT</source>
        <translation>KAVEL</translation>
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
        <source>S</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>K</translation>
    </message>
    <message>
        <source>PRES</source>
        <translation>PRES</translation>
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
        <source>TOTAL PRICE</source>
        <translation>TOTAAL PRIJS</translation>
    </message>
</context>
<context>
    <name>TTransactionFrameMarket</name>
    <message>
        <source>MARKET</source>
        <translation>MARKT</translation>
    </message>
</context>
<context>
    <name>CsvExport</name>
    <message>
        <source>%1 line was written to %2.</source>
        <translation>%1 regel is geschreven naar %2.</translation>
    </message>
    <message>
        <source>%1 lines were written to %2.</source>
        <translation>%1 regels zijn geschreven naar %2.</translation>
    </message>
</context>
</TS>
