#include "card/attachments.h"

#include "common/program_folder.h"
#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString attachmentFolder()
{
    return programFile(QStringLiteral("Documenti_Allegati"));
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c == QChar(0))
            return false;
    }
    return true;
}

QString attachmentPath(const QString& name)
{
    const QString plain = trimText(name);
    if (!isPlainFileName(plain))
        return {};
    return attachmentFolder() + QLatin1Char('/') + plain;
}

QString attachmentOpenCommand(const QString& name)
{
    const QString path = attachmentPath(name);
    if (path.isEmpty())
        return {};
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

bool ensureAttachmentFolder()
{
    const QString folder = attachmentFolder();
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

bool isSameFile(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool copyReplacing(const QString& source, const QString& destination)
{
    if (isSameFile(source, destination))
        return true;
    if (QFileInfo(destination).isDir())
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes a temporary file in the destination's folder and renames it over the
    // destination on commit; until then the old file is untouched.
    QSaveFile out(destination);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: a buffered
    // QSaveFile can lose that error at commit and put a cut copy in place of the old file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
