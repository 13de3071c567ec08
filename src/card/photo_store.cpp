#include "card/photo_store.h"

#include "common/program_folder.h"
#include "common/text.h"

#include <QFileInfo>
#include <QSaveFile>

QString photoPath(int number)
{
    return programFile(QString::number(number) + QStringLiteral(".jpg"));
}

QString photoPathFor(const QString& position)
{
    const QString text = trimText(position);
    // Only plain decimal digits: a sign, blanks or a leading zero would name another file.
    if (text.isEmpty() || text.startsWith(QLatin1Char('0')))
        return {};
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? photoPath(number) : QString();
}

bool looksLikeJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 &&
           static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QByteArray originalBytesToKeep(bool pictureUnchanged, const QByteArray& original)
{
    if (pictureUnchanged && looksLikeJpeg(original))
        return original;
    return {};
}

QString withJpegExtension(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "Foto." has an empty suffix too: it gets "jpg" after its dot.
    return path.endsWith(QLatin1Char('.')) ? path + QStringLiteral("jpg")
                                           : path + QStringLiteral(".jpg");
}

bool hasJpegExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0;
}

bool replaceFileWith(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count: a buffered
    // QSaveFile can lose that error at commit and put a cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
