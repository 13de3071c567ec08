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

} // namespace codes_texts
