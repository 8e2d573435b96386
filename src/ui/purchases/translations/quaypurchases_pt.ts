<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TTransactionFrameAccessible</name>
    <message>
        <source>Opens the purchase history, to print or export it</source>
        <translation>Abre o histórico das compras, para o imprimir ou exportar</translation>
    </message>
    <message>
        <source>Opens the market: what each species fetched</source>
        <translation>Abre o mercado: quanto rendeu cada espécie</translation>
    </message>
    <message>
        <source>Latest purchases</source>
        <translation>Últimas compras</translation>
    </message>
    <message>
        <source>The buyer's latest purchases</source>
        <translation>As últimas compras do comprador</translation>
    </message>
</context>
<context>
    <name>TfrmTransactionsOverviewAccessible</name>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>The first day of the purchases shown</source>
        <translation>O primeiro dia das compras mostradas</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Até</translation>
    </message>
    <message>
        <source>The last day of the purchases shown</source>
        <translation>O último dia das compras mostradas</translation>
    </message>
    <message>
        <source>Shows the purchases of one hall, or of all</source>
        <translation>Mostra as compras de uma lota, ou de todas</translation>
    </message>
    <message>
        <source>Shows the purchases of one species, or of all</source>
        <translation>Mostra as compras de uma espécie, ou de todas</translation>
    </message>
    <message>
        <source>Shows the purchases from one vessel, or from all</source>
        <translation>Mostra as compras de uma embarcação, ou de todas</translation>
    </message>
    <message>
        <source>Shows the purchases that match the choices</source>
        <translation>Mostra as compras que correspondem às escolhas</translation>
    </message>
    <message>
        <source>Purchases</source>
        <translation>Compras</translation>
    </message>
    <message>
        <source>The purchases that match the choices</source>
        <translation>As compras que correspondem às escolhas</translation>
    </message>
    <message>
        <source>Prints the purchases shown</source>
        <translation>Imprime as compras mostradas</translation>
    </message>
    <message>
        <source>Saves the purchases shown as a CSV file</source>
        <translation>Grava as compras mostradas num ficheiro CSV</translation>
    </message>
    <message>
        <source>Closes the history</source>
        <translation>Fecha o histórico</translation>
    </message>
</context>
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
