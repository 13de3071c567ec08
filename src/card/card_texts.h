#pragma once

#include <QString>

// Texts of the product card window. Every text is defined here once.

// Messages.
inline const QString kMsgArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Worded for a card the archive already holds; the next text is for one that enters it for the
// first time.
inline const QString kMsgSchedaAggiornata =
    QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
inline const QString kMsgSchedaInserita =
    QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
// A new card has no record number yet: recordNumberOf gives 0 for its empty position text. It has
// to be saved once before it can be the source of a copy.
inline const QString kMsgDuplicaNonArchiviata =
    QStringLiteral("Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo "
                   "che questa \u00E8 stata inserita in archivio.");
// The copy is not in the archive at this point; as the text says, it gets there when Salva is
// pressed.
inline const QString kMsgDuplicaPronta =
    QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                   "Al termine premere Salva per inserire la scheda in archivio.");

// Asked before a changed card is replaced (an arrow, New, a recall, leaving the window).
inline const QString kMsgSalvareModifiche =
    QStringLiteral("Salvare le modifiche alla scheda corrente?");
// A photo that could not be written: the card itself is saved, the picture stays shown.
inline const QString kMsgFotoNonSalvata =
    QStringLiteral("Attenzione: la scheda \u00E8 stata salvata, ma non \u00E8 stato possibile "
                   "salvare la sua foto.\n\r\n\rAccertarsi di possedere i privilegi di scrittura "
                   "nella cartella del programma.");
// Mentions the file type because writePicture encodes in the format of the extension: a name such
// as foto.xyz asks for a format the encoder does not have, so the write fails even in a writable
// folder.
inline const QString kMsgFotoFileNonSalvata =
    QStringLiteral("Attenzione: non \u00E8 stato possibile salvare la foto nel file indicato."
                   "\n\r\n\rAccertarsi di possedere i privilegi di scrittura nella cartella "
                   "scelta e di aver indicato un tipo di file adatto alle immagini (ad esempio "
                   ".jpg).");

// Warnings of Save for a required field left empty, in the order of kRequiredFields.
inline const QString kMsgRichiesti[] = {
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare il codice "
                   "articolo."),
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare il costo "
                   "unitario."),
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare il nome del "
                   "prodotto."),
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare la categoria "
                   "merceologica."),
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare la data di "
                   "scadenza del prodotto."),
    QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare il prezzo di "
                   "vendita."),
};

// Warnings of Save for a number too long for its record field, in the order of
// kWholeNumberFields.
inline const QString kMsgTroppoLunghi[] = {
    QStringLiteral("Attenzione: la giacenza indicata non pu\u00F2 essere archiviata: sono "
                   "ammessi al massimo 4 caratteri."),
    QStringLiteral("Attenzione: la soglia di avviso indicata non pu\u00F2 essere archiviata: "
                   "sono ammessi al massimo 3 caratteri."),
    QStringLiteral("Attenzione: il costo unitario indicato non pu\u00F2 essere archiviato: "
                   "sono ammessi al massimo 12 caratteri."),
    QStringLiteral("Attenzione: il prezzo di vendita indicato non pu\u00F2 essere archiviato: "
                   "sono ammessi al massimo 12 caratteri."),
};

// Texts of an empty new card.
inline const QString kTextZeroMoney = QStringLiteral("0,00");
// The same text as quantityRule gives for an empty field, so leaving the untouched field does not
// change it.
inline const QString kTextZeroQuantity = QStringLiteral("0");

// Status-bar hints.
inline const QString kHintPrimo = QStringLiteral("Visualizza la prima scheda in archivio.");
inline const QString kHintIndietro = QStringLiteral("Visualizza la scheda precedente in archivio.");
inline const QString kHintAvanti = QStringLiteral("Visualizza la scheda successiva in archivio.");
inline const QString kHintUltimo = QStringLiteral("Visualizza l'ultima scheda in archivio.");
inline const QString kHintNuovo =
    QStringLiteral("Prepara la schermata per l'inserimento di una nuova scheda.");
inline const QString kHintDuplica = QStringLiteral(
    "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.");
inline const QString kHintSalva = QStringLiteral("Salva la scheda corrente.");
inline const QString kHintTrova = QStringLiteral("Trova schede in archivio.");
inline const QString kHintAllegati = QStringLiteral("Allega file alla scheda corrente.");
inline const QString kHintAnteprima =
    QStringLiteral("Visualizza l'anteprima di stampa della scheda corrente.");
inline const QString kHintStampa = QStringLiteral("Stampa la scheda corrente.");
inline const QString kHintEtichette =
    QStringLiteral("Stampa le etichette del prodotto su un foglio di etichette (Ctrl+E).");
inline const QString kHintScaduti =
    QStringLiteral("Visualizza il riepilogo dei pagamenti non ancora saldati.");
inline const QString kHintSottoscorta =
    QStringLiteral("Visualizza il riepilogo della merce in esaurimento.");
inline const QString kHintEsporta =
    QStringLiteral("Esporta l'archivio in un foglio di Microsoft Excel.");
inline const QString kHintGuida =
    QStringLiteral("Visualizza la pagina della guida sensibile al contesto.");
inline const QString kHintEsci = QStringLiteral("Esci da questa schermata di lavoro.");
inline const QString kHintAggiungi =
    QStringLiteral("Aggiorna la giacenza aggiungendo una certa quantit\u00E0.");
inline const QString kHintSottrai =
    QStringLiteral("Aggiorna la giacenza sottraendo una certa quantit\u00E0.");
inline const QString kHintCaricaFoto = QStringLiteral("Carica una foto esistente.");
inline const QString kHintAcquisisciFoto = QStringLiteral("Acquisisci la foto da WebCam.");
inline const QString kHintSalvaFoto = QStringLiteral("Salva la foto su disco.");
inline const QString kHintZoomFoto =
    QStringLiteral("Visualizza la foto nelle sue dimensioni reali.");
inline const QString kHintCancFoto = QStringLiteral("Cancella la foto.");
inline const QString kHintPagato = QStringLiteral(
    "Contrassegna questa casella per indicare che il pagamento \u00E8 stato effettuato.");
inline const QString kHintDataSca = QStringLiteral("Fai clic su questo campo e premi un tasto "
                                                   "qualsiasi per importare una data dal "
                                                   "calendario.");
inline const QString kHintDelDataSca = QStringLiteral("Cancella la data.");
