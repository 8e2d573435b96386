<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TTransactionFrame</name>
    <message>
        <source>CLOCK</source>
        <translation>LOTA</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>BARCO</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>ESPÉCIE</translation>
    </message>
    <message>
        <source>S</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>F</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>APRESENTAÇÃO</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>CAIXAS</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message>
        <source>PRICE/KG</source>
        <translation>PREÇO/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>PREÇO TOTAL</translation>
    </message>
    <message>
        <source>LATEST PURCHASES</source>
        <translation>ÚLTIMAS COMPRAS</translation>
    </message>
    <message>
        <source>TRANSACTION OVERVIEW</source>
        <translation>HISTÓRICO</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT</source>
        <translation>CRÉDITO DISPONÍVEL</translation>
    </message>
    <message>
        <source>AVAILABLE CREDIT: %1</source>
        <translation>CRÉDITO DISPONÍVEL: %1</translation>
    </message>
    <message>
        <source>(%1 below zero)</source>
        <translation>(%1 abaixo de zero)</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverview</name>
    <message>
        <source>PURCHASES</source>
        <translation>COMPRAS</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATA</translation>
    </message>
    <message>
        <source>UNTIL</source>
        <translation>ATÉ</translation>
    </message>
    <message>
        <source>AUCTION</source>
        <translation>LOTA</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>ESPÉCIE</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>BARCO</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>LOTA</translation>
    </message>
    <message>
        <source>S</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>F</translation>
    </message>
    <message>
        <source>PRESENTATION</source>
        <translation>APRESENTAÇÃO</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>CAIXAS</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message>
        <source>PRICE/KG</source>
        <translation>PREÇO/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>PREÇO TOTAL</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELEC.</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>IMPRIMIR</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORTAR</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>FECHAR</translation>
    </message>
    <message>
        <source>The purchase file cannot be read.</source>
        <translation>Não é possível ler o ficheiro de compras.</translation>
    </message>
    <message>
        <source>%1 line(s) of the purchase file could not be read and are not listed.</source>
        <translation>%1 linha(s) do ficheiro de compras ilegível(eis), não listada(s).</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>Não foi possível gravar a exportação.</translation>
    </message>
    <message>
        <source>--TODOS--</source>
        <translation>--TODOS--</translation>
    </message>
    <message>
        <source>Save Transactions</source>
        <translation>Guardar transações</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Ficheiro CSV</translation>
    </message>
</context>
<context>
    <name>TFrmQRepTransactions</name>
    <message>
        <source>LOT</source>
        <translation>LOTA</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>BARCO</translation>
    </message>
    <message>
        <source>SPECIES</source>
        <translation>ESPÉCIE</translation>
    </message>
    <message>
        <source>S</source>
        <translation>T</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>F</translation>
    </message>
    <message>
        <source>PRES</source>
        <translation>APRES</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>CAIXAS</translation>
    </message>
    <message>
        <source>KG</source>
        <translation>KG</translation>
    </message>
    <message>
        <source>PRICE/KG</source>
        <translation>PREÇO/KG</translation>
    </message>
    <message>
        <source>TOTAL PRICE</source>
        <translation>PREÇO TOTAL</translation>
    </message>
</context>
<context>
    <name>TTransactionFrameMarket</name>
    <message>
        <source>MARKET</source>
        <translation>MERCADO</translation>
    </message>
</context>
<context>
    <name>CsvExport</name>
    <message>
        <source>%1 line was written to %2.</source>
        <translation>%1 linha foi gravada em %2.</translation>
    </message>
    <message>
        <source>%1 lines were written to %2.</source>
        <translation>%1 linhas foram gravadas em %2.</translation>
    </message>
</context>
</TS>
