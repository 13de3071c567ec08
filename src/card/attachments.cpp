#include "card/attachments.h"

#include "archive/codec.h"
#include "archive/record.h"
#include "common/program_folder.h"
#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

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

namespace {

// The bytes a file name may take in the card: the width of its record field.
int nameWidth()
{
    return layoutOf(Field::File01).width;
}

bool fitsTheCard(char32_t c)
{
    if (c < 32 || (c >= 0x7F && c <= 0x9F))
        return false;
    const QString one = QString::fromUcs4(&c, 1);
    return fromWindows1252(toWindows1252(one)) == one;
}

bool allowedInWindowsNames(char32_t c)
{
    return !QStringView(u"<>:\"/\\|?*").contains(QChar(c));
}

bool isReservedDeviceName(const QString& name)
{
    const QString base = name.section(u'.', 0, 0).toUpper();
    static const QStringList reserved = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                         QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (reserved.contains(base))
        return true;
    return base.size() == 4 &&
           (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= u'1' && base.at(3) <= u'9';
}

// Splits a name into its base and its extension with the point ("relazione" + ".pdf"); a name
// with no point, or only a leading one, has no extension.
std::pair<QString, QString> splitExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

// Cuts the base so that base + extension fit `width` characters (one byte each in the card).
// An extension too long to leave room for a base is cut with the rest.
QString fitted(const QString& base, const QString& extension, int width)
{
    if (base.size() + extension.size() <= width)
        return base + extension;
    if (extension.size() >= width / 2)
        return (base + extension).left(width);
    return base.left(width - extension.size()) + extension;
}

} // namespace

QString storableAttachmentName(const QString& fileName)
{
    QString name;
    for (const char32_t c : trimText(fileName).toUcs4())
        name += fitsTheCard(c) && allowedInWindowsNames(c) ? QString::fromUcs4(&c, 1)
                                                           : QStringLiteral("_");
    if (name.isEmpty())
        name = QStringLiteral("_");
    if (isReservedDeviceName(name))
        name.prepend(u'_');
    const auto [base, extension] = splitExtension(name);
    name = fitted(base, extension, nameWidth());
    // Windows drops a trailing point or blank; the card's trimming drops blanks at either end.
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name[name.size() - 1] = u'_';
    return name;
}

QString unusedAttachmentName(const QString& name, const QString& source)
{
    const auto isFree = [&source](const QString& candidate) {
        const QString path = attachmentPath(candidate);
        return !path.isEmpty() && (!QFileInfo::exists(path) || isSameFile(path, source));
    };
    if (isFree(name))
        return name;
    const auto [base, extension] = splitExtension(name);
    for (int n = 2; n < 100000; ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        const qsizetype room =
            std::max<qsizetype>(0, nameWidth() - suffix.size() - extension.size());
        const QString candidate = fitted(base.left(room) + suffix, extension, nameWidth());
        if (isFree(candidate))
            return candidate;
    }
    return name; // a folder this full: the overwrite question decides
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
