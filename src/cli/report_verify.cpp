#include "cli/report_verify.h"

#include "backup/backup.h"
#include "backup/backup_texts.h"
#include "cli/report_args.h"
#include "cli/report_io.h"
#include "cli/report_run.h"

#include <QDir>

namespace {

QString counted(qint64 count, const QString& one, const QString& many)
{
    return count == 1 ? one : many.arg(count);
}

} // namespace

int runVerify(const ReportOptions& options, QIODevice& out, QIODevice& err)
{
    const QString shown = QDir::toNativeSeparators(options.zip);
    const backup::Inspection inspection = backup::inspectZip(options.zip);
    if (inspection.state != backup::ZipState::Whole) {
        message(err, QStringLiteral("%1: %2").arg(shown, inspection.message));
        return inspection.state == backup::ZipState::Unreadable ? kExitUnreadable : kExitDamaged;
    }
    const backup::Contents& contents = inspection.contents;
    const QString line =
        backup_texts::kWholeZip.arg(
            shown, counted(contents.cards, backup_texts::kOneCard, backup_texts::kCards),
            counted(contents.photos, backup_texts::kOnePhoto, backup_texts::kPhotos),
            counted(contents.attachments, backup_texts::kOneAttachment, backup_texts::kAttachments),
            contents.taken.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
        u'\n';
    if (const std::optional<int> error = writeAll(out, line.toUtf8()))
        return outputFailed(err, QStringLiteral("l'esito della verifica"), *error);
    return kExitOk;
}
