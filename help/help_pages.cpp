// The six pages of instructions, sixteen rows of exactly 80 code page 437
// bytes each, so that every page covers rows 38 to 53 whole and leaves
// nothing of the one before. Accented letters are written as their byte
// escapes (\x8A is the e with grave accent, \x82 the e with acute accent,
// \x85 a grave, \x8D i grave, \x95 o grave, \xF8 the degree sign).
//
// Where a line begins with the original's own words, or is the original's
// line whole, those bytes stand as it had them, slips included; only the
// words around them are ours.
#include "help/help_pages.h"

#include <string_view>

#include "console/maker_address.h"

namespace nus {

// Holds the instruction text as a fixed three-level table, page by row by byte, and has the
// compiler check its shape and its closing row. The extra byte in each row is for the literal's
// terminating NUL: a literal too long for it does not compile, and one too short is caught by the
// check below the table. Count bytes, not source columns, when editing: an escape such as \x95
// takes four columns but fills one byte. A hex escape also swallows any hex digits after it, which
// is why page 1 splits "\xAE" from "cos": unsplit, the c would join the escape. Page 2 cites pages
// 3 to 5 by position, so reordering pages means rewording it.
constexpr char HELP_PAGES[HELP_PAGE_COUNT][HELP_PAGE_LINES][HELP_LINE_WIDTH + 1] = {
    // Page 1: the legal notes.
    {
        "                                                                                ",
        "   NOTE LEGALI                                                                  ",
        "   Copyright (c) 2026 The NUSTELIGON developers. Licenza MIT (traduzione non    ",
        "   ufficiale: fa fede il testo inglese). Chi ottiene una copia del programma    ",
        "   pu\x95, senza costi n\x82 limiti, usarlo, copiarlo, modificarlo, unirlo ad altri,  ",
        "   pubblicarlo, distribuirlo, concederlo in sublicenza e venderlo, e permettere ",
        "   lo stesso a chi lo riceve da lui, purch\x82 l'avviso di copyright e questo      ",
        "   avviso siano riportati in tutte le copie o parti sostanziali. Il programma \x8A ",
        "   fornito \xAE" "cos\x8D com'\x8A\xAF, senza garanzie di alcun tipo, esplicite o implicite,   ",
        "   incluse quelle di commerciabilit\x85, di idoneit\x85 a uno scopo particolare e di  ",
        "   non violazione di diritti altrui. In nessun caso gli autori o i titolari del ",
        "   copyright sono responsabili, a qualsiasi titolo, di pretese, danni o altro   ",
        "   derivanti dal programma, dal suo uso o da altri rapporti con esso.           ",
        "                                                                                ",
        "                                       PREMERE 'I' PER LEGGERE LE ISTRUZIONI    ",
        "                                                                                ",
    },
    // Page 2: what the program is for.
    {
        "                                                                                ",
        "   A COSA SERVE IL PROGRAMMA?                                                   ",
        "   Questo programma consente di calcolare con rapidit\x85 e precisione incassi     ",
        "   e pagamenti nella doppia valuta, Lire ed Euro. Si rivolge a tutti            ",
        "   i negozianti che debbano accettare dai clienti pagamenti fatti               ",
        "   parte in Euro e parte in Lire, e restituire il resto in                      ",
        "   una delle due valute o in entrambe. Il calcolo del cambio \x8A completa-        ",
        "   mente automatico e applica il tasso fisso stabilito per legge: si corre      ",
        "   cos\x8D un basso rischio di errore durante tutto il periodo                     ",
        "   transitorio dal 1\xF8 gennaio al 28 febbraio 2002. Il programma si usa          ",
        "   nel modo seguente:  A. INSERIMENTO DEL PREZZO IN EURO O LIRE.........pag. 3  ",
        "                       B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE.......pag. 4  ",
        "                       C CALCOLO DEL RESTO IN EURO E/O LIRE.............pag. 5  ",
        "                                                                                ",
        "                                       PREMERE 'I' PER PROSEGUIRE               ",
        "                                                                                ",
    },
    // Page 3: entering the price.
    {
        "                                                                                ",
        "   A. INSERIMENTO DEL PREZZO IN EURO O LIRE                                     ",
        "   Premuto un tasto qualsiasi, la presentazione termina e compare il foglio di  ",
        "   lavoro. Per inserire il prezzo usate la riga 'A', la prima riga di cam-      ",
        "   pi un alto: scrivete l'importo nel campo di                                  ",
        "   sinistra se il prezzo \x8A in Euro (12,50 si scrive 1250), in quello di         ",
        "   destra se per un qualsiasi motivo \x8A espresso in Lire. Appena scritto in      ",
        "   uno dei due campi, l'importo compare gi\x85 convertito nell'altro.              ",
        "   Il campo attivo, in cui scrivete, \x8A rosso; verdi sono quelli modificabili    ",
        "   ma non attivi. In azzurro, infine, si indi-                                  ",
        "   cano i totali, calcolati dal programma e non modificabili.                   ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                                       PREMERE 'I' PER PROSEGUIRE               ",
        "                                                                                ",
    },
    // Page 4: ways of paying.
    {
        "                                                                                ",
        "   B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE                                   ",
        "   Posizionatevi sul campo 'B1' con la freccia in basso e inserite le somme     ",
        "   date dal cliente: la prima parte potete scriverla, senza fare alcun conteg-  ",
        "   gio, sia in Lire sia in Euro. In 'B2' compare il saldo: si pu\x95 pagare esat-  ",
        "   tamente con i contanti o con una somma diversa; in questo ca-                ",
        "   so indicate in 'B2' la somma ricevuta, e il resto                            ",
        "   da dare al vostro cliente compare alla riga 'Resto', in Euro e in Lire.      ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                                       PREMERE 'I' PER PROSEGUIRE               ",
        "                                                                                ",
    },
    // Page 5: working out the change.
    {
        "                                                                                ",
        "   C. CALCOLO DEL RESTO IN EURO E/O LIRE                                        ",
        "   Il calcolo del resto \x8A immediato. Alla riga 'C1' occorre                     ",
        "   solo indicare la moneta in cui si d\x85 il resto, nel campo Euro o Lire, e la   ",
        "   somma data come resto (per esempio le sole banconote o le sole mo-           ",
        "   nete) ed il programma fa i conti. In 'C2' compare quanto resta da dare, in   ",
        "   Lire o in Euro. Si ricorda che per legge il resto va dato in                 ",
        "   Euro gi\x85 nel periodo transitorio, salvo impossibilit\x85, e che \x8A prevista una  ",
        "   sanzione per chi d\x85 il resto in Lire senza giustificato motivo.              ",
        "                                                                                ",
        "   Seguono le note tecniche su tasti funzione, caratteristiche tecniche e sui   ",
        "   problemi eventuali di funzionamento.                                         ",
        "                                                                                ",
        "                                                                                ",
        "                                       PREMERE 'I' PER PROSEGUIRE               ",
        "                                                                                ",
    },
    // Page 6: technical notes. Its row 46 keeps the original's "n\x8A" (e
    // grave) where Italian writes "n\x82"; it is the one slip of its kind the
    // pages still show.
    {
        "                                                                                ",
        "   TASTI FUNZIONE                                                               ",
        "   Per cancellare il calcolo e ricominciare premete 'R'; per uscire dal         ",
        "   programma premete 'ESC'. Per azzerare il campo attivo premete                ",
        "   il tasto 'C'. Il tasto 'Backspace' cancella l'ultima cifra scritta nel       ",
        "   campo corrente.                                                              ",
        "   CARATTERISTICHE TECNICHE                                                     ",
        "   Il programma \x8A stato creato per MS-DOS e non ha bisogno di installazione,    ",
        "   n\x8A di particolari requisiti: basta avviarlo. Va detto, per\x95, che             ",
        "   le animazioni della presentazione rendono al massi-                          ",
        "   mo su un PC Pentium o superiore.                                             ",
        "   PROBLEMI DI FUNZIONAMENTO                                                    ",
        "   Non vi sono particolari problemi. Il primo avvio sotto Windows potrebbe pre- ",
        "   sentare una schermata blu. Non preoccupatevi: nel frattempo                  ",
        "   \x8A creato un file '.pif' per il corretto funzionamento del programma MS-DOS.  ",
        "                                                   nusteligon.example/download  ",
    },
};

namespace {

// A shorter literal would be padded with NULs without a word from the
// compiler; every line must be 80 real characters.
constexpr bool EveryLineIsFull() {
  // The references keep each page and row as arrays; taken by value a page would decay to a
  // pointer, which a range-for cannot walk. The innermost loop stops before index HELP_LINE_WIDTH,
  // since the NUL there is the literal's own terminator and belongs in a good row. A row typed one
  // character short, with 79 bytes, has its first padding NUL at index 79, still inside the loop,
  // and gives false. A row or a whole page left out of the table is zero-filled as well, so it
  // fails at its index 0.
  for (const auto& page : HELP_PAGES)
    for (const auto& line : page)
      for (int i = 0; i < HELP_LINE_WIDTH; ++i)
        if (line[i] == '\0') return false;
  // Reached only when no row holds a NUL within its width: with six pages of sixteen rows of 80
  // bytes, that is 7680 bytes looked at. Blanks count as real characters, so an empty-looking row
  // must be written out as 80 spaces and not as "". Nothing here judges the wording, the accents
  // or the alignment; a wrong escape or a shifted column passes as long as the row is full.
  return true;
}
// Runs the check while compiling, which needs both the table and the function to stay constexpr,
// and costs the running program nothing. The failure does not say which row is short: look first
// at the rows edited last, and at those with accented letters, where the closing quotes do not
// line up with their neighbours'. Each escape pushes the quote three columns to the right, so a
// row with two of them is full when it spans 86 source columns between its quotes.
static_assert(EveryLineIsFull());

// The last page's last row spells the download address out; it must stay the
// one the footer shows.
constexpr int ADDRESS_COLUMN = 52;
// ADDRESS_COLUMN counts from 1 and substr from 0, hence the minus one: column 52 is offset 51, so
// the row is 51 blanks, the 27 characters of the address and 2 blanks, 80 in all. The view is
// built from a plain pointer and ends at the row's first NUL. Should the address change length,
// the row's trailing blanks must change with it to keep the row full; one longer than the 29 bytes
// left from that column would be cut by substr and compare unequal. Only the address's own length
// is compared, so text placed right after it goes unnoticed. The row is found as the last of the
// last page: a page added at the end would have to carry the address instead.
static_assert(std::string_view(HELP_PAGES[HELP_PAGE_COUNT - 1][HELP_PAGE_LINES - 1])
                  .substr(ADDRESS_COLUMN - 1, MAKER_DOWNLOAD_ADDRESS.size()) ==
              MAKER_DOWNLOAD_ADDRESS);

}  // namespace

}  // namespace nus
