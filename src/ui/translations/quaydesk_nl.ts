<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en">
<context>
    <name>TMainToolbarFrameAccessible</name>
    <message>
        <source>Logs in to the auction; once logged in, logs out</source>
        <translation>Meldt aan bij de veiling; na het aanmelden meldt hij af</translation>
    </message>
    <message>
        <source>Shows the hall of the current clock</source>
        <translation>Toont de hal van de huidige klok</translation>
    </message>
    <message>
        <source>Opens the settings: the amount keys and the daily auto-buy budget</source>
        <translation>Opent de instellingen: de aantaltoetsen en het dagbudget voor automatisch kopen</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrameAccessible</name>
    <message>
        <source>Clock %1</source>
        <translation>Klok %1</translation>
    </message>
    <message>
        <source>%1: drag onto a clock frame to follow this clock</source>
        <translation>%1: sleep naar een klokvak om deze klok te volgen</translation>
    </message>
</context>
<context>
    <name>TClockFrameAccessible</name>
    <message>
        <source>Frame %1: clock %2</source>
        <translation>Vak %1: klok %2</translation>
    </message>
    <message>
        <source>Frame %1: no clock</source>
        <translation>Vak %1: geen klok</translation>
    </message>
    <message>
        <source>A clock's lot, price and result; drop a clock tile here to follow that clock</source>
        <translation>Kavel, prijs en uitslag van een klok; sleep hier een kloktegel heen om die klok te volgen</translation>
    </message>
    <message>
        <source>Clock number %1</source>
        <translation>Kloknummer %1</translation>
    </message>
    <message>
        <source>Clock number</source>
        <translation>Kloknummer</translation>
    </message>
    <message>
        <source>Makes this clock the current one, the one the function keys buy on</source>
        <translation>Maakt deze klok de huidige, waarop de functietoetsen kopen</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
    </message>
    <message>
        <source>The clock's price per kilogram as it runs down</source>
        <translation>De prijs per kilo terwijl de klok loopt</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Aantal</translation>
    </message>
    <message>
        <source>Type the number of boxes to buy and press Enter</source>
        <translation>Typ het aantal te kopen kisten en druk op Enter</translation>
    </message>
    <message>
        <source>Next lots</source>
        <translation>Volgende kavels</translation>
    </message>
    <message>
        <source>The lots that come next on this clock</source>
        <translation>De kavels die hierna op deze klok komen</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrameAccessible</name>
    <message>
        <source>Buyer %1</source>
        <translation>Koper %1</translation>
    </message>
    <message>
        <source>This buyer may not buy on this clock</source>
        <translation>Deze koper mag op deze klok niet kopen</translation>
    </message>
    <message>
        <source>Purchases on this clock go to this buyer</source>
        <translation>Aankopen op deze klok gaan naar deze koper</translation>
    </message>
</context>
<context>
    <name>TNoticeLineAccessible</name>
    <message>
        <source>Says the notice was read and shows the next one</source>
        <translation>Meldt dat de melding gelezen is en toont de volgende</translation>
    </message>
</context>
<context>
    <name>TfrmLoginAccessible</name>
    <message>
        <source>The language of the program, from this window on</source>
        <translation>De taal van het programma, vanaf dit venster</translation>
    </message>
    <message>
        <source>Buying over the internet, from outside the hall</source>
        <translation>Kopen via internet, van buiten de hal</translation>
    </message>
    <message>
        <source>Buying on the hall's own network</source>
        <translation>Kopen op het eigen netwerk van de hal</translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>Gebruikersnaam</translation>
    </message>
    <message>
        <source>The buyer's login identity</source>
        <translation>De aanmeldnaam van de koper</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>The buyer's password; Enter connects</source>
        <translation>Het wachtwoord van de koper; Enter maakt verbinding</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradres</translation>
    </message>
    <message>
        <source>The address of the auction's server</source>
        <translation>Het adres van de server van de veiling</translation>
    </message>
    <message>
        <source>Connects to the auction and logs in</source>
        <translation>Maakt verbinding met de veiling en meldt aan</translation>
    </message>
    <message>
        <source>Closes this window without logging in</source>
        <translation>Sluit dit venster zonder aan te melden</translation>
    </message>
</context>
<context>
    <name>TfrmSettingsAccessible</name>
    <message>
        <source>Key %1</source>
        <translation>Toets %1</translation>
    </message>
    <message>
        <source>The number of boxes the key %1 buys</source>
        <translation>Het aantal kisten dat de toets %1 koopt</translation>
    </message>
    <message>
        <source>Daily auto-buy budget</source>
        <translation>Dagbudget automatisch kopen</translation>
    </message>
    <message>
        <source>The most auto-buy may spend in one day; empty: no budget</source>
        <translation>Het meeste dat automatisch kopen op één dag mag uitgeven; leeg: geen budget</translation>
    </message>
    <message>
        <source>Team database</source>
        <translation>Teamdatabase</translation>
    </message>
    <message>
        <source>The firm's team server shared by its desks, as a service name or host, port, database and user; the password only in the .pgpass file; empty: no team; in force from the next start</source>
        <translation>De teamserver die de bureaus van de firma delen, als servicenaam of server, poort, database en gebruiker; het wachtwoord alleen in het bestand .pgpass; leeg: geen team; geldt vanaf de volgende start</translation>
    </message>
    <message>
        <source>Keeps the settings and closes the window</source>
        <translation>Bewaart de instellingen en sluit het venster</translation>
    </message>
    <message>
        <source>Closes the window without keeping the changes</source>
        <translation>Sluit het venster zonder de wijzigingen te bewaren</translation>
    </message>
    <message>
        <source>How many clock frames the main window shows</source>
        <translation>Hoeveel klokvakken het hoofdvenster toont</translation>
    </message>
    <message>
        <source>Shows the program in Portuguese</source>
        <translation>Toont het programma in het Portugees</translation>
    </message>
    <message>
        <source>Shows the program in English</source>
        <translation>Toont het programma in het Engels</translation>
    </message>
    <message>
        <source>Shows the program in Dutch</source>
        <translation>Toont het programma in het Nederlands</translation>
    </message>
</context>
<context>
    <name>TMarketRecorder</name>
    <message>
        <source>@MarketMissingFolder</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: de gegevensmap bestaat niet.</translation>
    </message>
    <message>
        <source>@MarketReadOnly</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: het marktbestand kan niet worden beschreven.</translation>
    </message>
    <message>
        <source>@MarketLocked</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: een andere Quaydesk gebruikt het marktbestand.</translation>
    </message>
    <message>
        <source>@MarketDamaged</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: het marktbestand is beschadigd en kon niet worden vervangen.</translation>
    </message>
    <message>
        <source>@MarketDiskFull</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: de schijf is vol.</translation>
    </message>
    <message>
        <source>@MarketNewer</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: het marktbestand komt van een nieuwere Quaydesk.</translation>
    </message>
    <message>
        <source>@MarketOther</source>
        <translation>Marktgeschiedenis wordt niet bijgehouden: het marktbestand kan niet worden gebruikt.</translation>
    </message>
    <message>
        <source>@MarketMovedAside</source>
        <translation>Het marktbestand was beschadigd. Het is bewaard als %1 en er is een nieuw begonnen.</translation>
    </message>
</context>
<context>
    <name>TMainToolbarFrame</name>
    <message>
        <source>@Login</source>
        <translation>Inloggen</translation>
    </message>
    <message>
        <source>@Logout</source>
        <translation>Uitloggen</translation>
    </message>
    <message>
        <source>@CancelReconnect</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>@NoConnection</source>
        <translation> Geen connectie met de veiling</translation>
    </message>
    <message>
        <source>@Connecting</source>
        <translation> Bezig met verbinden...even geduld aub.</translation>
    </message>
    <message>
        <source>@Connected</source>
        <translation> Verbonden met de veiling</translation>
    </message>
    <message>
        <source>@LineNotAnswering</source>
        <translation> De veiling antwoordt niet - kopen staat uit</translation>
    </message>
    <message>
        <source>@Disconnecting</source>
        <translation> Bezig met deconnecteren...even geduld aub</translation>
    </message>
    <message>
        <source>@Reconnecting</source>
        <translation> Geen connectie...bezig met herconnecteren.</translation>
    </message>
    <message>
        <source>@AlreadyLoggedIn</source>
        <translation> Koper is reeds ingelogd</translation>
    </message>
    <message>
        <source>@InvalidPassword</source>
        <translation> Het opgegeven paswoord is foutief</translation>
    </message>
    <message>
        <source>@InvalidCluster</source>
        <translation> De opgegeven gebruiker bestaat niet</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrame</name>
    <message>
        <source>Available Clocks</source>
        <translation>Beschikbare klokken</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Klik eerst op een klok</translation>
    </message>
    <message>
        <source>Log in first</source>
        <translation>Log eerst in</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrame</name>
    <message>
        <source>BUYER</source>
        <translation>KOPER</translation>
    </message>
</context>
<context>
    <name>TClockFrameNotice</name>
    <message>
        <source>Not logged in</source>
        <translation>Niet aangemeld</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Klik eerst op een klok</translation>
    </message>
    <message>
        <source>Line too poor to buy</source>
        <translation>Verbinding te slecht om te kopen</translation>
    </message>
    <message>
        <source>This key has no valid amount</source>
        <translation>Deze toets heeft geen geldig aantal</translation>
    </message>
    <message>
        <source>Choose a buyer number</source>
        <translation>Kies een kopersnummer</translation>
    </message>
    <message>
        <source>Already bought on this start</source>
        <translation>Al gekocht in deze ronde</translation>
    </message>
    <message>
        <source>Clock not running</source>
        <translation>De klok loopt niet</translation>
    </message>
    <message>
        <source>Buy not confirmed</source>
        <translation>Koop niet bevestigd</translation>
    </message>
    <message>
        <source>The price follows the clock again</source>
        <translation>De prijs volgt de klok weer</translation>
    </message>
    <message>
        <source>Not bought</source>
        <translation>Niet gekocht</translation>
    </message>
    <message>
        <source>The lot went on without you</source>
        <translation>De partij ging verder zonder u</translation>
    </message>
</context>
<context>
    <name>TClockFrame</name>
    <message>
        <source>BUYER</source>
        <translation>KOPER</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TYPE</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>KISTEN</translation>
    </message>
    <message>
        <source>BOXES</source>
        <comment>next lots</comment>
        <translation>KISTEN</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>PRIJS</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>LOT</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>GEWICHT</translation>
    </message>
    <message>
        <source>TOTAL WEIGHT</source>
        <translation>TOTAAL GEWICHT</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>SCHIP</translation>
    </message>
    <message>
        <source>SPECIE</source>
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
        <source>Credit: %1 short</source>
        <translation>Krediet: %1 tekort</translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>LOGIN</source>
        <translation>INLOGGEN</translation>
    </message>
    <message>
        <source>LOGIN ID</source>
        <translation>LOGIN ID</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>WACHTWOORD</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>TAAL</translation>
    </message>
    <message>
        <source>ENGLISH</source>
        <translation>ENGELS</translation>
    </message>
    <message>
        <source>PORTUGUESE</source>
        <translation>PORTUGEES</translation>
    </message>
    <message>
        <source>SERVER IP</source>
        <translation>SERVER IP</translation>
    </message>
    <message>
        <source>CONNECTION</source>
        <translation>VERBINDING</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>VERBINDEN</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SLUITEN</translation>
    </message>
    <message>
        <source>@title</source>
        <translation>Quaydesk kopen op afstand - </translation>
    </message>
    <message>
        <source>DUTCH</source>
        <translation>NEDERLANDS</translation>
    </message>
    <message>
        <source>LOCAL</source>
        <translation>LOKAAL</translation>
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
        <translation>CONFIGURATIE AANTAL-TOETSEN</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>TOETS</translation>
    </message>
    <message>
        <source># BOXES BOUGHT</source>
        <translation># KISTEN GEKOCHT</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>ANDERS</translation>
    </message>
    <message>
        <source>ENTIRE LOT</source>
        <translation>VOLLEDIG LOT</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>OPSLAAN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
    <message>
        <source>DAILY AUTO-BUY BUDGET</source>
        <translation>DAGBUDGET AUTOMATISCH KOPEN</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>GEEN</translation>
    </message>
    <message>
        <source>THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE</source>
        <translation>HET BUDGET IS EEN BEDRAG, BIJV. 800.00, OF LEEG VOOR GEEN</translation>
    </message>
    <message>
        <source>TEAM DATABASE</source>
        <translation>TEAMDATABASE</translation>
    </message>
    <message>
        <source>NONE: THIS DESK WORKS ALONE</source>
        <translation>GEEN: DIT BUREAU WERKT ALLEEN</translation>
    </message>
    <message>
        <source>THE TEAM DATABASE IS REFUSED: %1</source>
        <translation>DE TEAMDATABASE IS GEWEIGERD: %1</translation>
    </message>
    <message>
        <source>CLOCKS ON SCREEN</source>
        <translation>KLOKKEN OP HET SCHERM</translation>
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
        <translation>TAAL</translation>
    </message>
</context>
<context>
    <name>TPurchaseSaveStatus</name>
    <message>
        <source>@PurchasesNotSaved</source>
        <translation> AANKOOP NIET OPGESLAGEN: %1. Opnieuw bezig; bij afsluiten naar %2</translation>
    </message>
    <message>
        <source>@ErrnoDiskFull</source>
        <translation>de schijf is vol</translation>
    </message>
    <message>
        <source>@ErrnoNoPermission</source>
        <translation>geen toestemming om het bestand te schrijven</translation>
    </message>
    <message>
        <source>@ErrnoReadOnly</source>
        <translation>de schijf kan alleen gelezen worden</translation>
    </message>
    <message>
        <source>@ErrnoDiskError</source>
        <translation>de schijf gaf een lees- of schrijffout</translation>
    </message>
    <message>
        <source>@ErrnoNotFound</source>
        <translation>de map van het bestand bestaat niet</translation>
    </message>
</context>
<context>
    <name>TNoticeLine</name>
    <message>
        <source>@PurchaseCutSetAside</source>
        <translation>Het aankoopbestand eindigde op een regel die tijdens het schrijven is afgebroken: er staat geen hele aankoop in. Die regel is ongewijzigd verplaatst naar %1. Uw aankopen worden gewoon bewaard.</translation>
    </message>
</context>
<context>
    <name>TTeamStatus</name>
    <message>
        <source>@TeamOutboxFailed</source>
        <translation>Team: het postvak uit kan niet worden geschreven; aankopen staan alleen op deze post.</translation>
    </message>
    <message>
        <source>@TeamOffline %1</source>
        <translation>Team offline - %1 te verzenden</translation>
    </message>
    <message>
        <source>@TeamSending %1</source>
        <translation>Team online - %1 te verzenden</translation>
    </message>
    <message>
        <source>@TeamConnected</source>
        <translation>Team online</translation>
    </message>
</context>
</TS>
