#pragma once

#include <QString>

// The texts of the goods' actions. "%1".. as each says.
inline const QString kMsgCodiceSconosciuto =
    QStringLiteral("Nessuna scheda in archivio ha il codice %1.");
inline const QString kMsgQuantitaNonValida =
    QStringLiteral("Indicare una quantità maggiore di zero.");
inline const QString kMsgScadenzaNonValida =
    QStringLiteral("Indicare la data di scadenza del lotto nel formato gg/mm/aaaa.");
// %1 the new lot's expiry, %2 the earliest expiry of a lot with stock.
inline const QString kMsgLottoPiuVecchio = QStringLiteral(
    "Attenzione: il lotto ricevuto scade il %1, prima di un lotto ancora in magazzino (scadenza "
    "%2). Va venduto per primo.");
// %1 the quantity, %2 the lot's stock.
inline const QString kMsgScartoOltreGiacenza =
    QStringLiteral("Impossibile scartare %1 pezzi: il lotto ne ha %2.");
inline const QString kMsgLottoCambiato = QStringLiteral(
    "La scheda del lotto è stata cambiata nel frattempo da un'altra postazione: ricaricare i lotti "
    "e riprovare.");
inline const QString kMsgNienteDaAnnullare =
    QStringLiteral("Non c'è nessun movimento di questa postazione da annullare.");
// %1 the record number.
inline const QString kMsgAnnullamentoSottoZero = QStringLiteral(
    "Il movimento non può essere annullato: la giacenza della scheda %1 scenderebbe sotto zero.");
// The note of a reverse line: %1 the number of the movement it undoes (its place among the
// journal's movements, the first being 1).
inline const QString kNotaAnnullamento = QStringLiteral("Annulla il movimento n. %1");
// The note of a carico whose code gave the producer's batch: %1 the batch.
inline const QString kNotaLotto = QStringLiteral("Lotto %1");

// The warnings of the settings' read: %1 the file's name.
inline const QString kAvvisoImpostazioniIlleggibili = QStringLiteral(
    "Impossibile leggere il file delle impostazioni %1: si usano le impostazioni predefinite.");
// %1 the category, %2 the value read, %3 the days used instead.
inline const QString kAvvisoAnticipoNonValido =
    QStringLiteral("Impostazioni: l'anticipo \u00AB%2\u00BB della categoria \u00AB%1\u00BB non "
                   "\u00E8 valido (da 0 a 365 giorni): si usano %3 giorni.");
// %1 the value read, %2 the days used instead.
inline const QString kAvvisoAnticipoPredefinito =
    QStringLiteral("Impostazioni: l'anticipo predefinito \u00AB%1\u00BB non \u00E8 valido (da 0 "
                   "a 365 giorni): si usano %2 giorni.");
// %1 the key, %2 the value.
inline const QString kAvvisoRibassoNonValido =
    QStringLiteral("Impostazioni: il ribasso \u00AB%1=%2\u00BB non \u00E8 valido (GiorniN=P, con "
                   "N da 0 a 365 giorni e P da 0 a 100): non viene applicato.");

// The markdown table of the alerts' settings: %1 the row (1-based), %2 its days.
inline const QString kMsgRibassoNonValido =
    QStringLiteral("Ribasso della riga %1: indicare i giorni (da 0 a 365) e la percentuale di "
                   "sconto (da 0 a 100).");
inline const QString kMsgRibassoDoppio =
    QStringLiteral("Ribasso della riga %1: un'altra riga ha gi\u00E0 %2 giorni.");
