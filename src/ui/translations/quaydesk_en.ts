<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>TMainToolbarFrameAccessible</name>
    <message>
        <source>Logs in to the auction; once logged in, logs out</source>
        <translation>Logs in to the auction; once logged in, logs out</translation>
    </message>
    <message>
        <source>Shows the hall of the current clock</source>
        <translation>Shows the hall of the current clock</translation>
    </message>
    <message>
        <source>Opens the settings: the amount keys and the daily auto-buy budget</source>
        <translation>Opens the settings: the amount keys and the daily auto-buy budget</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrameAccessible</name>
    <message>
        <source>Clock %1</source>
        <translation>Clock %1</translation>
    </message>
    <message>
        <source>%1: drag onto a clock frame to follow this clock</source>
        <translation>%1: drag onto a clock frame to follow this clock</translation>
    </message>
</context>
<context>
    <name>TClockFrameAccessible</name>
    <message>
        <source>Frame %1: clock %2</source>
        <translation>Frame %1: clock %2</translation>
    </message>
    <message>
        <source>Frame %1: no clock</source>
        <translation>Frame %1: no clock</translation>
    </message>
    <message>
        <source>A clock's lot, price and result; drop a clock tile here to follow that clock</source>
        <translation>A clock's lot, price and result; drop a clock tile here to follow that clock</translation>
    </message>
    <message>
        <source>Clock number %1</source>
        <translation>Clock number %1</translation>
    </message>
    <message>
        <source>Clock number</source>
        <translation>Clock number</translation>
    </message>
    <message>
        <source>Makes this clock the current one, the one the function keys buy on</source>
        <translation>Makes this clock the current one, the one the function keys buy on</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>The clock's price per kilogram as it runs down</source>
        <translation>The clock's price per kilogram as it runs down</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Type the number of boxes to buy and press Enter</source>
        <translation>Type the number of boxes to buy and press Enter</translation>
    </message>
    <message>
        <source>Next lots</source>
        <translation>Next lots</translation>
    </message>
    <message>
        <source>The lots that come next on this clock</source>
        <translation>The lots that come next on this clock</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrameAccessible</name>
    <message>
        <source>Buyer %1</source>
        <translation>Buyer %1</translation>
    </message>
    <message>
        <source>This buyer may not buy on this clock</source>
        <translation>This buyer may not buy on this clock</translation>
    </message>
    <message>
        <source>Purchases on this clock go to this buyer</source>
        <translation>Purchases on this clock go to this buyer</translation>
    </message>
</context>
<context>
    <name>TNoticeLineAccessible</name>
    <message>
        <source>Says the notice was read and shows the next one</source>
        <translation>Says the notice was read and shows the next one</translation>
    </message>
</context>
<context>
    <name>TfrmLoginAccessible</name>
    <message>
        <source>The language of the program, from this window on</source>
        <translation>The language of the program, from this window on</translation>
    </message>
    <message>
        <source>Buying over the internet, from outside the hall</source>
        <translation>Buying over the internet, from outside the hall</translation>
    </message>
    <message>
        <source>Buying on the hall's own network</source>
        <translation>Buying on the hall's own network</translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>Login ID</translation>
    </message>
    <message>
        <source>The buyer's login identity</source>
        <translation>The buyer's login identity</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>The buyer's password; Enter connects</source>
        <translation>The buyer's password; Enter connects</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>The address of the auction's server</source>
        <translation>The address of the auction's server</translation>
    </message>
    <message>
        <source>Connects to the auction and logs in</source>
        <translation>Connects to the auction and logs in</translation>
    </message>
    <message>
        <source>Closes this window without logging in</source>
        <translation>Closes this window without logging in</translation>
    </message>
</context>
<context>
    <name>TfrmSettingsAccessible</name>
    <message>
        <source>Key %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>The number of boxes the key %1 buys</source>
        <translation>The number of boxes the key %1 buys</translation>
    </message>
    <message>
        <source>Daily auto-buy budget</source>
        <translation>Daily auto-buy budget</translation>
    </message>
    <message>
        <source>The most auto-buy may spend in one day; empty: no budget</source>
        <translation>The most auto-buy may spend in one day; empty: no budget</translation>
    </message>
    <message>
        <source>Team database</source>
        <translation>Team database</translation>
    </message>
    <message>
        <source>The firm's team server shared by its desks, as a service name or host, port, database and user; the password only in the .pgpass file; empty: no team; in force from the next start</source>
        <translation>The firm's team server shared by its desks, as a service name or host, port, database and user; the password only in the .pgpass file; empty: no team; in force from the next start</translation>
    </message>
    <message>
        <source>Keeps the settings and closes the window</source>
        <translation>Keeps the settings and closes the window</translation>
    </message>
    <message>
        <source>Closes the window without keeping the changes</source>
        <translation>Closes the window without keeping the changes</translation>
    </message>
    <message>
        <source>How many clock frames the main window shows</source>
        <translation>How many clock frames the main window shows</translation>
    </message>
    <message>
        <source>Shows the program in Portuguese</source>
        <translation>Shows the program in Portuguese</translation>
    </message>
    <message>
        <source>Shows the program in English</source>
        <translation>Shows the program in English</translation>
    </message>
    <message>
        <source>Shows the program in Dutch</source>
        <translation>Shows the program in Dutch</translation>
    </message>
</context>
<context>
    <name>TMarketRecorder</name>
    <message>
        <source>@MarketMissingFolder</source>
        <translation>Market history is not being recorded: the data folder does not exist.</translation>
    </message>
    <message>
        <source>@MarketReadOnly</source>
        <translation>Market history is not being recorded: the market file cannot be written.</translation>
    </message>
    <message>
        <source>@MarketLocked</source>
        <translation>Market history is not being recorded: another copy of Quaydesk is using the market file.</translation>
    </message>
    <message>
        <source>@MarketDamaged</source>
        <translation>Market history is not being recorded: the market file is damaged and could not be replaced.</translation>
    </message>
    <message>
        <source>@MarketDiskFull</source>
        <translation>Market history is not being recorded: the disk is full.</translation>
    </message>
    <message>
        <source>@MarketNewer</source>
        <translation>Market history is not being recorded: the market file comes from a newer Quaydesk.</translation>
    </message>
    <message>
        <source>@MarketOther</source>
        <translation>Market history is not being recorded: the market file cannot be used.</translation>
    </message>
    <message>
        <source>@MarketMovedAside</source>
        <translation>The market file was damaged. It was kept as %1 and a new one was started.</translation>
    </message>
</context>
<context>
    <name>TMainToolbarFrame</name>
    <message>
        <source>@Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>@Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>@CancelReconnect</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>@NoConnection</source>
        <translation> Not connected</translation>
    </message>
    <message>
        <source>@Connecting</source>
        <translation> Connecting...please wait.</translation>
    </message>
    <message>
        <source>@Connected</source>
        <translation> Connected</translation>
    </message>
    <message>
        <source>@LineNotAnswering</source>
        <translation> The auction is not answering - buying is off</translation>
    </message>
    <message>
        <source>@Disconnecting</source>
        <translation> Disconnecting...please wait</translation>
    </message>
    <message>
        <source>@Reconnecting</source>
        <translation> Not connected..trying to reconnect...please wait...</translation>
    </message>
    <message>
        <source>@AlreadyLoggedIn</source>
        <translation> User allready logged in</translation>
    </message>
    <message>
        <source>@InvalidPassword</source>
        <translation> Password incorrect</translation>
    </message>
    <message>
        <source>@InvalidCluster</source>
        <translation> Username incorrect</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrame</name>
    <message>
        <source>Available Clocks</source>
        <translation>Available Clocks</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Click a clock first</translation>
    </message>
    <message>
        <source>Log in first</source>
        <translation>Log in first</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrame</name>
    <message>
        <source>BUYER</source>
        <translation>BUYER</translation>
    </message>
</context>
<context>
    <name>TClockFrameNotice</name>
    <message>
        <source>Not logged in</source>
        <translation>Not logged in</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Click a clock first</translation>
    </message>
    <message>
        <source>Line too poor to buy</source>
        <translation>Line too poor to buy</translation>
    </message>
    <message>
        <source>This key has no valid amount</source>
        <translation>This key has no valid amount</translation>
    </message>
    <message>
        <source>Choose a buyer number</source>
        <translation>Choose a buyer number</translation>
    </message>
    <message>
        <source>Already bought on this start</source>
        <translation>Already bought on this start</translation>
    </message>
    <message>
        <source>Clock not running</source>
        <translation>Clock not running</translation>
    </message>
    <message>
        <source>Buy not confirmed</source>
        <translation>Buy not confirmed</translation>
    </message>
    <message>
        <source>The price follows the clock again</source>
        <translation>The price follows the clock again</translation>
    </message>
    <message>
        <source>Not bought</source>
        <translation>Not bought</translation>
    </message>
    <message>
        <source>The lot went on without you</source>
        <translation>The lot went on without you</translation>
    </message>
</context>
<context>
    <name>TClockFrame</name>
    <message>
        <source>BUYER</source>
        <translation>BUYER</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>BOXES</translation>
    </message>
    <message>
        <source>BOXES</source>
        <comment>next lots</comment>
        <translation>BOXES</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>PRICE</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>LOT</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>WEIGHT</translation>
    </message>
    <message>
        <source>TOTAL WEIGHT</source>
        <translation>TOTAL WEIGHT</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>VESSEL</translation>
    </message>
    <message>
        <source>SPECIE</source>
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
        <source>Credit: %1 short</source>
        <translation>Credit: %1 short</translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>LOGIN</source>
        <translation>LOGIN</translation>
    </message>
    <message>
        <source>LOGIN ID</source>
        <translation>LOGIN ID</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>PASSWORD</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>LANGUAGE</translation>
    </message>
    <message>
        <source>ENGLISH</source>
        <translation>ENGLISH</translation>
    </message>
    <message>
        <source>PORTUGUESE</source>
        <translation>PORTUGUESE</translation>
    </message>
    <message>
        <source>SERVER IP</source>
        <translation>SERVER IP</translation>
    </message>
    <message>
        <source>CONNECTION</source>
        <translation>CONNECTION</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>CONNECT</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>@title</source>
        <translation>Quaydesk remote buying - </translation>
    </message>
    <message>
        <source>DUTCH</source>
        <translation>DUTCH</translation>
    </message>
    <message>
        <source>LOCAL</source>
        <translation>LOCAL</translation>
    </message>
    <message>
        <source>INTERNET</source>
        <translation>INTERNET</translation>
    </message>
</context>
<context>
    <name>TfrmSettings</name>
    <message>
        <source>CONFIGURATION OF AMOUNT KEYS</source>
        <translation>CONFIGURATION OF AMOUNT KEYS</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>KEY</translation>
    </message>
    <message>
        <source># BOXES BOUGHT</source>
        <translation># BOXES BOUGHT</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>MANUAL</translation>
    </message>
    <message>
        <source>ENTIRE LOT</source>
        <translation>ENTIRE LOT</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>DAILY AUTO-BUY BUDGET</source>
        <translation>DAILY AUTO-BUY BUDGET</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE</source>
        <translation>THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE</translation>
    </message>
    <message>
        <source>TEAM DATABASE</source>
        <translation>TEAM DATABASE</translation>
    </message>
    <message>
        <source>NONE: THIS DESK WORKS ALONE</source>
        <translation>NONE: THIS DESK WORKS ALONE</translation>
    </message>
    <message>
        <source>THE TEAM DATABASE IS REFUSED: %1</source>
        <translation>THE TEAM DATABASE IS REFUSED: %1</translation>
    </message>
    <message>
        <source>CLOCKS ON SCREEN</source>
        <translation>CLOCKS ON SCREEN</translation>
    </message>
    <message>
        <source>PORTUGUÊS</source>
        <translation>PORTUGUÊS</translation>
    </message>
    <message>
        <source>ENGLISH</source>
        <translation>ENGLISH</translation>
    </message>
    <message>
        <source>NEDERLANDS</source>
        <translation>NEDERLANDS</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>LANGUAGE</translation>
    </message>
</context>
<context>
    <name>TPurchaseSaveStatus</name>
    <message>
        <source>@PurchasesNotSaved</source>
        <translation> PURCHASE NOT SAVED: %1. Retrying; at exit it goes to %2</translation>
    </message>
    <message>
        <source>@ErrnoDiskFull</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>@ErrnoNoPermission</source>
        <translation>no permission to write the file</translation>
    </message>
    <message>
        <source>@ErrnoReadOnly</source>
        <translation>the disk can only be read</translation>
    </message>
    <message>
        <source>@ErrnoDiskError</source>
        <translation>the disk reported a read or write error</translation>
    </message>
    <message>
        <source>@ErrnoNotFound</source>
        <translation>the folder of the file does not exist</translation>
    </message>
</context>
<context>
    <name>TNoticeLine</name>
    <message>
        <source>@PurchaseCutSetAside</source>
        <translation>The purchase file ended in a line that was cut off while it was written: it holds no whole purchase. It has been moved, unchanged, to %1. Your purchases are saved as before.</translation>
    </message>
</context>
<context>
    <name>TTeamStatus</name>
    <message>
        <source>@TeamOutboxFailed</source>
        <translation>Team: the outbox cannot be written; purchases are kept on this desk only.</translation>
    </message>
    <message>
        <source>@TeamOffline %1</source>
        <translation>Team offline - %1 to send</translation>
    </message>
    <message>
        <source>@TeamSending %1</source>
        <translation>Team online - %1 to send</translation>
    </message>
    <message>
        <source>@TeamConnected</source>
        <translation>Team online</translation>
    </message>
</context>
</TS>
