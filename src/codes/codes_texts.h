#pragma once

#include <QString>

// The barcode texts the user reads.
namespace codes_texts {

// %1 the code, %2 its shape ("EAN-13"...), %3 the check digit it should end with.
inline const QString kCifraDiControlloErrata = QStringLiteral(
    "Il codice %1 ha la forma di un %2, ma la sua cifra di controllo non torna (dovrebbe "
    "finire con %3): controllare di averlo letto o scritto bene.");
// A GS1 code whose expiry (17) is not a date.
inline const QString kScadenzaGs1NonValida =
    QStringLiteral("La data di scadenza del codice GS1 (%1) non \u00E8 una data valida.");
// A GS1 code that could not be read to its end.
inline const QString kCodiceGs1Illeggibile =
    QStringLiteral("Il codice GS1 letto non \u00E8 completo o non \u00E8 scritto come previsto.");

// The webcam reader: what it read (%1 the code's shape, %2 its text), and the message when the
// system has no camera.
inline const QString kCodiceLetto = QStringLiteral("Codice letto (%1): %2");
inline const QString kNessunaWebcam = QStringLiteral(
    "Non \u00E8 stata trovata nessuna webcam: collegarne una al computer e riprovare.");

// Label sheets that cannot be printed; %1 the largest number allowed.
inline const QString kRigheFuoriMisura =
    QStringLiteral("Il numero di righe del foglio deve essere compreso tra 1 e %1.");
inline const QString kColonneFuoriMisura =
    QStringLiteral("Il numero di colonne del foglio deve essere compreso tra 1 e %1.");
inline const QString kEtichettaSenzaMisura =
    QStringLiteral("La larghezza e l'altezza delle etichette devono essere maggiori di zero.");
inline const QString kMarginiNegativi =
    QStringLiteral("I margini e gli spazi tra le etichette non possono essere negativi.");
// %1 the width (height) the labels take with their margins, %2 the paper's.
inline const QString kFoglioTroppoLargo = QStringLiteral(
    "Le etichette non entrano in larghezza in un foglio A4: occupano %1 mm su %2 mm.");
inline const QString kFoglioTroppoAlto =
    QStringLiteral("Le etichette non entrano in altezza in un foglio A4: occupano %1 mm su %2 mm.");

// The summary of a print of labels: "12 etichette su 1 foglio".
inline const QString kEtichetteSuFogli = QStringLiteral("%1 su %2");
inline const QString kUnaEtichetta = QStringLiteral("1 etichetta");
inline const QString kEtichette = QStringLiteral("%1 etichette");
inline const QString kUnFoglio = QStringLiteral("1 foglio");
inline const QString kFogli = QStringLiteral("%1 fogli");
inline const QString kNessunaEtichetta = QStringLiteral("Nessuna etichetta da stampare");

// A code that cannot be drawn as a barcode: %1 the code, %2 the symbology, %3 the reason.
inline const QString kCodiceNonStampabile =
    QStringLiteral("Il codice %1 non si pu\u00F2 stampare come %2: %3.");
inline const QString kMotivoTroppoLungo = QStringLiteral("\u00E8 troppo lungo");
inline const QString kMotivoCaratteri =
    QStringLiteral("contiene caratteri che questo tipo di codice non ammette");
inline const QString kMotivoCifraDiControllo = QStringLiteral("la cifra di controllo non torna");
inline const QString kMotivoAltro = QStringLiteral("il disegno del codice non \u00E8 riuscito");
inline const QString kCodiceVuoto = QStringLiteral("Il prodotto non ha un codice da stampare.");

// The labels window. %1 the field's name as its label gives it.
inline const QString kMsgNumeroNonValido = QStringLiteral(
    "Nel campo \u00AB%1\u00BB scrivere un numero, con la virgola per i decimali (per esempio "
    "42,3).");
inline const QString kMsgNumeroInteroNonValido =
    QStringLiteral("Nel campo \u00AB%1\u00BB scrivere un numero intero.");
// %1 the labels on one sheet.
inline const QString kMsgPrimaEtichettaFuoriFoglio =
    QStringLiteral("La prima etichetta libera deve essere un numero da 1 a %1: tante sono le "
                   "etichette di un foglio.");
// %1 the most copies allowed.
inline const QString kMsgCopieFuoriMisura =
    QStringLiteral("Le copie per prodotto devono essere un numero da 1 a %1.");
inline const QString kTextPersonalizzato = QStringLiteral("Personalizzato");

} // namespace codes_texts
