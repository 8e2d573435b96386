<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>WatchRulesAccessible</name>
    <message>
        <source>Empty: any</source>
        <translation>Empty: any</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>The buyer's watch rules, then the firm's orders; a rule chosen can be changed below</source>
        <translation>The buyer's watch rules, then the firm's orders; a rule chosen can be changed below</translation>
    </message>
    <message>
        <source>The rule's own name</source>
        <translation>The rule's own name</translation>
    </message>
    <message>
        <source>The price per kilogram at or below which a lot is announced or bought</source>
        <translation>The price per kilogram at or below which a lot is announced or bought</translation>
    </message>
    <message>
        <source>The sub-buyer an automatic buy is made for</source>
        <translation>The sub-buyer an automatic buy is made for</translation>
    </message>
    <message>
        <source>What the order counts: boxes, kilograms or whole lots; none only watches</source>
        <translation>What the order counts: boxes, kilograms or whole lots; none only watches</translation>
    </message>
    <message>
        <source>How much the order buys in all</source>
        <translation>How much the order buys in all</translation>
    </message>
    <message>
        <source>How much of one lot an automatic buy takes</source>
        <translation>How much of one lot an automatic buy takes</translation>
    </message>
    <message>
        <source>Boxes per lot</source>
        <translation>Boxes per lot</translation>
    </message>
    <message>
        <source>At most this many boxes of one lot</source>
        <translation>At most this many boxes of one lot</translation>
    </message>
    <message>
        <source>How long the order lasts</source>
        <translation>How long the order lasts</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>The last day of the order</source>
        <translation>The last day of the order</translation>
    </message>
    <message>
        <source>The most the order may spend</source>
        <translation>The most the order may spend</translation>
    </message>
    <message>
        <source>The rule watches the lots that come</source>
        <translation>The rule watches the lots that come</translation>
    </message>
    <message>
        <source>The program buys by itself at the limit, once the buyer agreed</source>
        <translation>The program buys by itself at the limit, once the buyer agreed</translation>
    </message>
    <message>
        <source>An order in kilograms may end a little above its total</source>
        <translation>An order in kilograms may end a little above its total</translation>
    </message>
    <message>
        <source>Automatic buys today</source>
        <translation>Automatic buys today</translation>
    </message>
    <message>
        <source>What the chosen rule's order bought by itself today</source>
        <translation>What the chosen rule's order bought by itself today</translation>
    </message>
    <message>
        <source>Starts a new rule</source>
        <translation>Starts a new rule</translation>
    </message>
    <message>
        <source>Keeps the rule as it stands</source>
        <translation>Keeps the rule as it stands</translation>
    </message>
    <message>
        <source>Switches the chosen rule on or off</source>
        <translation>Switches the chosen rule on or off</translation>
    </message>
    <message>
        <source>Deletes the chosen rule</source>
        <translation>Deletes the chosen rule</translation>
    </message>
    <message>
        <source>Closes the window</source>
        <translation>Closes the window</translation>
    </message>
    <message>
        <source>Opens the watch rules: the lots to watch and what to buy by itself</source>
        <translation>Opens the watch rules: the lots to watch and what to buy by itself</translation>
    </message>
</context>
<context>
    <name>AutoBuyAccessible</name>
    <message>
        <source>Arms or disarms every auto-buy rule at once; Esc disarms them anywhere</source>
        <translation>Arms or disarms every auto-buy rule at once; Esc disarms them anywhere</translation>
    </message>
    <message>
        <source>Switches auto-buy on: the program may buy by itself at the limits</source>
        <translation>Switches auto-buy on: the program may buy by itself at the limits</translation>
    </message>
    <message>
        <source>Leaves auto-buy off</source>
        <translation>Leaves auto-buy off</translation>
    </message>
</context>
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
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, at most what remains of its order. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, at most what remains of its order. Esc stops every auto-buy at once.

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
    <message>
        <source>order filled</source>
        <translation>order filled</translation>
    </message>
    <message>
        <source>order overfilled by %1</source>
        <translation>order overfilled by %1</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot(s)</source>
        <translation>%1 lot(s)</translation>
    </message>
    <message>
        <source>%1 bx</source>
        <translation>%1 bx</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>AUTO: no buyer</source>
        <translation>AUTO: no buyer</translation>
    </message>
    <message>
        <source>AUTO: order filled</source>
        <translation>AUTO: order filled</translation>
    </message>
    <message>
        <source>AUTO: order ended</source>
        <translation>AUTO: order ended</translation>
    </message>
    <message>
        <source>AUTO: lot already bought</source>
        <translation>AUTO: lot already bought</translation>
    </message>
    <message>
        <source>AUTO: lot larger than the order</source>
        <translation>AUTO: lot larger than the order</translation>
    </message>
    <message>
        <source>AUTO: lot weight unknown</source>
        <translation>AUTO: lot weight unknown</translation>
    </message>
    <message>
        <source>AUTO: waiting for the credit</source>
        <translation>AUTO: waiting for the credit</translation>
    </message>
    <message>
        <source>AUTO: no credit</source>
        <translation>AUTO: no credit</translation>
    </message>
    <message>
        <source>AUTO: budget spent</source>
        <translation>AUTO: budget spent</translation>
    </message>
    <message>
        <source>AUTO: daily budget spent</source>
        <translation>AUTO: daily budget spent</translation>
    </message>
    <message>
        <source>AUTO: purchases unreadable</source>
        <translation>AUTO: purchases unreadable</translation>
    </message>
    <message>
        <source>AUTO: not logged in</source>
        <translation>AUTO: not logged in</translation>
    </message>
    <message>
        <source>no credit reported yet</source>
        <translation>no credit reported yet</translation>
    </message>
    <message>
        <source>no credit</source>
        <translation>no credit</translation>
    </message>
    <message>
        <source>the rule's budget is spent</source>
        <translation>the rule's budget is spent</translation>
    </message>
    <message>
        <source>the daily auto-buy budget is spent</source>
        <translation>the daily auto-buy budget is spent</translation>
    </message>
    <message>
        <source>the whole lot is more than the order's rest</source>
        <translation>the whole lot is more than the order's rest</translation>
    </message>
    <message>
        <source>the lot's weight is unknown</source>
        <translation>the lot's weight is unknown</translation>
    </message>
    <message>
        <source>clock %1 taken for the buy, clock %2 comes back</source>
        <translation>clock %1 taken for the buy, clock %2 comes back</translation>
    </message>
    <message>
        <source>the order of rule [%1] is no unit and total from 1 to 1000000</source>
        <translation>the order of rule [%1] is no unit and total from 1 to 1000000</translation>
    </message>
    <message>
        <source>the period or the last-box switch of rule [%1] cannot be read</source>
        <translation>the period or the last-box switch of rule [%1] cannot be read</translation>
    </message>
    <message>
        <source>the budget &quot;%2&quot; of rule [%1] is no amount</source>
        <translation>the budget &quot;%2&quot; of rule [%1] is no amount</translation>
    </message>
</context>
<context>
    <name>WatchRules</name>
    <message>
        <source>Firm: %1</source>
        <translation>Firm: %1</translation>
    </message>
    <message>
        <source>The firm's order, from the team server: only its auto-buy can be switched here, for this login.</source>
        <translation>The firm's order, from the team server: only its auto-buy can be switched here, for this login.</translation>
    </message>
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
        <source>Rules not saved: %1</source>
        <translation>Rules not saved: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Saved.</translation>
    </message>
    <message>
        <source>Per lot</source>
        <translation>Per lot</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Bought</source>
        <translation>Bought</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Spent</source>
        <translation>Spent</translation>
    </message>
    <message>
        <source>Average/kg</source>
        <translation>Average/kg</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Lot</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Boxes</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>Price/kg</source>
        <translation>Price/kg</translation>
    </message>
    <message>
        <source>Rules written before orders (%1) now read their amount as that many boxes in all and at most that many per lot, for the day.</source>
        <translation>Rules written before orders (%1) now read their amount as that many boxes in all and at most that many per lot, for the day.</translation>
    </message>
    <message>
        <source>Order in</source>
        <translation>Order in</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Budget (empty: none)</source>
        <translation>Budget (empty: none)</translation>
    </message>
    <message>
        <source>no cap</source>
        <translation>no cap</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>at most</translation>
    </message>
    <message>
        <source> boxes</source>
        <translation> boxes</translation>
    </message>
    <message>
        <source>none (only watch)</source>
        <translation>none (only watch)</translation>
    </message>
    <message>
        <source>kilograms</source>
        <translation>kilograms</translation>
    </message>
    <message>
        <source>whole lots</source>
        <translation>whole lots</translation>
    </message>
    <message>
        <source>today</source>
        <translation>today</translation>
    </message>
    <message>
        <source>until</source>
        <translation>until</translation>
    </message>
    <message>
        <source>The last box may pass the total (kilograms)</source>
        <translation>The last box may pass the total (kilograms)</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 lot</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 lots</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 box</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 boxes</translation>
    </message>
    <message>
        <source>ended %1</source>
        <translation>ended %1</translation>
    </message>
    <message>
        <source>overfilled by %1</source>
        <translation>overfilled by %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>until %1</translation>
    </message>
    <message>
        <source>This rule only watches: it has no order.</source>
        <translation>This rule only watches: it has no order.</translation>
    </message>
    <message>
        <source>No automatic buys of this order today.</source>
        <translation>No automatic buys of this order today.</translation>
    </message>
    <message>
        <source>Today's automatic buys of this order:</source>
        <translation>Today's automatic buys of this order:</translation>
    </message>
    <message>
        <source>Give the order a total, e.g. 40.</source>
        <translation>Give the order a total, e.g. 40.</translation>
    </message>
    <message>
        <source>The total is a whole number, e.g. 40.</source>
        <translation>The total is a whole number, e.g. 40.</translation>
    </message>
    <message>
        <source>The total must be above 0.</source>
        <translation>The total must be above 0.</translation>
    </message>
    <message>
        <source>The total can be at most 1,000,000.</source>
        <translation>The total can be at most 1,000,000.</translation>
    </message>
    <message>
        <source>That day has passed: an order runs until today or a later day.</source>
        <translation>That day has passed: an order runs until today or a later day.</translation>
    </message>
    <message>
        <source>The budget is an amount above 0, e.g. 500.00, or empty for none.</source>
        <translation>The budget is an amount above 0, e.g. 500.00, or empty for none.</translation>
    </message>
    <message>
        <source>Auto-buy needs a limit above 0 and an order.</source>
        <translation>Auto-buy needs a limit above 0 and an order.</translation>
    </message>
</context>
</TS>
