#include "backup/backup.h"

#include "access/password_store.h"
#include "archive/archive.h"
#include "backup/backup_texts.h"
#include "backup/backup_zip.h"
#include "backup/manifest.h"

#include <optional>

namespace backup {

namespace {

// Why no one could log in with the zip's password store, as the message says it.
QString storeRefusal(std::optional<StoreDefect> store)
{
    QString cause = backup_texts::kStoreMissing;
    if (store == StoreDefect::TooLarge)
        cause = backup_texts::kStoreTooLarge;
    else if (store == StoreDefect::NoValue)
        cause = backup_texts::kStoreNoValue;
    else if (store == StoreDefect::Malformed)
        cause = backup_texts::kStoreMalformed;
    return backup_texts::kUnusableStore.arg(kStoreFileName, cause);
}

} // namespace

Inspection inspectZip(const QString& zipPath)
{
    Contents found;
    std::optional<backup_manifest::Manifest> manifest;
    bool archive = false;
    std::optional<StoreDefect> store; // nothing while the zip has shown no password store
    const backup_zip::ReadEnd end =
        backup_zip::read(zipPath, [&](const QString& name, backup_zip::Kind kind,
                                      const QByteArray& bytes, QString* visitMessage) {
            switch (kind) {
            case backup_zip::Kind::Manifest:
                manifest = backup_manifest::parse(bytes);
                if (!manifest) {
                    *visitMessage = backup_texts::kNotOurs;
                    return false;
                }
                found.taken = manifest->taken;
                return true;
            case backup_zip::Kind::Archive:
                archive = true;
                found.cards = bytes.size() / TSchedaProdotto::Size;
                if (bytes.size() % TSchedaProdotto::Size != 0) {
                    *visitMessage = backup_texts::kDamaged.arg(name);
                    return false;
                }
                return true;
            case backup_zip::Kind::PasswordStore:
                store = storeDefectOf(bytes);
                return true;
            case backup_zip::Kind::Photo:
                ++found.photos;
                return true;
            case backup_zip::Kind::Attachment:
                ++found.attachments;
                return true;
            default:
                return true;
            }
        });
    Inspection inspection;
    inspection.message = end.message;
    if (end.unreadable) {
        inspection.state = ZipState::Unreadable;
        return inspection;
    }
    // The description and the archive must agree: a zip that was changed by hand is not ours.
    if (inspection.message.isEmpty() &&
        (!found.taken.isValid() || manifest->cards != (archive ? found.cards : 0)))
        inspection.message = backup_texts::kNotOurs;
    // A restore is reached only after a login, and replaces the password store: a zip whose
    // store no password can match would lock the user out for good.
    if (inspection.message.isEmpty() && store != StoreDefect::None)
        inspection.message = storeRefusal(store);
    if (inspection.message.isEmpty()) {
        inspection.state = ZipState::Whole;
        inspection.contents = found;
    }
    return inspection;
}

bool inspect(const QString& zipPath, Contents* contents, QString* message)
{
    const Inspection inspection = inspectZip(zipPath);
    if (inspection.state != ZipState::Whole) {
        if (message)
            *message = inspection.message;
        return false;
    }
    if (contents)
        *contents = inspection.contents;
    return true;
}

} // namespace backup
