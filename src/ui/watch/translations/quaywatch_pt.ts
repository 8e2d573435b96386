<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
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
        <source>Auto-buy spends your money. With auto-buy on, the program buys by itself, without a key press, at the first price at or below a rule's limit, for the rule's amount. Esc stops every auto-buy at once.

Switch auto-buy on?</source>
        <translation>A compra automática gasta o seu dinheiro. Com a compra automática ligada, o programa compra sozinho, sem premir uma tecla, ao primeiro preço igual ou abaixo do limite de uma regra, na quantidade da regra. Esc pára todas as compras automáticas de uma vez.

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
</context>
<context>
    <name>WatchRules</name>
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
        <source>Amount</source>
        <translation>Quantidade</translation>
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
        <source>none</source>
        <translation>nenhuma</translation>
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
        <source>Auto-buy needs a limit above 0 and an amount.</source>
        <translation>A compra automática precisa de um limite acima de 0 e de uma quantidade.</translation>
    </message>
    <message>
        <source>Rules not saved: %1</source>
        <translation>Regras não guardadas: %1</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Guardado.</translation>
    </message>
</context>
</TS>
