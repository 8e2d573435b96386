<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>AutoBuy</name>
    <message>
        <source>Auto-buy</source>
        <translation>Auto-buy</translation>
    </message>
    <message>
        <source>Yes, buy for me</source>
        <translation>Yes, buy for me</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, for the rule's amount. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, for the rule's amount. Esc stops every auto-buy at once.

Switch auto-buy on?</translation>
    </message>
    <message>
        <source>AUTO-BUY ARMED: %1 rule(s) buy by themselves</source>
        <translation>AUTO-BUY ARMED: %1 rule(s) buy by themselves</translation>
    </message>
    <message>
        <source>Auto-buy disarmed (%1 rule(s))</source>
        <translation>Auto-buy disarmed (%1 rule(s))</translation>
    </message>
    <message>
        <source>No auto-buy rules</source>
        <translation>No auto-buy rules</translation>
    </message>
    <message>
        <source>Disarm (Esc)</source>
        <translation>Disarm (Esc)</translation>
    </message>
    <message>
        <source>Arm</source>
        <translation>Arm</translation>
    </message>
</context>
<context>
    <name>WatchAlert</name>
    <message>
        <source>clock %1</source>
        <translation>clock %1</translation>
    </message>
    <message>
        <source>limit %1</source>
        <translation>limit %1</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Next: %1</translation>
    </message>
    <message>
        <source>no sub-buyer chosen</source>
        <translation>no sub-buyer chosen</translation>
    </message>
    <message>
        <source>another clock is running</source>
        <translation>another clock is running</translation>
    </message>
    <message>
        <source>the lot changed</source>
        <translation>the lot changed</translation>
    </message>
    <message>
        <source>not logged in</source>
        <translation>not logged in</translation>
    </message>
    <message>
        <source>not possible now</source>
        <translation>not possible now</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; did not buy: %2</source>
        <translation>Auto-buy &quot;%1&quot; did not buy: %2</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1). No rule watches and nothing is bought automatically.</source>
        <translation>Your watch rules could not be read (%1). No rule watches and nothing is bought automatically.</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1) and were kept aside as %2. No rule watches and nothing is bought automatically.</source>
        <translation>Your watch rules could not be read (%1) and were kept aside as %2. No rule watches and nothing is bought automatically.</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>the file cannot be read</translation>
    </message>
    <message>
        <source>the file holds binary data</source>
        <translation>the file holds binary data</translation>
    </message>
    <message>
        <source>the number of rules (Rules= under [WATCH]) is missing</source>
        <translation>the number of rules (Rules= under [WATCH]) is missing</translation>
    </message>
    <message>
        <source>the file holds %1 rules; at most %2 are read</source>
        <translation>the file holds %1 rules; at most %2 are read</translation>
    </message>
    <message>
        <source>rule [%1] is missing</source>
        <translation>rule [%1] is missing</translation>
    </message>
    <message>
        <source>the limit &quot;%2&quot; of rule [%1] is no price</source>
        <translation>the limit &quot;%2&quot; of rule [%1] is no price</translation>
    </message>
    <message>
        <source>the amount of rule [%1] is neither a number of boxes nor ALL</source>
        <translation>the amount of rule [%1] is neither a number of boxes nor ALL</translation>
    </message>
    <message>
        <source>the sub-buyer of rule [%1] is no number</source>
        <translation>the sub-buyer of rule [%1] is no number</translation>
    </message>
    <message>
        <source>AutoBuy= or Active= of rule [%1] is not 0 or 1</source>
        <translation>AutoBuy= or Active= of rule [%1] is not 0 or 1</translation>
    </message>
    <message>
        <source>Watch lots like this</source>
        <translation>Watch lots like this</translation>
    </message>
    <message>
        <source>the whole lot</source>
        <translation>the whole lot</translation>
    </message>
    <message>
        <source>%1 box(es)</source>
        <translation>%1 box(es)</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; bought %2 at %3 on clock %4</source>
        <translation>Auto-buy &quot;%1&quot; bought %2 at %3 on clock %4</translation>
    </message>
</context>
<context>
    <name>WatchRules</name>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Species</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Presentation</source>
        <translation>Presentation</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>Vessel</translation>
    </message>
    <message>
        <source>Auction</source>
        <translation>Auction</translation>
    </message>
    <message>
        <source>Limit/kg</source>
        <translation>Limit/kg</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Sub-buyer</source>
        <translation>Sub-buyer</translation>
    </message>
    <message>
        <source>Auto-buy</source>
        <translation>Auto-buy</translation>
    </message>
    <message>
        <source>Lots to watch</source>
        <translation>Lots to watch</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>boxes</source>
        <translation>boxes</translation>
    </message>
    <message>
        <source>whole lot</source>
        <translation>whole lot</translation>
    </message>
    <message>
        <source>any</source>
        <translation>any</translation>
    </message>
    <message>
        <source>Rule on</source>
        <translation>Rule on</translation>
    </message>
    <message>
        <source>Auto-buy at the limit</source>
        <translation>Auto-buy at the limit</translation>
    </message>
    <message>
        <source>Auto-buy spends money: the program buys by itself, without a key press, at the first price at or below the limit. Esc stops every auto-buy.</source>
        <translation>Auto-buy spends money: the program buys by itself, without a key press, at the first price at or below the limit. Esc stops every auto-buy.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>On / off</source>
        <translation>On / off</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>on</source>
        <translation>on</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Give the rule a name or a species.</source>
        <translation>Give the rule a name or a species.</translation>
    </message>
    <message>
        <source>The limit is no price per kilogram, e.g. 4.20.</source>
        <translation>The limit is no price per kilogram, e.g. 4.20.</translation>
    </message>
    <message>
        <source>The sub-buyer is a number, or empty for the frame's.</source>
        <translation>The sub-buyer is a number, or empty for the frame's.</translation>
    </message>
    <message>
        <source>Auto-buy needs a limit above 0 and an amount.</source>
        <translation>Auto-buy needs a limit above 0 and an amount.</translation>
    </message>
    <message>
        <source>Rules not saved: %1</source>
        <translation>Rules not saved: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Saved.</translation>
    </message>
</context>
</TS>
