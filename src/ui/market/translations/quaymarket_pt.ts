<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TfrmMarketAccessible</name>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>The first day of the sales counted</source>
        <translation>O primeiro dia das vendas contadas</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Até</translation>
    </message>
    <message>
        <source>The last day of the sales counted</source>
        <translation>O último dia das vendas contadas</translation>
    </message>
    <message>
        <source>Counts the sales of one hall, or of all</source>
        <translation>Conta as vendas de uma lota, ou de todas</translation>
    </message>
    <message>
        <source>Counts the sales of the days and hall chosen</source>
        <translation>Conta as vendas dos dias e da lota escolhidos</translation>
    </message>
    <message>
        <source>Sales by species</source>
        <translation>Vendas por espécie</translation>
    </message>
    <message>
        <source>Sales by species, size and quality; a row chosen shows its prices in the chart</source>
        <translation>Vendas por espécie, tamanho e qualidade; a linha escolhida mostra os seus preços no gráfico</translation>
    </message>
    <message>
        <source>Price chart</source>
        <translation>Gráfico de preços</translation>
    </message>
    <message>
        <source>The prices per kilogram of the chosen row over time</source>
        <translation>Os preços por quilo da linha escolhida ao longo do tempo</translation>
    </message>
    <message>
        <source>Saves the table as a CSV file</source>
        <translation>Grava a tabela num ficheiro CSV</translation>
    </message>
    <message>
        <source>Closes the market</source>
        <translation>Fecha o mercado</translation>
    </message>
</context>
<context>
    <name>TfrmMarket</name>
    <message>
        <source>SPECIES</source>
        <translation>ESPÉCIE</translation>
    </message>
    <message>
        <source>SIZE</source>
        <translation>TAMANHO</translation>
    </message>
    <message>
        <source>QUALITY</source>
        <translation>FRESCURA</translation>
    </message>
    <message>
        <source>SALES</source>
        <translation>VENDAS</translation>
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
        <source>LOWEST/KG</source>
        <translation>MÍNIMO/KG</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>MÉDIA/KG</translation>
    </message>
    <message>
        <source>HIGHEST/KG</source>
        <translation>MÁXIMO/KG</translation>
    </message>
    <message>
        <source>OWN BOXES</source>
        <translation>CX. PRÓPRIAS</translation>
    </message>
    <message>
        <source>OWN KG</source>
        <translation>KG PRÓPRIOS</translation>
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
        <source>Market</source>
        <translation>Mercado</translation>
    </message>
    <message>
        <source>MARKET</source>
        <translation>MERCADO</translation>
    </message>
    <message>
        <source>Sales</source>
        <translation>Vendas</translation>
    </message>
    <message>
        <source>Own purchases</source>
        <translation>Compras próprias</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELECCIONAR</translation>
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
        <source>No sales recorded yet.</source>
        <translation>Ainda não há vendas registadas.</translation>
    </message>
    <message>
        <source>The market history cannot be read.</source>
        <translation>O histórico do mercado não pode ser lido.</translation>
    </message>
    <message>
        <source>The first date lies after the second.</source>
        <translation>A primeira data é posterior à segunda.</translation>
    </message>
    <message>
        <source>%1  size %2  quality %3: price per kg</source>
        <translation>%1  tamanho %2  frescura %3: preço por kg</translation>
    </message>
    <message>
        <source>No sales on these days.</source>
        <translation>Sem vendas nestes dias.</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>A exportação não pôde ser escrita.</translation>
    </message>
    <message>
        <source>--TODOS--</source>
        <translation>--TODOS--</translation>
    </message>
    <message>
        <source>Save Market</source>
        <translation>Guardar mercado</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Ficheiro CSV</translation>
    </message>
</context>
<context>
    <name>TGoingPriceLine</name>
    <message>
        <source>Today: %1 sale, average %2, last %3 /kg</source>
        <translation>Hoje: %1 venda, média %2, última %3 /kg</translation>
    </message>
    <message>
        <source>Today: %1 sales, average %2, last %3 /kg</source>
        <translation>Hoje: %1 vendas, média %2, última %3 /kg</translation>
    </message>
</context>
</TS>
