<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>TfrmTeamBoard</name>
    <message>
        <source>ORDER</source>
        <translation>ORDER</translation>
    </message>
    <message>
        <source>ORDERED</source>
        <translation>ORDERED</translation>
    </message>
    <message>
        <source>BOUGHT</source>
        <translation>BOUGHT</translation>
    </message>
    <message>
        <source>REMAINING</source>
        <translation>REMAINING</translation>
    </message>
    <message>
        <source>AVERAGE/KG</source>
        <translation>AVERAGE/KG</translation>
    </message>
    <message>
        <source>DESK</source>
        <translation>DESK</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>CONNECTED</translation>
    </message>
    <message>
        <source>WHERE</source>
        <translation>WHERE</translation>
    </message>
    <message>
        <source>LAST PURCHASE</source>
        <translation>LAST PURCHASE</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TIME</translation>
    </message>
    <message>
        <source>HALL</source>
        <translation>HALL</translation>
    </message>
    <message>
        <source>REFERENCE</source>
        <translation>REFERENCE</translation>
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
        <source>SIZE</source>
        <translation>SIZE</translation>
    </message>
    <message>
        <source>QUALITY</source>
        <translation>QUALITY</translation>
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
        <source>Save Team Purchases</source>
        <translation>Save Team Purchases</translation>
    </message>
    <message>
        <source>CSV file</source>
        <translation>CSV file</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>TEAM - TODAY&apos;S PURCHASES</source>
        <translation>TEAM - TODAY&apos;S PURCHASES</translation>
    </message>
    <message>
        <source>ORDERS</source>
        <translation>ORDERS</translation>
    </message>
    <message>
        <source>DESKS</source>
        <translation>DESKS</translation>
    </message>
    <message>
        <source>PURCHASES TODAY</source>
        <translation>PURCHASES TODAY</translation>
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
        <source>TEAM</source>
        <translation>TEAM</translation>
    </message>
    <message>
        <source>Team connected: %1 as %2, read at %3</source>
        <translation>Team connected: %1 as %2, read at %3</translation>
    </message>
    <message>
        <source>Team disconnected - figures of %1, trying again: %2</source>
        <translation>Team disconnected - figures of %1, trying again: %2</translation>
    </message>
    <message>
        <source>Team disconnected - trying again: %1</source>
        <translation>Team disconnected - trying again: %1</translation>
    </message>
    <message>
        <source>Connecting to the team server...</source>
        <translation>Connecting to the team server...</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 lots</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 boxes</translation>
    </message>
    <message>
        <source>%1 over</source>
        <translation>%1 over</translation>
    </message>
    <message>
        <source>%1 %2 %3 %4, %5 boxes at %6</source>
        <translation>%1 %2 %3 %4, %5 boxes at %6</translation>
    </message>
    <message>
        <source>yes, since %1</source>
        <translation>yes, since %1</translation>
    </message>
    <message>
        <source>no, since %1</source>
        <translation>no, since %1</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>The export could not be written.</translation>
    </message>
    <message>
        <source>The team server cannot be read: %1</source>
        <translation>The team server cannot be read: %1</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 lot</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 box</translation>
    </message>
    <message>
        <source>line lost, logged in %1</source>
        <translation>line lost, logged in %1</translation>
    </message>
</context>
<context>
    <name>TfrmTeamBoardAccessible</name>
    <message>
        <source>Opens the team view: every desk&apos;s purchases today</source>
        <translation>Opens the team view: every desk&apos;s purchases today</translation>
    </message>
    <message>
        <source>Team server</source>
        <translation>Team server</translation>
    </message>
    <message>
        <source>Whether the firm&apos;s server is being read, and when it last was</source>
        <translation>Whether the firm&apos;s server is being read, and when it last was</translation>
    </message>
    <message>
        <source>Orders</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Each shared order: ordered, bought by all desks, remaining and average price</source>
        <translation>Each shared order: ordered, bought by all desks, remaining and average price</translation>
    </message>
    <message>
        <source>Desks</source>
        <translation>Desks</translation>
    </message>
    <message>
        <source>Each desk: connected or not, where, and its last purchase today</source>
        <translation>Each desk: connected or not, where, and its last purchase today</translation>
    </message>
    <message>
        <source>Purchases today</source>
        <translation>Purchases today</translation>
    </message>
    <message>
        <source>Every desk&apos;s purchases of today, the newest last</source>
        <translation>Every desk&apos;s purchases of today, the newest last</translation>
    </message>
    <message>
        <source>Saves today&apos;s purchases as a CSV file</source>
        <translation>Saves today&apos;s purchases as a CSV file</translation>
    </message>
    <message>
        <source>Closes the team view</source>
        <translation>Closes the team view</translation>
    </message>
</context>
</TS>
