#include "backup/inspect.h"

#include "access/ini_file.h"
#include "access/password_store.h"
#include "archive/archive.h"
#include "backup/backup_texts.h"
#include "backup/manifest.h"
#include "backup/size_text.h"

#include <limits>
#include <optional>

namespace backup {

namespace {

// Why no one could log in with the zip's password store, as the message says it.
QString storeRefusal(std::optional<StoreDefect> store)
{
    QString cause = backup_texts::kStoreMissing;
    if (store == StoreDefect::TooLarge)
        cause = backup_texts::kStoreTooLarge.arg(backup_size::text(kIniFileLimit));
    else if (store == StoreDefect::NoValue)
        cause = backup_texts::kStoreNoValue;
    else if (store == StoreDefect::Malformed)
        cause = backup_texts::kStoreMalformed;
    return backup_texts::kUnusableStore.arg(kStoreFileName, cause);
}

} // namespace

ZipChecker::ZipChecker(qint64 room) : m_room(room) {}

bool ZipChecker::start(qint64 total, QString* message)
{
    m_found.bytes = total;
    if (total <= m_room)
        return true;
    *message = backup_texts::kNoRoom.arg(backup_size::text(total), backup_size::text(m_room));
    return false;
}

bool ZipChecker::begin(const backup_zip::Entry& entry, QString* message)
{
    m_kept.clear();
    m_keeping =
        entry.kind == backup_zip::Kind::Manifest || entry.kind == backup_zip::Kind::PasswordStore;
    if (entry.kind == backup_zip::Kind::Manifest && entry.size > backup_zip::kManifestLimit) {
        *message =
            backup_texts::kManifestTooLarge.arg(backup_size::text(backup_zip::kManifestLimit));
        return false;
    }
    if (entry.kind == backup_zip::Kind::PasswordStore && entry.size > kIniFileLimit) {
        *message = storeRefusal(StoreDefect::TooLarge);
        return false;
    }
    if (entry.kind == backup_zip::Kind::Archive && entry.size % TSchedaProdotto::Size != 0) {
        *message = backup_texts::kDamaged.arg(entry.name);
        return false;
    }
    return true;
}

bool ZipChecker::take(const char* bytes, qsizetype size, QString*)
{
    if (m_keeping)
        m_kept.append(bytes, size); // within the bound begin checked, as the read is
    return true;
}

bool ZipChecker::end(const backup_zip::Entry& entry, QString* message)
{
    switch (entry.kind) {
    case backup_zip::Kind::Manifest:
        m_manifest = backup_manifest::parse(m_kept);
        if (!m_manifest) {
            *message = backup_texts::kNotOurs;
            return false;
        }
        m_found.taken = m_manifest->taken;
        return true;
    case backup_zip::Kind::Archive:
        m_archive = true;
        m_found.cards = entry.size / TSchedaProdotto::Size;
        return true;
    case backup_zip::Kind::PasswordStore:
        m_store = storeDefectOf(m_kept);
        return true;
    case backup_zip::Kind::Photo:
        ++m_found.photos;
        return true;
    case backup_zip::Kind::Attachment:
        ++m_found.attachments;
        return true;
    default:
        return true;
    }
}

QString ZipChecker::refusal() const
{
    // The description and the archive must agree: a zip that was changed by hand is not ours.
    if (!m_manifest || !m_found.taken.isValid() ||
        m_manifest->cards != (m_archive ? m_found.cards : 0))
        return backup_texts::kNotOurs;
    // A restore is reached only after a login, and replaces the password store: a zip whose
    // store no password can match would lock the user out for good.
    if (m_store != StoreDefect::None)
        return storeRefusal(m_store);
    return QString();
}

Inspection ZipChecker::inspection(const backup_zip::ReadEnd& end) const
{
    Inspection inspection;
    inspection.message = end.message.isEmpty() ? refusal() : end.message;
    if (end.unreadable)
        inspection.state = ZipState::Unreadable;
    else if (inspection.message.isEmpty())
        inspection.state = ZipState::Whole;
    if (inspection.state == ZipState::Whole)
        inspection.contents = m_found;
    return inspection;
}

Inspection inspectZip(const QString& zipPath)
{
    ZipChecker checker(std::numeric_limits<qint64>::max());
    return checker.inspection(backup_zip::read(zipPath, checker));
}

namespace {

// The checker's sink, with the bytes read told to a progress that may stop the reading.
class CheckingWithProgress final : public backup_zip::Sink
{
public:
    CheckingWithProgress(ZipChecker& checker, const RestoreProgress& progress)
        : m_checker(checker), m_progress(progress)
    {
    }
    bool start(qint64 total, QString* message) override
    {
        m_total = total;
        return m_checker.start(total, message) && goOn(message);
    }
    bool begin(const backup_zip::Entry& entry, QString* message) override
    {
        return m_checker.begin(entry, message);
    }
    bool take(const char* bytes, qsizetype size, QString* message) override
    {
        m_done += size;
        return m_checker.take(bytes, size, message) && goOn(message);
    }
    bool end(const backup_zip::Entry& entry, QString* message) override
    {
        return m_checker.end(entry, message) && goOn(message);
    }

private:
    bool goOn(QString* message)
    {
        if (m_progress(std::min(m_done, m_total), m_total))
            return true;
        *message = backup_texts::kCheckStopped;
        return false;
    }

    ZipChecker& m_checker;
    const RestoreProgress& m_progress;
    qint64 m_done = 0;
    qint64 m_total = 0;
};

} // namespace

bool inspect(const QString& zipPath, Contents* contents, QString* message,
             const RestoreProgress& progress)
{
    Inspection inspection;
    if (progress) {
        ZipChecker checker(std::numeric_limits<qint64>::max());
        CheckingWithProgress sink(checker, progress);
        inspection = checker.inspection(backup_zip::read(zipPath, sink));
    } else {
        inspection = inspectZip(zipPath);
    }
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
