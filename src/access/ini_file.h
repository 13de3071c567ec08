#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A small line-based INI editor: "[section]" lines, each followed by "key=value" lines; lines
// starting with ';' or '#' are comments. Section and key names compare with a-z and A-Z folded;
// names and values are trimmed of blanks and tabs. Editing one value leaves every other byte
// of the text as it was, line endings included.
namespace ini {

// The value of the first key of that name in the first section of that name, if any.
std::optional<QString> findValue(const QByteArray& text, const QString& section,
                                 const QString& key);

// The text with the key set to the value: its line is rewritten in place, or a line is added
// after the last non-blank line of the section, or the section is appended with the key. New
// lines take the text's line ending (that of its first line; "\n" for a text without one).
// The value must not hold a line break.
QByteArray setValue(const QByteArray& text, const QString& section, const QString& key,
                    const QString& value);

// The "key=value" lines of the first section of that name, in the text's order, each name and
// value trimmed of blanks and tabs; none when there is no such section.
struct Entry
{
    QString key;
    QString value;
};
QList<Entry> entries(const QByteArray& text, const QString& section);
// True when the text has a section of that name.
bool hasSection(const QByteArray& text, const QString& section);

// The text with the first section of that name made of `entries` alone: its header and every
// line up to the next section are replaced (blank lines before the next section stay), or the
// section is appended. Every other byte stays as it was; new lines take the text's line ending.
// No key or value may hold a line break.
QByteArray setSection(const QByteArray& text, const QString& section, const QList<Entry>& entries);

} // namespace ini

// The largest INI file read. The password store is a few hundred bytes, the settings a few
// kilobytes: a larger file is damaged or not ours, and is refused before it is read whole.
inline constexpr qint64 kIniFileLimit = 1024 * 1024;

// Reads one value of an INI file: empty when the file, the section or the key is missing.
// Never creates the file; throws AccessError when the file is there but cannot be read, is not
// a regular file (a pipe in its place never makes it wait) or is over kIniFileLimit bytes.
QString readIniString(const QString& path, const QString& section, const QString& key);

// Sets one value of an INI file, creating the file, the section or the key when missing. The
// whole new text replaces the file in one atomic step, synced to disk, so a failure leaves the
// old file as it was. Throws AccessError when the file cannot be read (as readIniString) or
// written.
void writeIniString(const QString& path, const QString& section, const QString& key,
                    const QString& value);

// The whole text of an INI file, empty when there is none; refused as readIniString refuses.
QByteArray readIniFile(const QString& path);
// Replaces the file with `text` in one atomic step, synced to disk; throws AccessError.
void writeIniFile(const QString& path, const QByteArray& text);
