#pragma once

#include <QString>

// Why the import leaves a row out or finds it ambiguous, in Italian: shown in the preview and by
// the report tool's preview.
namespace plan_texts {

// %1: the code.
inline const QString kReasonLotsWithoutExpiry = QStringLiteral(
    "nell'archivio pi\u00F9 schede hanno il codice \u00AB%1\u00BB (lotti diversi): per sapere "
    "quale aggiornare serve la data di scadenza");
inline const QString kReasonRepeatedWithoutExpiry = QStringLiteral(
    "il codice \u00AB%1\u00BB compare in pi\u00F9 righe del foglio: per distinguere i lotti "
    "serve la data di scadenza");
// %1: the code, %2: the expiry date.
inline const QString kReasonRepeatedKey = QStringLiteral(
    "il codice \u00AB%1\u00BB con la scadenza %2 compare in pi\u00F9 righe del foglio");
// %1: how many cards, %2: the code, %3: the expiry date.
inline const QString kReasonSameLots =
    QStringLiteral("nell'archivio %1 schede hanno il codice \u00AB%2\u00BB e la scadenza %3");
// %1: the field's title, %2: why its value cannot be stored.
inline const QString kReasonInvalid = QStringLiteral("\u00AB%1\u00BB: %2");

// The counts line of the preview: new, updated, unchanged, ambiguous and left out rows.
inline const QString kTextConteggi = QStringLiteral(
    "%1 schede nuove \u00B7 %2 aggiornate \u00B7 %3 invariate \u00B7 %4 ambigue \u00B7 %5 "
    "scartate");

} // namespace plan_texts
