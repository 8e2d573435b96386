<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>WatchRulesAccessible</name>
    <message>
        <source>Empty: any</source>
        <translation>Vazio: qualquer</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regras</translation>
    </message>
    <message>
        <source>The buyer's watch rules, then the firm's orders; a rule chosen can be changed below</source>
        <translation>As regras de vigia do comprador, depois as encomendas da firma; a regra escolhida pode ser alterada em baixo</translation>
    </message>
    <message>
        <source>The rule's own name</source>
        <translation>O nome próprio da regra</translation>
    </message>
    <message>
        <source>The price per kilogram at or below which a lot is announced or bought</source>
        <translation>O preço por quilo a que, ou abaixo do qual, um lote é anunciado ou comprado</translation>
    </message>
    <message>
        <source>The sub-buyer an automatic buy is made for</source>
        <translation>O subcomprador para quem se faz a compra automática</translation>
    </message>
    <message>
        <source>What the order counts: boxes, kilograms or whole lots; none only watches</source>
        <translation>O que a ordem conta: caixas, quilos ou lotes inteiros; nenhum só vigia</translation>
    </message>
    <message>
        <source>How much the order buys in all</source>
        <translation>Quanto a ordem compra ao todo</translation>
    </message>
    <message>
        <source>How much of one lot an automatic buy takes</source>
        <translation>Quanto de um lote leva uma compra automática</translation>
    </message>
    <message>
        <source>Boxes per lot</source>
        <translation>Caixas por lote</translation>
    </message>
    <message>
        <source>At most this many boxes of one lot</source>
        <translation>No máximo este número de caixas de um lote</translation>
    </message>
    <message>
        <source>How long the order lasts</source>
        <translation>Quanto tempo dura a ordem</translation>
    </message>
    <message>
        <source>Last day</source>
        <translation>Último dia</translation>
    </message>
    <message>
        <source>The last day of the order</source>
        <translation>O último dia da ordem</translation>
    </message>
    <message>
        <source>The most the order may spend</source>
        <translation>O máximo que a ordem pode gastar</translation>
    </message>
    <message>
        <source>The rule watches the lots that come</source>
        <translation>A regra vigia os lotes que vêm</translation>
    </message>
    <message>
        <source>The program buys by itself at the limit, once the buyer agreed</source>
        <translation>O programa compra sozinho no limite, depois de o comprador concordar</translation>
    </message>
    <message>
        <source>An order in kilograms may end a little above its total</source>
        <translation>Uma ordem em quilos pode acabar um pouco acima do total</translation>
    </message>
    <message>
        <source>Automatic buys today</source>
        <translation>Compras automáticas de hoje</translation>
    </message>
    <message>
        <source>What the chosen rule's order bought by itself today</source>
        <translation>O que a ordem da regra escolhida comprou sozinha hoje</translation>
    </message>
    <message>
        <source>Starts a new rule</source>
        <translation>Começa uma regra nova</translation>
    </message>
    <message>
        <source>Keeps the rule as it stands</source>
        <translation>Guarda a regra como está</translation>
    </message>
    <message>
        <source>Switches the chosen rule on or off</source>
        <translation>Liga ou desliga a regra escolhida</translation>
    </message>
    <message>
        <source>Deletes the chosen rule</source>
        <translation>Apaga a regra escolhida</translation>
    </message>
    <message>
        <source>Closes the window</source>
        <translation>Fecha a janela</translation>
    </message>
    <message>
        <source>Opens the watch rules: the lots to watch and what to buy by itself</source>
        <translation>Abre as regras de vigia: os lotes a vigiar e o que comprar sozinho</translation>
    </message>
</context>
<context>
    <name>AutoBuyAccessible</name>
    <message>
        <source>Arms or disarms every auto-buy rule at once; Esc disarms them anywhere</source>
        <translation>Arma ou desarma todas as regras de compra automática; Esc desarma-as em qualquer lado</translation>
    </message>
    <message>
        <source>Switches auto-buy on: the program may buy by itself at the limits</source>
        <translation>Liga a compra automática: o programa pode comprar sozinho nos limites</translation>
    </message>
    <message>
        <source>Leaves auto-buy off</source>
        <translation>Deixa a compra automática desligada</translation>
    </message>
</context>
<context>
    <name>AutoBuy</name>
    <message>
        <source>Auto-buy</source>
        <translation>Compra automática</translation>
    </message>
    <message>
        <source>Yes, buy for me</source>
        <translation>Sim, comprar por mim</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, at most what remains of its order. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>A compra automática gasta o seu dinheiro. Com a compra automática ligada, o programa compra sozinho, sem premir uma tecla, ao primeiro preço igual ou abaixo do limite de uma regra, no máximo o que falta da encomenda. Esc pára todas as compras automáticas de uma vez.

Ligar a compra automática?</translation>
    </message>
    <message>
        <source>AUTO-BUY ARMED: %1 rule(s) buy by themselves</source>
        <translation>COMPRA AUTOMÁTICA ARMADA: %1 regra(s) compram sozinhas</translation>
    </message>
    <message>
        <source>Auto-buy disarmed (%1 rule(s))</source>
        <translation>Compra automática desarmada (%1 regra(s))</translation>
    </message>
    <message>
        <source>No auto-buy rules</source>
        <translation>Sem regras de compra automática</translation>
    </message>
    <message>
        <source>Disarm (Esc)</source>
        <translation>Desarmar (Esc)</translation>
    </message>
    <message>
        <source>Arm</source>
        <translation>Armar</translation>
    </message>
</context>
<context>
    <name>WatchAlert</name>
    <message>
        <source>clock %1</source>
        <translation>relógio %1</translation>
    </message>
    <message>
        <source>limit %1</source>
        <translation>limite %1</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>A seguir: %1</translation>
    </message>
    <message>
        <source>no sub-buyer chosen</source>
        <translation>nenhum subcomprador escolhido</translation>
    </message>
    <message>
        <source>another clock is running</source>
        <translation>outro relógio está a correr</translation>
    </message>
    <message>
        <source>the lot changed</source>
        <translation>o lote mudou</translation>
    </message>
    <message>
        <source>not logged in</source>
        <translation>sem sessão iniciada</translation>
    </message>
    <message>
        <source>not possible now</source>
        <translation>não é possível agora</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; did not buy: %2</source>
        <translation>Compra automática &quot;%1&quot; não comprou: %2</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1). No rule watches and nothing is bought automatically.</source>
        <translation>Não foi possível ler as suas regras de vigia (%1). Nenhuma regra vigia e nada é comprado automaticamente.</translation>
    </message>
    <message>
        <source>Your watch rules could not be read (%1) and were kept aside as %2. No rule watches and nothing is bought automatically.</source>
        <translation>Não foi possível ler as suas regras de vigia (%1); foram guardadas à parte como %2. Nenhuma regra vigia e nada é comprado automaticamente.</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>o ficheiro não pode ser lido</translation>
    </message>
    <message>
        <source>the file holds binary data</source>
        <translation>o ficheiro contém dados binários</translation>
    </message>
    <message>
        <source>the number of rules (Rules= under [WATCH]) is missing</source>
        <translation>falta o número de regras (Rules= em [WATCH])</translation>
    </message>
    <message>
        <source>the file holds %1 rules; at most %2 are read</source>
        <translation>o ficheiro tem %1 regras; no máximo são lidas %2</translation>
    </message>
    <message>
        <source>rule [%1] is missing</source>
        <translation>falta a regra [%1]</translation>
    </message>
    <message>
        <source>the limit &quot;%2&quot; of rule [%1] is no price</source>
        <translation>o limite &quot;%2&quot; da regra [%1] não é um preço</translation>
    </message>
    <message>
        <source>the amount of rule [%1] is neither a number of boxes nor ALL</source>
        <translation>a quantidade da regra [%1] não é um número de caixas nem ALL</translation>
    </message>
    <message>
        <source>the sub-buyer of rule [%1] is no number</source>
        <translation>o subcomprador da regra [%1] não é um número</translation>
    </message>
    <message>
        <source>AutoBuy= or Active= of rule [%1] is not 0 or 1</source>
        <translation>AutoBuy= ou Active= da regra [%1] não é 0 nem 1</translation>
    </message>
    <message>
        <source>Watch lots like this</source>
        <translation>Vigiar lotes como este</translation>
    </message>
    <message>
        <source>the whole lot</source>
        <translation>o lote inteiro</translation>
    </message>
    <message>
        <source>%1 box(es)</source>
        <translation>%1 caixa(s)</translation>
    </message>
    <message>
        <source>Auto-buy &quot;%1&quot; bought %2 at %3 on clock %4</source>
        <translation>Compra automática &quot;%1&quot; comprou %2 a %3 no relógio %4</translation>
    </message>
    <message>
        <source>order filled</source>
        <translation>encomenda cheia</translation>
    </message>
    <message>
        <source>order overfilled by %1</source>
        <translation>encomenda excedida em %1</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot(s)</source>
        <translation>%1 lote(s)</translation>
    </message>
    <message>
        <source>%1 bx</source>
        <translation>%1 cx</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>faltam %1</translation>
    </message>
    <message>
        <source>AUTO: no buyer</source>
        <translation>AUTO: sem comprador</translation>
    </message>
    <message>
        <source>AUTO: order filled</source>
        <translation>AUTO: encomenda cheia</translation>
    </message>
    <message>
        <source>AUTO: order ended</source>
        <translation>AUTO: encomenda terminada</translation>
    </message>
    <message>
        <source>AUTO: lot already bought</source>
        <translation>AUTO: lote já comprado</translation>
    </message>
    <message>
        <source>AUTO: lot larger than the order</source>
        <translation>AUTO: lote maior que o resto</translation>
    </message>
    <message>
        <source>AUTO: lot weight unknown</source>
        <translation>AUTO: peso desconhecido</translation>
    </message>
    <message>
        <source>AUTO: waiting for the credit</source>
        <translation>AUTO: à espera do crédito</translation>
    </message>
    <message>
        <source>AUTO: no credit</source>
        <translation>AUTO: sem crédito</translation>
    </message>
    <message>
        <source>AUTO: budget spent</source>
        <translation>AUTO: orçamento esgotado</translation>
    </message>
    <message>
        <source>AUTO: daily budget spent</source>
        <translation>AUTO: sem orçamento diário</translation>
    </message>
    <message>
        <source>AUTO: purchases unreadable</source>
        <translation>AUTO: compras ilegíveis</translation>
    </message>
    <message>
        <source>AUTO: not logged in</source>
        <translation>AUTO: sem sessão</translation>
    </message>
    <message>
        <source>no credit reported yet</source>
        <translation>crédito ainda não comunicado</translation>
    </message>
    <message>
        <source>no credit</source>
        <translation>sem crédito</translation>
    </message>
    <message>
        <source>the rule's budget is spent</source>
        <translation>o orçamento da regra está esgotado</translation>
    </message>
    <message>
        <source>the daily auto-buy budget is spent</source>
        <translation>o orçamento diário da compra automática está esgotado</translation>
    </message>
    <message>
        <source>the whole lot is more than the order's rest</source>
        <translation>o lote inteiro é mais do que o resto da encomenda</translation>
    </message>
    <message>
        <source>the lot's weight is unknown</source>
        <translation>o peso do lote é desconhecido</translation>
    </message>
    <message>
        <source>clock %1 taken for the buy, clock %2 comes back</source>
        <translation>relógio %1 usado para a compra, o relógio %2 volta</translation>
    </message>
    <message>
        <source>the order of rule [%1] is no unit and total from 1 to 1000000</source>
        <translation>a encomenda da regra [%1] não tem unidade e total de 1 a 1000000</translation>
    </message>
    <message>
        <source>the period or the last-box switch of rule [%1] cannot be read</source>
        <translation>o período ou a opção da última caixa da regra [%1] não se consegue ler</translation>
    </message>
    <message>
        <source>the budget &quot;%2&quot; of rule [%1] is no amount</source>
        <translation>o orçamento &quot;%2&quot; da regra [%1] não é um valor</translation>
    </message>
</context>
<context>
    <name>WatchRules</name>
    <message>
        <source>Firm: %1</source>
        <translation>Firma: %1</translation>
    </message>
    <message>
        <source>The firm's order, from the team server: only its auto-buy can be switched here, for this login.</source>
        <translation>Encomenda da firma, do servidor da equipa: aqui só se liga ou desliga a compra automática, para este login.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Lig.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Species</source>
        <translation>Espécie</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>Presentation</source>
        <translation>Apresentação</translation>
    </message>
    <message>
        <source>Vessel</source>
        <translation>Embarcação</translation>
    </message>
    <message>
        <source>Auction</source>
        <translation>Lota</translation>
    </message>
    <message>
        <source>Limit/kg</source>
        <translation>Limite/kg</translation>
    </message>
    <message>
        <source>Sub-buyer</source>
        <translation>Subcomprador</translation>
    </message>
    <message>
        <source>Auto-buy</source>
        <translation>Compra auto.</translation>
    </message>
    <message>
        <source>Lots to watch</source>
        <translation>Lotes a vigiar</translation>
    </message>
    <message>
        <source>boxes</source>
        <translation>caixas</translation>
    </message>
    <message>
        <source>whole lot</source>
        <translation>lote inteiro</translation>
    </message>
    <message>
        <source>any</source>
        <translation>qualquer</translation>
    </message>
    <message>
        <source>Rule on</source>
        <translation>Regra ligada</translation>
    </message>
    <message>
        <source>Auto-buy at the limit</source>
        <translation>Comprar automaticamente no limite</translation>
    </message>
    <message>
        <source>Auto-buy spends money: the program buys by itself, without a key press, at the first price at or below the limit. Esc stops every auto-buy.</source>
        <translation>A compra automática gasta dinheiro: o programa compra sozinho, sem premir uma tecla, ao primeiro preço igual ou abaixo do limite. Esc pára todas as compras automáticas.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nova</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>On / off</source>
        <translation>Ligar / desligar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>on</source>
        <translation>sim</translation>
    </message>
    <message>
        <source>off</source>
        <translation>não</translation>
    </message>
    <message>
        <source>Give the rule a name or a species.</source>
        <translation>Dê à regra um nome ou uma espécie.</translation>
    </message>
    <message>
        <source>The limit is no price per kilogram, e.g. 4.20.</source>
        <translation>O limite não é um preço por quilo, p. ex. 4.20.</translation>
    </message>
    <message>
        <source>The sub-buyer is a number, or empty for the frame's.</source>
        <translation>O subcomprador é um número, ou vazio para o do relógio.</translation>
    </message>
    <message>
        <source>Rules not saved: %1</source>
        <translation>Regras não guardadas: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Guardado.</translation>
    </message>
    <message>
        <source>Per lot</source>
        <translation>Por lote</translation>
    </message>
    <message>
        <source>Ordered</source>
        <translation>Encomenda</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Bought</source>
        <translation>Comprado</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Falta</translation>
    </message>
    <message>
        <source>Spent</source>
        <translation>Gasto</translation>
    </message>
    <message>
        <source>Average/kg</source>
        <translation>Média/kg</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Relógio</translation>
    </message>
    <message>
        <source>Lot</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Boxes</source>
        <translation>Caixas</translation>
    </message>
    <message>
        <source>Price/kg</source>
        <translation>Preço/kg</translation>
    </message>
    <message>
        <source>Rules written before orders (%1) now read their amount as that many boxes in all and at most that many per lot, for the day.</source>
        <translation>Regras escritas antes das encomendas (%1) passam a ler a quantidade como esse número de caixas no total e no máximo por lote, para o dia.</translation>
    </message>
    <message>
        <source>Order in</source>
        <translation>Encomendar em</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Budget (empty: none)</source>
        <translation>Orçamento (vazio: nenhum)</translation>
    </message>
    <message>
        <source>no cap</source>
        <translation>sem máximo</translation>
    </message>
    <message>
        <source>at most</source>
        <translation>no máximo</translation>
    </message>
    <message>
        <source> boxes</source>
        <translation> cx</translation>
    </message>
    <message>
        <source>none (only watch)</source>
        <translation>nenhuma (só vigiar)</translation>
    </message>
    <message>
        <source>kilograms</source>
        <translation>quilos</translation>
    </message>
    <message>
        <source>whole lots</source>
        <translation>lotes inteiros</translation>
    </message>
    <message>
        <source>today</source>
        <translation>hoje</translation>
    </message>
    <message>
        <source>until</source>
        <translation>até</translation>
    </message>
    <message>
        <source>The last box may pass the total (kilograms)</source>
        <translation>A última caixa pode passar o total (quilos)</translation>
    </message>
    <message>
        <source>%1 kg</source>
        <translation>%1 kg</translation>
    </message>
    <message>
        <source>%1 lot</source>
        <translation>%1 lote</translation>
    </message>
    <message>
        <source>%1 lots</source>
        <translation>%1 lotes</translation>
    </message>
    <message>
        <source>%1 box</source>
        <translation>%1 cx</translation>
    </message>
    <message>
        <source>%1 boxes</source>
        <translation>%1 cx</translation>
    </message>
    <message>
        <source>ended %1</source>
        <translation>acabou %1</translation>
    </message>
    <message>
        <source>overfilled by %1</source>
        <translation>excedida em %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>até %1</translation>
    </message>
    <message>
        <source>This rule only watches: it has no order.</source>
        <translation>Esta regra só vigia: não tem encomenda.</translation>
    </message>
    <message>
        <source>No automatic buys of this order today.</source>
        <translation>Hoje ainda nenhuma compra automática desta encomenda.</translation>
    </message>
    <message>
        <source>Today's automatic buys of this order:</source>
        <translation>Compras automáticas de hoje desta encomenda:</translation>
    </message>
    <message>
        <source>Give the order a total, e.g. 40.</source>
        <translation>Indique o total da encomenda, p. ex. 40.</translation>
    </message>
    <message>
        <source>The total is a whole number, e.g. 40.</source>
        <translation>O total é um número inteiro, p. ex. 40.</translation>
    </message>
    <message>
        <source>The total must be above 0.</source>
        <translation>O total tem de ser maior que 0.</translation>
    </message>
    <message>
        <source>The total can be at most 1,000,000.</source>
        <translation>O total é no máximo 1.000.000.</translation>
    </message>
    <message>
        <source>That day has passed: an order runs until today or a later day.</source>
        <translation>Esse dia já passou: uma encomenda vai até hoje ou um dia posterior.</translation>
    </message>
    <message>
        <source>The budget is an amount above 0, e.g. 500.00, or empty for none.</source>
        <translation>O orçamento é um valor acima de 0, p. ex. 500.00, ou vazio para nenhum.</translation>
    </message>
    <message>
        <source>Auto-buy needs a limit above 0 and an order.</source>
        <translation>A compra automática precisa de um limite acima de 0 e de uma encomenda.</translation>
    </message>
</context>
</TS>
