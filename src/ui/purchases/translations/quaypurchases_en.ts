<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>TTransactionFrameAccessible</name>
    <message>
        <source>Opens the purchase history, to print or export it</source>
        <translation>Opens the purchase history, to print or export it</translation>
    </message>
    <message>
        <source>Opens the market: what each species fetched</source>
        <translation>Opens the market: what each species fetched</translation>
    </message>
    <message>
        <source>Latest purchases</source>
        <translation>Latest purchases</translation>
    </message>
    <message>
        <source>The buyer's latest purchases</source>
        <translation>The buyer's latest purchases</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverviewAccessible</name>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>The first day of the purchases shown</source>
        <translation>The first day of the purchases shown</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>The last day of the purchases shown</source>
        <translation>The last day of the purchases shown</translation>
    </message>
    <message>
        <source>Shows the purchases of one hall, or of all</source>
        <translation>Shows the purchases of one hall, or of all</translation>
    </message>
    <message>
        <source>Shows the purchases of one species, or of all</source>
        <translation>Shows the purchases of one species, or of all</translation>
    </message>
    <message>
        <source>Shows the purchases from one vessel, or from all</source>
        <translation>Shows the purchases from one vessel, or from all</translation>
    </message>
    <message>
        <source>Shows the purchases that match the choices</source>
        <translation>Shows the purchases that match the choices</translation>
    </message>
    <message>
        <source>Purchases</source>
        <translation>Purchases</translation>
    </message>
    <message>
        <source>The purchases that match the choices</source>
        <translation>The purchases that match the choices</translation>
    </message>
    <message>
        <source>Prints the purchases shown</source>
        <translation>Prints the purchases shown</translation>
    </message>
    <message>
        <source>Saves the purchases shown as a CSV file</source>
        <translation>Saves the purchases shown as a CSV file</translation>
    </message>
    <message>
        <source>Closes the history</source>
        <translation>Closes the history</translation>
    </message>
</context>
<context>
    <name>TTransactionFrame</name>
    <message>
        <source>CLOCK</source>
        <translation>CLOCK</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>VESSEL</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>SPECIES</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>PRESENTATION</translation>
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
        <source>PRICE/KG</source>
        <translation>PRICE/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>TOTAL PRICE</translation>
    </message>
    <message>
        <source>LATEST PURCHASES</source>
        <translation>LATEST PURCHASES</translation>
    </message>
    <message>
        <source>TRANSACTION OVERVIEW</source>
        <translation>TRANSACTION OVERVIEW</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT</source>
        <translation>AVAILABLE CREDIT</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT: %1</source>
        <translation>AVAILABLE CREDIT: %1</translation>
    </message>
    <message>
        <source>(%1 below zero)</source>
        <translation>(%1 below zero)</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverview</name>
    <message>
        <source>PURCHASES</source>
        <translation>PURCHASES</translation>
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
        <source>SPECIES</source>
        <translation>SPECIES</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>VESSEL</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>LOT</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>PRESENTATION</translation>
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
        <source>PRICE/KG</source>
        <translation>PRICE/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>TOTAL PRICE</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELECT</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>PRINT</translation>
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
        <source>The purchase file cannot be read.</source>
        <translation>The purchase file cannot be read.</translation>
    </message>
    <message>
        <source>%1 line(s) of the purchase file could not be read and are not listed.</source>
        <translation>%1 line(s) of the purchase file could not be read and are not listed.</translation>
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
        <source>Save Transactions</source>
        <translation>Save Transactions</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV file</translation>
    </message>
</context>
<context>
    <name>TFrmQRepTransactions</name>
    <message>
        <source>LOT</source>
        <translation>LOT</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>VESSEL</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>SPECIES</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>PRES</source>
        <translation>PRES</translation>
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
        <source>PRICE/KG</source>
        <translation>PRICE/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>TOTAL PRICE</translation>
    </message>
</context>
<context>
    <name>TTransactionFrameMarket</name>
    <message>
        <source>MARKET</source>
        <translation>MARKET</translation>
    </message>
</context>
<context>
    <name>CsvExport</name>
    <message>
        <source>%1 line was written to %2.</source>
        <translation>%1 line was written to %2.</translation>
    </message>
    <message>
        <source>%1 lines were written to %2.</source>
        <translation>%1 lines were written to %2.</translation>
    </message>
</context>
</TS>
