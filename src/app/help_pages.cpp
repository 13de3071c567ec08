/*
 * Holds the help texts as lists of paragraphs and builds each page by joining a run of them under
 * a title. Three pages draw on the overview list, so an edit to one of its paragraphs shows on
 * each page that includes it, while the export page has a list of its own. The runs are chosen by
 * position, which makes the order and number of the overview paragraphs part of the logic and not
 * just of the text.
 */
#include "app/help_pages.h"

// Paragraphs 1 and 18 to 21 appear on the overview page alone; the others are shared with the card
// or expiry page. A paragraph inserted before the end of a shared run shifts what follows: a new
// one between 5 and 6 would need mid(1, 13) in cardsPage and mid(14, 4) in expiryPage. One added
// after 17 needs no change there.
const QStringList& overviewParagraphs()
{
    // Built on the first call and kept for later ones. The compiler joins the pieces of a literal
    // with nothing between them, so the space between two words must stand inside a piece; the
    // commas after the closing brackets are what separate the paragraphs.
    static const QStringList paragraphs = {
        // 1
        QStringLiteral(
            "Ostrivel è un software studiato per commercianti, associazioni, professionisti e "
            "per chiunque gestisca un magazzino di merce deperibile: generi alimentari, bevande, "
            "prodotti chimici, cosmetici e medicinali. Il programma tiene sotto controllo le "
            "date di scadenza dei prodotti e la merce in via di esaurimento, ed è adatto anche "
            "alla merce non deperibile che deve essere resa al fornitore entro una certa data. "
            "Ogni scheda conserva i recapiti della ditta fornitrice e, con un solo clic, è "
            "possibile elencare i prodotti che scadono oggi, entro una settimana o entro un "
            "mese, anche limitatamente a una sola categoria merceologica."),
        // 2
        QStringLiteral(
            "L'app Magazzino Prodotti serve a gestire la catalogazione della merce: per ogni "
            "prodotto si compila una scheda con codice articolo, costo unitario, nome del "
            "prodotto, giacenza, avviso di pezzi rimasti, aspetto esteriore del bene, categoria "
            "merceologica, caratteristiche, collocazione in magazzino, ditta fornitrice, agente "
            "e relativo recapito telefonico, documento di acquisto, modalità di pagamento, data "
            "di scadenza, note, prezzo di vendita e stato del pagamento, oltre alla foto del "
            "prodotto e ai documenti allegati."),
        // 3
        QStringLiteral(
            "Per inserire la scheda di un prodotto nell'archivio del magazzino è sufficiente "
            "premere il pulsante Nuovo, compilare i campi, abbinare se lo si desidera una foto "
            "del prodotto e premere Salva. Si tenga presente che i campi riguardanti il codice "
            "articolo, il costo unitario, il nome del prodotto, la categoria merceologica e la "
            "data di scadenza sono a compilazione obbligatoria. Per aggiornare una scheda già "
            "presente in archivio basta richiamarla con la funzione di ricerca oppure scorrendo "
            "l'archivio con le frecce, apportare le modifiche e premere di nuovo Salva."),
        // 4
        QStringLiteral(
            "Per allegare una foto del prodotto ripresa con la webcam si preme il pulsante "
            "Acquisisci foto, poi Accendi webcam; quando il prodotto è inquadrato si preme "
            "Cattura foto e quindi Importa foto in scheda. Al termine si preme Salva per "
            "registrare la foto insieme alla scheda."),
        // 5
        QStringLiteral(
            "La foto abbinata alla scheda viene ridotta in scala automaticamente per adeguarsi "
            "alle dimensioni del riquadro di anteprima. Facendo clic sull'icona della lente la "
            "foto viene mostrata a tutto schermo. La foto può essere salvata su disco, ritoccata "
            "con un qualsiasi programma di grafica e ricaricata con il pulsante Carica foto; in "
            "alternativa si può scattare la foto con una fotocamera e caricarla come file in "
            "formato JPEG."),
        // 6
        QStringLiteral(
            "Il campo \"Giacenza\" indica quanti pezzi del prodotto sono presenti in magazzino. "
            "Tale valore può essere aggiornato in qualsiasi momento attraverso i pulsanti del "
            "segno più e del segno meno che permettono di aggiungere o sottrarre un certo "
            "quantitativo di merce."),
        // 7
        QStringLiteral(
            "Il campo \"Avviso n. pezzi rimasti\" permette di essere avvisati quando la giacenza "
            "di un articolo in magazzino diventa inferiore al valore minimo indicato. Il "
            "pulsante Sottoscorta elenca tutta la merce in via di esaurimento."),
        // 8
        QStringLiteral(
            "Il campo \"Note\" accoglie qualsiasi annotazione sul prodotto ed è molto utile per "
            "ritrovare una scheda con la funzione di ricerca: per esempio il lotto di "
            "produzione, le condizioni di conservazione, il numero di un ordine o un promemoria "
            "per il fornitore."),
        // 9
        QStringLiteral(
            "Le ricerche funzionano anche con chiave parziale, ossia indicando una o più parole "
            "consecutive contenute in un qualsiasi campo. È possibile cercare su uno o più campi "
            "contemporaneamente e stampare l'elenco dei risultati."),
        // 10
        QStringLiteral(
            "L'utente del software ha la possibilità di allegare a ogni scheda fino a tre file "
            "di qualsiasi tipo, come documenti, fogli di calcolo, immagini o certificati, "
            "ciascuno accompagnato da una breve descrizione. Ogni allegato si apre in qualsiasi "
            "momento con il relativo pulsante Apri."),
        // 11
        QStringLiteral(
            "Il pulsante Duplica serve a registrare più velocemente un nuovo prodotto simile a "
            "uno già presente in archivio: si richiama la scheda di partenza, si preme Duplica, "
            "si modificano i campi che cambiano e si preme Salva per inserire la nuova scheda."),
        // 12
        QStringLiteral(
            "La casella Pagato va spuntata quando l'acquisto della merce è stato saldato. Il "
            "pulsante Da saldare elenca tutti gli acquisti non ancora pagati."),
        // 13
        QStringLiteral(
            "La scheda di ciascun prodotto può essere visualizzata in anteprima o stampata su "
            "foglio A4 con o senza foto. Il pulsante Esporta archivio scrive tutte le schede in "
            "un foglio di lavoro in formato XLS, leggibile con Open Office, Libre Office o "
            "Microsoft Office."),
        // 14
        QStringLiteral(
            "L'app Scadenze Imminenti consente di monitorare la scadenza della merce in "
            "magazzino, elencando i prodotti che scadono oggi, entro una settimana o entro un "
            "mese."),
        // 15
        QStringLiteral(
            "Per visualizzare l'elenco dei prodotti in scadenza o scaduti si scrive la categoria "
            "merceologica di interesse nel campo di testo e si preme uno dei tre pulsanti "
            "arancioni: scadenza oggi, entro 7 giorni o entro 30 giorni."),
        // 16
        QStringLiteral(
            "Il riepilogo che appare visualizza i prodotti già scaduti e quelli che scadono nel "
            "periodo scelto, per la categoria indicata. Per riepilogare tutti i prodotti in "
            "scadenza o scaduti a prescindere dalla categoria merceologica di appartenenza, è "
            "sufficiente premere il pulsante di interesse lasciando in bianco il campo di testo "
            "utilizzato come filtro di ricerca."),
        // 17
        QStringLiteral(
            "Dopo aver sostituito la merce scaduta con un nuovo carico, basta richiamare la "
            "scheda del prodotto, sovrascrivere la data di scadenza con quella della nuova "
            "fornitura e premere Salva."),
        // 18
        QStringLiteral(
            "Il software può essere utilizzato anche in una rete locale: collocando la cartella "
            "del programma in una cartella condivisa, gli archivi possono essere consultati e "
            "aggiornati da più postazioni di lavoro."),
        // 19
        QStringLiteral(
            "Ostrivel funziona anche su chiavetta USB. A tal fine, basta copiare la cartella del "
            "programma su pen-drive e fare doppio clic sull'icona dell'applicazione per "
            "eseguirla. Copiare la cartella del programma è anche il modo più rapido per fare "
            "una copia di sicurezza di tutti gli archivi."),
        // 20
        QStringLiteral(
            "L'accesso al software è protetto da una password aggiornabile dall'utente che può "
            "essere cambiata tutte le volte che si desidera. Per il primo accesso al programma, "
            "bisogna utilizzare la parola chiave \"girasolebianco\" (scritta senza le "
            "virgolette)."),
        // 21
        QStringLiteral(
            "Ostrivel è quindi il software ideale per chi desidera tenere sotto controllo il "
            "proprio magazzino in modo semplice e immediato, senza alcuna preparazione "
            "tecnica."),
    };
    // The reference stays valid until the program ends its static objects, and const keeps a
    // caller from changing text that several pages share.
    return paragraphs;
}

// Kept apart from the overview list, whose paragraph 13 covers the export in a single sentence.
// The page takes this list whole, so a paragraph can be added or moved here without adjusting an
// index.
const QStringList& exportParagraphs()
{
    // Created once, on first use, like the overview list.
    static const QStringList paragraphs = {
        QStringLiteral("Il pulsante Esporta archivio consente di esportare le schede del magazzino "
                       "prodotti in un foglio di lavoro di Microsoft Excel, leggibile da qualsiasi "
                       "software in grado di gestire i file in formato XLS."),
        QStringLiteral(
            "Dopo aver aperto la finestra contenente la griglia dei dati, basta fare clic "
            "sull'icona di Excel. Questa operazione crea in tempo reale un file in formato XLS "
            "contenente le schede in archivio, che potrà essere aperto immediatamente "
            "rispondendo affermativamente al messaggio di domanda che appare."),
        QStringLiteral("A questo punto è sufficiente salvare il file sul proprio disco fisso "
                       "assegnandogli un nome qualsiasi."),
    };
    return paragraphs;
}

// Puts the separator between paragraphs and nowhere else: three paragraphs get two separators, a
// single one comes back unchanged, and an empty list gives an empty text.
QString joinParagraphs(const QStringList& paragraphs)
{
    // The first line end closes the paragraph and the second makes the empty line. A paragraph
    // that itself ended in a line break would widen the gap, so the lists hold none.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// Takes the list without limits, so its 21 paragraphs are joined by 20 separators, and a paragraph
// added to the list appears here with no further change.
HelpPage overviewPage()
{
    // HelpPage is filled by position, title first. Both members are QString, so swapping them
    // would still compile.
    return {QStringLiteral("Uno sguardo a Ostrivel"), joinParagraphs(overviewParagraphs())};
}

// Cuts its text from the overview list, from the paragraph that introduces this app to the one on
// printing and exporting.
HelpPage cardsPage()
{
    // The arguments of mid are a start index and a count, not an end. Starting at index 1 with 12
    // items takes indexes 1 to 12, which are paragraphs 2 to 13; paragraph 1, the general
    // introduction, is left out.
    return {QStringLiteral("App Magazzino Prodotti"),
            joinParagraphs(overviewParagraphs().mid(1, 12))};
}

// Continues in the overview list right where the card page stops, so the two runs neither overlap
// nor leave a gap.
HelpPage expiryPage()
{
    // Index 13 is paragraph 14, and 4 items reach index 16, paragraph 17. If the list became too
    // short, mid would return fewer items without any error, so a wrong range shows only in the
    // page's text.
    return {QStringLiteral("App Scadenze Imminenti"),
            joinParagraphs(overviewParagraphs().mid(13, 4))};
}

// The one page that takes nothing from the overview list, so renumbering that list does not affect
// it.
HelpPage exportPage()
{
    // All three export paragraphs are joined, with two separators.
    return {QStringLiteral("Esportazione magazzino prodotti in Excel"),
            joinParagraphs(exportParagraphs())};
}
