#pragma once

#include "import/plan_texts.h"

#include <QString>
#include <QStringList>

// Texts of the import from a spreadsheet: its button in the export window, its preview window
// and its messages.

inline const QString kTextImporta = QStringLiteral("Importa...");
inline const QString kHintCmdImporta =
    QStringLiteral("Importa le schede da un foglio di calcolo (CSV, Excel, OpenDocument).");
inline const QString kTitleScegliFoglio = QStringLiteral("Scegliere il foglio da importare");
inline const QString kFilterFogli =
    QStringLiteral("Fogli di calcolo (*.csv *.txt *.xlsx *.ods *.xls);;Tutti i file (*)");

// The preview.
inline const QString kTextColonnaEsito = QStringLiteral("Riga del foglio");
inline const QString kTextRigaNuova = QStringLiteral("Nuova scheda");
inline const QString kTextRigaAggiorna = QStringLiteral("Aggiorna");
inline const QString kTextRigaScartata = QStringLiteral("Scartata");
inline const QString kTextRigaInvariata = QStringLiteral("Invariata");
inline const QString kTextRigaAmbigua = QStringLiteral("Ambigua");
// An update's changed cell: %1 the card's value, %2 the sheet's.
inline const QString kTextCambio = QStringLiteral("%1 \u2192 %2");
inline const QString kTextVuoto = QStringLiteral("(vuoto)");
inline const QString kTipCambio = QStringLiteral("Valore attuale nella scheda: \u00AB%1\u00BB");
inline const QString kTipInvariata =
    QStringLiteral("La scheda ha gi\u00E0 tutti questi valori: non sar\u00E0 riscritta.");
// The row the sheet's column titles were taken from: %1 its number.
inline const QString kTipRigaIntestazioni = QStringLiteral(
    "Le intestazioni delle colonne sono state prese dalla riga %1 del foglio: sceglierne "
    "un'altra se non \u00E8 quella giusta.");
// A column left out whose title recalls a field: %1 the column's title, %2 the field's.
inline const QString kTextColonnaSimile = QStringLiteral(
    "La colonna \u00AB%1\u00BB non sar\u00E0 importata, ma il titolo fa pensare a \u00AB%2\u00BB: "
    "se ne contiene i valori, sceglierlo qui sopra.");
inline const QString kTextInvariato = QStringLiteral("(invariato)");
inline const QString kTipInvariato =
    QStringLiteral("Il foglio non ha questa colonna: la scheda mantiene il valore attuale.");
inline const QString kTextNonImportata = QStringLiteral("\u2014 non importata \u2014");
inline const QString kInfoAnteprima = QStringLiteral(
    "Controllare le righe come saranno archiviate; le celle in rosso non possono essere "
    "archiviate (il motivo compare passandoci sopra con il mouse).");

// Messages.
// The question before an import that skips `skipped` rows, leaves `ambiguous` ones out and
// stores `rest`, in the singular where a count is one.
inline QString importWithErrorsQuestion(int skipped, int ambiguous, int rest)
{
    QStringList parts;
    if (skipped > 0)
        parts << (skipped == 1
                      ? QStringLiteral("1 riga del foglio contiene valori che la scheda non "
                                       "pu\u00F2 archiviare e non sar\u00E0 importata.")
                      : QStringLiteral("%1 righe del foglio contengono valori che la scheda non "
                                       "pu\u00F2 archiviare e non saranno importate.")
                            .arg(skipped));
    if (ambiguous > 0)
        parts << (ambiguous == 1
                      ? QStringLiteral("1 riga \u00E8 ambigua (un codice ripetuto, o pi\u00F9 "
                                       "lotti con lo stesso codice) e non sar\u00E0 importata.")
                      : QStringLiteral("%1 righe sono ambigue (un codice ripetuto, o pi\u00F9 "
                                       "lotti con lo stesso codice) e non saranno importate.")
                            .arg(ambiguous));
    const QString skippedText = parts.join(QLatin1Char(' '));
    const QString restText =
        rest == 1 ? QStringLiteral("Importare comunque l'altra riga?")
                  : QStringLiteral("Importare comunque le altre %1 righe?").arg(rest);
    return skippedText + QStringLiteral("\n\r\n\r") + restText;
}
inline const QString kMsgNienteDaImportare = QStringLiteral(
    "Nessuna riga del foglio pu\u00F2 essere importata: controllare le colonne e i valori "
    "segnati in rosso.");
inline const QString kMsgCopiaFallita = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile fare la copia di sicurezza dei dati, quindi "
    "l'importazione non \u00E8 stata eseguita.\n\r\n\r%1");
// The message after an import of `added` new and `updated` changed cards.
inline QString importDoneMessage(int added, int updated)
{
    const QString addedText = added == 1 ? QStringLiteral("1 scheda nuova")
                                         : QStringLiteral("%1 schede nuove").arg(added);
    const QString updatedText = updated == 1 ? QStringLiteral("1 scheda aggiornata")
                                             : QStringLiteral("%1 schede aggiornate").arg(updated);
    return QStringLiteral("Importazione completata: %1 e %2.\n\r\n\rPrima dell'importazione "
                          "\u00E8 stata fatta una copia di sicurezza dei dati: per tornare "
                          "indietro premere \"Annulla importazione\".")
        .arg(addedText, updatedText);
}
inline const QString kMsgImportazioneInterrotta = QStringLiteral(
    "Attenzione: l'importazione si \u00E8 interrotta perch\u00E9 non \u00E8 stato possibile "
    "scrivere nell'archivio. Sono state importate %1 schede su %2.\n\r\n\rPer rimettere "
    "l'archivio com'era prima dell'importazione premere \"Annulla importazione\".");
inline const QString kMsgImportazioneInterrottaInUso = QStringLiteral(
    "Attenzione: l'importazione si \u00E8 interrotta perch\u00E9 l'archivio \u00E8 rimasto "
    "in uso da un'altra copia del programma. Sono state importate %1 schede su %2.\n\r\n\r"
    "Per rimettere l'archivio com'era prima dell'importazione premere \"Annulla "
    "importazione\".");
// After an import that stopped part-way and was undone at once: %1 cards written of %2.
inline const QString kMsgImportazioneInterrottaRitirata = QStringLiteral(
    "Attenzione: l'importazione si \u00E8 interrotta perch\u00E9 non \u00E8 stato possibile "
    "scrivere nell'archivio, dopo %1 schede su %2.\n\r\n\rL'archivio \u00E8 stato riportato "
    "com'era prima dell'importazione: nessuna scheda del foglio \u00E8 stata importata.");
inline const QString kMsgImportazioneInterrottaInUsoRitirata = QStringLiteral(
    "Attenzione: l'importazione si \u00E8 interrotta perch\u00E9 l'archivio \u00E8 rimasto "
    "in uso da un'altra copia del programma, dopo %1 schede su %2.\n\r\n\rL'archivio \u00E8 "
    "stato riportato com'era prima dell'importazione: nessuna scheda del foglio \u00E8 stata "
    "importata.");
// Added to kMsgImportazioneInterrotta(InUso) when the undo at once failed: %1 why.
inline const QString kMsgRitiroFallito =
    QStringLiteral("\n\r\n\rL'archivio non \u00E8 stato riportato subito com'era prima: %1");
inline const QString kMsgPreparazioneFallita = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile preparare l'importazione nella cartella dei dati, "
    "quindi l'importazione non \u00E8 stata eseguita.");
// The progress window of a long import, and the end of one the user stopped.
inline const QString kTitleImportazione = QStringLiteral(" Importazione in corso");
inline const QString kTextImportazioneInCorso =
    QStringLiteral("Copia di sicurezza dei dati e importazione delle schede...");
inline const QString kTextImportazioneSchede =
    QStringLiteral("Importazione delle schede nell'archivio: %1 di %2.");
inline const QString kMsgImportazioneFermata =
    QStringLiteral("L'importazione \u00E8 stata annullata: l'archivio \u00E8 com'era prima "
                   "dell'importazione.");
// %1 the columns of the sheet, %2 the columns that can be chosen.
inline const QString kMsgTroppeColonne = QStringLiteral(
    "Il foglio ha %1 colonne: si possono scegliere e importare soltanto le prime %2.");
inline const QString kMsgAnnullaConferma = QStringLiteral(
    "Rimettere i dati com'erano prima dell'importazione? Le schede importate e ogni modifica "
    "fatta nel frattempo andranno perse.");
inline const QString kMsgAnnullata =
    QStringLiteral("I dati sono stati rimessi com'erano prima dell'importazione.");
inline const QString kMsgAnnullaFallita =
    QStringLiteral("Attenzione: non \u00E8 stato possibile rimettere i dati com'erano.\n\r\n\r%1");
inline const QString kMsgArchivioIllegibile = QStringLiteral(
    "Attenzione: non \u00E8 possibile leggere l'archivio, quindi l'importazione non pu\u00F2 "
    "essere preparata.");
