#include "access/ini_file.h"

#include "access/access_error.h"
#include "common/regular_file.h"
#include "common/text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

enum class Kind { Blank, Comment, Section, Key, Other };

struct Line
{
    qsizetype begin = 0;      // first byte (after a byte order mark on the first line)
    qsizetype contentEnd = 0; // first byte of the line ending, or the end of the text
    qsizetype end = 0;        // first byte of the next line
    Kind kind = Kind::Other;
    QString name; // section name or key
};

QByteArray trimBlanks(QByteArray bytes)
{
    qsizetype b = 0;
    qsizetype e = bytes.size();
    while (b < e && (bytes.at(b) == ' ' || bytes.at(b) == '\t'))
        ++b;
    while (e > b && (bytes.at(e - 1) == ' ' || bytes.at(e - 1) == '\t'))
        --e;
    return bytes.mid(b, e - b);
}

bool sameName(const QString& a, const QString& b)
{
    return upperAZ(a) == upperAZ(b);
}

std::vector<Line> splitLines(const QByteArray& text)
{
    std::vector<Line> lines;
    qsizetype pos = text.startsWith(kBom) ? kBom.size() : 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        const qsizetype newline = text.indexOf('\n', pos);
        line.end = newline < 0 ? text.size() : newline + 1;
        line.contentEnd = newline < 0 ? text.size() : newline;
        if (line.contentEnd > line.begin && text.at(line.contentEnd - 1) == '\r')
            --line.contentEnd;
        const QByteArray content = trimBlanks(text.mid(line.begin, line.contentEnd - line.begin));
        if (content.isEmpty()) {
            line.kind = Kind::Blank;
        } else if (content.startsWith(';') || content.startsWith('#')) {
            line.kind = Kind::Comment;
        } else if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            line.kind = Kind::Section;
            line.name = QString::fromUtf8(
                trimBlanks(content.mid(1, close < 0 ? content.size() - 1 : close - 1)));
        } else if (const qsizetype eq = content.indexOf('='); eq >= 0) {
            line.kind = Kind::Key;
            line.name = QString::fromUtf8(trimBlanks(content.left(eq)));
        }
        lines.push_back(line);
        pos = line.end;
    }
    return lines;
}

// Index of the first line of the named section's header, or -1.
int findSection(const std::vector<Line>& lines, const QString& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Section && sameName(lines[i].name, section))
            return int(i);
    }
    return -1;
}

// Index of the key's line in the section whose header is at sectionIndex, or -1.
int findKey(const std::vector<Line>& lines, int sectionIndex, const QString& key)
{
    for (size_t i = size_t(sectionIndex) + 1; i < lines.size(); ++i) {
        if (lines[i].kind == Kind::Section)
            break;
        if (lines[i].kind == Kind::Key && sameName(lines[i].name, key))
            return int(i);
    }
    return -1;
}

QByteArray lineEnding(const QByteArray& text)
{
    const qsizetype newline = text.indexOf('\n');
    if (newline > 0 && text.at(newline - 1) == '\r')
        return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}

// What ends the text's last line with `eol`: nothing when it already ends with a line feed,
// only the feed when it ends with the carriage return of a cut "\r\n".
QByteArray lineCompletion(const QByteArray& text, const QByteArray& eol)
{
    if (text.endsWith('\n'))
        return {};
    if (text.endsWith('\r') && eol == "\r\n")
        return QByteArrayLiteral("\n");
    return eol;
}

// Start of a line's value: after the '=' and the blanks that follow it.
qsizetype valueStart(const QByteArray& text, const Line& line)
{
    qsizetype pos = text.indexOf('=', line.begin) + 1;
    while (pos < line.contentEnd && (text.at(pos) == ' ' || text.at(pos) == '\t'))
        ++pos;
    return pos;
}

} // namespace

namespace ini {

std::optional<QString> findValue(const QByteArray& text, const QString& section, const QString& key)
{
    const std::vector<Line> lines = splitLines(text);
    const int s = findSection(lines, section);
    if (s < 0)
        return std::nullopt;
    const int k = findKey(lines, s, key);
    if (k < 0)
        return std::nullopt;
    const Line& line = lines[size_t(k)];
    const qsizetype start = valueStart(text, line);
    return QString::fromUtf8(trimBlanks(text.mid(start, line.contentEnd - start)));
}

QByteArray setValue(const QByteArray& text, const QString& section, const QString& key,
                    const QString& value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw AccessError("an INI value cannot hold a line break");
    const std::vector<Line> lines = splitLines(text);
    const QByteArray eol = lineEnding(text);
    const QByteArray valueBytes = value.toUtf8();
    const QByteArray keyLine = key.toUtf8() + '=' + valueBytes + eol;

    QByteArray result = text;
    const int s = findSection(lines, section);
    if (s < 0) {
        if (!result.isEmpty() && result != kBom)
            result += lineCompletion(result, eol);
        result += '[' + section.toUtf8() + ']' + eol + keyLine;
        return result;
    }
    const int k = findKey(lines, s, key);
    if (k >= 0) {
        const Line& line = lines[size_t(k)];
        const qsizetype start = valueStart(text, line);
        return result.replace(start, line.contentEnd - start, valueBytes);
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    size_t last = size_t(s);
    for (size_t i = last + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i) {
        if (lines[i].kind != Kind::Blank)
            last = i;
    }
    const Line& after = lines[last];
    const QByteArray insert = lineCompletion(text.left(after.end), eol) + keyLine;
    return result.insert(after.end, insert);
}

QList<Entry> entries(const QByteArray& text, const QString& section)
{
    const std::vector<Line> lines = splitLines(text);
    QList<Entry> found;
    const int s = findSection(lines, section);
    if (s < 0)
        return found;
    for (size_t i = size_t(s) + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i) {
        const Line& line = lines[i];
        if (line.kind != Kind::Key)
            continue;
        const qsizetype start = valueStart(text, line);
        found.append(
            {line.name, QString::fromUtf8(trimBlanks(text.mid(start, line.contentEnd - start)))});
    }
    return found;
}

bool hasSection(const QByteArray& text, const QString& section)
{
    return findSection(splitLines(text), section) >= 0;
}

QByteArray setSection(const QByteArray& text, const QString& section, const QList<Entry>& entries)
{
    const QByteArray eol = lineEnding(text);
    QByteArray body = '[' + section.toUtf8() + ']' + eol;
    for (const Entry& entry : entries) {
        const QString line = entry.key + entry.value;
        if (line.contains(u'\n') || line.contains(u'\r'))
            throw AccessError("an INI key or value cannot hold a line break");
        body += entry.key.toUtf8() + '=' + entry.value.toUtf8() + eol;
    }
    const std::vector<Line> lines = splitLines(text);
    const int s = findSection(lines, section);
    QByteArray result = text;
    if (s < 0) {
        if (!result.isEmpty() && result != kBom)
            result += lineCompletion(result, eol);
        return result + body;
    }
    // Up to the section's last non-blank line, so blank lines before the next section stay.
    size_t last = size_t(s);
    for (size_t i = last + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i) {
        if (lines[i].kind != Kind::Blank)
            last = i;
    }
    const qsizetype begin = lines[size_t(s)].begin;
    return result.replace(begin, lines[last].end - begin, body);
}

} // namespace ini

QByteArray readIniFile(const QString& path)
{
    QFile file;
    if (const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return {};
        throw AccessError("cannot open " + path.toStdString() + ": " +
                          openFailureDetail(*failure).toStdString());
    }
    const auto tooLarge = [&](qint64 size) {
        return AccessError(path.toStdString() + " holds " + std::to_string(size) +
                           " bytes or more: not an INI file of ours");
    };
    if (file.size() > kIniFileLimit)
        throw tooLarge(file.size());
    // One byte beyond its size at most, should the file grow while it is read (the limit
    // still holds then). A read asks for its whole length up front, so not the limit itself.
    const QByteArray text = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError)
        throw AccessError("cannot read " + path.toStdString() + ": " +
                          file.errorString().toStdString());
    if (text.size() > kIniFileLimit)
        throw tooLarge(text.size());
    return text;
}

QString readIniString(const QString& path, const QString& section, const QString& key)
{
    return ini::findValue(readIniFile(path), section, key).value_or(QString());
}

void writeIniString(const QString& path, const QString& section, const QString& key,
                    const QString& value)
{
    writeIniFile(path, ini::setValue(readIniFile(path), section, key, value));
}

void writeIniFile(const QString& path, const QByteArray& updated)
{
    QSaveFile out(path);
    // Unbuffered, so a short write (a full disk, a size limit) shows in write()'s count: a
    // buffered QSaveFile can lose that error at commit and replace the file with a cut text.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AccessError("cannot write " + path.toStdString() + ": " +
                          out.errorString().toStdString());
    if (out.write(updated) != updated.size() || !out.commit()) {
        const std::string reason = out.errorString().toStdString();
        out.cancelWriting();
        throw AccessError("cannot write " + path.toStdString() + ": " + reason);
    }
}
