#pragma once

#include <QString>

// The backup module's messages to the user. "%1" is a cause (fileProblemText) or a file name.
namespace backup_texts {

inline const QString kNotOurs =
    QStringLiteral("Il file scelto non \u00E8 una copia di sicurezza di Ostrivel.");
inline const QString kDamaged = QStringLiteral(
    "La copia di sicurezza \u00E8 danneggiata: il file \u00AB%1\u00BB non supera il controllo "
    "di integrit\u00E0.");
inline const QString kTwiceNamed = QStringLiteral(
    "La copia di sicurezza \u00E8 danneggiata: il nome \u00AB%1\u00BB vi compare pi\u00F9 di "
    "una volta.");
inline const QString kUnsafePath = QStringLiteral(
    "La copia di sicurezza contiene un percorso fuori dalla cartella dei dati (\u00AB%1\u00BB): "
    "per sicurezza non viene usata.");
inline const QString kLink = QStringLiteral(
    "La copia di sicurezza contiene un collegamento (\u00AB%1\u00BB): per sicurezza non viene "
    "usata.");
// %1: what is wrong with the password store of the zip (one of kStore...).
inline const QString kUnusableStore = QStringLiteral(
    "La copia di sicurezza non pu\u00F2 essere usata: il file della password di accesso "
    "\u00AB%1\u00BB %2, e dopo il ripristino non sarebbe pi\u00F9 possibile entrare in Ostrivel.");
inline const QString kStoreMissing = QStringLiteral("manca");
// %1: the largest size of a password store (kIniFileLimit), as backup_size::text gives it.
inline const QString kStoreTooLarge = QStringLiteral("\u00E8 pi\u00F9 grande di %1");
inline const QString kStoreNoValue = QStringLiteral("non contiene la password");
inline const QString kStoreMalformed = QStringLiteral("\u00E8 danneggiato");
// %1: the largest size of the description (backup_zip::kManifestLimit).
inline const QString kManifestTooLarge = QStringLiteral(
    "Il file scelto non \u00E8 una copia di sicurezza di Ostrivel: la sua descrizione "
    "\u00ABOstrivel-copia.ini\u00BB \u00E8 pi\u00F9 grande di %1.");
// %1: what the zip's files take unpacked, %2: the free space of the data folder's disk.
// %1: how many files and folders the zip holds, %2: kEntryLimit; both with thousands points.
inline const QString kTooManyEntries = QStringLiteral(
    "La copia di sicurezza non pu\u00F2 essere ripristinata: contiene %1 file e cartelle, e il "
    "ripristino ne accetta al massimo %2.");
// %1: how many files and folders the backup would hold, %2: kEntryLimit.
inline const QString kFolderTooLarge = QStringLiteral(
    "Impossibile creare la copia di sicurezza: la cartella dei dati conterrebbe %1 file e "
    "cartelle (foto e allegati compresi), e una copia ne pu\u00F2 contenere al massimo %2 per "
    "poter essere ripristinata.");
inline const QString kNoRoom = QStringLiteral(
    "La copia di sicurezza non pu\u00F2 essere ripristinata: i suoi file occupano %1, ma sul "
    "disco della cartella dei dati restano liberi solo %2. I dati non sono stati modificati.");
inline const QString kCannotOpen = QStringLiteral("Impossibile leggere la copia di sicurezza: %1.");
inline const QString kCannotWrite =
    QStringLiteral("Impossibile creare la copia di sicurezza: %1. Non \u00E8 rimasto alcun file "
                   "incompleto.");
inline const QString kNoDestination =
    QStringLiteral("Impossibile creare la copia di sicurezza nella cartella \u00AB%1\u00BB: %2.");
inline const QString kInsideDataFolder = QStringLiteral(
    "Impossibile creare la copia di sicurezza nella cartella \u00AB%1\u00BB: si trova nella "
    "cartella dei dati, che la copia deve proteggere. Scegliere un'altra cartella, per esempio "
    "su una chiavetta USB o su un altro disco.");
inline const QString kCannotReadData =
    QStringLiteral("Impossibile leggere i dati per la copia di sicurezza (\u00AB%1\u00BB): %2.");
inline const QString kRestorePending = QStringLiteral(
    "Un ripristino precedente \u00E8 stato interrotto: avviare Ostrivel per completarlo.");
inline const QString kNoSafetyCopy = QStringLiteral(
    "Il ripristino non \u00E8 stato fatto, perch\u00E9 non \u00E8 stato possibile salvare prima "
    "i dati attuali.\n\r\n\r%1");
inline const QString kBackupStopped = QStringLiteral(
    "La copia di sicurezza \u00E8 stata annullata: non \u00E8 rimasto alcun file incompleto.");
inline const QString kCheckStopped =
    QStringLiteral("Il controllo della copia di sicurezza \u00E8 stato annullato.");
inline const QString kRestoreStopped =
    QStringLiteral("Il ripristino \u00E8 stato annullato. I dati non sono stati modificati.");
inline const QString kRestoreFailed =
    QStringLiteral("Il ripristino non \u00E8 riuscito (%1). I dati non sono stati modificati.");
inline const QString kRestoreInterrupted = QStringLiteral(
    "Il ripristino \u00E8 stato interrotto (%1). Verr\u00E0 completato al prossimo avvio di "
    "Ostrivel.");
inline const QString kRecoveryFailed = QStringLiteral(
    "Non \u00E8 stato possibile completare il ripristino interrotto (%1). Nella cartella dei "
    "dati, la cartella \u00AB.ripristino\u00BB contiene i file della copia.");

// At start-up, after an import the program was closed in the middle of.
inline const QString kImportRolledBack = QStringLiteral(
    "L'ultima importazione non si \u00E8 conclusa: il programma \u00E8 stato chiuso mentre "
    "importava il foglio.\n\r\n\rL'archivio \u00E8 stato riportato com'era prima "
    "dell'importazione; il foglio pu\u00F2 essere importato di nuovo.");
inline const QString kImportNotRolledBack = QStringLiteral(
    "L'ultima importazione non si \u00E8 conclusa: il programma \u00E8 stato chiuso mentre "
    "importava il foglio, e non \u00E8 stato possibile riportare l'archivio com'era prima "
    "(%1).\n\r\n\rL'archivio pu\u00F2 contenere solo una parte delle schede del foglio.");

// What the report tool's "verifica" says of a zip a restore would take. %1 the zip's path, %2
// to %4 the counts (kCards...), %5 the moment of the backup.
inline const QString kWholeZip =
    QStringLiteral("La copia di sicurezza %1 \u00E8 integra: %2, %3, %4, del %5.");
inline const QString kOneCard = QStringLiteral("1 scheda");
inline const QString kCards = QStringLiteral("%1 schede");
inline const QString kOnePhoto = QStringLiteral("1 foto");
inline const QString kPhotos = QStringLiteral("%1 foto");
inline const QString kOneAttachment = QStringLiteral("1 allegato");
inline const QString kAttachments = QStringLiteral("%1 allegati");

} // namespace backup_texts
