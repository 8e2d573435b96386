<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TfrmTeamBoard</name>
    <message>
        <source>ORDER</source>
        <translation>ENCOMENDA</translation>
    </message>
    <message>
        <source>ORDERED</source>
        <translation>ENCOMENDADO</translation>
    </message>
    <message>
        <source>BOUGHT</source>
        <translation>COMPRADO</translation>
    </message>
    <message>
        <source>REMAINING</source>
        <translation>FALTA</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>MÉDIA/KG</translation>
    </message>
    <message>
        <source>DESK</source>
        <translation>POSTO</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>LIGADO</translation>
    </message>
    <message>
        <source>WHERE</source>
        <translation>ONDE</translation>
    </message>
    <message>
        <source>LAST PURCHASE</source>
        <translation>ÚLTIMA COMPRA</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>HORA</translation>
    </message>
    <message>
        <source>HALL</source>
        <translation>LOTA</translation>
    </message>
    <message>
        <source>REFERENCE</source>
        <translation>REFERÊNCIA</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>EMBARCAÇÃO</translation>
    </message>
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
        <source>Save Team Purchases</source>
        <translation>Guardar compras da equipa</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>Ficheiro CSV</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Equipa</translation>
    </message>
    <message>
        <source>TEAM - TODAY&apos;S PURCHASES</source>
        <translation>EQUIPA - COMPRAS DE HOJE</translation>
    </message>
    <message>
        <source>ORDERS</source>
        <translation>ENCOMENDAS</translation>
    </message>
    <message>
        <source>DESKS</source>
        <translation>POSTOS</translation>
    </message>
    <message>
        <source>PURCHASES TODAY</source>
        <translation>COMPRAS DE HOJE</translation>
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
        <source>TEAM</source>
        <translation>EQUIPA</translation>
    </message>
    <message>
        <source>Team connected: %1 as %2, read at %3</source>
        <translation>Equipa ligada: %1 como %2, lida às %3</translation>
    </message>
    <message>
        <source>Team disconnected - figures of %1, trying again: %2</source>
        <translation>Equipa desligada - números das %1, a tentar de novo: %2</translation>
    </message>
    <message>
        <source>Team disconnected - trying again: %1</source>
        <translation>Equipa desligada - a tentar de novo: %1</translation>
    </message>
    <message>
        <source>Connecting to the team server...</source>
        <translation>A ligar ao servidor da equipa...</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 lotes</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 cx</translation>
    </message>
    <message>
        <source>%1 over</source>
        <translation>%1 a mais</translation>
    </message>
    <message>
        <source>%1 %2 %3 %4, %5 boxes at %6</source>
        <translation>%1 %2 %3 %4, %5 cx a %6</translation>
    </message>
    <message>
        <source>yes, since %1</source>
        <translation>sim, desde %1</translation>
    </message>
    <message>
        <source>no, since %1</source>
        <translation>não, desde %1</translation>
    </message>
    <message>
        <source>no</source>
        <translation>não</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>A exportação não pôde ser escrita.</translation>
    </message>
    <message>
        <source>The team server cannot be read: %1</source>
        <translation>O servidor da equipa não pode ser lido: %1</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 lote</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 cx</translation>
    </message>
    <message>
        <source>line lost, logged in %1</source>
        <translation>ligação perdida, entrou %1</translation>
    </message>
</context>
<context>
    <name>TfrmTeamBoardAccessible</name>
    <message>
        <source>Opens the team view: every desk&apos;s purchases today</source>
        <translation>Abre a vista da equipa: as compras de hoje de todos os postos</translation>
    </message>
    <message>
        <source>Team server</source>
        <translation>Servidor da equipa</translation>
    </message>
    <message>
        <source>Whether the firm&apos;s server is being read, and when it last was</source>
        <translation>Se o servidor da firma está a ser lido, e quando o foi pela última vez</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Encomendas</translation>
    </message>
    <message>
        <source>Each shared order: ordered, bought by all desks, remaining and average price</source>
        <translation>Cada encomenda partilhada: encomendado, comprado por todos os postos, o que falta e o preço médio</translation>
    </message>
    <message>
        <source>Desks</source>
        <translation>Postos</translation>
    </message>
    <message>
        <source>Each desk: connected or not, where, and its last purchase today</source>
        <translation>Cada posto: ligado ou não, onde, e a sua última compra de hoje</translation>
    </message>
    <message>
        <source>Purchases today</source>
        <translation>Compras de hoje</translation>
    </message>
    <message>
        <source>Every desk&apos;s purchases of today, the newest last</source>
        <translation>As compras de hoje de todos os postos, a mais recente no fim</translation>
    </message>
    <message>
        <source>Saves today&apos;s purchases as a CSV file</source>
        <translation>Grava as compras de hoje num ficheiro CSV</translation>
    </message>
    <message>
        <source>Closes the team view</source>
        <translation>Fecha a vista da equipa</translation>
    </message>
</context>
</TS>
