<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>TMainToolbarFrameAccessible</name>
    <message>
        <source>Logs in to the auction; once logged in, logs out</source>
        <translation>Entra no leilão; depois de entrar, sai</translation>
    </message>
    <message>
        <source>Shows the hall of the current clock</source>
        <translation>Mostra a lota do relógio atual</translation>
    </message>
    <message>
        <source>Opens the settings: the amount keys and the daily auto-buy budget</source>
        <translation>Abre a configuração: as teclas de quantidade e o orçamento diário da compra automática</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrameAccessible</name>
    <message>
        <source>Clock %1</source>
        <translation>Relógio %1</translation>
    </message>
    <message>
        <source>%1: drag onto a clock frame to follow this clock</source>
        <translation>%1: arraste para um quadro de relógio para seguir este relógio</translation>
    </message>
</context>
<context>
    <name>TClockFrameAccessible</name>
    <message>
        <source>Frame %1: clock %2</source>
        <translation>Quadro %1: relógio %2</translation>
    </message>
    <message>
        <source>Frame %1: no clock</source>
        <translation>Quadro %1: sem relógio</translation>
    </message>
    <message>
        <source>A clock's lot, price and result; drop a clock tile here to follow that clock</source>
        <translation>O lote, o preço e o resultado de um relógio; largue aqui um relógio da lista para o seguir</translation>
    </message>
    <message>
        <source>Clock number %1</source>
        <translation>Número do relógio %1</translation>
    </message>
    <message>
        <source>Clock number</source>
        <translation>Número do relógio</translation>
    </message>
    <message>
        <source>Makes this clock the current one, the one the function keys buy on</source>
        <translation>Torna este relógio o atual, aquele em que as teclas de função compram</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preço</translation>
    </message>
    <message>
        <source>The clock's price per kilogram as it runs down</source>
        <translation>O preço por quilo à medida que o relógio desce</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Type the number of boxes to buy and press Enter</source>
        <translation>Escreva o número de caixas a comprar e carregue em Enter</translation>
    </message>
    <message>
        <source>Next lots</source>
        <translation>Próximos lotes</translation>
    </message>
    <message>
        <source>The lots that come next on this clock</source>
        <translation>Os lotes que vêm a seguir neste relógio</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrameAccessible</name>
    <message>
        <source>Buyer %1</source>
        <translation>Comprador %1</translation>
    </message>
    <message>
        <source>This buyer may not buy on this clock</source>
        <translation>Este comprador não pode comprar neste relógio</translation>
    </message>
    <message>
        <source>Purchases on this clock go to this buyer</source>
        <translation>As compras neste relógio vão para este comprador</translation>
    </message>
</context>
<context>
    <name>TNoticeLineAccessible</name>
    <message>
        <source>Says the notice was read and shows the next one</source>
        <translation>Indica que o aviso foi lido e mostra o seguinte</translation>
    </message>
</context>
<context>
    <name>TfrmLoginAccessible</name>
    <message>
        <source>The language of the program, from this window on</source>
        <translation>A língua do programa, a partir desta janela</translation>
    </message>
    <message>
        <source>Buying over the internet, from outside the hall</source>
        <translation>Comprar pela internet, fora da lota</translation>
    </message>
    <message>
        <source>Buying on the hall's own network</source>
        <translation>Comprar na rede da própria lota</translation>
    </message>
    <message>
        <source>Login ID</source>
        <translation>Identificação</translation>
    </message>
    <message>
        <source>The buyer's login identity</source>
        <translation>A identificação do comprador</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>The buyer's password; Enter connects</source>
        <translation>A senha do comprador; Enter liga</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Endereço do servidor</translation>
    </message>
    <message>
        <source>The address of the auction's server</source>
        <translation>O endereço do servidor do leilão</translation>
    </message>
    <message>
        <source>Connects to the auction and logs in</source>
        <translation>Liga ao leilão e entra</translation>
    </message>
    <message>
        <source>Closes this window without logging in</source>
        <translation>Fecha esta janela sem entrar</translation>
    </message>
</context>
<context>
    <name>TfrmSettingsAccessible</name>
    <message>
        <source>Key %1</source>
        <translation>Tecla %1</translation>
    </message>
    <message>
        <source>The number of boxes the key %1 buys</source>
        <translation>O número de caixas que a tecla %1 compra</translation>
    </message>
    <message>
        <source>Daily auto-buy budget</source>
        <translation>Orçamento diário da compra automática</translation>
    </message>
    <message>
        <source>The most auto-buy may spend in one day; empty: no budget</source>
        <translation>O máximo que a compra automática pode gastar num dia; vazio: sem orçamento</translation>
    </message>
    <message>
        <source>Team database</source>
        <translation>Base de dados da equipa</translation>
    </message>
    <message>
        <source>The firm's team server shared by its desks, as a service name or host, port, database and user; the password only in the .pgpass file; empty: no team; in force from the next start</source>
        <translation>O servidor da equipa partilhado pelos postos da firma, como nome de serviço ou servidor, porta, base de dados e utilizador; a palavra-passe só no ficheiro .pgpass; vazio: sem equipa; em vigor a partir do próximo arranque</translation>
    </message>
    <message>
        <source>Keeps the settings and closes the window</source>
        <translation>Guarda a configuração e fecha a janela</translation>
    </message>
    <message>
        <source>Closes the window without keeping the changes</source>
        <translation>Fecha a janela sem guardar as alterações</translation>
    </message>
    <message>
        <source>How many clock frames the main window shows</source>
        <translation>Quantos quadros de relógio a janela principal mostra</translation>
    </message>
    <message>
        <source>Shows the program in Portuguese</source>
        <translation>Mostra o programa em português</translation>
    </message>
    <message>
        <source>Shows the program in English</source>
        <translation>Mostra o programa em inglês</translation>
    </message>
    <message>
        <source>Shows the program in Dutch</source>
        <translation>Mostra o programa em neerlandês</translation>
    </message>
</context>
<context>
    <name>TMarketRecorder</name>
    <message>
        <source>@MarketMissingFolder</source>
        <translation>O histórico do mercado não está a ser registado: a pasta de dados não existe.</translation>
    </message>
    <message>
        <source>@MarketReadOnly</source>
        <translation>O histórico do mercado não está a ser registado: não é possível escrever no ficheiro do mercado.</translation>
    </message>
    <message>
        <source>@MarketLocked</source>
        <translation>O histórico do mercado não está a ser registado: outra cópia do Quaydesk está a usar o ficheiro do mercado.</translation>
    </message>
    <message>
        <source>@MarketDamaged</source>
        <translation>O histórico do mercado não está a ser registado: o ficheiro do mercado está danificado e não pôde ser substituído.</translation>
    </message>
    <message>
        <source>@MarketDiskFull</source>
        <translation>O histórico do mercado não está a ser registado: o disco está cheio.</translation>
    </message>
    <message>
        <source>@MarketNewer</source>
        <translation>O histórico do mercado não está a ser registado: o ficheiro do mercado vem de um Quaydesk mais recente.</translation>
    </message>
    <message>
        <source>@MarketOther</source>
        <translation>O histórico do mercado não está a ser registado: não é possível usar o ficheiro do mercado.</translation>
    </message>
    <message>
        <source>@MarketMovedAside</source>
        <translation>O ficheiro do mercado estava danificado. Foi guardado como %1 e foi iniciado um novo.</translation>
    </message>
</context>
<context>
    <name>TMainToolbarFrame</name>
    <message>
        <source>@Login</source>
        <translation>Ligar</translation>
    </message>
    <message>
        <source>@Logout</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>@CancelReconnect</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>@NoConnection</source>
        <translation> Desligado</translation>
    </message>
    <message>
        <source>@Connecting</source>
        <translation> A ligar...por favor aguarde.</translation>
    </message>
    <message>
        <source>@Connected</source>
        <translation> Ligado</translation>
    </message>
    <message>
        <source>@LineNotAnswering</source>
        <translation> O leilão não responde - compras desligadas</translation>
    </message>
    <message>
        <source>@Disconnecting</source>
        <translation> A desligar...por favor aguarde.</translation>
    </message>
    <message>
        <source>@Reconnecting</source>
        <translation> Desligado...a tentar ligar...por favor aguarde...</translation>
    </message>
    <message>
        <source>@AlreadyLoggedIn</source>
        <translation> Este utilizador já está ligado</translation>
    </message>
    <message>
        <source>@InvalidPassword</source>
        <translation> Senha incorreta</translation>
    </message>
    <message>
        <source>@InvalidCluster</source>
        <translation> Utilizador incorreto</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuração</translation>
    </message>
</context>
<context>
    <name>TClockSelectorFrame</name>
    <message>
        <source>Available Clocks</source>
        <translation>Lotas Disponíveis</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Clique primeiro numa lota</translation>
    </message>
    <message>
        <source>Log in first</source>
        <translation>Inicie primeiro a sessão</translation>
    </message>
</context>
<context>
    <name>TBuyerSelectionFrame</name>
    <message>
        <source>BUYER</source>
        <translation>COMPRADOR</translation>
    </message>
</context>
<context>
    <name>TClockFrameNotice</name>
    <message>
        <source>Not logged in</source>
        <translation>Sessão não iniciada</translation>
    </message>
    <message>
        <source>Click a clock first</source>
        <translation>Clique primeiro num relógio</translation>
    </message>
    <message>
        <source>Line too poor to buy</source>
        <translation>Ligação fraca demais para comprar</translation>
    </message>
    <message>
        <source>This key has no valid amount</source>
        <translation>Esta tecla não tem quantidade válida</translation>
    </message>
    <message>
        <source>Choose a buyer number</source>
        <translation>Escolha um número de comprador</translation>
    </message>
    <message>
        <source>Already bought on this start</source>
        <translation>Já comprou nesta volta</translation>
    </message>
    <message>
        <source>Clock not running</source>
        <translation>O relógio não está a correr</translation>
    </message>
    <message>
        <source>Buy not confirmed</source>
        <translation>Compra não confirmada</translation>
    </message>
    <message>
        <source>The price follows the clock again</source>
        <translation>O preço volta a seguir o relógio</translation>
    </message>
    <message>
        <source>Not bought</source>
        <translation>Não comprado</translation>
    </message>
    <message>
        <source>The lot went on without you</source>
        <translation>O lote seguiu sem si</translation>
    </message>
</context>
<context>
    <name>TClockFrame</name>
    <message>
        <source>BUYER</source>
        <translation>COMPRADOR</translation>
    </message>
    <message>
        <source>TYPE</source>
        <translation>TIPO</translation>
    </message>
    <message>
        <source>BOXES</source>
        <translation>CAIXAS</translation>
    </message>
    <message>
        <source>BOXES</source>
        <comment>next lots</comment>
        <translation>CXS</translation>
    </message>
    <message>
        <source>PRICE</source>
        <translation>PREÇO</translation>
    </message>
    <message>
        <source>LOT</source>
        <translation>LOTE</translation>
    </message>
    <message>
        <source>WEIGHT</source>
        <translation>PESO</translation>
    </message>
    <message>
        <source>TOTAL WEIGHT</source>
        <translation>PESO TOTAL</translation>
    </message>
    <message>
        <source>VESSEL</source>
        <translation>BARCO</translation>
    </message>
    <message>
        <source>SPECIE</source>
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
        <source>Credit: %1 short</source>
        <translation>Crédito: faltam %1</translation>
    </message>
</context>
<context>
    <name>TfrmLogin</name>
    <message>
        <source>LOGIN</source>
        <translation>LIGAR</translation>
    </message>
    <message>
        <source>LOGIN ID</source>
        <translation>UTILIZADOR</translation>
    </message>
    <message>
        <source>PASSWORD</source>
        <translation>PALAVRA CHAVE</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>LINGUAGEM</translation>
    </message>
    <message>
        <source>ENGLISH</source>
        <translation>INGLÊS</translation>
    </message>
    <message>
        <source>PORTUGUESE</source>
        <translation>PORTUGUÊS</translation>
    </message>
    <message>
        <source>SERVER IP</source>
        <translation>IP DO SERVIDOR</translation>
    </message>
    <message>
        <source>CONNECTION</source>
        <translation>LIGAÇÃO</translation>
    </message>
    <message>
        <source>CONNECT</source>
        <translation>LIGAR</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>FECHAR</translation>
    </message>
    <message>
        <source>@title</source>
        <translation>Quaydesk compra à distância - </translation>
    </message>
    <message>
        <source>DUTCH</source>
        <translation>NEERLANDÊS</translation>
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
        <translation>CONFIGURAÇÃO DE QUANTIDADES</translation>
    </message>
    <message>
        <source>KEY</source>
        <translation>TECLA</translation>
    </message>
    <message>
        <source># BOXES BOUGHT</source>
        <translation>N° CAIXAS A COMPRAR</translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation>MANUAL</translation>
    </message>
    <message>
        <source>ENTIRE LOT</source>
        <translation>TODAS AS CAIXAS</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>GRAVAR</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCELAR</translation>
    </message>
    <message>
        <source>DAILY AUTO-BUY BUDGET</source>
        <translation>ORÇAMENTO DIÁRIO DE COMPRA AUTOMÁTICA</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NENHUM</translation>
    </message>
    <message>
        <source>THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE</source>
        <translation>O ORÇAMENTO É UM VALOR, P. EX. 800.00, OU VAZIO PARA NENHUM</translation>
    </message>
    <message>
        <source>TEAM DATABASE</source>
        <translation>BASE DE DADOS DA EQUIPA</translation>
    </message>
    <message>
        <source>NONE: THIS DESK WORKS ALONE</source>
        <translation>NENHUMA: ESTE POSTO TRABALHA SOZINHO</translation>
    </message>
    <message>
        <source>THE TEAM DATABASE IS REFUSED: %1</source>
        <translation>A BASE DE DADOS DA EQUIPA FOI RECUSADA: %1</translation>
    </message>
    <message>
        <source>CLOCKS ON SCREEN</source>
        <translation>RELÓGIOS NO ECRÃ</translation>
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
        <translation>LINGUAGEM</translation>
    </message>
</context>
<context>
    <name>TPurchaseSaveStatus</name>
    <message>
        <source>@PurchasesNotSaved</source>
        <translation> COMPRA NÃO GUARDADA: %1. A tentar de novo; ao sair vai para %2</translation>
    </message>
    <message>
        <source>@ErrnoDiskFull</source>
        <translation>o disco está cheio</translation>
    </message>
    <message>
        <source>@ErrnoNoPermission</source>
        <translation>sem permissão para escrever o ficheiro</translation>
    </message>
    <message>
        <source>@ErrnoReadOnly</source>
        <translation>o disco só permite leitura</translation>
    </message>
    <message>
        <source>@ErrnoDiskError</source>
        <translation>o disco deu um erro de leitura ou escrita</translation>
    </message>
    <message>
        <source>@ErrnoNotFound</source>
        <translation>a pasta do ficheiro não existe</translation>
    </message>
</context>
<context>
    <name>TNoticeLine</name>
    <message>
        <source>@PurchaseCutSetAside</source>
        <translation>O ficheiro de compras terminava numa linha cortada durante a escrita: não contém uma compra inteira. Foi movida, sem alterações, para %1. As suas compras continuam a ser guardadas.</translation>
    </message>
</context>
<context>
    <name>TTeamStatus</name>
    <message>
        <source>@TeamOutboxFailed</source>
        <translation>Equipa: a caixa de saída não pode ser escrita; as compras estão guardadas só neste posto.</translation>
    </message>
    <message>
        <source>@TeamOffline %1</source>
        <translation>Equipa desligada - %1 por enviar</translation>
    </message>
    <message>
        <source>@TeamSending %1</source>
        <translation>Equipa ligada - %1 por enviar</translation>
    </message>
    <message>
        <source>@TeamConnected</source>
        <translation>Equipa ligada</translation>
    </message>
</context>
</TS>
