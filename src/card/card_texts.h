#pragma once

#include <QString>

// Texts of the product card window. Every text is defined here once.

// Messages.
inline const QString kMsgArchivioVuoto = QStringLiteral("L'archivio non contiene nessuna scheda.");

// Texts of an empty new card.
inline const QString kTextZeroMoney = QStringLiteral("0,00");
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
